#include "platform/sound_device_state.h"

#include <algorithm>

namespace plat {

using namespace sound;

void UseSoundDouble(bool on) {
  Double.on = on;
  if (on) {
    Double.played.clear();
  }
}
void SetSoundDoubleAvailable(bool available) { Double.available = available; }

void SetSoundDoubleDeviceFormat(int rate, int channels, bool takesPrimaryFormat) {
  Double.rate = rate;
  Double.channels = channels;
  Double.takesPrimary = takesPrimaryFormat;
}

void SetSoundDoubleBuffersLost(bool lost) {
  Double.buffersLost = lost;
  for (SoundBuffer* buffer : MixList) {
    buffer->lost = lost;
  }
}

void MixSoundDouble(int16_t* out, int frames) {
  if (!Output.open) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0);
    return;
  }
  SoundMixer::Mix(out, frames);
}

const std::vector<int16_t>& SoundDoubleRecording() { return Double.recording; }

const std::vector<PlayedSound>& SoundDoublePlayedSounds() { return Double.played; }

}  // namespace plat

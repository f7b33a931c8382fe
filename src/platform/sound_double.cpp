/*
 * Supplies a backend with no device and no thread of its own: samples are mixed only when a caller
 * pulls them or a synchronous sound is played out. The setters write the shared Double settings,
 * which DoubleTakes reads when an output's format is settled.
 */
#include "platform/sound_device_state.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace sound {

namespace {

bool DoubleAvailable() { return Double.available; }

bool DoubleTakes(int rate, int channels, bool exact) {
  if (!Double.available) {
    return false;
  }
  // With a 22,050 Hz stereo double that refuses primary formats, an exact 44,100 Hz request fails
  // and leaves Output untouched; an inexact one succeeds at 22,050 Hz.
  if (exact && !Double.takesPrimary && (rate != Double.rate || channels != Double.channels)) {
    return false;
  }
  Output.rate = exact ? rate : Double.rate;
  Output.channels = exact ? channels : Double.channels;
  return true;
}

bool DoubleOpen(bool) {
  ++Double.opens;
  return true;
}

void DoubleStart() {}
void DoubleClose() {}

// Nothing plays on its own: the double mixes the whole sound at once and
// keeps what it mixed.
void DoublePlayToEnd(const SoundBuffer& sound) {
  std::vector<int16_t> chunk(static_cast<size_t>(OutputFrames) * Output.channels);
  // Mix clears the playing state at the sound's end, so the sound must not loop. Whole chunks are
  // kept: 600 frames at the output rate record as 1,024.
  while (sound.IsPlaying()) {
    SoundMixer::Mix(chunk.data(), OutputFrames);
    Double.recording.insert(Double.recording.end(), chunk.begin(), chunk.end());
  }
}

}  // namespace

const SoundBackend DoubleSoundBackend = {DoubleAvailable, DoubleTakes,     DoubleOpen, DoubleStart,
                                         DoubleClose,     DoublePlayToEnd, nullptr};

}  // namespace sound

using sound::Double;

void UseSoundDouble(bool on) {
  Double.on = on;
  sound::Backend = on ? &sound::DoubleSoundBackend : &sound::SdlSoundBackend;
  if (on) {
    Double.played.clear();
    Double.opens = 0;
  } else {
    // This also empties the recording and the played list, so references handed out earlier then
    // show empty vectors.
    Double = sound::SoundDouble{};  // its settings back for whoever switches it on next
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
  for (SoundBuffer* buffer : sound::MixList) {
    buffer->lost = lost;
  }
}

void MixSoundDouble(int16_t* out, int frames) {
  if (!sound::Output.open) {
    // A closed output is filled as stereo, so `out` needs room for two samples a frame here.
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0);
    return;
  }
  SoundMixer::Mix(out, frames);
  // Checked after mixing, so the frames just mixed count towards the silence.
  sound::RestOutputIfIdle();
}

int SoundDoubleOpenCount() { return Double.opens; }

const std::vector<int16_t>& SoundDoubleRecording() { return Double.recording; }

const std::vector<PlayedSound>& SoundDoublePlayedSounds() { return Double.played; }

}  // namespace plat

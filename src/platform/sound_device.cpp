/*
 * Owns the shared state of the sound device and opens and closes the output through the backend
 * table. The game creates the device, sets a cooperative level and, at priority level, creates the
 * primary buffer and sets its format; a step taken too early returns false.
 */
#include "platform/sound_device_state.h"

#include <algorithm>

namespace plat {

namespace sound {

SoundOutput Output;
GameSoundDevice Device;
SoundDouble Double;
std::vector<SoundBuffer*>& MixList = *new std::vector<SoundBuffer*>;
std::vector<int32_t>& Accumulator = *new std::vector<int32_t>;

const SoundBackend* Backend = &SdlSoundBackend;

bool AudioSubsystemUp() { return Backend->available(); }

void CloseOutput() {
  if (!Output.open) {
    return;
  }
  // Closes through the backend that opened the output, since UseSoundDouble may have switched
  // Backend in the meantime.
  Output.backend->close();
  Output = SoundOutput{};
}

bool OpenOutput(int rate, int channels, bool exact) {
  if (Output.open && Output.rate == rate && Output.channels == channels) {
    return true;
  }
  CloseOutput();
  if (!Backend->open(rate, channels, exact)) {
    return false;
  }
  Output.open = true;
  Output.backend = Backend;
  // Two sums a frame even for mono output, because the mixer works in stereo: 512 * 2 = 1024. This
  // must precede start, after which the audio thread writes here.
  Accumulator.assign(static_cast<size_t>(OutputFrames) * 2, 0);
  Backend->start();
  return true;
}

}  // namespace sound

using namespace sound;

bool CreateSoundDevice() {
  if (Device.exists) {
    return true;
  }
  if (!AudioSubsystemUp()) {
    return false;
  }
  Device.exists = true;
  Device.level = 0;
  Device.primary = false;
  return true;
}

bool SoundDeviceExists() { return Device.exists; }

bool SetSoundCooperativeLevel(int level) {
  if (!Device.exists || (level != SoundLevelNormal && level != SoundLevelPriority)) {
    return false;
  }
  Device.level = level;
  if (level == SoundLevelNormal && !Output.open) {
    return OpenOutput(DefaultRate, DefaultChannels, false);
  }
  return true;
}

bool CreatePrimarySoundBuffer() {
  if (!Device.exists || Device.level == 0) {
    return false;
  }
  Device.primary = true;
  return true;
}

bool SetPrimarySoundFormat(const WaveFormat& format) {
  if (!Device.primary || Device.level != SoundLevelPriority || !ValidFormat(format)) {
    return false;
  }
  return OpenOutput(static_cast<int>(format.samplesPerSec), format.channels, true);
}

void ReleasePrimarySoundBuffer() { Device.primary = false; }

void ReleaseSoundDevice() {
  while (!Device.buffers.empty()) {
    // Each call also takes the buffer off Device.buffers, which is what ends the loop.
    ReleaseSoundBuffer(Device.buffers.back());
  }
  Device = GameSoundDevice{};
  // A front-end sound still playing keeps the output open.
  if (FrontEndSound == nullptr || !FrontEndSound->IsPlaying()) {
    StopFrontEndSound();
    CloseOutput();
  }
}

int SoundOutputRate() { return Output.rate; }
int SoundOutputChannels() { return Output.channels; }

}  // namespace plat

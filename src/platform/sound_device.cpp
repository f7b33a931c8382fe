/*
 * Keeps the one sound output and the game's device that uses it. OpenOutput merely records a
 * format the backend takes; WakeOutput opens the real device when something plays, and
 * RestOutputIfIdle closes it after enough silence while the format stays recorded. The game
 * creates the device, sets a level, and at priority level makes a primary buffer before choosing a
 * format. OutputLock guards opening, waking, resting and closing.
 */
#include "platform/sound_device_state.h"

#include <algorithm>

namespace plat {

namespace sound {

SoundOutput Output;
GameSoundDevice Device;
SoundDouble Double;
// These references are to heap objects that are never deleted, so a thread still running at
// process exit does not find them destroyed.
std::vector<SoundBuffer*>& MixList = *new std::vector<SoundBuffer*>;
std::vector<int32_t>& Accumulator = *new std::vector<int32_t>;
std::vector<float>& LimiterGains = *new std::vector<float>;
float LimiterGain = 1.0f;
std::atomic<int64_t> SilentFrames{0};
std::recursive_mutex& OutputLock = *new std::recursive_mutex;

const SoundBackend* Backend = &SdlSoundBackend;

bool AudioSubsystemUp() { return Backend->available(); }

namespace {

// Closes the real device but leaves Output.open and the format, so WakeOutput can bring it back.
// Callers hold OutputLock.
void Rest() {
  if (Output.live) {
    Output.backend->close();
    Output.live = false;
    Output.device = 0;
  }
}

}  // namespace

void CloseOutput() {
  std::lock_guard<std::recursive_mutex> hold(OutputLock);
  if (!Output.open) {
    return;
  }
  // Needs Output.backend, so it runs before the reset below. The reset also clears a failed mark.
  Rest();
  Output = SoundOutput{};
}

bool OpenOutput(int rate, int channels, bool exact) {
  std::lock_guard<std::recursive_mutex> hold(OutputLock);
  if (Output.open && Output.rate == rate && Output.channels == channels) {
    return true;
  }
  // Takes OutputLock a second time on this thread, which is why the mutex is recursive.
  CloseOutput();
  // The former output is closed by now, so a refused format leaves none open.
  if (!Backend->takes(rate, channels, exact)) {
    Output = SoundOutput{};
    return false;
  }
  Output.open = true;
  Output.exact = exact;
  Output.backend = Backend;
  // The mixer's memory, ready before anything can mix.
  Accumulator.assign(static_cast<size_t>(OutputFrames) * 2, 0);
  LimiterGains.assign(static_cast<size_t>(OutputFrames), 1.0f);
  return true;
}

bool WakeOutput() {
  std::lock_guard<std::recursive_mutex> hold(OutputLock);
  // After one failed open, later calls give up at once until Output is reset.
  if (!Output.open || Output.failed) {
    return false;
  }
  if (Output.live) {
    return true;
  }
  if (!Output.backend->open(Output.exact)) {
    Output.failed = true;
    return false;
  }
  // Reset before start(), so the first mix begins at full gain with no silence counted from the
  // last run.
  LimiterGain = 1.0f;
  SilentFrames = 0;
  Output.live = true;
  Output.backend->start();
  return true;
}

bool RestOutputIfIdle() {
  std::lock_guard<std::recursive_mutex> hold(OutputLock);
  // Turns the rest time into frames: at 22050 frames a second, 2000 ms would be 44100. The 64-bit
  // cast keeps the product from overflowing an int.
  if (Output.live && SilentFrames >= static_cast<int64_t>(Output.rate) * RestAfterMs / 1000) {
    Rest();
  }
  return Output.live;
}

}  // namespace sound

using sound::Device;

bool CreateSoundDevice() {
  if (Device.exists) {
    return true;
  }
  if (!sound::AudioSubsystemUp()) {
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
  // Normal level opens the default format if nothing is open; priority level leaves that to
  // SetPrimarySoundFormat.
  if (level == SoundLevelNormal && !sound::Output.open) {
    return sound::OpenOutput(sound::DefaultRate, sound::DefaultChannels, false);
  }
  return true;
}

bool CreatePrimarySoundBuffer() {
  // Level 0 means SetSoundCooperativeLevel has not yet succeeded on this device.
  if (!Device.exists || Device.level == 0) {
    return false;
  }
  Device.primary = true;
  return true;
}

bool SetPrimarySoundFormat(const WaveFormat& format) {
  if (!Device.primary || Device.level != SoundLevelPriority || !sound::ValidFormat(format)) {
    return false;
  }
  return sound::OpenOutput(static_cast<int>(format.samplesPerSec), format.channels, true);
}

void ReleasePrimarySoundBuffer() { Device.primary = false; }

void FadeOutSoundDevice() {
  bool fading = false;
  {
    sound::MixerLock lock;
    for (SoundBuffer* buffer : Device.buffers) {
      SoundMixer::StopWithFade(*buffer);
      fading = fading || SoundMixer::Fading(*buffer);
    }
  }
  // Waits outside the mixer lock, so a mixer that needs it can finish the fades. A backend may
  // have no wait function.
  if (fading && sound::Output.live && sound::Output.backend->waitForFades != nullptr) {
    sound::Output.backend->waitForFades();
  }
}

void ReleaseSoundDevice() {
  // Whatever still sounds stops with its fade before its buffer goes.
  FadeOutSoundDevice();
  // ReleaseSoundBuffer takes the buffer out of this vector, which is what ends the loop.
  while (!Device.buffers.empty()) {
    ReleaseSoundBuffer(Device.buffers.back());
  }
  Device = sound::GameSoundDevice{};
  // A front-end sound still playing keeps the output open after the game's device is gone.
  if (sound::FrontEndSound == nullptr || !sound::FrontEndSound->IsPlaying()) {
    sound::StopFrontEndSound();
    sound::CloseOutput();
  }
}

int SoundOutputRate() { return sound::Output.rate; }
int SoundOutputChannels() { return sound::Output.channels; }
bool SoundOutputLive() {
  std::lock_guard<std::recursive_mutex> hold(sound::OutputLock);
  return sound::Output.live;
}

}  // namespace plat

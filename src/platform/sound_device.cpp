#include "platform/sound_device_state.h"

#include <SDL.h>

#include <algorithm>

namespace plat {

namespace sound {

SoundOutput Output;
GameSoundDevice Device;
SoundDouble Double;
std::vector<SoundBuffer*>& MixList = *new std::vector<SoundBuffer*>;
std::vector<int32_t>& Accumulator = *new std::vector<int32_t>;

namespace {

void AudioCallback(void*, Uint8* stream, int length) {
  const int frames = length / static_cast<int>(sizeof(int16_t)) / Output.channels;
  SoundMixer::Mix(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace

bool AudioSubsystemUp() {
  if (Double.on) {
    return Double.available;
  }
  return SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void CloseOutput() {
  if (!Output.open) {
    return;
  }
  if (Output.device != 0) {
    SDL_CloseAudioDevice(Output.device);
  }
  Output = SoundOutput{};
}

// Opens the output at this rate and channel count; `exact` refuses any
// other, otherwise the device may choose its own.
bool OpenOutput(int rate, int channels, bool exact) {
  if (Output.open && Output.rate == rate && Output.channels == channels) {
    return true;
  }
  CloseOutput();
  if (Double.on) {
    if (!Double.available) {
      return false;
    }
    if (exact && !Double.takesPrimary && (rate != Double.rate || channels != Double.channels)) {
      return false;
    }
    Output.open = true;
    Output.rate = exact ? rate : Double.rate;
    Output.channels = exact ? channels : Double.channels;
  } else {
    if (!AudioSubsystemUp()) {
      return false;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = OutputFrames;
    want.callback = AudioCallback;
    SDL_AudioSpec have{};
    const int changes = exact ? 0 : (SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
    if (device == 0) {
      return false;
    }
    Output.open = true;
    Output.device = device;
    Output.rate = have.freq;
    Output.channels = have.channels;
  }
  Accumulator.assign(static_cast<size_t>(OutputFrames) * 2, 0);
  if (Output.device != 0) {
    SDL_PauseAudioDevice(Output.device, 0);
  }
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
    ReleaseSoundBuffer(Device.buffers.back());
  }
  Device = GameSoundDevice{};
  if (FrontEndSound == nullptr || !FrontEndSound->IsPlaying()) {
    StopFrontEndSound();
    CloseOutput();
  }
}

int SoundOutputRate() { return Output.rate; }
int SoundOutputChannels() { return Output.channels; }

}  // namespace plat

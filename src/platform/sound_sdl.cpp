/*
 * Connects the mixer to SDL's audio. SDL opens a device paused, so AudioCallback stays quiet until
 * SdlStart, which OpenOutput calls once the accumulator is ready. From then on SDL's audio thread
 * asks for samples and Mix fills them in.
 */
#include "platform/sound_device_state.h"

#include <SDL.h>

namespace plat::sound {

namespace {

void AudioCallback(void*, Uint8* stream, int length) {
  // The length is in bytes: 2048 bytes of stereo are 2048 / 2 / 2 = 512 frames.
  const int frames = length / static_cast<int>(sizeof(int16_t)) / Output.channels;
  SoundMixer::Mix(reinterpret_cast<int16_t*>(stream), frames);
}

bool SdlAvailable() {
  return SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

bool SdlOpen(int rate, int channels, bool exact) {
  if (!SdlAvailable()) {
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = OutputFrames;
  want.callback = AudioCallback;
  SDL_AudioSpec have{};
  // The sample format is never open to change, so the stream is 16-bit as Mix expects; with no
  // changes allowed, SDL converts for the hardware itself.
  const int changes = exact ? 0 : (SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
  if (device == 0) {
    return false;
  }
  Output.device = device;
  Output.rate = have.freq;
  Output.channels = have.channels;
  return true;
}

void SdlStart() { SDL_PauseAudioDevice(Output.device, 0); }

void SdlClose() { SDL_CloseAudioDevice(Output.device); }

// A stalled output must not hold the program for ever: waits for the
// sound's own length and a second more at most.
void SdlPlayToEnd(const SoundBuffer& sound) {
  // In milliseconds: 44100 bytes at 22050 Hz and block align 2 give 1000, so the wait ends after
  // 2000 at most.
  const uint64_t length = static_cast<uint64_t>(sound.Size()) * 1000 /
                          (static_cast<uint64_t>(sound.Format().samplesPerSec) * sound.Format().blockAlign);
  const Uint32 giveUp = SDL_GetTicks() + static_cast<Uint32>(length) + 1000;
  while (sound.IsPlaying() && !SDL_TICKS_PASSED(SDL_GetTicks(), giveUp)) {
    SDL_Delay(5);
  }
}

}  // namespace

const SoundBackend SdlSoundBackend = {SdlAvailable, SdlOpen, SdlStart, SdlClose, SdlPlayToEnd};

}  // namespace plat::sound

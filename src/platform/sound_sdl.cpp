#include "platform/sound_device_state.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>

namespace plat::sound {

namespace {

// How often a running output looks whether it may rest.
constexpr Uint32 RestCheckMs = 250;

SDL_TimerID restTimer = 0;
bool toldNoOutput = false;

void AudioCallback(void*, Uint8* stream, int length) {
  // The length is in bytes: 2048 bytes of stereo are 2048 / 2 / 2 = 512 frames.
  const int frames = length / static_cast<int>(sizeof(int16_t)) / Output.channels;
  SoundMixer::Mix(reinterpret_cast<int16_t*>(stream), frames);
}

// Runs on SDL's timer thread while the output is live; ends itself once the
// output rests or closes.
Uint32 RestCheck(Uint32 interval, void*) {
  std::lock_guard<std::recursive_mutex> hold(OutputLock);
  if (RestOutputIfIdle()) {
    return interval;
  }
  restTimer = 0;
  return 0;
}

// ALSA writes its own lines to standard error for every output it cannot
// open (eight for a machine without a sound card); the program says it once
// in its own words instead.
void QuietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) {
    return;
  }
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(QuietAlsaHandler);
  }
  dlclose(alsa);
}

void TellNoOutput() {
  if (!toldNoOutput) {
    toldNoOutput = true;
    std::fprintf(stderr, "nibblestar: no sound output (%s); the game plays silently\n", SDL_GetError());
  }
}

bool SdlAvailable() {
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    TellNoOutput();
    return false;
  }
  QuietAlsa();
  return true;
}

// SDL converts to the device's own format as needed: any format is taken.
bool SdlTakes(int rate, int channels, bool) {
  if (!SdlAvailable()) {
    return false;
  }
  Output.rate = rate;
  Output.channels = channels;
  return true;
}

bool SdlOpen(bool exact) {
  SDL_AudioSpec want{};
  want.freq = Output.rate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(Output.channels);
  want.samples = OutputFrames;
  want.callback = AudioCallback;
  SDL_AudioSpec have{};
  const int changes = exact ? 0 : (SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
  if (device == 0) {
    TellNoOutput();
    return false;
  }
  Output.device = device;
  Output.rate = have.freq;
  Output.channels = have.channels;
  if (restTimer == 0) {
    restTimer = SDL_AddTimer(RestCheckMs, RestCheck, nullptr);
  }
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

// The fades are a few milliseconds long: one output buffer, and a little
// more, is the most they take.
void SdlWaitForFades() {
  const Uint32 giveUp = SDL_GetTicks() + 100;
  for (;;) {
    bool fading = false;
    {
      MixerLock lock;
      for (const SoundBuffer* buffer : MixList) {
        fading = fading || SoundMixer::Fading(*buffer);
      }
    }
    if (!fading || SDL_TICKS_PASSED(SDL_GetTicks(), giveUp)) {
      return;
    }
    SDL_Delay(2);
  }
}

}  // namespace

const SoundBackend SdlSoundBackend = {SdlAvailable, SdlTakes,      SdlOpen,        SdlStart,
                                      SdlClose,     SdlPlayToEnd, SdlWaitForFades};

}  // namespace plat::sound

#pragma once
// What the files of the sound device share, and nothing outside them: the
// output, the game's device, the list the mixer plays, the double's
// settings, the audio device lock and the table of backend operations. The
// device is split by job: the mixer (sound_mixer.cpp), the buffers
// (sound_buffer.cpp), the output and the game's device (sound_device.cpp),
// the SDL backend (sound_sdl.cpp), the in-memory double (sound_double.cpp)
// and the front end's PlaySound (front_end_sound.cpp).

#include "platform/sound_device.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace plat {

// The mixer: adds every playing buffer into a stereo accumulator at the
// output rate, then clamps into the output's 16-bit samples.
struct SoundMixer {
  static void MixBuffer(SoundBuffer& buffer, int32_t* accumulator, int frames, int outputRate);
  static void Mix(int16_t* out, int frames);
  static void ComputeGains(SoundBuffer& buffer);
  static SoundBuffer* MakeBuffer(const WaveFormat& format, uint32_t size, uint32_t caps);
};

namespace sound {

inline constexpr int DefaultRate = 22050;
inline constexpr int DefaultChannels = 2;
inline constexpr int OutputFrames = 512;

struct SoundBackend;

struct SoundOutput {
  bool open = false;
  const SoundBackend* backend = nullptr;  // what opened it
  SDL_AudioDeviceID device = 0;  // 0 for the double
  int rate = 0;
  int channels = 0;
};

struct GameSoundDevice {
  bool exists = false;
  int level = 0;
  bool primary = false;
  std::vector<SoundBuffer*> buffers;
};

// The double's settings and what it saw.
struct SoundDouble {
  bool on = false;
  bool available = true;
  int rate = DefaultRate;
  int channels = DefaultChannels;
  bool takesPrimary = true;
  bool buffersLost = false;
  std::vector<int16_t> recording;
  std::vector<PlayedSound> played;
};

// The operations that differ between SDL's audio and the double, chosen
// when the double is switched on or off.
struct SoundBackend {
  // Whether there is an audio system at all.
  bool (*available)();
  // Opens the output at this rate and channel count (`exact`: no other),
  // filling Output's rate, channels and device; false when it cannot.
  bool (*open)(int rate, int channels, bool exact);
  // Starts the mixing once the mixer's memory is ready.
  void (*start)();
  void (*close)();
  // Returns when a sound started by a synchronous PlaySound has played.
  void (*playToEnd)(const SoundBuffer& sound);
};
extern const SoundBackend SdlSoundBackend;
extern const SoundBackend DoubleSoundBackend;
extern const SoundBackend* Backend;

extern SoundOutput Output;
extern GameSoundDevice Device;
extern SoundDouble Double;
// What the audio thread reads lives for the whole process (never destroyed):
// an output still open when the program ends must not mix freed memory.
extern std::vector<SoundBuffer*>& MixList;  // every buffer mixed
extern std::vector<int32_t>& Accumulator;
extern SoundBuffer* FrontEndSound;  // PlaySound's buffer

// The audio device lock: the mixer runs under it on SDL's audio thread.
class MixerLock {
 public:
  MixerLock() : device(Output.device) {
    if (device != 0) {
      SDL_LockAudioDevice(device);
    }
  }
  ~MixerLock() {
    if (device != 0) {
      SDL_UnlockAudioDevice(device);
    }
  }
  MixerLock(const MixerLock&) = delete;
  MixerLock& operator=(const MixerLock&) = delete;

 private:
  SDL_AudioDeviceID device;
};

bool AudioSubsystemUp();
// Opens the output at this rate and channel count; `exact` refuses any
// other, otherwise the device may choose its own.
bool OpenOutput(int rate, int channels, bool exact);
void CloseOutput();

bool ValidFormat(const WaveFormat& format);
// Takes the buffer out of the mixer's list under the lock.
void RemoveFromMixList(SoundBuffer* buffer);
void StopFrontEndSound();

}  // namespace sound
}  // namespace plat

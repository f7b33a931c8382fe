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

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace plat {

// The mixer: adds every playing buffer, and the short fade of every buffer
// just stopped, into a stereo accumulator at the output rate, then limits the
// rare sum that would pass the ceiling and writes the output's 16-bit samples.
struct SoundMixer {
  static void MixBuffer(SoundBuffer& buffer, int32_t* accumulator, int frames, int outputRate);
  static void MixFadeOut(SoundBuffer& buffer, int32_t* accumulator, int frames, int outputRate);
  static void Mix(int16_t* out, int frames);
  static void ComputeGains(SoundBuffer& buffer);
  // Stops a buffer where it stands; if it played, its fade begins.
  static void StopWithFade(SoundBuffer& buffer);
  static bool Fading(const SoundBuffer& buffer);
  static SoundBuffer* MakeBuffer(const WaveFormat& format, uint32_t size, uint32_t caps);
};

namespace sound {

inline constexpr int DefaultRate = 22050;
inline constexpr int DefaultChannels = 2;
inline constexpr int OutputFrames = 512;
// The output is released after this long with nothing to play.
inline constexpr int RestAfterMs = 2000;
// The longest fade of a stopped or silenced sound, in ten-thousandths of a
// second: 4.8 ms, 105 frames at 22,050 Hz.
inline constexpr int FadeTenThousandths = 48;
// The mixed sum passes no sample beyond this (-1 dBFS).
inline constexpr int32_t MixCeiling = 29205;

struct SoundBackend;

// The output as the game and the front end see it (open: its format is
// settled) and the backend's device behind it, which runs only while there is
// something to play: it opens at the first sound and rests after
// RestAfterMs of silence.
struct SoundOutput {
  bool open = false;
  bool live = false;    // the backend's device is running
  bool failed = false;  // the backend could not open it: silent until closed
  bool exact = false;   // the format asked for and no other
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
  int opens = 0;
  std::vector<int16_t> recording;
  std::vector<PlayedSound> played;
};

// The operations that differ between SDL's audio and the double, chosen
// when the double is switched on or off.
struct SoundBackend {
  // Whether there is an audio system at all.
  bool (*available)();
  // Whether it will take this rate and channel count (`exact`: no other),
  // filling Output's rate and channels with what it will give.
  bool (*takes)(int rate, int channels, bool exact);
  // Opens the device at Output's format (`exact`: no other), filling
  // Output's rate, channels and device; false when it cannot.
  bool (*open)(bool exact);
  // Starts the mixing once the mixer's memory is ready.
  void (*start)();
  void (*close)();
  // Returns when a sound started by a synchronous PlaySound has played.
  void (*playToEnd)(const SoundBuffer& sound);
  // Returns when the fades of the sounds just stopped have been mixed (null:
  // the output does not play on its own).
  void (*waitForFades)();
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
extern std::vector<float>& LimiterGains;  // the limiter's gain for each frame
extern float LimiterGain;                 // where the last frame left it
extern SoundBuffer* FrontEndSound;  // PlaySound's buffer
// Output frames mixed since anything last sounded (written by the mixer).
extern std::atomic<int64_t> SilentFrames;
// Held while the output is opened, rested or closed, and around every
// change the mixer could see: the rest timer's thread and the program's
// own take it. The audio thread never does.
extern std::recursive_mutex& OutputLock;

// The output lock and the audio device lock: the mixer runs under the
// latter on SDL's audio thread.
class MixerLock {
 public:
  MixerLock() : hold(OutputLock), device(Output.live ? Output.device : 0) {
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
  std::lock_guard<std::recursive_mutex> hold;
  SDL_AudioDeviceID device;
};

bool AudioSubsystemUp();
// Settles the output at this rate and channel count; `exact` refuses any
// other, otherwise the device may choose its own. The device itself opens
// at the first sound.
bool OpenOutput(int rate, int channels, bool exact);
void CloseOutput();
// Opens the device behind a settled output if it rests (a sound is about to
// play); false when it cannot be had.
bool WakeOutput();
// Releases the device when nothing has sounded for RestAfterMs; true while
// it still runs.
bool RestOutputIfIdle();
// Frames of the output's fade, and the largest gain step a frame.
int FadeFrames(int outputRate);

bool ValidFormat(const WaveFormat& format);
// Takes the buffer out of the mixer's list under the lock.
void RemoveFromMixList(SoundBuffer* buffer);
void StopFrontEndSound();

}  // namespace sound
}  // namespace plat

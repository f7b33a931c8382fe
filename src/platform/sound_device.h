#pragma once
// The sound device: a primary output and secondary buffers, each with its own
// format, play position, volume and pan, mixed by our own mixer on the audio
// thread. Shaped after the DirectSound calls the game makes. Also the front
// end's simple PlaySound.
//
// Volume is in hundredths of a decibel (0 full, -10,000 silent; gain is
// 10^(volume / 2000)); pan attenuates the far channel by |pan| hundredths of
// a decibel (negative pans left, positive right).
//
// The in-memory double stands in for the SDL output: nothing is heard, and a
// test pulls the mixed samples with MixSoundDouble.

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The fixed 18 bytes of a wave format (format tag, channels, rate, average
// bytes per second, block align, bits per sample, extra size).
struct WaveFormat {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  uint16_t extraSize;
};
inline constexpr uint16_t WaveFormatPcm = 1;

// Cooperative levels.
inline constexpr int SoundLevelNormal = 1;
inline constexpr int SoundLevelPriority = 2;

// Buffer capabilities.
inline constexpr uint32_t SoundCapsLocSoftware = 0x08;
inline constexpr uint32_t SoundCapsCtrlPan = 0x40;
inline constexpr uint32_t SoundCapsCtrlVolume = 0x80;

// Play flags.
inline constexpr uint32_t SoundPlayLooping = 0x01;

inline constexpr int32_t SoundVolumeMin = -10000;
inline constexpr int32_t SoundVolumeMax = 0;
inline constexpr int32_t SoundPanLeft = -10000;
inline constexpr int32_t SoundPanRight = 10000;

// Buffer sizes the device accepts, in bytes.
inline constexpr uint32_t SoundBufferSizeMin = 4;
inline constexpr uint32_t SoundBufferSizeMax = 0x0FFFFFFF;

enum class SoundLockResult { Ok, BufferLost, Failed };

// One secondary buffer. Every operation takes the audio device lock, so the
// mixer never sees a half-made change. Operations report false for a bad
// argument and leave the buffer unchanged then.
class SoundBuffer {
 public:
  bool Play(uint32_t flags);
  bool Stop();
  bool SetCurrentPosition(uint32_t bytes);
  uint32_t GetCurrentPosition() const;
  bool SetVolume(int32_t volume);
  int32_t GetVolume() const;
  bool SetPan(int32_t pan);
  int32_t GetPan() const;
  bool IsPlaying() const;
  bool IsLooping() const;

  // The whole buffer, for filling. A lost buffer must be restored first.
  SoundLockResult Lock(uint8_t** data, uint32_t* length);
  void Unlock();
  bool Restore();

  const WaveFormat& Format() const { return format; }
  uint32_t Size() const { return static_cast<uint32_t>(bytes.size()); }

 private:
  friend struct SoundMixer;
  friend void SetSoundDoubleBuffersLost(bool);

  WaveFormat format{};
  uint32_t caps = 0;
  std::vector<uint8_t> bytes;
  uint32_t frameCount = 0;
  uint64_t position = 0;     // in frames, 32.32 fixed point
  bool playing = false;
  bool looping = false;
  bool lost = false;
  int32_t volume = 0;
  int32_t pan = 0;
  int32_t gainLeft = 65536;  // 16.16, what volume and pan ask for
  int32_t gainRight = 65536;
  int32_t mixGainLeft = 65536;  // what the mixer uses now; glides to the above
  int32_t mixGainRight = 65536;
  // A stopped sound does not break off: it plays on from where it stopped
  // for a few milliseconds, falling to silence, while the buffer itself
  // stands at its position.
  bool fading = false;
  bool fadeLooping = false;
  uint64_t stoppedAt = 0;
  uint64_t fadePosition = 0;
  int32_t fadeGainLeft = 0;
  int32_t fadeGainRight = 0;
  int32_t fadeStepLeft = 0;
  int32_t fadeStepRight = 0;
};

// The device (DirectSoundCreate): false when there is no audio output.
bool CreateSoundDevice();
bool SoundDeviceExists();
// Normal level opens the output at the device's own format; priority level
// waits for SetPrimarySoundFormat.
bool SetSoundCooperativeLevel(int level);
bool CreatePrimarySoundBuffer();
// Opens the output at exactly this format (PCM, 8 or 16 bits, 1 or 2
// channels); false if the device does not take it.
bool SetPrimarySoundFormat(const WaveFormat& format);
void ReleasePrimarySoundBuffer();
// Stops every buffer made on the device, each with its fade, and returns
// once the fades have been played out (a few milliseconds).
void FadeOutSoundDevice();
// Releases the device and every buffer still made on it, fading out what
// still sounds.
void ReleaseSoundDevice();

// The output format in use: 0 when the output is not open.
int SoundOutputRate();
int SoundOutputChannels();
// Whether the device behind the output runs. It opens for the first sound
// played and rests after two seconds in which nothing has sounded, so an
// output nothing plays on (sound switched off, a quiet menu) is not kept
// busy.
bool SoundOutputLive();

// A secondary buffer of `size` bytes in `format` on the open device, filled
// with silence; null on a bad format or size or without a device.
SoundBuffer* CreateSoundBuffer(const WaveFormat& format, uint32_t size, uint32_t caps);
void ReleaseSoundBuffer(SoundBuffer* buffer);

// The in-memory double. Switch it on before the device is created;
// switching it off puts its settings below back as they were at start.
void UseSoundDouble(bool on);
// Whether the double has an audio device at all (on by default).
void SetSoundDoubleAvailable(bool available);
// The double's own format, taken at normal level (22,050 Hz stereo unless
// set); a primary format with another rate or channel count is refused when
// `takesPrimaryFormat` is false.
void SetSoundDoubleDeviceFormat(int rate, int channels, bool takesPrimaryFormat);
// While on, every buffer (those made later too) reports itself lost at Lock
// until it is restored.
void SetSoundDoubleBuffersLost(bool lost);
// Mixes `frames` frames of the output (interleaved 16-bit samples, as many
// channels as the output has) into `out`. The mixed frames are the double's
// clock: after two seconds of them in silence its output rests.
void MixSoundDouble(int16_t* out, int frames);
// How many times the double's output has been opened for sound.
int SoundDoubleOpenCount();
// Everything the double mixed on its own for a synchronous PlaySound.
const std::vector<int16_t>& SoundDoubleRecording();
// The front-end sounds that PlaySound started while the double was on, in
// order: the path as asked for and the flags. Switching the double on
// starts the list afresh.
struct PlayedSound {
  std::string path;
  uint32_t flags;
};
const std::vector<PlayedSound>& SoundDoublePlayedSounds();

// The front end's sound call (PlaySound with a file name). Asynchronous:
// starts the sound and returns; a new sound replaces the one playing. "No
// wait": returns at once, without the sound, when the output cannot be had
// right now. Synchronous (no flag): returns when the sound has finished.
// Without an audio device, or for a file that is not a playable WAV, returns
// false at once. A null path stops the sound playing.
inline constexpr uint32_t PlaySoundSync = 0x0000;
inline constexpr uint32_t PlaySoundAsync = 0x0001;
inline constexpr uint32_t PlaySoundNoWait = 0x2000;
bool PlaySound(const char* path, uint32_t flags);

}  // namespace plat

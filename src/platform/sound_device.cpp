#include "platform/sound_device.h"

#include "platform/riff_file.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace plat {

// The mixer: adds every playing buffer into a stereo accumulator at the
// output rate, then clamps into the output's 16-bit samples.
struct SoundMixer {
  static void MixBuffer(SoundBuffer& buffer, int32_t* accumulator, int frames, int outputRate);
  static void Mix(int16_t* out, int frames);
  static void ComputeGains(SoundBuffer& buffer);
  static SoundBuffer* MakeBuffer(const WaveFormat& format, uint32_t size, uint32_t caps);
};

namespace {

constexpr int DefaultRate = 22050;
constexpr int DefaultChannels = 2;
constexpr int OutputFrames = 512;
// A change of gain glides over this many output frames (or fewer), so a
// volume or pan step does not click.
constexpr int32_t GainGlidePerFrame = 65536 / 128;

struct SoundOutput {
  bool open = false;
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

SoundOutput Output;
GameSoundDevice Device;
// What the audio thread reads lives for the whole process (never destroyed):
// an output still open when the program ends must not mix freed memory.
std::vector<SoundBuffer*>& MixList = *new std::vector<SoundBuffer*>;  // every buffer mixed
std::vector<int32_t>& Accumulator = *new std::vector<int32_t>;
SoundBuffer* FrontEndSound = nullptr;   // PlaySound's buffer

bool UseDouble = false;
bool DoubleAvailable = true;
int DoubleRate = DefaultRate;
int DoubleChannels = DefaultChannels;
bool DoubleTakesPrimary = true;
std::vector<int16_t> DoubleRecording;
std::vector<PlayedSound> DoublePlayedSounds;
bool DoubleBuffersLost = false;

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

void AudioCallback(void*, Uint8* stream, int length) {
  const int frames = length / static_cast<int>(sizeof(int16_t)) / Output.channels;
  SoundMixer::Mix(reinterpret_cast<int16_t*>(stream), frames);
}

bool AudioSubsystemUp() {
  if (UseDouble) {
    return DoubleAvailable;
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
  if (UseDouble) {
    if (!DoubleAvailable) {
      return false;
    }
    if (exact && !DoubleTakesPrimary && (rate != DoubleRate || channels != DoubleChannels)) {
      return false;
    }
    Output.open = true;
    Output.rate = exact ? rate : DoubleRate;
    Output.channels = exact ? channels : DoubleChannels;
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

int32_t GainOf(int32_t attenuation) {
  if (attenuation <= SoundVolumeMin) {
    return 0;
  }
  return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, attenuation / 2000.0)));
}

bool ValidFormat(const WaveFormat& format) {
  return format.formatTag == WaveFormatPcm && (format.channels == 1 || format.channels == 2) &&
         (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
         format.blockAlign == format.channels * format.bitsPerSample / 8 &&
         format.samplesPerSec >= 100 && format.samplesPerSec <= 200000;
}

void RemoveFromMixList(SoundBuffer* buffer) {
  MixList.erase(std::remove(MixList.begin(), MixList.end(), buffer), MixList.end());
}

// Reads a whole PCM WAV for PlaySound into a new buffer; null if it is not
// one the device can play.
SoundBuffer* LoadFrontEndSound(const char* path) {
  RiffFile* file = RiffOpen(path);
  if (file == nullptr) {
    return nullptr;
  }
  SoundBuffer* buffer = nullptr;
  RiffChunk riff{};
  RiffChunk format{};
  RiffChunk data{};
  format.id = FourCC('f', 'm', 't', ' ');
  data.id = FourCC('d', 'a', 't', 'a');
  uint8_t fixed[16];
  const auto end = [](const RiffChunk& c) { return static_cast<uint64_t>(c.dataOffset) + c.size; };
  const auto contentEnd = [&]() { return std::min<uint64_t>(end(riff), RiffFileSize(file)); };
  if (RiffDescend(file, &riff, nullptr, 0) == 0 && riff.id == FourCC('R', 'I', 'F', 'F') &&
      riff.formType == FourCC('W', 'A', 'V', 'E') &&
      RiffDescend(file, &format, &riff, RiffFindChunk) == 0 && format.size >= 16 &&
      end(format) <= contentEnd() && RiffRead(file, fixed, 16) == 16 &&
      RiffSeek(file, static_cast<int64_t>(riff.dataOffset) + 4) >= 0 &&
      RiffDescend(file, &data, &riff, RiffFindChunk) == 0 && end(data) <= contentEnd()) {
    const auto read16 = [&](int at) { return static_cast<uint16_t>(fixed[at] | (fixed[at + 1] << 8)); };
    WaveFormat wave{};
    wave.formatTag = read16(0);
    wave.channels = read16(2);
    wave.samplesPerSec = read16(4) | (static_cast<uint32_t>(read16(6)) << 16);
    wave.avgBytesPerSec = read16(8) | (static_cast<uint32_t>(read16(10)) << 16);
    wave.blockAlign = read16(12);
    wave.bitsPerSample = read16(14);
    // Not one of the game device's buffers: it may outlive the device.
    buffer = SoundMixer::MakeBuffer(wave, data.size, SoundCapsLocSoftware);
    if (buffer != nullptr) {
      uint8_t* bytes = nullptr;
      uint32_t length = 0;
      if (buffer->Lock(&bytes, &length) != SoundLockResult::Ok ||
          RiffRead(file, bytes, static_cast<int32_t>(length)) != static_cast<int32_t>(length)) {
        {
          MixerLock lock;
          RemoveFromMixList(buffer);
        }
        delete buffer;
        buffer = nullptr;
      }
    }
  }
  RiffClose(file);
  return buffer;
}

void StopFrontEndSound() {
  if (FrontEndSound == nullptr) {
    return;
  }
  {
    MixerLock lock;
    RemoveFromMixList(FrontEndSound);
  }
  delete FrontEndSound;
  FrontEndSound = nullptr;
}

}  // namespace

// ---- the mixer ----

void SoundMixer::ComputeGains(SoundBuffer& buffer) {
  buffer.gainLeft = GainOf(buffer.volume - std::max(buffer.pan, 0));
  buffer.gainRight = GainOf(buffer.volume + std::min(buffer.pan, 0));
  if (!buffer.playing) {
    buffer.mixGainLeft = buffer.gainLeft;
    buffer.mixGainRight = buffer.gainRight;
  }
}

namespace {

int32_t SampleAt(const uint8_t* bytes, uint32_t frame, int channel, int bits, int channels) {
  const uint8_t* at = bytes + static_cast<size_t>(frame) * channels * (bits / 8);
  if (channels == 2) {
    at += channel * (bits / 8);
  }
  if (bits == 8) {
    return (static_cast<int32_t>(at[0]) - 128) * 256;
  }
  return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

int32_t Glide(int32_t current, int32_t target) {
  if (current < target) {
    return std::min(current + GainGlidePerFrame, target);
  }
  return std::max(current - GainGlidePerFrame, target);
}

}  // namespace

void SoundMixer::MixBuffer(SoundBuffer& buffer, int32_t* accumulator, int frames, int outputRate) {
  const uint32_t frameCount = buffer.frameCount;
  if (frameCount == 0 || outputRate <= 0) {
    buffer.playing = false;
    return;
  }
  const uint64_t end = static_cast<uint64_t>(frameCount) << 32;
  const uint64_t step = (static_cast<uint64_t>(buffer.format.samplesPerSec) << 32) / outputRate;
  const int bits = buffer.format.bitsPerSample;
  const int channels = buffer.format.channels;
  const uint8_t* bytes = buffer.bytes.data();

  for (int i = 0; i < frames; ++i) {
    const uint32_t frame = static_cast<uint32_t>(buffer.position >> 32);
    const int64_t fraction = static_cast<int64_t>((buffer.position >> 16) & 0xFFFF);
    uint32_t nextFrame = frame + 1;
    if (nextFrame >= frameCount) {
      nextFrame = buffer.looping ? 0 : frame;
    }
    buffer.mixGainLeft = Glide(buffer.mixGainLeft, buffer.gainLeft);
    buffer.mixGainRight = Glide(buffer.mixGainRight, buffer.gainRight);
    for (int side = 0; side < 2; ++side) {
      const int32_t s0 = SampleAt(bytes, frame, side, bits, channels);
      const int32_t s1 = SampleAt(bytes, nextFrame, side, bits, channels);
      const int64_t sample = s0 + (((s1 - s0) * fraction) >> 16);
      const int64_t gain = side == 0 ? buffer.mixGainLeft : buffer.mixGainRight;
      accumulator[i * 2 + side] += static_cast<int32_t>((sample * gain) >> 16);
    }
    buffer.position += step;
    if (buffer.position >= end) {
      if (buffer.looping) {
        buffer.position %= end;
      } else {
        // Played once to the end: it stops, rewound for the next Play.
        buffer.playing = false;
        buffer.position = 0;
        return;
      }
    }
  }
}

void SoundMixer::Mix(int16_t* out, int frames) {
  const int channels = Output.channels;
  while (frames > 0) {
    const int chunk = std::min(frames, OutputFrames);
    std::fill(Accumulator.begin(), Accumulator.begin() + chunk * 2, 0);
    for (SoundBuffer* buffer : MixList) {
      if (buffer->playing) {
        MixBuffer(*buffer, Accumulator.data(), chunk, Output.rate);
      }
    }
    for (int i = 0; i < chunk; ++i) {
      const int32_t left = std::clamp(Accumulator[i * 2], -32768, 32767);
      const int32_t right = std::clamp(Accumulator[i * 2 + 1], -32768, 32767);
      int16_t* frame = out + static_cast<size_t>(i) * channels;
      if (channels == 1) {
        frame[0] = static_cast<int16_t>((left + right) >> 1);
      } else {
        frame[0] = static_cast<int16_t>(left);
        frame[1] = static_cast<int16_t>(right);
        for (int c = 2; c < channels; ++c) {
          frame[c] = 0;
        }
      }
    }
    out += static_cast<size_t>(chunk) * channels;
    frames -= chunk;
  }
}

// ---- buffers ----

bool SoundBuffer::Play(uint32_t flags) {
  MixerLock lock;
  playing = true;
  looping = (flags & SoundPlayLooping) != 0;
  return true;
}

bool SoundBuffer::Stop() {
  MixerLock lock;
  playing = false;
  return true;
}

bool SoundBuffer::SetCurrentPosition(uint32_t offset) {
  MixerLock lock;
  if (offset > bytes.size()) {
    return false;
  }
  position = static_cast<uint64_t>(offset / format.blockAlign) << 32;
  if (position >= static_cast<uint64_t>(frameCount) << 32) {
    position = 0;
  }
  return true;
}

uint32_t SoundBuffer::GetCurrentPosition() const {
  MixerLock lock;
  return static_cast<uint32_t>(position >> 32) * format.blockAlign;
}

bool SoundBuffer::SetVolume(int32_t value) {
  if ((caps & SoundCapsCtrlVolume) == 0 || value < SoundVolumeMin || value > SoundVolumeMax) {
    return false;
  }
  MixerLock lock;
  volume = value;
  SoundMixer::ComputeGains(*this);
  return true;
}

int32_t SoundBuffer::GetVolume() const { return volume; }

bool SoundBuffer::SetPan(int32_t value) {
  if ((caps & SoundCapsCtrlPan) == 0 || value < SoundPanLeft || value > SoundPanRight) {
    return false;
  }
  MixerLock lock;
  pan = value;
  SoundMixer::ComputeGains(*this);
  return true;
}

int32_t SoundBuffer::GetPan() const { return pan; }

bool SoundBuffer::IsPlaying() const {
  MixerLock lock;
  return playing;
}

bool SoundBuffer::IsLooping() const {
  MixerLock lock;
  return looping;
}

SoundLockResult SoundBuffer::Lock(uint8_t** data, uint32_t* length) {
  *data = nullptr;
  *length = 0;
  if (lost) {
    return SoundLockResult::BufferLost;
  }
  *data = bytes.data();
  *length = static_cast<uint32_t>(bytes.size());
  return SoundLockResult::Ok;
}

void SoundBuffer::Unlock() {}

bool SoundBuffer::Restore() {
  lost = false;
  return true;
}

SoundBuffer* SoundMixer::MakeBuffer(const WaveFormat& format, uint32_t size, uint32_t caps) {
  if (!ValidFormat(format) || size < SoundBufferSizeMin || size > SoundBufferSizeMax) {
    return nullptr;
  }
  SoundBuffer* buffer = new (std::nothrow) SoundBuffer;
  if (buffer == nullptr) {
    return nullptr;
  }
  try {
    buffer->bytes.assign(size, format.bitsPerSample == 8 ? 0x80 : 0x00);
  } catch (const std::bad_alloc&) {
    delete buffer;
    return nullptr;
  }
  buffer->format = format;
  buffer->caps = caps;
  buffer->frameCount = size / format.blockAlign;
  buffer->lost = UseDouble && DoubleBuffersLost;
  ComputeGains(*buffer);
  MixerLock lock;
  MixList.push_back(buffer);
  return buffer;
}

SoundBuffer* CreateSoundBuffer(const WaveFormat& format, uint32_t size, uint32_t caps) {
  if (!Device.exists) {
    return nullptr;
  }
  SoundBuffer* buffer = SoundMixer::MakeBuffer(format, size, caps);
  if (buffer != nullptr) {
    Device.buffers.push_back(buffer);
  }
  return buffer;
}

void ReleaseSoundBuffer(SoundBuffer* buffer) {
  if (buffer == nullptr) {
    return;
  }
  {
    MixerLock lock;
    RemoveFromMixList(buffer);
  }
  Device.buffers.erase(std::remove(Device.buffers.begin(), Device.buffers.end(), buffer),
                       Device.buffers.end());
  delete buffer;
}

// ---- the device ----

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

// ---- the double ----

void UseSoundDouble(bool on) {
  UseDouble = on;
  if (on) {
    DoublePlayedSounds.clear();
  }
}
void SetSoundDoubleAvailable(bool available) { DoubleAvailable = available; }

void SetSoundDoubleDeviceFormat(int rate, int channels, bool takesPrimaryFormat) {
  DoubleRate = rate;
  DoubleChannels = channels;
  DoubleTakesPrimary = takesPrimaryFormat;
}

void SetSoundDoubleBuffersLost(bool lost) {
  DoubleBuffersLost = lost;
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

const std::vector<int16_t>& SoundDoubleRecording() { return DoubleRecording; }

const std::vector<PlayedSound>& SoundDoublePlayedSounds() { return DoublePlayedSounds; }

// ---- the front end's sound ----

bool PlaySound(const char* path, uint32_t flags) {
  if (path == nullptr) {
    StopFrontEndSound();
    if (!Device.exists) {
      CloseOutput();
    }
    return true;
  }
  if (!AudioSubsystemUp()) {
    return false;
  }
  StopFrontEndSound();
  // The front end shares the output with the game's device; without one open
  // it opens it at the usual format, or the device's own.
  if (!Output.open && !OpenOutput(DefaultRate, DefaultChannels, false)) {
    return false;
  }
  SoundBuffer* sound = LoadFrontEndSound(path);
  if (sound == nullptr) {
    return false;
  }
  FrontEndSound = sound;
  sound->Play(0);
  if (UseDouble) {
    DoublePlayedSounds.push_back({path, flags});
  }
  if ((flags & PlaySoundAsync) != 0) {
    return true;
  }
  // Synchronous: wait until it has played to its end.
  if (Output.device == 0) {
    std::vector<int16_t> chunk(static_cast<size_t>(OutputFrames) * Output.channels);
    while (sound->IsPlaying()) {
      SoundMixer::Mix(chunk.data(), OutputFrames);
      DoubleRecording.insert(DoubleRecording.end(), chunk.begin(), chunk.end());
    }
  } else {
    // A stalled output must not hold the program for ever: wait for the
    // sound's own length and a second more at most.
    const uint64_t length = static_cast<uint64_t>(sound->Size()) * 1000 /
                            (static_cast<uint64_t>(sound->Format().samplesPerSec) * sound->Format().blockAlign);
    const Uint32 giveUp = SDL_GetTicks() + static_cast<Uint32>(length) + 1000;
    while (sound->IsPlaying() && !SDL_TICKS_PASSED(SDL_GetTicks(), giveUp)) {
      SDL_Delay(5);
    }
  }
  // Played to its end: nothing is left for the output to do.
  StopFrontEndSound();
  if (!Device.exists) {
    CloseOutput();
  }
  return true;
}

}  // namespace plat

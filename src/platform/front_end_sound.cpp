#include "platform/sound_device_state.h"
#include "platform/wave_reader.h"

#include <vector>

namespace plat {

namespace {

// Reads a whole PCM WAV for PlaySound into a new buffer; null if it is not
// one the device can play.
SoundBuffer* LoadFrontEndSound(const char* path) {
  RiffFile* file = nullptr;
  WaveFormat* format = nullptr;
  RiffChunk riff{};
  if (WaveOpen(path, &file, &format, &riff) != WaveOk) {
    return nullptr;
  }
  SoundBuffer* buffer = nullptr;
  RiffChunk data{};
  if (WaveStartData(file, &riff, &data) == WaveOk) {
    // Not one of the game device's buffers: it may outlive the device.
    buffer = SoundMixer::MakeBuffer(*format, data.size, SoundCapsLocSoftware);
  }
  if (buffer != nullptr) {
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    uint32_t bytesRead = 0;
    if (buffer->Lock(&bytes, &length) != SoundLockResult::Ok ||
        WaveRead(file, length, bytes, &data, &bytesRead) != WaveOk) {
      sound::RemoveFromMixList(buffer);
      delete buffer;
      buffer = nullptr;
    }
  }
  WaveClose(&file, &format);
  return buffer;
}

}  // namespace

namespace sound {

SoundBuffer* FrontEndSound = nullptr;

void StopFrontEndSound() {
  if (FrontEndSound == nullptr) {
    return;
  }
  RemoveFromMixList(FrontEndSound);
  delete FrontEndSound;
  FrontEndSound = nullptr;
}

}  // namespace sound

bool PlaySound(const char* path, uint32_t flags) {
  if (path == nullptr) {
    sound::StopFrontEndSound();
    if (!sound::Device.exists) {
      sound::CloseOutput();
    }
    return true;
  }
  if (!sound::AudioSubsystemUp()) {
    return false;
  }
  sound::StopFrontEndSound();
  // The front end shares the output with the game's device; without one open
  // it opens it at the usual format, or the device's own.
  if (!sound::Output.open && !sound::OpenOutput(sound::DefaultRate, sound::DefaultChannels, false)) {
    return false;
  }
  // An output that cannot be had now is no output: nothing waits for a
  // sound it would never play.
  if (!sound::WakeOutput()) {
    return false;
  }
  SoundBuffer* sound = LoadFrontEndSound(path);
  if (sound == nullptr) {
    return false;
  }
  sound::FrontEndSound = sound;
  sound->Play(0);
  if (sound::Double.on) {
    sound::Double.played.push_back({path, flags});
  }
  if ((flags & PlaySoundAsync) != 0) {
    return true;
  }
  // Synchronous: wait until it has played to its end.
  sound::Output.backend->playToEnd(*sound);
  // Played to its end: nothing is left for the output to do.
  sound::StopFrontEndSound();
  if (!sound::Device.exists) {
    sound::CloseOutput();
  }
  return true;
}

}  // namespace plat

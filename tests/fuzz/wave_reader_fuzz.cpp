// Any bytes as a WAV file: read whole by the WAV reader, loaded into a sound
// slot and played a little, and given to the front end's PlaySound.

#include "fuzz/scratch_file.h"
#include "gamedev/sound.h"
#include "platform/wave_reader.h"
#include "platform/sound_device.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string InputPath() {
  return ScratchPath("nibble_wave_fuzz") + ".wav";
}

void ReadWhole(const char* path) {
  plat::RiffFile* file = nullptr;
  plat::WaveFormat* format = nullptr;
  plat::RiffChunk riff{};
  if (plat::WaveOpen(path, &file, &format, &riff) != plat::WaveOk) {
    return;
  }
  plat::RiffChunk data{};
  if (plat::WaveStartData(file, &riff, &data) == plat::WaveOk) {
    // The buffer is sized from the data chunk found in the input, and the read asks for exactly
    // that many bytes.
    std::vector<uint8_t> bytes(data.size);
    uint32_t bytesRead = 0;
    plat::WaveRead(file, data.size, bytes.data(), &data, &bytesRead);
  }
  plat::WaveClose(&file, &format);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  // Runs once, and the double is chosen before OpenSound. The sound system then stays open for the
  // inputs that follow.
  static const bool opened = [] {
    plat::UseSoundDouble(true);
    return gamedev::OpenSound();
  }();
  (void)opened;
  const std::string path = InputPath();
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    return 0;
  }
  std::fwrite(bytes, 1, size, out);
  std::fclose(out);

  ReadWhole(path.c_str());
  if (gamedev::LoadSoundSlot(0, path.c_str())) {
    gamedev::SoundSlots[0].buffer->SetPan(-1000);
    gamedev::SoundSlots[0].buffer->Play(gamedev::DSBPLAY_LOOPING);
    // Two samples for each of the 256 frames asked for.
    int16_t mixed[2 * 256];
    plat::MixSoundDouble(mixed, 256);
    // The slot was started looping, so it would otherwise still be playing in the mix below and
    // during the next input.
    gamedev::SoundSlots[0].buffer->Stop();
  }
  if (plat::PlaySound(path.c_str(), plat::PlaySoundAsync)) {
    int16_t mixed[2 * 64];
    plat::MixSoundDouble(mixed, 64);
  }
  // As in the Win32 call of the same name, a null name stops the asynchronous sound, so none is
  // left over for the next input.
  plat::PlaySound(nullptr, 0);
  std::remove(path.c_str());
  return 0;
}

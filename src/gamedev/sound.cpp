/*
 * Keeps a table of sound buffers, fills them from WAV files and releases them along with the
 * device. OpenSound comes first, because LoadSoundSlot refuses to work without a device. Loading
 * opens the WAV, has CreateSlotBuffer swap the slot's buffer for one of the data's size, then
 * reads the samples straight into the locked buffer. A null buffer pointer marks an empty slot,
 * and the failure paths keep that mark true.
 */
#include "gamedev/sound.h"

#include "platform/wave_reader.h"

#include <cstring>

namespace gamedev {

SoundSlot SoundSlots[SoundSlotCount];

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < SoundSlotCount; }

// A sound that could not be read whole leaves its slot empty.
void EmptySlot(int slot) {
  plat::ReleaseSoundBuffer(SoundSlots[slot].buffer);
  SoundSlots[slot].buffer = nullptr;
}

}  // namespace

bool OpenSound() {
  plat::WaveFormat mixing{};
  mixing.formatTag = plat::WaveFormatPcm;
  mixing.channels = 2;
  mixing.samplesPerSec = 22050;
  // 22,050 frames of 4 bytes (two channels of 16 bits) make 88,200 bytes a second, so these fields
  // must change together.
  mixing.avgBytesPerSec = 88200;
  mixing.blockAlign = 4;
  mixing.bitsPerSample = 16;

  // The chain stops at the first refusal, which can leave a device partly set up; CloseSound
  // clears that before the second attempt.
  if (plat::CreateSoundDevice() && plat::SetSoundCooperativeLevel(plat::SoundLevelPriority) &&
      plat::CreatePrimarySoundBuffer() && plat::SetPrimarySoundFormat(mixing)) {
    return true;
  }
  // The device does not take our mixing format: use it as it comes.
  CloseSound();
  if (!plat::CreateSoundDevice()) {
    return false;
  }
  plat::SetSoundCooperativeLevel(plat::SoundLevelNormal);
  return true;
}

void CloseSound() {
  // What still plays (the crawl, when a game is left with Esc) goes with a
  // fade, not a click.
  plat::FadeOutSoundDevice();
  for (SoundSlot& slot : SoundSlots) {
    if (slot.buffer != nullptr) {
      plat::ReleaseSoundBuffer(slot.buffer);
      slot.buffer = nullptr;
    }
  }
  plat::ReleasePrimarySoundBuffer();
  plat::ReleaseSoundDevice();
}

bool CreateSlotBuffer(int slot, const plat::WaveFormat& format, uint32_t size) {
  if (!ValidSlot(slot)) {
    return false;
  }
  SoundSlot& target = SoundSlots[slot];
  // The old buffer goes first, so a failed creation leaves the slot empty, with the new format and
  // size already stored.
  if (target.buffer != nullptr) {
    plat::ReleaseSoundBuffer(target.buffer);
    target.buffer = nullptr;
  }
  target.format = format;
  target.size = size;
  target.buffer = plat::CreateSoundBuffer(target.format, size, SlotBufferCaps);
  return target.buffer != nullptr;
}

bool LoadSoundSlot(int slot, const char* path) {
  if (!plat::SoundDeviceExists() || !ValidSlot(slot)) {
    return false;
  }
  plat::RiffFile* file = nullptr;
  plat::WaveFormat* format = nullptr;
  plat::RiffChunk riff{};
  if (plat::WaveOpen(path, &file, &format, &riff) != plat::WaveOk) {
    return false;
  }
  plat::RiffChunk data{};
  // WaveStartData must run first, as it fills in data.size. If it fails, the slot keeps its old
  // sound; a failed CreateSlotBuffer has already released it.
  if (plat::WaveStartData(file, &riff, &data) != plat::WaveOk || !CreateSlotBuffer(slot, *format, data.size)) {
    plat::WaveClose(&file, &format);
    return false;
  }

  plat::SoundBuffer* buffer = SoundSlots[slot].buffer;
  buffer->SetCurrentPosition(0);
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
  plat::SoundLockResult locked = buffer->Lock(&bytes, &length);
  // A lost buffer is restored and locked once more; a second failure gives up.
  if (locked == plat::SoundLockResult::BufferLost) {
    buffer->Restore();
    locked = buffer->Lock(&bytes, &length);
  }
  if (locked != plat::SoundLockResult::Ok) {
    EmptySlot(slot);
    plat::WaveClose(&file, &format);
    return false;
  }
  uint32_t bytesRead = 0;
  if (plat::WaveRead(file, length, bytes, &data, &bytesRead) != plat::WaveOk) {
    buffer->Unlock();
    EmptySlot(slot);
    plat::WaveClose(&file, &format);
    return false;
  }
  buffer->Unlock();
  plat::WaveClose(&file, &format);
  return true;
}

}  // namespace gamedev

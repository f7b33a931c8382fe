#include "game/game_sound.h"

#include "gamedev/game_screen.h"
#include "gamedev/sound.h"

namespace {

// The slot's buffer, or null when the slot is empty or sound is off.
plat::SoundBuffer* Buffer(int slot) {
  if (slot < 0 || slot >= SoundSlotCount || SoundSwitch == 0) {
    return nullptr;
  }
  return SoundSlots[slot].buffer;
}

}  // namespace

void PlaySlot(int slot, int pan) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    buffer->Stop();
    buffer->SetPan(pan);
    buffer->SetCurrentPosition(0);
    buffer->Play(0);
  }
}

void PlaySlot(int slot) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    buffer->Stop();
    buffer->SetCurrentPosition(0);
    buffer->Play(0);
  }
}

void SetSlotPan(int slot, int pan) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    buffer->SetPan(pan);
  }
}

void SetSlotVolume(int slot, int volume) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    buffer->SetVolume(volume);
  }
}

void StopSlot(int slot) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    buffer->Stop();
  }
}

void StopAndRewindSlot(int slot) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    buffer->Stop();
    buffer->SetCurrentPosition(0);
  }
}

void StartSlotOnce(int slot) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    buffer->Play(0);
  }
}

void StartSlotLooping(int slot) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    buffer->Play(DSBPLAY_LOOPING);
  }
}

void StopAllSounds() {
  for (int slot = 0; slot < SoundSlotCount; ++slot) {
    StopAndRewindSlot(slot);
  }
}

/*
 * Turns slot numbers into calls on sound buffers. The public functions ask Buffer for the slot's
 * buffer and do nothing on null, so the helpers can use their pointer unchecked. Each helper makes
 * its call first and tells the watcher afterwards, which keeps the told order equal to the order
 * made.
 */
#include "game/game_sound.h"

#include "gamedev/game_devices.h"
#include "gamedev/game_screen.h"
#include "gamedev/sound.h"

namespace game {

SlotCallWatcher WatchSlotCalls = nullptr;

namespace {

// The slot's buffer, or null when the slot is empty or sound is off.
plat::SoundBuffer* Buffer(int slot) {
  // The range test comes first, so a number such as -1 or 256 is never used as an index.
  if (slot < 0 || slot >= gamedev::SoundSlotCount || gamedev::SoundSwitch == 0) {
    return nullptr;
  }
  return gamedev::SoundSlots[slot].buffer;
}

void Tell(SlotCall call, int slot, int value = 0) {
  // With no watcher set the pointer is null and must not be called.
  if (WatchSlotCalls != nullptr) {
    WatchSlotCalls(call, slot, value);
  }
}

// The buffer operations, each told as it is made.
void Stop(plat::SoundBuffer* buffer, int slot) {
  buffer->Stop();
  Tell(SlotCall::Stop, slot);
}

void Rewind(plat::SoundBuffer* buffer, int slot) {
  buffer->SetCurrentPosition(0);
  Tell(SlotCall::Rewind, slot);
}

void Pan(plat::SoundBuffer* buffer, int slot, int pan) {
  buffer->SetPan(pan);
  Tell(SlotCall::Pan, slot, pan);
}

void Volume(plat::SoundBuffer* buffer, int slot, int volume) {
  buffer->SetVolume(volume);
  Tell(SlotCall::Volume, slot, volume);
}

void PlayOnce(plat::SoundBuffer* buffer, int slot) {
  buffer->Play(0);
  Tell(SlotCall::PlayOnce, slot);
}

void PlayLooping(plat::SoundBuffer* buffer, int slot) {
  buffer->Play(gamedev::DSBPLAY_LOOPING);
  Tell(SlotCall::PlayLooping, slot);
}

}  // namespace

void PlaySlot(int slot, int pan) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    // Play on a buffer that is already playing just lets it go on, so the stop and the rewind are
    // what make the sound start over; the pan is set before the play so that it holds from the
    // first sample.
    Stop(buffer, slot);
    Pan(buffer, slot, pan);
    Rewind(buffer, slot);
    PlayOnce(buffer, slot);
  }
}

void PlaySlot(int slot) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    Stop(buffer, slot);
    Rewind(buffer, slot);
    PlayOnce(buffer, slot);
  }
}

void SetSlotPan(int slot, int pan) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    Pan(buffer, slot, pan);
  }
}

void SetSlotVolume(int slot, int volume) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    Volume(buffer, slot, volume);
  }
}

void StopSlot(int slot) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    Stop(buffer, slot);
  }
}

void StopAndRewindSlot(int slot) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    Stop(buffer, slot);
    Rewind(buffer, slot);
  }
}

void StartSlotOnce(int slot) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    PlayOnce(buffer, slot);
  }
}

void StartSlotLooping(int slot) {
  if (plat::SoundBuffer* buffer = Buffer(slot)) {
    PlayLooping(buffer, slot);
  }
}

void StopAllSounds() {
  for (int slot = 0; slot < gamedev::SoundSlotCount; ++slot) {
    // Empty slots fall out inside the call, so the loop needs no test of its own.
    StopAndRewindSlot(slot);
  }
}

}  // namespace game

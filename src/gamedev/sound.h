#pragma once
// The game's 256 sound slots. Each holds one whole WAV file in a sound buffer
// of its own, loaded once at the start of a run; the game core then drives a
// slot's buffer directly (Stop, SetCurrentPosition, SetPan, SetVolume, Play
// once or looping) and skips a slot whose buffer is null.

#include "platform/sound_device.h"

#include <cstdint>

namespace gamedev {

inline constexpr int SoundSlotCount = 256;
inline constexpr uint32_t DSBPLAY_LOOPING = plat::SoundPlayLooping;
inline constexpr uint32_t SlotBufferCaps =
    plat::SoundCapsCtrlVolume | plat::SoundCapsCtrlPan | plat::SoundCapsLocSoftware;  // 0xC8

struct SoundSlot {
  plat::SoundBuffer* buffer;   // null when empty
  plat::WaveFormat format;     // copy of the sound's format
  uint32_t size;               // bytes, the WAV data chunk's size
};
extern SoundSlot SoundSlots[SoundSlotCount];

// Opens the device at 22,050 Hz, 16-bit stereo, or at its own format when it
// will not take that; false only when there is no device at all.
bool OpenSound();
// Empties every slot and closes the device; safe when it is not open.
void CloseSound();
// Loads a WAV file whole into a slot, replacing what it held. Fails without
// a device (leaving the slot alone) and on a file that is not a playable WAV.
bool LoadSoundSlot(int slot, const char* path);
// Releases the slot's buffer, keeps the format and size and makes a new
// buffer of that size.
bool CreateSlotBuffer(int slot, const plat::WaveFormat& format, uint32_t size);

}  // namespace gamedev

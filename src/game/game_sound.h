#pragma once
// The game's sound vocabulary over the sound slots. Every operation does
// nothing when its slot is empty or sound is switched off.
//
// A watcher may be told each operation on a slot's buffer as it is made, in
// the game's order (the headless driver logs them); an operation that does
// nothing is not told.

// Slots of the game's sounds.
namespace game {

inline constexpr int SlotCrawl = 0;
inline constexpr int SlotDrop = 1;
inline constexpr int SlotEat = 2;
inline constexpr int SlotFreeze = 3;
inline constexpr int SlotPop = 4;
inline constexpr int SlotDie = 5;
inline constexpr int SlotThunder1 = 6;
inline constexpr int SlotRainLoop = 7;
inline constexpr int SlotThunder2 = 8;
inline constexpr int SlotBeat = 10;
inline constexpr int SlotFade = 11;
inline constexpr int SlotLaser = 12;
inline constexpr int SlotWarp = 13;
inline constexpr int SlotSpeedUp = 21;
inline constexpr int SlotSlowDown = 22;
inline constexpr int SlotLifeUp = 23;
inline constexpr int SlotStart = 99;
inline constexpr int SlotAmbientFirst = 101;
inline constexpr int AmbientSoundCount = 14;

// Pan of a sound made at pixel column x, in hundredths of a decibel, left
// negative: -1000 at the left edge, +1000 at x 400.
constexpr int PanOf(int x) {
  return x * 5 - 1000;
}

// Stop, set the pan, rewind and play once.
void PlaySlot(int slot, int pan);
// Stop, rewind and play once, leaving the pan as it is.
void PlaySlot(int slot);

void SetSlotPan(int slot, int pan);
void SetSlotVolume(int slot, int volume);
void StopSlot(int slot);
void StopAndRewindSlot(int slot);
// Play once or looping from where the slot stands, without stopping or
// rewinding it first (a slot already playing goes on).
void StartSlotOnce(int slot);
void StartSlotLooping(int slot);

// Every one of the 256 slots stopped and rewound.
void StopAllSounds();

// One operation on a slot's buffer. Rewind is the move to position 0.
enum class SlotCall { PlayOnce, PlayLooping, Stop, Rewind, Pan, Volume };
// Given the slot and, for Pan and Volume, the value asked for (0 for the
// others), whether or not the buffer takes it.
using SlotCallWatcher = void (*)(SlotCall call, int slot, int value);
extern SlotCallWatcher WatchSlotCalls;  // null: nobody is told

}  // namespace game

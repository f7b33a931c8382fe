#pragma once
// The game's keyboard: sampled once per frame from the keyboard device into a
// table of keys that are down and a queue of presses in the order they
// happened. The tutorial writes into both to play its scripted input.

#include <cstdint>

namespace gamedev {

// Scan codes the game reads (the keyboard device's DIK codes).
inline constexpr uint8_t DIK_ESCAPE = 0x01;
inline constexpr uint8_t DIK_BACK = 0x0E;
inline constexpr uint8_t DIK_TAB = 0x0F;
inline constexpr uint8_t DIK_RETURN = 0x1C;
inline constexpr uint8_t DIK_LMENU = 0x38;
inline constexpr uint8_t DIK_SPACE = 0x39;
inline constexpr uint8_t DIK_NUMPADENTER = 0x9C;
inline constexpr uint8_t DIK_RMENU = 0xB8;
inline constexpr uint8_t DIK_UP = 0xC8;
inline constexpr uint8_t DIK_LEFT = 0xCB;
inline constexpr uint8_t DIK_RIGHT = 0xCD;
inline constexpr uint8_t DIK_DOWN = 0xD0;

inline constexpr uint8_t KeyDown = 0x80;

// 0x80 where a key is down, 0 where it is up; indexed by scan code. All zero
// whenever the keyboard is turned on or off.
extern uint8_t KeyState[256];

// A ring of 64 pressed scan codes; empty when the two positions are equal,
// so it holds at most 63 unread presses (a 64th makes it read as empty).
inline constexpr int KeyPressQueueSize = 64;
struct KeyPressRing {
  uint8_t codes[KeyPressQueueSize];
  int readPos;
  int writePos;
};
extern KeyPressRing KeyPressQueue;

// Opens and acquires the keyboard device; false when it cannot be opened.
bool OpenKeyboard();
// Releases the device; safe when it is not open.
void CloseKeyboard();
// Acquires (non-zero) or releases the device, and clears KeyState and the
// queued presses in both cases.
void SetKeyboardActive(bool active);
// Takes the device's buffered events into KeyState and the queue.
void PollKeyboard();
// The oldest queued press, or 0 when the queue is empty.
uint8_t NextKeyPress();
// Queues a code as if its key had been pressed.
void PushKeyPress(uint8_t code);
// Empties the queue (both positions to 0).
void ClearKeyPresses();

}  // namespace gamedev

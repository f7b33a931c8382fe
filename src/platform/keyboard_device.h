#pragma once
// The keyboard device: the system keyboard as the game reads it, by scan
// code (DIK codes), in a buffer of key events that holds what happened
// between two fetches. Shaped after the DirectInput calls the game makes.
//
// While acquired, SDL's key events reach the buffer through an event watch;
// key repeats are not events here. When the window loses the focus the
// device loses its acquisition: the next fetch reports lost input, and it
// can only be acquired again while the window has the focus.
//
// The in-memory double has no SDL behind it: tests and the headless driver
// feed it key and focus events with the Feed functions (which also work on
// the real device, beside SDL's events).

#include <cstdint>

namespace plat {

// One buffered event: the key's scan code, 0x80 in data when it went down
// (0 when it went up), the time in milliseconds and a running number.
struct KeyEvent {
  uint32_t offset;
  uint32_t data;
  uint32_t timeStamp;
  uint32_t sequence;
};

enum class KeyFetchResult {
  Ok,
  BufferOverflow,  // the events were fetched, but some were lost before
  InputLost,       // the acquisition was lost; nothing fetched
  NotAcquired,
  Failed,
};

// The device on the system keyboard, in non-exclusive foreground use.
// False when there is no keyboard to read (the real device needs the SDL
// video subsystem); SetKeyboardDoubleFails makes the double fail here.
bool CreateKeyboardDevice();
bool KeyboardDeviceExists();
// The number of events the buffer holds (1..KeyboardBufferLimit).
inline constexpr int KeyboardBufferLimit = 1024;
bool SetKeyboardBufferSize(int events);
// False without the focus. Acquiring empties the buffer.
bool AcquireKeyboard();
void UnacquireKeyboard();
bool KeyboardAcquired();
void ReleaseKeyboardDevice();

// Takes up to *count events out of the buffer, oldest first; *count becomes
// the number taken.
KeyFetchResult FetchKeyEvents(KeyEvent* events, int* count);

// The scan code of an SDL scancode, 0 for a key without one.
uint8_t DikFromScancode(int sdlScancode);

// Switch the double on before the device is created.
void UseKeyboardDouble(bool on);
void SetKeyboardDoubleFails(bool fails);
void FeedKeyDown(uint8_t scanCode);
void FeedKeyUp(uint8_t scanCode);
void FeedFocusLost();
void FeedFocusGained();

}  // namespace plat

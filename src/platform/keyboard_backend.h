#pragma once
// What delivers key and focus events to the keyboard device, chosen once
// when the device is made: SDL's event stream (keyboard_sdl.cpp) or the
// in-memory double that tests feed by hand (keyboard_double.cpp). Only the
// keyboard device's own files include this.

#include <cstdint>

namespace plat {

struct KeyboardBackend {
  // Starts delivering; false when there is no keyboard to be had.
  bool (*start)();
  void (*stop)();
};

extern const KeyboardBackend SdlKeyboardBackend;
extern const KeyboardBackend DoubleKeyboardBackend;

// Where a backend delivers: a key going down or up (by scan code), and the
// window losing or gaining the focus.
void AppendKeyEvent(uint8_t scanCode, bool down);
void LoseKeyboardFocus();
void GainKeyboardFocus();

}  // namespace plat

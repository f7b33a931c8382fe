#pragma once
// What the shell keeps for the scenes: the input record that the window
// procedure fills, whether the program is the active one, and its window.
// The front-end scenes read these; the application writes them.

#include <cstdint>

#include "platform/window.h"

// What the window procedure saw last. Not a queue: a consumer reads a field
// and writes 0 or false into it to mark it used; a newer key-down
// overwrites an older one that nobody took.
struct InputRecord {
  int32_t mouseX = 0;  // client coordinates of the last mouse message
  int32_t mouseY = 0;
  bool leftDown = false;   // set by the button going down, cleared by it going up
  bool rightDown = false;
  int32_t lastKeyDown = 0;  // virtual-key code of the latest key-down; 0 = none
  bool lastKeyShifted = false;  // Shift was held when that key went down (Shift+Tab)
};

extern InputRecord InputState;
// True while the program is the active one: from the end of start-up, then
// following WM_ACTIVATEAPP, false from the start of shutdown.
extern bool AppActive;
extern plat::WindowHandle AppWindow;

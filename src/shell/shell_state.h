#pragma once
// What the shell keeps for the scenes: the input record that the window
// procedure fills, whether the program is the active one, and its window.
// The front-end scenes read these; the application writes them.

#include <cstdint>

#include "platform/window.h"

namespace shell {

// What the window procedure saw last. Not a queue: a consumer reads a field
// and takes it (TakeKey, TakeLeftClick, TakeRightClick) to mark it used; a
// newer key-down overwrites an older one that nobody took.
//
// A button that went down since the last frame reads as down in the next
// frame even when it is up again by then (a quick click, a touchpad's tap):
// its release takes effect after that frame. A button held across frames is
// cleared by its release at once.
struct InputRecord {
  int32_t mouseX = 0;  // client coordinates of the last mouse message
  int32_t mouseY = 0;
  bool leftDown = false;   // set by the button going down, cleared by it going up
  bool rightDown = false;
  int32_t lastKeyDown = 0;  // virtual-key code of the latest key-down; 0 = none
  bool lastKeyShifted = false;  // Shift was held when that key went down (Shift+Tab)
  // The button went down since the last frame / was released since and
  // waits for the frame to have seen it.
  bool leftPressedSinceFrame = false;
  bool rightPressedSinceFrame = false;
  bool leftReleaseWaits = false;
  bool rightReleaseWaits = false;
};

extern InputRecord InputState;

// The window procedure's button messages, and the end of a frame that read
// the record (releases that waited for it take effect).
void NoteButtonDown(bool left);
void NoteButtonUp(bool left);
// True when a release took effect (the record changed without a message).
bool InputFrameDone();

// Reading an input and marking it used, in one step. The latest key-down
// (0 for none), then none; the Shift it came with goes with it.
int32_t TakeKey();
// True, and the key-down used, when the latest key-down is `key`; any other
// key stays for whoever wants it.
bool TakeKey(int32_t key);
// True when the button is down; from then on it reads as up until it goes
// down again. A quick click's release that still waits for the frame finds
// it up already and changes nothing.
bool TakeLeftClick();
bool TakeRightClick();
// True while the program is the active one: from the end of start-up, then
// following WM_ACTIVATEAPP, false from the start of shutdown.
extern bool AppActive;
extern plat::WindowHandle AppWindow;

}  // namespace shell

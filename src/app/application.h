#pragma once
// The application: its one window, the frame tick and the input record that
// the window procedure keeps for the scenes.

#include <cstdint>

#include "media/timer.h"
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
};

extern InputRecord InputState;
// True while the program is the active one: from the end of start-up, then
// following WM_ACTIVATEAPP, false from the start of shutdown.
extern bool AppActive;
extern plat::WindowHandle AppWindow;
// The instance handle the entry point was given (nothing on this system; kept
// for those that pass it on).
extern void* AppInstance;

class CApplication {
 public:
  ~CApplication();

  // Start-up; false: another copy runs (and has been brought to the front),
  // the window could not be made, or the front-end screen failed to open.
  bool Create(void* instance);
  intptr_t WindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  // One pass of the frame tick: at most one frame per 10 ms.
  void Tick();
  // Leaves the scenes and releases the front-end screen; safe to run twice.
  void Shutdown();

  // Whole milliseconds until the next frame is due; 0 when it is due now.
  uint32_t MillisecondsUntilDue() const;

  char title[256] = "Nibblestar";  // also what finds a running copy
  bool startsWindowed = true;
  int32_t width = 800;
  int32_t height = 600;

 private:
  Timer frameTimer;
  bool frameTimerMade = false;
  uint32_t nextDue = 0;  // timer units; 0 = not yet set
};

extern CApplication Application;

// Runs until the quit message and returns its exit code.
int RunMessageLoop();
// Handles every pending message; false when the quit message came, with its
// exit code.
bool PumpMessages(int* exitCode);

#pragma once
// The application: its one window, the frame tick and the input record that
// the window procedure keeps for the scenes.

#include <cstdint>

#include "media/timer.h"
#include "platform/window.h"
#include "shell/shell_state.h"

namespace app {

// The instance handle the entry point was given (nothing on this system; kept
// for those that pass it on).
extern void* AppInstance;

// The program's shutdown runs when its window is destroyed, never from the
// object's destructor: at exit the scenes' objects may be gone already.
class CApplication {
 public:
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
  // True from a frame after which the active scene's picture is still until
  // the next window message (CSection::StillWithoutInput): the frames due
  // meanwhile would change nothing, and the loop waits for the message
  // instead.
  bool PictureIsStill() const { return pictureStill; }

  char title[256] = "Nibblestar";  // also what finds a running copy
  bool startsWindowed = true;
  int32_t width = 800;
  int32_t height = 600;

 private:
  media::Timer frameTimer;
  bool frameTimerMade = false;
  uint32_t nextDue = 0;  // timer units; 0 = not yet set
  bool pictureStill = false;
  bool inputSinceFrame = true;  // a message, or a release that waited, since the last frame
  bool shiftHeld = false;       // a Shift key is down, from its own key messages
};

extern CApplication Application;

// Every run opens with the logo: the programs ask for it before they start.
void RequestFirstScene();

// Runs until the quit message and returns its exit code.
int RunMessageLoop();
// Handles every pending message; false when the quit message came, with its
// exit code.
bool PumpMessages(int* exitCode);

}  // namespace app

#include "app/front_end_screen.h"

#include "app/application.h"
#include "app/settings_store.h"
#include "media/errors.h"
#include "platform/window.h"

bool FrontEndDisplay = true;

namespace {

// The display's windowed state as the last opening left it. The program
// starts windowed.
bool displayWindowed = true;

}  // namespace

bool StartUpHook() {
  // The display and the screen picture join here; until then showing the
  // window is all there is to start.
  plat::ShowWindow(AppWindow);
  displayWindowed = Application.startsWindowed;
  return true;
}

void PresentHook() {
  if (!FrontEndDisplay) {
    return;
  }
  // The screen picture is presented here once there is one.
}

void AltEnterHook() {
  if (!FrontEndDisplay) {
    return;
  }
  // The display switches between window and full screen here once it exists.
}

void ShutdownHook() {
  // The screen picture and the display are released here once they exist.
}

void ExitHook() {
  ShowLastError();
}

void HandOverHook(bool wantWindowed) {
  ApplyWindowedMode(wantWindowed);
  FrontEndDisplay = false;
}

bool TakeBackHook(bool reopen) {
  const bool windowed = displayWindowed;
  WriteSettingDword(SettingWindowedMode, windowed ? 1 : 0);
  if (reopen) {
    FrontEndDisplay = true;
  }
  return windowed;
}

void ApplyWindowedMode(bool /*wantWindowed*/) {
  // The display is reopened in the wanted mode here once it exists.
}

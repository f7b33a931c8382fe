#include "shell/front_end_screen.h"

#include "shell/scene_slots.h"
#include "shell/scene_step.h"
#include "shell/shell_state.h"
#include "settings/settings_store.h"
#include "media/display.h"
#include "media/errors.h"
#include "platform/display_surface.h"

Canvas ScreenCanvas;
bool FrontEndDisplay = true;

void OpenDisplayOrFallBack(bool windowed) {
  const int32_t width = DisplayState.width;
  const int32_t height = DisplayState.height;
  if (!OpenDisplay(AppWindow, width, height, windowed)) {
    OpenDisplay(AppWindow, width, height, !windowed);
  }
}

namespace {

// The window's size as the player left it, kept beside the mode.
void StoreWindowedSize() {
  int width = 0, height = 0;
  if (plat::WindowedSize(&width, &height)) {
    StoreWindowSize(width, height);
  }
}

// The application's picture size, from start-up on.
int32_t PictureWidth = 0;
int32_t PictureHeight = 0;

}  // namespace

bool StartUpHook(int32_t width, int32_t height, bool windowed) {
  PictureWidth = width;
  PictureHeight = height;
  int32_t windowWidth = 0, windowHeight = 0;
  ReadWindowSize(&windowWidth, &windowHeight);
  plat::SetWindowedSize(windowWidth, windowHeight);
  // Always windowed here; the first scene applies the stored mode.
  if (!OpenDisplay(AppWindow, PictureWidth, PictureHeight, windowed)) {
    return false;
  }
  return CreateCanvas(&ScreenCanvas, DisplayState.width, DisplayState.height);
}

bool PresentHook() {
  return !FrontEndDisplay || PresentCanvas(&ScreenCanvas);
}

void AltEnterHook() {
  if (!FrontEndDisplay) {
    return;  // a game has the window
  }
  const bool windowed = DisplayState.windowed;
  if (!OpenDisplay(AppWindow, PictureWidth, PictureHeight, !windowed)) {
    OpenDisplay(AppWindow, PictureWidth, PictureHeight, windowed);
  }
}

void ShutdownHook() {
  if (ScreenCanvas.pixels != nullptr) {
    StoreWindowedSize();  // once, while the display is still there to ask
  }
  ReleaseCanvas(&ScreenCanvas);
  CloseDisplay();
}

void ExitHook() {
  ShowLastError();
}

void LostDisplayHook() {
  WriteSettingDword(SettingWindowedMode, DisplayState.windowed ? 1 : 0);
  StoreWindowedSize();
}

void HandOverHook(bool wantWindowed) {
  ApplyWindowedMode(wantWindowed);
  // The game's screen takes the window; DisplayState keeps the mode and size
  // for the take-back.
  CloseDisplay();
  FrontEndDisplay = false;
}

bool TakeBackHook(bool reopen) {
  const bool windowed = DisplayState.windowed;
  WriteSettingDword(SettingWindowedMode, windowed ? 1 : 0);
  StoreWindowedSize();
  if (reopen) {
    OpenDisplayOrFallBack(windowed);
    FrontEndDisplay = true;
  }
  return windowed;
}

void ApplyWindowedMode(bool wantWindowed) {
  if (wantWindowed != DisplayState.windowed) {
    OpenDisplayOrFallBack(wantWindowed);
  }
}

void ActivateHook() {
  const bool gameHasTheWindow = ActiveScene == GameScenes.play || ActiveScene == GameScenes.tutorial;
  if (FrontEndDisplay || ActiveScene == nullptr || gameHasTheWindow || ScreenCanvas.pixels == nullptr) {
    return;
  }
  OpenDisplayOrFallBack(DisplayState.windowed);
  FrontEndDisplay = true;
}

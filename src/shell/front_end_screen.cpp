#include "shell/front_end_screen.h"

#include "shell/scene_slots.h"
#include "shell/scene_step.h"
#include "shell/shell_state.h"
#include "settings/settings_store.h"
#include "media/display.h"
#include "media/errors.h"
#include "platform/display_surface.h"

namespace shell {

media::Canvas ScreenCanvas;
bool FrontEndDisplay = true;

void OpenDisplayOrFallBack(bool windowed) {
  const int32_t width = media::DisplayState.width;
  const int32_t height = media::DisplayState.height;
  if (!media::OpenDisplay(AppWindow, width, height, windowed)) {
    media::OpenDisplay(AppWindow, width, height, !windowed);
  }
}

namespace {

// The window's size as the player left it, kept beside the mode.
void StoreWindowedSize() {
  int width = 0, height = 0;
  if (plat::WindowedSize(&width, &height)) {
    settings::StoreWindowSize(width, height);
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
  settings::ReadWindowSize(&windowWidth, &windowHeight);
  plat::SetWindowedSize(windowWidth, windowHeight);
  // Always windowed here; the first scene applies the stored mode.
  if (!media::OpenDisplay(AppWindow, PictureWidth, PictureHeight, windowed)) {
    return false;
  }
  return media::CreateCanvas(&ScreenCanvas, media::DisplayState.width, media::DisplayState.height);
}

bool PresentHook() {
  return !FrontEndDisplay || media::PresentCanvas(&ScreenCanvas);
}

void AltEnterHook() {
  if (!FrontEndDisplay) {
    return;  // a game has the window
  }
  const bool windowed = media::DisplayState.windowed;
  if (!media::OpenDisplay(AppWindow, PictureWidth, PictureHeight, !windowed)) {
    media::OpenDisplay(AppWindow, PictureWidth, PictureHeight, windowed);
  }
}

void ShutdownHook() {
  if (ScreenCanvas.pixels != nullptr) {
    StoreWindowedSize();  // once, while the display is still there to ask
  }
  media::ReleaseCanvas(&ScreenCanvas);
  media::CloseDisplay();
}

void ExitHook() {
  media::ShowLastError();
}

void LostDisplayHook() {
  settings::WriteSettingDword(settings::SettingWindowedMode, media::DisplayState.windowed ? 1 : 0);
  StoreWindowedSize();
}

void HandOverHook(bool wantWindowed) {
  ApplyWindowedMode(wantWindowed);
  // The game's screen takes the window; DisplayState keeps the mode and size
  // for the take-back.
  media::CloseDisplay();
  FrontEndDisplay = false;
}

bool TakeBackHook(bool reopen) {
  const bool windowed = media::DisplayState.windowed;
  settings::WriteSettingDword(settings::SettingWindowedMode, windowed ? 1 : 0);
  StoreWindowedSize();
  if (reopen) {
    OpenDisplayOrFallBack(windowed);
    FrontEndDisplay = true;
  }
  return windowed;
}

void ApplyWindowedMode(bool wantWindowed) {
  if (wantWindowed != media::DisplayState.windowed) {
    OpenDisplayOrFallBack(wantWindowed);
  }
}

void ActivateHook() {
  const bool gameHasTheWindow = ActiveScene == GameScenes.play || ActiveScene == GameScenes.tutorial;
  if (FrontEndDisplay || ActiveScene == nullptr || gameHasTheWindow || ScreenCanvas.pixels == nullptr) {
    return;
  }
  OpenDisplayOrFallBack(media::DisplayState.windowed);
  FrontEndDisplay = true;
}

}  // namespace shell

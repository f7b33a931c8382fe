#include "app/application.h"

#include "app/game_scenes.h"
#include "frontend/logo_scene.h"
#include "game/game_flow.h"
#include "platform/files.h"
#include "platform/lost_display.h"
#include "platform/single_instance.h"
#include "shell/front_end_screen.h"
#include "shell/scene_slots.h"
#include "shell/scene_step.h"

namespace app {

void* AppInstance = nullptr;

CApplication Application;

namespace {

constexpr uint32_t FrameUnits = 100;  // 10 ms in stopwatch units

intptr_t ForwardToApplication(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return Application.WindowProc(window, message, wParam, lParam);
}

// The packed position of a mouse message, each half sign-extended.
void StorePosition(intptr_t lParam) {
  shell::InputState.mouseX = static_cast<int16_t>(lParam & 0xFFFF);
  shell::InputState.mouseY = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
}

// The display is gone: what the scenes would store as they are left, taken
// from what is known without it. Their resources are left as they are; the
// process ends next.
void StoreWithoutDisplay() {
  game::StoreHighScore();
  shell::LostDisplayHook();
}

}  // namespace

void RequestFirstScene() {
  shell::RequestScene = &frontend::LogoScene;
}

bool CApplication::Create(void* instance) {
  // The menu asks for the game scenes through the shell's slots.
  shell::GameScenes = {&PlayScene, &TutorialScene};
  if (!plat::ClaimSingleInstance(title)) {
    return false;  // the running copy has been asked to the front
  }
  const plat::WindowHandle window = plat::CreateMainWindow(title, width, height, ForwardToApplication);
  if (window == nullptr) {
    // Nothing runs, so nothing may keep a later start from opening.
    plat::ReleaseSingleInstance();
    return false;
  }
  AppInstance = instance;
  shell::AppWindow = window;
  plat::SetLostDisplayHandler(StoreWithoutDisplay);
  // Every data file is named relative to the program's own folder.
  plat::EnterProgramFolder();
  if (!shell::StartUpHook(width, height, startsWindowed)) {
    plat::DestroyWindow(shell::AppWindow);
    return false;
  }
  shell::AppActive = true;
  return true;
}

intptr_t CApplication::WindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Whatever came may change the next frame.
  inputSinceFrame = true;
  pictureStill = false;
  switch (message) {
    case plat::WM_DESTROY:
      Shutdown();
      shell::ExitHook();
      plat::PostQuitMessage(0);
      break;
    case plat::WM_ERASEBKGND:
      return 1;  // the picture covers it all
    case plat::WM_ACTIVATEAPP:
      shell::AppActive = wParam != 0;
      if (shell::AppActive) {
        shell::ActivateHook();
      }
      break;
    case plat::WM_KEYDOWN:
      shiftHeld = shiftHeld || wParam == static_cast<uintptr_t>(plat::VK_SHIFT);
      shell::InputState.lastKeyDown = static_cast<int32_t>(wParam);
      shell::InputState.lastKeyShifted = shiftHeld;
      break;
    case plat::WM_SYSKEYDOWN:
      shiftHeld = shiftHeld || wParam == static_cast<uintptr_t>(plat::VK_SHIFT);
      if (wParam == static_cast<uintptr_t>(plat::VK_RETURN)) {
        shell::AltEnterHook();
      }
      break;
    case plat::WM_KEYUP:
    case plat::WM_SYSKEYUP:
      shiftHeld = shiftHeld && wParam != static_cast<uintptr_t>(plat::VK_SHIFT);
      break;
    case plat::WM_MOUSEMOVE:
      StorePosition(lParam);
      break;
    case plat::WM_LBUTTONDOWN:
    case plat::WM_RBUTTONDOWN:
      shell::NoteButtonDown(message == plat::WM_LBUTTONDOWN);
      StorePosition(lParam);
      break;
    case plat::WM_LBUTTONUP:
    case plat::WM_RBUTTONUP:
      shell::NoteButtonUp(message == plat::WM_LBUTTONUP);
      StorePosition(lParam);
      break;
    default:
      break;
  }
  return plat::DefWindowProc(window, message, wParam, lParam);
}

void CApplication::Tick() {
  if (!frameTimerMade) {
    media::CreateTimer(frameTimer);
    frameTimerMade = true;
  }
  const uint32_t now = media::TimerElapsed(frameTimer);
  // The next frame is due 10 ms after the start of this one, counted from
  // now and not from the last due time, so late frames never pile up.
  if (nextDue != 0 && nextDue > now) {
    return;
  }
  nextDue = now + FrameUnits;
  const bool quiet = !inputSinceFrame;
  inputSinceFrame = false;
  pictureStill = false;

  const bool stepped = shell::SceneStep();
  // A click released before this frame has been seen by it: now it is up.
  if (shell::InputFrameDone()) {
    inputSinceFrame = true;
  }
  if (!stepped) {
    plat::DestroyWindow(shell::AppWindow);
    return;
  }
  // Esc that no scene took closes the program.
  if (shell::TakeKey(plat::VK_ESCAPE)) {
    plat::DestroyWindow(shell::AppWindow);
    return;
  }
  const bool pictureChanged = shell::PresentHook();
  pictureStill = quiet && !inputSinceFrame && !pictureChanged && shell::ActiveScene != nullptr &&
                 shell::RequestScene == shell::ActiveScene && shell::ActiveScene->StillWithoutInput();
}

void CApplication::Shutdown() {
  shell::AppActive = false;
  shell::SceneShutdown();
  shell::ShutdownHook();
}

uint32_t CApplication::MillisecondsUntilDue() const {
  if (!frameTimerMade || nextDue == 0) {
    return 0;
  }
  const uint32_t now = media::TimerElapsed(frameTimer);
  if (nextDue <= now) {
    return 0;
  }
  return (nextDue - now + 9) / 10;
}

}  // namespace app

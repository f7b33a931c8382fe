#include "app/game_scenes.h"

#include "app/application.h"
#include "shell/front_end_screen.h"
#include "shell/scene_step.h"
#include "frontend/menu_scene.h"
#include "game/effects.h"
#include "game/game_flow.h"
#include "gamedev/game_devices.h"
#include "gamedev/game_screen.h"
#include "gamedev/keyboard.h"
#include "platform/window.h"
#include "settings/settings_store.h"

CSectionPlay PlayScene;
CSectionTutorial TutorialScene;

namespace {

// The front end gives the window up in the stored mode; in full screen the
// pointer is hidden for the game.
void HandWindowToGame() {
  const uint32_t windowed = ReadSetting(SettingWindowedMode, DefaultWindowedMode);
  HandOverHook(windowed != 0);
  if (windowed == 0) {
    plat::ShowCursor(false);
  }
  WindowedFlag = windowed;
  InstallGameCore();
}

// After the game devices are closed: the front end takes the window back
// (reopening its display only when asked) and shows the pointer again if it
// was hidden.
void TakeWindowBack(bool reopen) {
  if (!TakeBackHook(reopen)) {
    plat::ShowCursor(true);
  }
}

bool GameFrame() {
  const bool active = AppActive;
  if (active != KeyboardActiveFlag) {
    KeyboardActiveFlag = active;
    SetKeyboardActive(active);
  }
  if (KeyboardActiveFlag) {
    PollKeyboard();
    if (!GameTick()) {
      RequestScene = &MenuScene;
    }
  } else {
    plat::WaitMessage();  // an inactive game sleeps until something happens
  }
  if (TakeKey(plat::VK_ESCAPE)) {
    RequestScene = &MenuScene;
  }
  return true;
}

}  // namespace

bool CSectionPlay::Enter() {
  HandWindowToGame();
  return OpenPlaySession();
}

bool CSectionPlay::Leave() {
  CloseGameDevices();
  TakeWindowBack(true);
  return true;
}

bool CSectionPlay::Frame() {
  return GameFrame();
}

bool CSectionTutorial::Enter() {
  HandWindowToGame();
  return OpenTutorialSession();
}

bool CSectionTutorial::Leave() {
  CloseGameDevices();
  Flow.tutorialMode = false;
  // At shutdown the program is no longer active: the front end's display is
  // not opened again only to be closed.
  TakeWindowBack(AppActive);
  return true;
}

bool CSectionTutorial::Frame() {
  return GameFrame();
}

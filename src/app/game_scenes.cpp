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

namespace app {

CSectionPlay PlayScene;
CSectionTutorial TutorialScene;

namespace {

// The front end gives the window up in the stored mode; in full screen the
// pointer is hidden for the game.
void HandWindowToGame() {
  const uint32_t windowed =
      settings::ReadSetting(settings::SettingWindowedMode, settings::DefaultWindowedMode);
  shell::HandOverHook(windowed != 0);
  if (windowed == 0) {
    plat::ShowCursor(false);
  }
  gamedev::WindowedFlag = windowed;
  game::InstallGameCore();
}

// After the game devices are closed: the front end takes the window back
// (reopening its display only when asked) and shows the pointer again if it
// was hidden.
void TakeWindowBack(bool reopen) {
  if (!shell::TakeBackHook(reopen)) {
    plat::ShowCursor(true);
  }
}

bool GameFrame() {
  const bool active = shell::AppActive;
  if (active != gamedev::KeyboardActiveFlag) {
    gamedev::KeyboardActiveFlag = active;
    gamedev::SetKeyboardActive(active);
  }
  if (gamedev::KeyboardActiveFlag) {
    gamedev::PollKeyboard();
    if (!game::GameTick()) {
      shell::RequestScene = &frontend::MenuScene;
    }
  } else {
    plat::WaitMessage();  // an inactive game sleeps until something happens
  }
  if (shell::TakeKey(plat::VK_ESCAPE)) {
    shell::RequestScene = &frontend::MenuScene;
  }
  return true;
}

}  // namespace

bool CSectionPlay::Enter() {
  HandWindowToGame();
  return game::OpenPlaySession();
}

bool CSectionPlay::Leave() {
  gamedev::CloseGameDevices();
  TakeWindowBack(true);
  return true;
}

bool CSectionPlay::Frame() {
  return GameFrame();
}

bool CSectionTutorial::Enter() {
  HandWindowToGame();
  return game::OpenTutorialSession();
}

bool CSectionTutorial::Leave() {
  gamedev::CloseGameDevices();
  game::Flow.tutorialMode = false;
  // At shutdown the program is no longer active: the front end's display is
  // not opened again only to be closed.
  TakeWindowBack(shell::AppActive);
  return true;
}

bool CSectionTutorial::Frame() {
  return GameFrame();
}

}  // namespace app

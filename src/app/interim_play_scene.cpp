/*
 * Runs a game between two visits to the plain scene. Enter hands the window over before opening
 * the game devices, and Leave closes them before taking it back.
 */
#include "app/interim_play_scene.h"

#include "app/application.h"
#include "app/front_end_screen.h"
#include "app/plain_scene.h"
#include "app/scene_step.h"
#include "settings/settings_store.h"
#include "game/game_flow.h"
#include "gamedev/game_screen.h"
#include "gamedev/keyboard.h"
#include "platform/window.h"

CSectionInterimPlay InterimPlayScene;

bool CSectionInterimPlay::Enter() {
  const uint32_t windowed = ReadSetting(SettingWindowedMode, DefaultWindowedMode);
  HandOverHook(windowed != 0);
  if (windowed == 0) {
    plat::ShowCursor(false);
  }
  WindowedFlag = windowed;
  InstallGameCore();
  tutorialMode = false;
  return OpenGameDevices();
}

bool CSectionInterimPlay::Leave() {
  CloseGameDevices();
  if (!TakeBackHook(true)) {
    plat::ShowCursor(true);
  }
  return true;
}

bool CSectionInterimPlay::Frame() {
  const uint32_t active = AppActive ? 1 : 0;
  // SetKeyboardActive is called only when the focus changes, not on every frame.
  if (active != KeyboardActiveFlag) {
    KeyboardActiveFlag = active;
    SetKeyboardActive(static_cast<int>(active));
  }
  if (KeyboardActiveFlag != 0) {
    PollKeyboard();
    if (!GameTick()) {
      RequestScene = &PlainScene;
    }
  } else {
    plat::WaitMessage();  // an inactive game sleeps until something happens
  }
  // Clearing the key keeps the application's tick, which looks at it after the scenes have run,
  // from closing the program on the same Esc.
  if (InputState.lastKeyDown == plat::VK_ESCAPE) {
    RequestScene = &PlainScene;
    InputState.lastKeyDown = 0;
  }
  return true;
}

/*
 * Brings the screen, keyboard, sound and game core up and down as one set. WindowedFlag, GameSpeed
 * and SoundSwitch carry the settings in between: start-up brings them in line with the store, and
 * shutdown writes back whatever they hold by then. A window mode switch reopens only the screen,
 * but closes everything if that fails, and returns no result.
 */
#include "gamedev/game_devices.h"

#include "gamedev/game_core_hooks.h"
#include "gamedev/game_screen.h"
#include "gamedev/keyboard.h"
#include "gamedev/sound.h"
#include "platform/display_surface.h"
#include "platform/processor.h"
#include "settings/settings_store.h"

#include <cstring>

namespace gamedev {

char GameErrorText[256];
uint32_t GameSpeed = settings::DefaultGameSpeed;
uint32_t SoundSwitch = settings::DefaultSound;
bool KeyboardActiveFlag = false;

void StoreGameErrorText(const char* text) {
  std::strncpy(GameErrorText, text, sizeof(GameErrorText) - 1);
  // strncpy writes no terminator when the text has 255 characters or more.
  GameErrorText[sizeof(GameErrorText) - 1] = '\0';
}

void SwitchWindowMode() {
  ReleaseScreenObjects();
  // OpenGameScreen picks window or full screen from this flag, so it has to flip before that call.
  WindowedFlag = WindowedFlag == 0 ? 1 : 0;
  if (!OpenGameScreen()) {
    StoreGameErrorText("Failed to initialize screen!");
    CloseGameDevices();
  }
}

bool OpenGameDevices() {
  if (!plat::ProcessorRuns(plat::InstructionSet::Mmx)) {
    StoreGameErrorText("Require Pentium MMX CPU or higher!");
    return false;
  }
  if (!OpenGameScreen()) {
    StoreGameErrorText("Failed to initialize screen!");
    return false;
  }
  if (!OpenKeyboard()) {
    StoreGameErrorText("Failed to initialize DirectInput!");
    return false;
  }
  OpenSound();  // without sound the game runs silently
  if (InitGameProc != nullptr) {
    InitGameProc();  // reports its own failures through GameErrorText
  }
  const uint32_t windowed =
      settings::ReadSetting(settings::SettingWindowedMode, settings::DefaultWindowedMode);
  const uint32_t speed = settings::ReadSetting(settings::SettingGameSpeed, settings::DefaultGameSpeed);
  const uint32_t sound = settings::ReadSetting(settings::SettingSound, settings::DefaultSound);
  // The screen is already open in the mode WindowedFlag held, 1 at program start, so a stored 0
  // opens it a second time here.
  if (windowed != WindowedFlag) {
    SwitchWindowMode();
    if (!plat::DisplaySurfaceIsOpen()) {
      return false;  // the switch failed and closed the devices
    }
  }
  GameSpeed = speed;
  SoundSwitch = sound;
  KeyboardActiveFlag = true;
  SetKeyboardActive(true);
  return true;
}

void CloseGameDevices() {
  // The game core shuts down first, before the devices it was started on are closed.
  if (ShutdownGameProc != nullptr) {
    ShutdownGameProc();
  }
  CloseSound();
  CloseKeyboard();
  ReleaseScreenObjects();
  settings::WriteSettingDword(settings::SettingWindowedMode, WindowedFlag);
  settings::WriteSettingDword(settings::SettingGameSpeed, GameSpeed);
  settings::WriteSettingDword(settings::SettingSound, SoundSwitch);
}

}  // namespace gamedev

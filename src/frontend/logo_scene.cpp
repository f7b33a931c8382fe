#include "frontend/logo_scene.h"

#include "shell/shell_state.h"
#include "shell/front_end_screen.h"
#include "shell/scene_step.h"
#include "frontend/menu_scene.h"
#include "frontend/scene_drawing.h"
#include "frontend/scene_resources.h"
#include "media/blit.h"
#include "media/pack_archive.h"
#include "platform/window.h"
#include "settings/settings_store.h"

namespace frontend {

CSectionLogo LogoScene;

namespace {

constexpr uint32_t FadeInStart = 20000;   // 2 s
constexpr uint32_t HoldStart = 50000;     // 5 s
constexpr uint32_t FadeOutStart = 100000; // 10 s
constexpr double FadeRate = 0.0085;       // levels per timer unit: 255 over 3 s, never reached

void RequestMenu() {
  shell::RequestScene = &MenuScene;
}

}  // namespace

int32_t LogoFadeLevel(uint32_t t, int32_t previousLevel) {
  if (t < FadeInStart) {
    return 0;
  }
  if (t < HoldStart) {
    return static_cast<int32_t>(static_cast<double>(t - FadeInStart) * FadeRate);
  }
  if (t <= FadeOutStart) {
    return previousLevel;
  }
  if (t < LogoEndUnits) {
    return static_cast<int32_t>(static_cast<double>(LogoEndUnits - t) * FadeRate);
  }
  if (t == LogoEndUnits) {
    return previousLevel;
  }
  return 0;
}

bool CSectionLogo::Enter() {
  // Whether the archive opens is not looked at: loose files still load, and
  // the archive's error stays on record for the box at exit.
  media::OpenPack("Dat\\Image.xpf");
  if (!LoadScenePicture(&picture, "Dat\\Image/logo.jpg")) {
    return false;
  }
  picture.blitProc = media::BlitAlpha;
  level = 0;
  // Made here rather than with the object, so that the stopwatch is set up
  // on the clock the program runs on.
  if (!timerMade) {
    media::CreateTimer(timer);
    timerMade = true;
  }
  media::RestartTimer(timer);
  elapsed = 0;
  // On a first run this takes the display from the start-up window to full
  // screen.
  shell::ApplyWindowedMode(
      settings::ReadSetting(settings::SettingWindowedMode, settings::DefaultWindowedMode) != 0);
  return true;
}

bool CSectionLogo::Leave() {
  media::ReleaseCanvas(&picture);
  StoreDisplayMode();
  return true;
}

bool CSectionLogo::Frame() {
  elapsed = media::TimerElapsed(timer);
  level = LogoFadeLevel(elapsed, level);
  if (elapsed > LogoEndUnits) {
    RequestMenu();
  }
  picture.param = static_cast<uint32_t>(level);
  DrawOnWhite(&picture);  // nothing shows of it below level 8

  // A click uses up whatever key came with it.
  if (shell::TakeLeftClick() || shell::TakeKey(plat::VK_RETURN)) {
    RequestMenu();
    shell::TakeKey();
  }
  // Esc is used up here too, so the shell does not close the program on it.
  if (shell::TakeRightClick() || shell::TakeKey(plat::VK_SPACE) || shell::TakeKey(plat::VK_ESCAPE)) {
    RequestMenu();
    shell::TakeKey();
  }
  return true;
}

}  // namespace frontend

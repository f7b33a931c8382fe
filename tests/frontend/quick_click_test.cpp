// Clicks as quick as a touchpad's tap: the press and the release both arrive
// between two frames, and the screens act on them as on a held click.
#include <gtest/gtest.h>

#include "support/front_end_fixture.h"
#include "app/game_scenes.h"
#include "frontend/menu_scene.h"
#include "frontend/settings_scene.h"
#include "platform/clocks.h"
#include "platform/window.h"
#include "settings/settings_store.h"
#include "shell/scene_step.h"

namespace {

class QuickClickTest : public FrontEndTest {
 protected:
  // A press and its release in the same millisecond, between frames.
  static void Tap(ScreenPoint point, bool right = false) {
    const uint32_t at = plat::TimeGetTime() + 3;
    plat::ScriptMessage(at, plat::WM_MOUSEMOVE, 0, plat::MousePosition(point.x, point.y));
    plat::ScriptMessage(at, right ? plat::WM_RBUTTONDOWN : plat::WM_LBUTTONDOWN, 0,
                        plat::MousePosition(point.x, point.y));
    plat::ScriptMessage(at, right ? plat::WM_RBUTTONUP : plat::WM_LBUTTONUP, 0,
                        plat::MousePosition(point.x, point.y));
  }
};

TEST_F(QuickClickTest, ATapChoosesAsAHeldClickDoes) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  settings::WriteSettingDword(settings::SettingSound, 0);
  Start();
  SkipLogo();
  Tap(SettingsButton);
  ASSERT_TRUE(RunFor(30));
  ASSERT_EQ(shell::ActiveScene, &frontend::SettingsScene);
  Tap(SlowChoice);
  ASSERT_TRUE(RunFor(30));
  EXPECT_EQ(frontend::SettingsScene.speed, 10);
  Tap(MenuBackground, true);  // a right tap goes back
  ASSERT_TRUE(RunFor(30));
  ASSERT_EQ(shell::ActiveScene, &frontend::MenuScene);
  EXPECT_EQ(settings::ReadSetting(settings::SettingGameSpeed, 0), 10u);
  Tap(PlayButton);
  ASSERT_TRUE(RunFor(30));
  EXPECT_EQ(shell::ActiveScene, &app::PlayScene);
}

}  // namespace

// A still menu or settings screen costs no frames: once its picture stops
// changing, the loop sleeps until a message comes, and what the player sees,
// hears and clicks is what it was.
#include <gtest/gtest.h>

#include "support/front_end_fixture.h"
#include "app/game_scenes.h"
#include "frontend/logo_scene.h"
#include "frontend/menu_scene.h"
#include "frontend/scene_drawing.h"
#include "frontend/settings_scene.h"
#include "platform/display_surface.h"
#include "settings/settings_store.h"
#include "shell/scene_step.h"

namespace {

class StillScreenTest : public FrontEndTest {
 protected:
  // Presents asked for (one a frame) while the loop runs for `ms`.
  int FramesIn(uint32_t ms) {
    const int before = plat::LastPresentedPicture().presentCalls;
    EXPECT_TRUE(RunFor(ms));
    return plat::LastPresentedPicture().presentCalls - before;
  }
  static bool Shows(int x0, int y0, int x1, int y1, uint32_t colour) {
    return CountPixels(x0, y0, x1, y1, static_cast<uint16_t>(colour)) > 0;
  }
};

TEST_F(StillScreenTest, TheLogoKeepsItsFramesTheIdleMenuSleeps) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  Start();
  EXPECT_GE(FramesIn(1000), 99);  // the fade moves with the time
  ASSERT_EQ(shell::ActiveScene, &frontend::LogoScene);
  SkipLogo();
  EXPECT_LE(FramesIn(5000), 4);  // the Space's release, then nothing
  const std::vector<uint8_t> idle = plat::LastPresentedPicture().bytes;

  // Pointing at Play lights it, with its sound, at the next frame due.
  MoveTo(PlayButton, 7);
  EXPECT_LE(FramesIn(10), 2);
  EXPECT_TRUE(Shows(50, 270, 250, 320, frontend::ColourYellow));
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"select"});
  EXPECT_LE(FramesIn(5000), 2);
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"select"});  // heard once
  MoveTo(MenuBackground);
  EXPECT_LE(FramesIn(5000), 3);
  EXPECT_EQ(plat::LastPresentedPicture().bytes, idle);

  Click(PlayButton);
  ASSERT_TRUE(RunFor(30));
  EXPECT_EQ(shell::ActiveScene, &app::PlayScene);
}

// A choice clicked on the settings screen turns red in the frame after the
// click, which no message wakes: the loop runs it before it sleeps.
TEST_F(StillScreenTest, TheSettingsScreenShowsEveryChoiceBeforeItSleeps) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  settings::WriteSettingDword(settings::SettingGameSpeed, 15);
  Start();
  SkipLogo();
  Click(SettingsButton);
  ASSERT_TRUE(RunFor(30));
  ASSERT_EQ(shell::ActiveScene, &frontend::SettingsScene);
  EXPECT_LE(FramesIn(3000), 4);  // the click's release, then nothing
  Click(FastChoice);
  ASSERT_TRUE(RunFor(100));
  EXPECT_TRUE(Shows(482, 80, 678, 160, frontend::ColourRed));   // Fast
  EXPECT_FALSE(Shows(286, 80, 482, 160, frontend::ColourRed));  // Normal
  EXPECT_LE(FramesIn(5000), 2);
  MoveTo(BackButton);
  ASSERT_TRUE(RunFor(20));
  EXPECT_TRUE(Shows(300, 520, 500, 600, frontend::ColourPurple));
  EXPECT_LE(FramesIn(5000), 2);
  Click(BackButton);
  ASSERT_TRUE(RunFor(30));
  EXPECT_EQ(shell::ActiveScene, &frontend::MenuScene);
  EXPECT_EQ(settings::ReadSetting(settings::SettingGameSpeed, 0), 20u);
}

}  // namespace

#include "app/game_scenes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/application.h"
#include "shell/front_end_screen.h"
#include "shell/scene_step.h"
#include "support/front_end_fixture.h"
#include "frontend/menu_scene.h"
#include "frontend/settings_scene.h"
#include "game/game_flow.h"
#include "gamedev/game_devices.h"
#include "gamedev/game_screen.h"
#include "media/display.h"
#include "platform/clocks.h"
#include "platform/display_surface.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "settings/settings_store.h"

namespace {

// A game or the tutorial, in a window or full screen; a run each.
struct GameStart {
  const char* name;
  bool tutorial;
  bool windowed;
};
void PrintTo(const GameStart& value, std::ostream* out) { *out << value.name; }

class GameSceneTest : public FrontEndTest, public ::testing::WithParamInterface<GameStart> {};

TEST_P(GameSceneTest, TheMenuStartsItAndEscBringsTheMenuBack) {
  const GameStart& start = GetParam();
  settings::WriteSettingDword(settings::SettingWindowedMode, start.windowed ? 1 : 0);
  settings::WriteSettingDword(settings::SettingSound, 0);
  Start();
  SkipLogo();
  const int cursorInMenu = CursorCount();
  Click(start.tutorial ? TutorialButton : PlayButton);
  ASSERT_TRUE(RunFor(20));
  ASSERT_EQ(shell::ActiveScene,
            start.tutorial ? static_cast<shell::CSection*>(&app::TutorialScene) : &app::PlayScene);
  EXPECT_FALSE(shell::FrontEndDisplay);  // the game has the window
  EXPECT_EQ(gamedev::WindowedFlag, start.windowed ? 1u : 0u);
  EXPECT_EQ(game::Flow.tutorialMode, start.tutorial);
  EXPECT_EQ(CursorCount(), start.windowed ? cursorInMenu : cursorInMenu - 1);  // hidden in full screen only
  const int frontEndPresents = plat::LastPresentedPicture().presentCount;

  ASSERT_TRUE(RunFor(3000));
  EXPECT_NE(game::Flow.GameState, nullptr);
  if (start.tutorial) {
    // Counted from 0 on entry: one step at each 66 ms.
    EXPECT_GE(game::Flow.tickCount, 40u);
    EXPECT_LE(game::Flow.tickCount, 50u);
  }
  EXPECT_EQ(plat::LastPresentedPicture().format, plat::SurfaceFormat::Xrgb8888);  // the game's own screen
  EXPECT_GT(plat::LastPresentedPicture().presentCount, frontEndPresents);
  EXPECT_EQ(plat::LastPresentedPicture().fullScreen, !start.windowed);

  Key(plat::VK_ESCAPE);
  ASSERT_TRUE(RunFor(30));
  EXPECT_EQ(shell::ActiveScene, &frontend::MenuScene);
  EXPECT_TRUE(shell::FrontEndDisplay);
  EXPECT_FALSE(game::Flow.tutorialMode);
  EXPECT_EQ(CursorCount(), cursorInMenu);
  EXPECT_EQ(media::DisplayState.windowed, start.windowed);
  EXPECT_EQ(plat::LastPresentedPicture().format, plat::SurfaceFormat::Rgb565);
  EXPECT_EQ(settings::ReadSetting(settings::SettingWindowedMode, 9), start.windowed ? 1u : 0u);
  ASSERT_TRUE(RunFor(500));  // Esc in the game did not close the program
  EXPECT_EQ(plat::RecordedMessageBoxCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(, GameSceneTest,
                         ::testing::Values(GameStart{"PlayWindowed", false, true},
                                           GameStart{"PlayFullScreen", false, false},
                                           GameStart{"TutorialWindowed", true, true},
                                           GameStart{"TutorialFullScreen", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

using GameFocusTest = FrontEndTest;

TEST_F(GameFocusTest, AnInactiveGameReleasesTheKeyboardAndSleepsUntilTheFocusReturns) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  Start();
  SkipLogo();
  Click(PlayButton);
  ASSERT_TRUE(RunFor(1000));
  ASSERT_EQ(shell::ActiveScene, &app::PlayScene);
  EXPECT_TRUE(gamedev::KeyboardActiveFlag);

  plat::ScriptMessage(plat::TimeGetTime(), plat::WM_ACTIVATEAPP, 0, 0);
  ASSERT_TRUE(RunFor(15));
  EXPECT_FALSE(gamedev::KeyboardActiveFlag);
  const uint32_t stepsBefore = game::Flow.tickCount;
  const uint32_t asleepAt = plat::TimeGetTime();
  // The frame waits for the next message: the clock jumps straight to it.
  plat::ScriptMessage(asleepAt + 5000, plat::WM_ACTIVATEAPP, 1, 0);
  ASSERT_TRUE(RunUntil(asleepAt + 4990));
  EXPECT_GE(plat::TimeGetTime(), asleepAt + 5000);  // overslept the run's end: no frame woke it
  ASSERT_TRUE(RunUntil(asleepAt + 5020));
  EXPECT_TRUE(gamedev::KeyboardActiveFlag);
  EXPECT_LE(game::Flow.tickCount, stepsBefore + 1);  // no steps were made while asleep
  ASSERT_TRUE(RunFor(1000));
  EXPECT_GT(game::Flow.tickCount, stepsBefore + 10);  // and the game goes on
  EXPECT_EQ(shell::ActiveScene, &app::PlayScene);
}

// The focus goes in the moment between the tutorial's Esc and the menu's
// first frame: the tutorial is left while the program is inactive, so the
// front end's display stays closed; it opens when the focus comes back.
TEST_F(GameFocusTest, TheMenuIsShownWhenTheFocusReturnsAfterItWentDuringTheSwitch) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  settings::WriteSettingDword(settings::SettingSound, 0);
  Start();
  SkipLogo();
  Click(TutorialButton);
  ASSERT_TRUE(RunFor(500));
  ASSERT_EQ(shell::ActiveScene, &app::TutorialScene);
  const uint32_t due = plat::TimeGetTime() + app::Application.MillisecondsUntilDue();
  plat::ScriptKeyPress(due - 2, plat::VK_ESCAPE);                 // seen by the frame at `due`
  plat::ScriptMessage(due + 2, plat::WM_ACTIVATEAPP, 0, 0);       // before the switch at due + 10
  plat::ScriptMessage(due + 400, plat::WM_ACTIVATEAPP, 1, 0);
  ASSERT_TRUE(RunUntil(due + 300));
  ASSERT_EQ(shell::ActiveScene, &frontend::MenuScene);
  EXPECT_FALSE(shell::FrontEndDisplay);  // what the switch left behind
  EXPECT_FALSE(plat::DisplaySurfaceIsOpen());
  ASSERT_TRUE(RunUntil(due + 430));
  EXPECT_TRUE(shell::FrontEndDisplay);
  ASSERT_TRUE(plat::DisplaySurfaceIsOpen());
  EXPECT_FALSE(plat::LastPresentedPicture().fullScreen);
  EXPECT_EQ(plat::LastPresentedPicture().format, plat::SurfaceFormat::Rgb565);
  EXPECT_LT(CountPixels(0, 0, 800, 600, 0x0000), 800 * 600 / 2);  // the menu, not a black window
  // Alt+Enter answers again.
  plat::ScriptKeyPress(plat::TimeGetTime() + 1, plat::VK_RETURN, true);
  ASSERT_TRUE(RunFor(30));
  EXPECT_TRUE(plat::LastPresentedPicture().fullScreen);
}

using GameFailureTest = FrontEndTest;

TEST_F(GameFailureTest, AMissingGamePictureEndsThatGameWithItsTextAndTheMenuComesBack) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  Start({"Dat/score.bmp"});
  SkipLogo();
  Click(PlayButton);
  ASSERT_TRUE(RunFor(200));
  EXPECT_EQ(shell::ActiveScene, &frontend::MenuScene);
  EXPECT_TRUE(shell::FrontEndDisplay);
  EXPECT_EQ(plat::RecordedMessageBoxCount(), 1);
  EXPECT_STREQ(plat::LastMessageBoxTitle(), "Error");
  EXPECT_STREQ(plat::LastMessageBoxText(), "Failed to load images!");
  ASSERT_TRUE(RunFor(500));
}

TEST_F(GameFailureTest, ClosingTheWindowDuringTheTutorialLeavesItWithoutReopeningTheFrontEnd) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  Start();
  SkipLogo();
  Click(TutorialButton);
  ASSERT_TRUE(RunFor(500));
  ASSERT_EQ(shell::ActiveScene, &app::TutorialScene);
  const int presents = plat::LastPresentedPicture().presentCount;
  plat::ScriptMessage(plat::TimeGetTime(), plat::WM_CLOSE, 0, 0);
  EXPECT_EQ(RunToEnd(), 0);
  EXPECT_FALSE(shell::FrontEndDisplay);
  EXPECT_FALSE(game::Flow.tutorialMode);
  EXPECT_EQ(plat::LastPresentedPicture().presentCount, presents);
  EXPECT_EQ(settings::ReadSetting(settings::SettingWindowedMode, 9), 1u);
  EXPECT_EQ(plat::RecordedMessageBoxCount(), 0);
}

}  // namespace

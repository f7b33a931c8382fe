// The program closed from outside: by a signal (SIGHUP, SIGINT, SIGTERM)
// and by the loss of its display, with a game's new high score stored.

#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "app/game_scenes.h"
#include "support/front_end_fixture.h"
#include "frontend/menu_scene.h"
#include "game/game_flow.h"
#include "media/display.h"
#include "media/errors.h"
#include "platform/close_signals.h"
#include "platform/lost_display.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "settings/settings_store.h"
#include "shell/scene_step.h"

namespace {

class UnaskedCloseTest : public FrontEndTest {
 protected:
  // A game in a window, whose score has just beaten the stored high score
  // of 100.
  void PlayToANewHighScore(uint32_t points) {
    settings::WriteSettingDword(settings::SettingWindowedMode, 1);
    settings::WriteSettingDword(settings::SettingHiScore, 100);
    Start();
    SkipLogo();
    Click(PlayButton);
    ASSERT_TRUE(RunFor(1500));
    ASSERT_EQ(shell::ActiveScene, &app::PlayScene);
    game::Flow.score = points;
    game::ScoreChecks();
    ASSERT_EQ(game::Flow.hiScore, points);
  }
};

class CloseSignalTest : public UnaskedCloseTest, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    plat::ForgetCloseSignals();
    UnaskedCloseTest::TearDown();
  }
};

TEST_P(CloseSignalTest, InAGameClosesTheProgramAsClosingItsWindowDoesAndStoresTheNewHighScore) {
  plat::CatchCloseSignals();
  ASSERT_NO_FATAL_FAILURE(PlayToANewHighScore(4321));

  media::LastError = media::ErrorSetDisplayMode;  // a failure earlier in the run, shown at exit
  ASSERT_EQ(::raise(GetParam()), 0);
  EXPECT_EQ(plat::CloseSignalCaught(), GetParam());
  EXPECT_EQ(RunToEnd(), 0);
  EXPECT_EQ(plat::RecordedMessageBoxCount(), 0);  // nobody may be there to close a box
  EXPECT_EQ(shell::ActiveScene, nullptr);         // the game was left, as at a close
  EXPECT_EQ(plat::MainWindow(), nullptr);
  EXPECT_EQ(settings::ReadSetting(settings::SettingHiScore, 0), 4321u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingWindowedMode, 9), 1u);
}

TEST_P(CloseSignalTest, BeforeTheWindowExistsClosesItAsSoonAsItIs) {
  plat::CatchCloseSignals();
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  ASSERT_EQ(::raise(GetParam()), 0);
  Start();
  EXPECT_EQ(RunToEnd(), 0);
  EXPECT_EQ(plat::MainWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(, CloseSignalTest, ::testing::Values(SIGHUP, SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// The display lost: the process ends at once, with what the scenes would
// store on their way out stored.
using LostDisplayDeathTest = UnaskedCloseTest;

TEST_F(LostDisplayDeathTest, InAGameStoresTheNewHighScoreAndEndsWithItsExitCode) {
  ASSERT_NO_FATAL_FAILURE(PlayToANewHighScore(2468));
  EXPECT_EXIT(plat::EndForLostDisplay(), ::testing::ExitedWithCode(plat::LostDisplayExitCode),
              "the connection to the display was lost");
  EXPECT_EQ(settings::ReadSetting(settings::SettingHiScore, 0), 2468u);
}

TEST_F(LostDisplayDeathTest, InTheMenuStoresTheDisplaysMode) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  Start();
  SkipLogo();
  ASSERT_TRUE(RunFor(200));
  ASSERT_EQ(shell::ActiveScene, &frontend::MenuScene);
  plat::ScriptKeyPress(plat::TimeGetTime(), plat::VK_RETURN, true);  // Alt+Enter: full screen
  ASSERT_TRUE(RunFor(200));
  ASSERT_FALSE(media::DisplayState.windowed);
  EXPECT_EXIT(plat::EndForLostDisplay(), ::testing::ExitedWithCode(plat::LostDisplayExitCode),
              "the connection to the display was lost");
  EXPECT_EQ(settings::ReadSetting(settings::SettingWindowedMode, 9), 0u);
}

}  // namespace

#include "frontend/logo_scene.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/application.h"
#include "shell/scene_step.h"
#include "support/front_end_fixture.h"
#include "frontend/menu_scene.h"
#include "media/display.h"
#include "media/errors.h"
#include "platform/display_surface.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "settings/settings_store.h"

namespace {

// Before the first tick (each test runs in a process of its own): the shell
// has no scene of its own until the program asks for the logo.
TEST(SceneStartTest, EveryRunOpensWithTheLogo) {
  EXPECT_EQ(shell::RequestScene, nullptr);
  app::RequestFirstScene();
  EXPECT_EQ(shell::RequestScene, &frontend::LogoScene);
  EXPECT_EQ(shell::ActiveScene, nullptr);
}

TEST(LogoFadeLevelTest, RisesHoldsAndFallsWithoutReaching255) {
  const struct {
    uint32_t t;
    int32_t previous;
    int32_t level;
  } cases[] = {
      {0, 0, 0},
      {19999, 0, 0},
      {20000, 0, 0},
      {20940, 0, 7},      // 940 x 0.0085 = 7.99: still below the first visible level
      {20942, 0, 8},      // 8.007
      {35000, 0, 127},    // 127.5, truncated
      {49999, 0, 254},    // 254.99: the top is 254
      {50000, 254, 254},  // held from 5 s ...
      {50000, 31, 31},    // ... at whatever the last frame before 5 s reached
      {100000, 200, 200}, // ... to 10 s
      {100001, 200, 254},
      {115000, 0, 127},
      {129999, 9, 0},
      {130000, 77, 77},   // exactly 13 s changes nothing
      {130001, 77, 0},
      {0xFFFFFFFFu, 5, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frontend::LogoFadeLevel(c.t, c.previous), c.level) << "t = " << c.t;
  }
}

using LogoSceneTest = FrontEndTest;

TEST_F(LogoSceneTest, FadesInOnWhiteHoldsAndHandsOverToTheMenuAfter13Seconds) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  Start();
  // (frame time in ms, level, whether the screen is all white)
  const struct {
    uint32_t ms;
    int32_t level;
    bool white;
  } frames[] = {
      {0, 0, true},        {1990, 0, true},     {2090, 7, true},  // below level 8 nothing shows
      {2100, 8, false},    {4990, 254, false},  {5000, 254, false}, {7500, 254, false},
      {10000, 254, false}, {10010, 254, false}, {11500, 127, false}, {12990, 0, true},
      {13000, 0, true},
  };
  for (const auto& f : frames) {
    ASSERT_TRUE(RunUntil(f.ms + 1));
    SCOPED_TRACE(f.ms);
    ASSERT_EQ(shell::ActiveScene, &frontend::LogoScene);
    EXPECT_EQ(frontend::LogoScene.elapsed, f.ms * 10);
    EXPECT_EQ(frontend::LogoScene.level, f.level);
    EXPECT_EQ(CountPixels(0, 0, 800, 600, 0xFFFF) == 800 * 600, f.white);
  }
  EXPECT_EQ(shell::RequestScene, &frontend::LogoScene);  // exactly 13 s does not leave
  ASSERT_TRUE(RunUntil(13011));
  EXPECT_EQ(shell::ActiveScene, &frontend::LogoScene);  // asked for at 13.01 s ...
  EXPECT_EQ(shell::RequestScene, &frontend::MenuScene);
  ASSERT_TRUE(RunUntil(13021));
  EXPECT_EQ(shell::ActiveScene, &frontend::MenuScene);  // ... there at the next frame
  EXPECT_EQ(frontend::LogoScene.picture.pixels, nullptr);
}

// Each case is a whole run of its own.
struct SkipInput {
  const char* name;
  bool click;
  bool right;
  int key;
};
void PrintTo(const SkipInput& value, std::ostream* out) { *out << value.name; }

class LogoSkipTest : public FrontEndTest, public ::testing::WithParamInterface<SkipInput> {};

TEST_P(LogoSkipTest, GoesToTheMenuAtTheNextFrameAndIsUsedUp) {
  const SkipInput& input = GetParam();
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  Start();
  ASSERT_TRUE(RunUntil(300));
  // On the Play button: a click or Enter that reached the menu would start
  // a game.
  MoveTo(PlayButton);
  if (input.click) {
    Click(PlayButton, 5, input.right);
  } else {
    Key(input.key, 5);
  }
  ASSERT_TRUE(RunUntil(311));
  EXPECT_EQ(shell::ActiveScene, &frontend::LogoScene);
  EXPECT_EQ(shell::RequestScene, &frontend::MenuScene);
  EXPECT_FALSE(shell::InputState.leftDown);
  EXPECT_FALSE(shell::InputState.rightDown);
  EXPECT_EQ(shell::InputState.lastKeyDown, 0);
  ASSERT_TRUE(RunUntil(1000));  // Esc did not close the program either
  EXPECT_EQ(shell::ActiveScene, &frontend::MenuScene);
  EXPECT_EQ(frontend::MenuScene.chosen, frontend::NoButton);
  EXPECT_EQ(frontend::MenuScene.hovered, frontend::ButtonPlay);
}

INSTANTIATE_TEST_SUITE_P(, LogoSkipTest,
                         ::testing::Values(SkipInput{"LeftClick", true, false, 0}, SkipInput{"RightClick", true, true, 0},
                                           SkipInput{"Enter", false, false, plat::VK_RETURN},
                                           SkipInput{"Space", false, false, plat::VK_SPACE},
                                           SkipInput{"Esc", false, false, plat::VK_ESCAPE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogoSceneTest, OtherKeysAndFramesBeforeTheEndDoNotSkip) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  Start();
  Key('A', 100);
  Key(plat::VK_BACK, 200);
  MoveTo(PlayButton, 300);
  ASSERT_TRUE(RunUntil(12000));
  EXPECT_EQ(shell::ActiveScene, &frontend::LogoScene);
  EXPECT_EQ(shell::RequestScene, &frontend::LogoScene);
}

struct StoredMode {
  const char* name;
  bool stored;  // whether the settings hold WindowedMode at all
  uint32_t windowedMode;
  bool fullScreen;
};
void PrintTo(const StoredMode& value, std::ostream* out) { *out << value.name; }

class LogoModeTest : public FrontEndTest, public ::testing::WithParamInterface<StoredMode> {};

TEST_P(LogoModeTest, IsAppliedAsTheLogoStartsAndStoredAsZeroOrOneWhenItEnds) {
  const StoredMode& mode = GetParam();
  if (mode.stored) {
    settings::WriteSettingDword(settings::SettingWindowedMode, mode.windowedMode);
  }
  Start();
  ASSERT_TRUE(RunUntil(1));
  EXPECT_EQ(plat::LastPresentedPicture().fullScreen, mode.fullScreen);
  EXPECT_EQ(media::DisplayState.windowed, !mode.fullScreen);
  SkipLogo();
  EXPECT_EQ(plat::LastPresentedPicture().fullScreen, mode.fullScreen);
  EXPECT_EQ(settings::ReadSetting(settings::SettingWindowedMode, 9), mode.fullScreen ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(, LogoModeTest,
                         ::testing::Values(StoredMode{"FirstRunWithoutSettings", false, 0, true},
                                           StoredMode{"StoredFullScreen", true, 0, true},
                                           StoredMode{"StoredWindowed", true, 1, false},
                                           StoredMode{"StoredFiveCountsAsWindowed", true, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogoSceneTest, WithoutThePictureArchiveAndNoLoosePicturesTheProgramEndsWithItsError) {
  Start({"Dat/Image.xpf"});
  EXPECT_EQ(RunToEnd(), 0);
  EXPECT_EQ(plat::RecordedMessageBoxCount(), 1);
  EXPECT_STREQ(plat::LastMessageBoxTitle(), "Error");
  EXPECT_STREQ(plat::LastMessageBoxText(), "Can not load file");
  EXPECT_EQ(plat::LastPresentedPicture().presentCount, 0);
}

}  // namespace

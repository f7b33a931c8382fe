// The window keeps the size the player gave it: through every scene change,
// a game's hand-over and take-back, Alt+Enter both ways and the settings
// screen's display choice, and that size is what is stored. The real display
// on SDL's dummy video driver (its screen is 1024 x 768), everything else as
// in the other front-end tests.
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include "support/front_end_fixture.h"
#include "app/game_scenes.h"
#include "frontend/menu_scene.h"
#include "frontend/settings_scene.h"
#include "platform/display_surface.h"
#include "platform/sdl_window.h"
#include "platform/window.h"
#include "settings/settings_store.h"
#include "shell/scene_step.h"

namespace {

class WindowSizeTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    plat::UseDisplayDouble(false);
  }
  static std::pair<int, int> WindowSize() {
    int width = 0, height = 0;
    SDL_GetWindowSize(plat::MainSdlWindow(), &width, &height);
    return {width, height};
  }
  // The player drags the window's edge.
  void Drag(int width, int height) {
    SDL_SetWindowSize(plat::MainSdlWindow(), width, height);
    ASSERT_TRUE(RunFor(30));
  }
  static std::pair<int, int> Stored() {
    int32_t width = 0, height = 0;
    settings::ReadWindowSize(&width, &height);
    return {width, height};
  }
  void AltEnter() {
    plat::ScriptKeyPress(plat::TimeGetTime() + 1, plat::VK_RETURN, true);
    ASSERT_TRUE(RunFor(80));
  }
};

TEST_F(WindowSizeTest, ThePlayersSizeHoldsThroughEverythingAndIsStored) {
  using Size = std::pair<int, int>;
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  settings::WriteSettingDword(settings::SettingSound, 0);
  settings::StoreWindowSize(1000, 750);
  Start();
  EXPECT_EQ(WindowSize(), Size(1000, 750));
  SkipLogo();
  Drag(900, 675);

  Click(PlayButton);
  ASSERT_TRUE(RunFor(300));
  ASSERT_EQ(shell::ActiveScene, &app::PlayScene);
  EXPECT_EQ(WindowSize(), Size(900, 675)) << "the game's hand-over";
  Drag(880, 660);
  Key(plat::VK_ESCAPE);
  ASSERT_TRUE(RunFor(100));
  ASSERT_EQ(shell::ActiveScene, &frontend::MenuScene);
  EXPECT_EQ(WindowSize(), Size(880, 660)) << "the take-back";
  EXPECT_EQ(Stored(), Size(880, 660));

  AltEnter();
  EXPECT_TRUE(plat::DisplaySurfaceIsFullScreen());
  AltEnter();
  EXPECT_FALSE(plat::DisplaySurfaceIsFullScreen());
  EXPECT_EQ(WindowSize(), Size(880, 660)) << "Alt+Enter both ways";

  Drag(840, 630);
  Click(SettingsButton);
  ASSERT_TRUE(RunFor(100));
  ASSERT_EQ(shell::ActiveScene, &frontend::SettingsScene);
  EXPECT_EQ(WindowSize(), Size(840, 630)) << "a scene change";
  Click(FullScreenChoice);
  ASSERT_TRUE(RunFor(100));
  EXPECT_TRUE(plat::DisplaySurfaceIsFullScreen());
  Click(WindowedChoice);
  ASSERT_TRUE(RunFor(100));
  EXPECT_EQ(WindowSize(), Size(840, 630)) << "the settings screen's display choice";
  Key(plat::VK_ESCAPE);
  ASSERT_TRUE(RunFor(100));

  Click(TutorialButton);
  ASSERT_TRUE(RunFor(300));
  ASSERT_EQ(shell::ActiveScene, &app::TutorialScene);
  Drag(820, 615);
  Key(plat::VK_ESCAPE);
  ASSERT_TRUE(RunFor(100));
  ASSERT_EQ(shell::ActiveScene, &frontend::MenuScene);
  EXPECT_EQ(WindowSize(), Size(820, 615)) << "the tutorial";

  Drag(810, 610);
  plat::ScriptMessage(plat::TimeGetTime() + 1, plat::WM_CLOSE, 0, 0);
  EXPECT_EQ(RunToEnd(), 0);
  EXPECT_EQ(Stored(), Size(810, 610)) << "at the end";
}

}  // namespace

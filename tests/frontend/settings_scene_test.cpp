/*
 * Works the settings screen, reached in each test from the menu, and checks when a choice takes
 * effect. The display mode changes at the click, while speed and sound are held in SettingsScene
 * and stored only when the screen is left. A choice in force is recognised by red pixels in its
 * cell, a stored one by reading it back. Stored values a test depends on have to be written before
 * the program starts.
 */
#include "frontend/settings_scene.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "shell/scene_step.h"
#include "front_end_fixture.h"
#include "frontend/menu_scene.h"
#include "media/display.h"
#include "platform/display_surface.h"
#include "platform/sound_device.h"
#include "platform/window.h"
#include "settings/settings_store.h"

namespace {

constexpr uint16_t Red = 0xC800;

// The cells the choices are centred in.
struct Cell {
  int left;
  int width;
  int top;
};
// The cells of a row join without gap or overlap, so red pixels belong to one choice only: 90 +
// 196 = 286 and 286 + 196 = 482 for the speeds, 90 + 295 = 385 for the two rows below.
constexpr Cell SlowCell{90, 196, 80};
constexpr Cell NormalCell{286, 196, 80};
constexpr Cell FastCell{482, 196, 80};
constexpr Cell OnCell{90, 295, 253};
constexpr Cell OffCell{385, 196, 253};
constexpr Cell WindowedCell{90, 295, 426};
constexpr Cell FullScreenCell{385, 196, 426};

class SettingsSceneTest : public FrontEndTest {
 protected:
  // One red pixel is enough. The search goes 80 pixels down while the rows are 173 apart, so it
  // cannot reach into the next row.
  static bool MarkedRed(const Cell& cell) {
    return CountPixels(cell.left, cell.top, cell.left + cell.width, cell.top + 80, Red) > 0;
  }
  // Stores no display mode, so a test that wants a window writes SettingWindowedMode before
  // calling this. A failed ASSERT in here leaves only the helper, not the test.
  void StartInTheSettings() {
    Start();
    SkipLogo();
    Click(SettingsButton);
    ASSERT_TRUE(RunFor(100));
    ASSERT_EQ(ActiveScene, &SettingsScene);
  }
  // Running on after each click lets it be handled before the next one is given.
  void ClickAndRun(ScreenPoint point) {
    Click(point);
    ASSERT_TRUE(RunFor(100));
  }
};

TEST_F(SettingsSceneTest, ChoicesTurnRedAndAreStoredWhenTheScreenIsLeft) {
  StartInTheSettings();  // a first run: full screen, normal speed, sound on
  EXPECT_FALSE(DisplayState.windowed);
  for (const Cell* cell : {&NormalCell, &OnCell, &FullScreenCell}) {
    EXPECT_TRUE(MarkedRed(*cell));
  }
  for (const Cell* cell : {&SlowCell, &FastCell, &OffCell, &WindowedCell}) {
    EXPECT_FALSE(MarkedRed(*cell));
  }

  ClickAndRun(SlowChoice);
  ClickAndRun(SoundOffChoice);
  ClickAndRun(WindowedChoice);
  EXPECT_TRUE(DisplayState.windowed);  // at once, not on leaving
  EXPECT_FALSE(plat::LastPresentedPicture().fullScreen);
  for (const Cell* cell : {&SlowCell, &OffCell, &WindowedCell}) {
    EXPECT_TRUE(MarkedRed(*cell));
  }
  for (const Cell* cell : {&NormalCell, &FastCell, &OnCell, &FullScreenCell}) {
    EXPECT_FALSE(MarkedRed(*cell));
  }
  // Nothing is stored while the screen is up.
  EXPECT_EQ(ReadSetting(SettingGameSpeed, 99), 99u);
  // The 99 is what ReadSetting returns when there is no such value, so getting it back proves that
  // nothing was stored.
  EXPECT_EQ(ReadSetting(SettingSound, 99), 99u);

  ClickAndRun(BackButton);
  EXPECT_EQ(ActiveScene, &MenuScene);
  // Slow is stored as 10, sound off as 0 and windowed as 1, none of which can be confused with the
  // fallback 99.
  EXPECT_EQ(ReadSetting(SettingGameSpeed, 99), 10u);
  EXPECT_EQ(ReadSetting(SettingSound, 99), 0u);
  EXPECT_EQ(ReadSetting(SettingWindowedMode, 99), 1u);
  EXPECT_TRUE(DisplayState.windowed);
  EXPECT_FALSE(MenuScene.soundOn);  // the menu read the new value
}

TEST_F(SettingsSceneTest, TheDisplayMarkFollowsTheModeTheDisplayReallyTook) {
  WriteSettingDword(SettingWindowedMode, 1);
  StartInTheSettings();
  // The refusal is arranged before the click that asks for full screen. The mark must then follow
  // DisplayState, not the cell that was clicked.
  plat::FailNextDoubleFullScreen(plat::SurfaceError::FullScreen);
  ClickAndRun(FullScreenChoice);
  EXPECT_TRUE(DisplayState.windowed);  // refused: back in the window
  EXPECT_TRUE(plat::DisplaySurfaceIsOpen());
  EXPECT_TRUE(MarkedRed(WindowedCell));
  EXPECT_FALSE(MarkedRed(FullScreenCell));

  // Only one switch was set to fail, so the same click now succeeds and the mark moves.
  ClickAndRun(FullScreenChoice);
  EXPECT_FALSE(DisplayState.windowed);
  EXPECT_TRUE(plat::LastPresentedPicture().fullScreen);
  EXPECT_FALSE(MarkedRed(WindowedCell));
  EXPECT_TRUE(MarkedRed(FullScreenCell));
}

TEST_F(SettingsSceneTest, EnterAndClicksOnNothingAreDiscarded) {
  WriteSettingDword(SettingWindowedMode, 1);
  StartInTheSettings();
  // In the menu Enter chooses what the pointer is on; here it must not, so Fast under the pointer
  // has to stay unchosen.
  MoveTo(FastChoice);
  Key(plat::VK_RETURN, 10);
  Click({740, 300}, 30);  // beside every choice
  ASSERT_TRUE(RunFor(150));
  EXPECT_EQ(ActiveScene, &SettingsScene);
  // 15 is the normal speed that holds when none is stored.
  EXPECT_EQ(SettingsScene.speed, 15);
  EXPECT_TRUE(SettingsScene.soundOn);
  EXPECT_FALSE(InputState.leftDown);
  EXPECT_EQ(InputState.lastKeyDown, 0);
}

TEST_F(SettingsSceneTest, SoundsFollowTheSoundChoice) {
  WriteSettingDword(SettingWindowedMode, 1);
  WriteSettingDword(SettingSound, 0);
  StartInTheSettings();
  // Empties the list, so sounds from the way to this screen are not counted.
  plat::UseSoundDouble(true);
  MoveTo(BackButton);
  MoveTo(MenuBackground, 30);  // pointing at "back" with sound off: silent
  ASSERT_TRUE(RunFor(60));
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{});
  ClickAndRun(SoundOffChoice);  // already off: nothing
  ClickAndRun(SoundOnChoice);   // heard although the sound was off
  ClickAndRun(SoundOffChoice);  // silent
  ClickAndRun(FastChoice);      // silent with sound off
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"select"});
  ClickAndRun(SoundOnChoice);
  ClickAndRun(NormalChoice);
  MoveTo(BackButton);
  ASSERT_TRUE(RunFor(30));
  ClickAndRun(BackButton);
  // The list runs on from the check above: the first "select" is the earlier switch to on,
  // followed by sound on, normal speed, pointing at the back button, and "start" for the click on
  // it.
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"select", "select", "select", "select", "start"}));
}

// Each way back to the menu, a run of its own, with a speed stored that is
// none of the three choices.
struct WayBack {
  const char* name;
  // 0 means no key. The test then looks at rightClick, and with neither set it uses the back
  // button.
  int key;
  bool rightClick;
};
// Found by GoogleTest through its name and argument types, so failures show the way back by name
// and not as raw bytes.
void PrintTo(const WayBack& value, std::ostream* out) { *out << value.name; }

class SettingsLeaveTest : public SettingsSceneTest, public ::testing::WithParamInterface<WayBack> {};

TEST_P(SettingsLeaveTest, ReturnsToTheMenuKeepingAStoredSpeedNoChoiceMarks) {
  WriteSettingDword(SettingWindowedMode, 1);
  // 12 lies between slow, 10, and normal, 15. No speed cell may turn red, and leaving must store
  // 12 again without moving it to a neighbouring choice.
  WriteSettingDword(SettingGameSpeed, 12);
  StartInTheSettings();
  for (const Cell* cell : {&SlowCell, &NormalCell, &FastCell}) {
    EXPECT_FALSE(MarkedRed(*cell));
  }
  const WayBack& way = GetParam();
  if (way.key != 0) {
    Key(way.key);
  } else if (way.rightClick) {
    Click(SlowChoice, 0, true);  // a right click on a choice does not make it
  } else {
    Click(BackButton);
  }
  ASSERT_TRUE(RunFor(100));
  EXPECT_EQ(ActiveScene, &MenuScene);
  // Had the right click on Slow been taken as a choice, this would read 10.
  EXPECT_EQ(ReadSetting(SettingGameSpeed, 99), 12u);
  ASSERT_TRUE(RunFor(500));  // Esc did not close the program
}

INSTANTIATE_TEST_SUITE_P(, SettingsLeaveTest,
                         ::testing::Values(WayBack{"Esc", plat::VK_ESCAPE, false},
                                           WayBack{"Backspace", plat::VK_BACK, false},
                                           WayBack{"RightClick", 0, true}, WayBack{"BackButton", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

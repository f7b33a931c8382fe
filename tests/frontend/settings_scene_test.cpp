#include "frontend/settings_scene.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "shell/scene_step.h"
#include "support/front_end_fixture.h"
#include "frontend/menu_scene.h"
#include "media/display.h"
#include "shell/shell_state.h"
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
  static bool MarkedRed(const Cell& cell) {
    return CountPixels(cell.left, cell.top, cell.left + cell.width, cell.top + 80, Red) > 0;
  }
  void StartInTheSettings() {
    Start();
    SkipLogo();
    Click(SettingsButton);
    ASSERT_TRUE(RunFor(100));
    ASSERT_EQ(shell::ActiveScene, &frontend::SettingsScene);
  }
  void ClickAndRun(ScreenPoint point) {
    Click(point);
    ASSERT_TRUE(RunFor(100));
  }
};

TEST_F(SettingsSceneTest, ChoicesTurnRedAndAreStoredWhenTheScreenIsLeft) {
  StartInTheSettings();  // a first run: full screen, normal speed, sound on
  EXPECT_FALSE(media::DisplayState.windowed);
  for (const Cell* cell : {&NormalCell, &OnCell, &FullScreenCell}) {
    EXPECT_TRUE(MarkedRed(*cell));
  }
  for (const Cell* cell : {&SlowCell, &FastCell, &OffCell, &WindowedCell}) {
    EXPECT_FALSE(MarkedRed(*cell));
  }

  ClickAndRun(SlowChoice);
  ClickAndRun(SoundOffChoice);
  ClickAndRun(WindowedChoice);
  EXPECT_TRUE(media::DisplayState.windowed);  // at once, not on leaving
  EXPECT_FALSE(plat::LastPresentedPicture().fullScreen);
  for (const Cell* cell : {&SlowCell, &OffCell, &WindowedCell}) {
    EXPECT_TRUE(MarkedRed(*cell));
  }
  for (const Cell* cell : {&NormalCell, &FastCell, &OnCell, &FullScreenCell}) {
    EXPECT_FALSE(MarkedRed(*cell));
  }
  // Nothing is stored while the screen is up.
  EXPECT_EQ(settings::ReadSetting(settings::SettingGameSpeed, 99), 99u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingSound, 99), 99u);

  ClickAndRun(BackButton);
  EXPECT_EQ(shell::ActiveScene, &frontend::MenuScene);
  EXPECT_EQ(settings::ReadSetting(settings::SettingGameSpeed, 99), 10u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingSound, 99), 0u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingWindowedMode, 99), 1u);
  EXPECT_TRUE(media::DisplayState.windowed);
  EXPECT_FALSE(frontend::MenuScene.soundOn);  // the menu read the new value
}

TEST_F(SettingsSceneTest, TheDisplayMarkFollowsTheModeTheDisplayReallyTook) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  StartInTheSettings();
  plat::FailNextDoubleFullScreen(plat::SurfaceError::FullScreen);
  ClickAndRun(FullScreenChoice);
  EXPECT_TRUE(media::DisplayState.windowed);  // refused: back in the window
  EXPECT_TRUE(plat::DisplaySurfaceIsOpen());
  EXPECT_TRUE(MarkedRed(WindowedCell));
  EXPECT_FALSE(MarkedRed(FullScreenCell));

  ClickAndRun(FullScreenChoice);
  EXPECT_FALSE(media::DisplayState.windowed);
  EXPECT_TRUE(plat::LastPresentedPicture().fullScreen);
  EXPECT_FALSE(MarkedRed(WindowedCell));
  EXPECT_TRUE(MarkedRed(FullScreenCell));
}

TEST_F(SettingsSceneTest, KeysAndClicksOnNothingAreDiscarded) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  StartInTheSettings();
  MoveTo({740, 300});  // beside every choice
  Key(plat::VK_RETURN, 10);
  Key(plat::VK_SPACE, 20);
  Click({740, 300}, 30);
  ASSERT_TRUE(RunFor(150));
  EXPECT_EQ(shell::ActiveScene, &frontend::SettingsScene);
  EXPECT_EQ(frontend::SettingsScene.speed, 15);
  EXPECT_TRUE(frontend::SettingsScene.soundOn);
  EXPECT_TRUE(media::DisplayState.windowed);
  EXPECT_FALSE(shell::InputState.leftDown);
  EXPECT_EQ(shell::InputState.lastKeyDown, 0);
}

// Where each item the keys can mark is drawn: the choices' cells, then
// "back"'s.
constexpr Cell ItemCells[frontend::SettingsItemCount] = {
    SlowCell, NormalCell, FastCell, OnCell, OffCell, WindowedCell, FullScreenCell, {330, 140, 520}};
constexpr uint16_t Purple = 0xC819;

TEST_F(SettingsSceneTest, TheKeysMoveAPurpleFrameOverTheChoicesAndBack) {
  using plat::VK_DOWN, plat::VK_UP, plat::VK_TAB, plat::VK_LEFT, plat::VK_RIGHT;
  // Windowed, sound on; the speed held by the screen, the keys, the item
  // framed after them. A row is entered on its current choice, else at the
  // same place.
  const struct {
    const char* name;
    int32_t speed;
    std::vector<int> keys;
    int32_t framed;
  } cases[] = {
      {"Down from none: the top row's current choice", 15, {VK_DOWN}, frontend::ItemNormal},
      {"Up from none: back", 15, {VK_UP}, frontend::ItemBack},
      {"Down onto the sound row's current choice", 15, {VK_DOWN, VK_DOWN}, frontend::ItemSoundOn},
      {"Right along a row", 15, {VK_DOWN, VK_DOWN, VK_RIGHT}, frontend::ItemSoundOff},
      {"Down onto the display row's current choice", 15, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN},
       frontend::ItemWindowed},
      {"Down to back", 15, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, frontend::ItemBack},
      {"Down from back comes round to the top", 15, {VK_UP, VK_DOWN}, frontend::ItemNormal},
      {"Up from the top comes round to back", 15, {VK_DOWN, VK_UP}, frontend::ItemBack},
      {"Up from back", 15, {VK_UP, VK_UP}, frontend::ItemWindowed},
      {"Left stops at the row's end", 15, {VK_DOWN, VK_LEFT, VK_LEFT}, frontend::ItemSlow},
      {"Right stops at the row's end", 15, {VK_DOWN, VK_RIGHT, VK_RIGHT}, frontend::ItemFast},
      {"Right on back stays", 15, {VK_UP, VK_RIGHT}, frontend::ItemBack},
      {"Tab from none: the first item", 15, {VK_TAB}, frontend::ItemSlow},
      {"Tab goes on in reading order", 15, {VK_TAB, VK_TAB, VK_TAB, VK_TAB}, frontend::ItemSoundOn},
      {"Tab from back comes round", 15, {VK_UP, VK_TAB}, frontend::ItemSlow},
      {"Shift+Tab goes back", 15, {ShiftTab, ShiftTab}, frontend::ItemFullScreen},
      {"no current speed: the first", 12, {VK_DOWN}, frontend::ItemSlow},
      {"no current speed: at the same place", 12, {VK_UP, VK_UP, VK_UP, VK_RIGHT, VK_UP}, frontend::ItemNormal},
  };
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  StartInTheSettings();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pointer moves, off every item, which takes the last case's frame away.
    MoveTo({741, 300});
    MoveTo({740, 300}, 10);
    ASSERT_TRUE(RunFor(30));
    ASSERT_EQ(frontend::SettingsScene.focused, frontend::NoItem);
    frontend::SettingsScene.speed = c.speed;
    Keys(c.keys);
    ASSERT_TRUE(RunFor(20 * static_cast<uint32_t>(c.keys.size()) + 20));
    EXPECT_EQ(frontend::SettingsScene.focused, c.framed);
    EXPECT_EQ(shell::InputState.lastKeyDown, 0);
    // Within each cell, clear of its sides (a frame may reach a little
    // over them).
    for (int item = 0; item < frontend::SettingsItemCount; ++item) {
      const Cell& cell = ItemCells[item];
      EXPECT_EQ(CountPixels(cell.left + 20, cell.top, cell.left + cell.width - 20, cell.top + 80, Purple) > 0,
                item == c.framed)
          << "item " << item;
    }
  }
}

TEST_F(SettingsSceneTest, EnterOrSpaceChoosesTheFramedItemOrElseTheOneUnderThePointer) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  StartInTheSettings();
  plat::UseSoundDouble(true);
  MoveTo({740, 300});
  ASSERT_TRUE(RunFor(20));
  Keys({plat::VK_DOWN, plat::VK_RIGHT, plat::VK_RETURN});  // Normal, Fast, chosen
  ASSERT_TRUE(RunFor(80));
  EXPECT_EQ(frontend::SettingsScene.speed, 20);
  EXPECT_TRUE(MarkedRed(FastCell));
  Keys({plat::VK_DOWN, plat::VK_RIGHT, plat::VK_SPACE});  // ON, OFF, chosen
  ASSERT_TRUE(RunFor(80));
  EXPECT_FALSE(frontend::SettingsScene.soundOn);
  Keys({plat::VK_DOWN, plat::VK_RIGHT, plat::VK_RETURN});  // Windowed, Full Screen, chosen
  ASSERT_TRUE(RunFor(80));
  EXPECT_FALSE(media::DisplayState.windowed);
  EXPECT_EQ(frontend::SettingsScene.focused, frontend::ItemFullScreen);
  // With nothing framed, Enter takes what the pointer is on, as the pad's A
  // does where the stick has put the pointer.
  MoveTo(SlowChoice);
  Key(plat::VK_RETURN, 20);
  ASSERT_TRUE(RunFor(60));
  EXPECT_EQ(frontend::SettingsScene.focused, frontend::NoItem);
  EXPECT_EQ(frontend::SettingsScene.speed, 10);
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"select"});  // Fast; the rest with the sound off
  Keys({plat::VK_UP, plat::VK_RETURN});  // back
  ASSERT_TRUE(RunFor(100));
  EXPECT_EQ(shell::ActiveScene, &frontend::MenuScene);
  EXPECT_EQ(settings::ReadSetting(settings::SettingGameSpeed, 99), 10u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingSound, 99), 0u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingWindowedMode, 99), 0u);
}

TEST_F(SettingsSceneTest, SoundsFollowTheSoundChoice) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  settings::WriteSettingDword(settings::SettingSound, 0);
  StartInTheSettings();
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
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  settings::WriteSettingDword(settings::SettingGameSpeed, 12);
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
  EXPECT_EQ(shell::ActiveScene, &frontend::MenuScene);
  EXPECT_EQ(settings::ReadSetting(settings::SettingGameSpeed, 99), 12u);
  ASSERT_TRUE(RunFor(500));  // Esc did not close the program
}

INSTANTIATE_TEST_SUITE_P(, SettingsLeaveTest,
                         ::testing::Values(WayBack{"Esc", plat::VK_ESCAPE, false},
                                           WayBack{"Backspace", plat::VK_BACK, false},
                                           WayBack{"RightClick", 0, true}, WayBack{"BackButton", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

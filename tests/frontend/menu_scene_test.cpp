#include "frontend/menu_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/game_scenes.h"
#include "shell/scene_step.h"
#include "support/front_end_fixture.h"
#include "frontend/settings_scene.h"
#include "platform/display_surface.h"
#include "platform/message_box.h"
#include "platform/sound_device.h"
#include "platform/window.h"
#include "settings/settings_store.h"

namespace {

// Read as 5-6-5 pixels, 0xFFE0 is full red and green without blue, 0xC800 is red 25 of 31 and
// 0x0019 is blue 25 of 31.
constexpr uint16_t Black = 0x0000;
constexpr uint16_t Yellow = 0xFFE0;
constexpr uint16_t Red = 0xC800;
constexpr uint16_t Blue = 0x0019;

class MenuSceneTest : public FrontEndTest {
 protected:
  void StartInTheMenu(uint32_t sound = 1) {
    settings::WriteSettingDword(settings::SettingWindowedMode, 1);
    settings::WriteSettingDword(settings::SettingSound, sound);
    Start();
    SkipLogo();
  }
  // Pixels of a colour in the middle band of one panel row.
  static int PanelRowPixels(int row, uint16_t colour) {
    const int h = frontend::MenuScene.panelText.lineHeight;
    const int top = 240 + row * h;
    return CountPixels(330, top + h / 4, 750, top + h - h / 4, colour);
  }
  static int ButtonPixels(int button, uint16_t colour) {
    return CountPixels(50, frontend::MenuCellTops[button], 250, frontend::MenuCellTops[button] + 50, colour);
  }
};

TEST_F(MenuSceneTest, PointingAtAButtonLightsItAndShowsItsPanel) {
  StartInTheMenu();
  // (where the pointer is, the button hovered, the panel rows holding blue
  // lines: bit r for row r; the red title is always row 0)
  const struct {
    const char* name;
    ScreenPoint at;
    int32_t hovered;
    unsigned blueRows;
  } cases[] = {
      {"Play", PlayButton, frontend::ButtonPlay, 0b10111110},
      {"Tutorial", TutorialButton, frontend::ButtonTutorial, 0b11111110},
      {"Settings", SettingsButton, frontend::ButtonSettings, 0b00111110},
      {"Exit", ExitButton, frontend::ButtonExit, 0b01111010},
      {"none: the welcome", MenuBackground, frontend::NoButton, 0b00010100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MoveTo(c.at);
    ASSERT_TRUE(RunFor(20));
    EXPECT_EQ(frontend::MenuScene.hovered, c.hovered);
    for (int button = 0; button < frontend::MenuButtonCount; ++button) {
      EXPECT_EQ(ButtonPixels(button, Yellow) > 0, button == c.hovered) << "button " << button;
      EXPECT_EQ(ButtonPixels(button, Black) > 0, button != c.hovered) << "button " << button;
    }
    EXPECT_GT(PanelRowPixels(0, Red), 0);
    for (int row = 0; row < 8; ++row) {
      EXPECT_EQ(PanelRowPixels(row, Blue) > 0, ((c.blueRows >> row) & 1) != 0) << "row " << row;
    }
  }
}

TEST_F(MenuSceneTest, TheCopyrightLineIsCentredAtTheFoot) {
  StartInTheMenu();
  // 8 pixels a character from x = (800 - 8 x 43) / 2 = 228, glyphs from y = 584.
  EXPECT_GT(CountPixels(228, 584, 572, 596, Black), 0);
  // Strips of 88 pixels, eleven characters, on either side must stay free of black, which catches
  // a line that is too long or off centre.
  EXPECT_EQ(CountPixels(140, 576, 228, 596, Black), 0);
  EXPECT_EQ(CountPixels(572, 576, 660, 596, Black), 0);
}

TEST_F(MenuSceneTest, HoverSoundsPlayOncePerChangeOfButton) {
  const struct {
    const char* name;
    uint32_t sound;
    std::vector<std::string> played;
  } cases[] = {
      {"sound on", 1, {"select", "select", "select"}},
      {"sound off", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (shell::ActiveScene == nullptr) {
      StartInTheMenu(c.sound);
    } else {
      // The second case in the same run: the menu entered again with the
      // sound switched off, by way of the settings screen.
      settings::WriteSettingDword(settings::SettingSound, c.sound);
      Click(SettingsButton);
      ASSERT_TRUE(RunFor(100));
      Key(plat::VK_ESCAPE);
      ASSERT_TRUE(RunFor(100));
      ASSERT_EQ(shell::ActiveScene, &frontend::MenuScene);
      plat::UseSoundDouble(true);  // the list afresh
    }
    MoveTo(PlayButton);
    MoveTo(TutorialButton, 30);
    MoveTo({TutorialButton.x + 10, TutorialButton.y}, 60);  // still Tutorial
    MoveTo(MenuBackground, 90);
    MoveTo(TutorialButton, 120);
    ASSERT_TRUE(RunFor(150));
    EXPECT_EQ(SoundsPlayed(), c.played);
  }
}

TEST_F(MenuSceneTest, ComingBackWithThePointerOnTheSameButtonPlaysNoHoverSound) {
  StartInTheMenu();
  Click(SettingsButton);
  ASSERT_TRUE(RunFor(100));
  ASSERT_EQ(shell::ActiveScene, &frontend::SettingsScene);
  // A right click goes back; the pointer stays where the Settings button is.
  Click(SettingsButton, 0, true);
  ASSERT_TRUE(RunFor(100));
  ASSERT_EQ(shell::ActiveScene, &frontend::MenuScene);
  EXPECT_EQ(frontend::MenuScene.hovered, frontend::ButtonSettings);
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"select", "start (waited)"}));
}

TEST_F(MenuSceneTest, AClickOrEnterChoosesTheButtonUnderThePointer) {
  const struct {
    const char* name;
    ScreenPoint at;
    bool enter;
    shell::CSection* scene;
  } cases[] = {
      {"click on the background", MenuBackground, false, &frontend::MenuScene},
      {"Enter away from the buttons", MenuBackground, true, &frontend::MenuScene},
      {"Enter on Settings", SettingsButton, true, &frontend::SettingsScene},
      {"click on Settings", SettingsButton, false, &frontend::SettingsScene},
  };
  StartInTheMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (shell::ActiveScene != &frontend::MenuScene) {
      Key(plat::VK_ESCAPE);
      ASSERT_TRUE(RunFor(100));
    }
    MoveTo(c.at);
    ASSERT_TRUE(RunFor(20));
    plat::UseSoundDouble(true);  // only what the choice plays
    if (c.enter) {
      Key(plat::VK_RETURN);
    } else {
      Click(c.at);
    }
    ASSERT_TRUE(RunFor(11));
    EXPECT_EQ(shell::RequestScene, c.scene);
    EXPECT_FALSE(shell::InputState.leftDown);
    EXPECT_EQ(shell::InputState.lastKeyDown, 0);
    ASSERT_TRUE(RunFor(100));
    EXPECT_EQ(shell::ActiveScene, c.scene);
    const bool chose = c.scene != &frontend::MenuScene;
    EXPECT_EQ(SoundsPlayed(), chose ? std::vector<std::string>{"start (waited)"} : std::vector<std::string>{});
  }
}

// The blue rows of each button's panel (bit r for row r), as the pointer
// shows them; the keys' light must show the same.
constexpr unsigned PanelBlueRows[frontend::MenuButtonCount] = {0b10111110, 0b11111110, 0b00111110,
                                                               0b01111010};

TEST_F(MenuSceneTest, TheKeysMoveTheLightOverTheButtonsAsThePointerWould) {
  using plat::VK_DOWN, plat::VK_UP, plat::VK_TAB, plat::VK_LEFT, plat::VK_RIGHT;
  // (where the pointer rests, the keys, the button lit after them)
  const struct {
    const char* name;
    ScreenPoint pointer;
    std::vector<int> keys;
    int32_t lit;
  } cases[] = {
      {"Down from none marks Play", MenuBackground, {VK_DOWN}, frontend::ButtonPlay},
      {"Up from none marks Exit", MenuBackground, {VK_UP}, frontend::ButtonExit},
      {"Down twice", MenuBackground, {VK_DOWN, VK_DOWN}, frontend::ButtonTutorial},
      {"Down from Exit comes round to Play", MenuBackground, {VK_UP, VK_DOWN}, frontend::ButtonPlay},
      {"Up from Play comes round to Exit", MenuBackground, {VK_DOWN, VK_UP}, frontend::ButtonExit},
      {"Tab goes down", MenuBackground, {VK_TAB, VK_TAB, VK_TAB}, frontend::ButtonSettings},
      {"Shift+Tab goes up", MenuBackground, {ShiftTab, ShiftTab}, frontend::ButtonSettings},
      {"Tab after Shift+Tab goes down again", MenuBackground, {ShiftTab, VK_TAB}, frontend::ButtonPlay},
      {"on from the button under the pointer", TutorialButton, {VK_DOWN}, frontend::ButtonSettings},
      {"up from the button under the pointer", PlayButton, {VK_UP}, frontend::ButtonExit},
      {"Left and Right change nothing", MenuBackground, {VK_RIGHT, VK_LEFT, VK_DOWN}, frontend::ButtonPlay},
  };
  StartInTheMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pointer moves there, which also takes the last case's light away.
    MoveTo({c.pointer.x + 1, c.pointer.y});
    MoveTo(c.pointer, 10);
    ASSERT_TRUE(RunFor(30));
    plat::UseSoundDouble(true);
    Keys(c.keys);
    ASSERT_TRUE(RunFor(20 * static_cast<uint32_t>(c.keys.size()) + 20));
    EXPECT_EQ(frontend::MenuScene.hovered, c.lit);
    EXPECT_EQ(shell::InputState.lastKeyDown, 0);
    for (int button = 0; button < frontend::MenuButtonCount; ++button) {
      EXPECT_EQ(ButtonPixels(button, Yellow) > 0, button == c.lit) << "button " << button;
      EXPECT_EQ(ButtonPixels(button, Black) > 0, button != c.lit) << "button " << button;
    }
    for (int row = 1; row < 8; ++row) {
      EXPECT_EQ(PanelRowPixels(row, Blue) > 0, ((PanelBlueRows[c.lit] >> row) & 1) != 0) << "row " << row;
    }
    // Each change of the light sounds once, as the pointer's does.
    EXPECT_FALSE(SoundsPlayed().empty());
    for (const std::string& sound : SoundsPlayed()) {
      EXPECT_EQ(sound, "select");
    }
  }
}

TEST_F(MenuSceneTest, MovingThePointerTakesTheLightBackAndAStillOneDoesNot) {
  StartInTheMenu();
  MoveTo(TutorialButton);
  ASSERT_TRUE(RunFor(20));
  Keys({plat::VK_DOWN, plat::VK_DOWN});
  ASSERT_TRUE(RunFor(60));
  ASSERT_EQ(frontend::MenuScene.hovered, frontend::ButtonExit);
  // The same place again is no move: the light stays with the keys.
  MoveTo(TutorialButton);
  ASSERT_TRUE(RunFor(20));
  EXPECT_EQ(frontend::MenuScene.hovered, frontend::ButtonExit);
  // A move, even within the same button, gives the light to the pointer.
  MoveTo({TutorialButton.x + 3, TutorialButton.y});
  ASSERT_TRUE(RunFor(20));
  EXPECT_EQ(frontend::MenuScene.hovered, frontend::ButtonTutorial);
  EXPECT_GT(ButtonPixels(frontend::ButtonTutorial, Yellow), 0);
  EXPECT_EQ(ButtonPixels(frontend::ButtonExit, Yellow), 0);
  MoveTo(MenuBackground);
  ASSERT_TRUE(RunFor(20));
  EXPECT_EQ(frontend::MenuScene.hovered, frontend::NoButton);  // and to none: the welcome
}

TEST_F(MenuSceneTest, EnterChoosesTheLitButtonAndAClickTheOneUnderThePointer) {
  // (where the pointer rests, the keys, then Enter or a click where the
  // pointer rests, the scene that follows and the sounds of the choice)
  using Sounds = std::vector<std::string>;
  const struct {
    const char* name;
    ScreenPoint pointer;
    std::vector<int> keys;
    bool click;
    shell::CSection* scene;
    Sounds sounds;
  } cases[] = {
      {"Enter on the keys' Settings", MenuBackground, {plat::VK_UP, plat::VK_UP}, false,
       &frontend::SettingsScene,
       {"start (waited)"}},
      {"Enter on the keys' light, not the pointer's", PlayButton, {plat::VK_DOWN, plat::VK_DOWN}, false,
       &frontend::SettingsScene, {"start (waited)"}},
      // The click gives the light back to the pointer's button, which sounds.
      {"a click on the pointer's button, not the keys' light", SettingsButton, {plat::VK_UP, plat::VK_UP}, true,
       &frontend::SettingsScene, {"select", "start (waited)"}},
      {"a click on nothing while the keys light a button", MenuBackground, {plat::VK_DOWN}, true,
       &frontend::MenuScene, {}},
  };
  StartInTheMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (shell::ActiveScene != &frontend::MenuScene) {
      Key(plat::VK_ESCAPE);
      ASSERT_TRUE(RunFor(100));
      ASSERT_EQ(shell::ActiveScene, &frontend::MenuScene);
    }
    MoveTo({c.pointer.x + 1, c.pointer.y});
    MoveTo(c.pointer, 10);
    ASSERT_TRUE(RunFor(30));
    Keys(c.keys);
    ASSERT_TRUE(RunFor(20 * static_cast<uint32_t>(c.keys.size()) + 20));
    ASSERT_NE(frontend::MenuScene.hovered, frontend::NoButton);
    plat::UseSoundDouble(true);
    if (c.click) {
      Click(c.pointer);
    } else {
      Key(plat::VK_RETURN);
    }
    ASSERT_TRUE(RunFor(100));
    EXPECT_EQ(shell::ActiveScene, c.scene);
    EXPECT_EQ(SoundsPlayed(), c.sounds);
  }
}

// Exit and Esc end the program; each case is a run of its own.
class MenuEndTest : public FrontEndTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MenuEndTest, EndsTheProgramWithExitCode0) {
  const bool byEsc = GetParam();
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  Start();
  SkipLogo();
  if (byEsc) {
    Key(plat::VK_ESCAPE, 100);
  } else {
    Click(ExitButton, 100);
  }
  EXPECT_EQ(RunToEnd(), 0);
  EXPECT_EQ(plat::MainWindow(), nullptr);
  EXPECT_EQ(shell::ActiveScene, nullptr);  // the menu was left at shutdown
  EXPECT_EQ(plat::RecordedMessageBoxCount(), 0);
}

// The empty prefix and the name function give test names that end in /ExitButton and /Esc instead
// of an index.
INSTANTIATE_TEST_SUITE_P(, MenuEndTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Esc" : "ExitButton"); });

}  // namespace

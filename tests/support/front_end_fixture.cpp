#include "support/front_end_fixture.h"

#include "support/game_records.h"
#include "support/headless_test.h"
#include "support/shell_reset.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/application.h"
#include "game/game_assets.h"
#include "game/game_flow.h"
#include "gamedev/game_devices.h"
#include "gamedev/game_screen.h"
#include "settings/settings_store.h"
#include "shell/scene_step.h"
#include "frontend/logo_scene.h"
#include "frontend/menu_scene.h"
#include "frontend/settings_scene.h"
#include "platform/clocks.h"
#include "platform/display_surface.h"
#include "platform/keyboard_device.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "platform/sound_device.h"
#include "platform/window.h"

namespace fs = std::filesystem;

void FrontEndTest::SetUp() {
  SetUpHeadless("frontend", {.shell = true, .display = true, .sound = true, .keyboard = true});
  app::RequestFirstScene();
  frontend::lastHovered = frontend::NoButton;
  frontend::lastBackHovered = false;
  frontend::MenuScene.focused = frontend::NoButton;
  frontend::SettingsScene.focused = frontend::NoItem;
}

void FrontEndTest::TearDown() {
  app::Application.Shutdown();
  plat::ReleaseSingleInstance();
  fs::current_path(fs::temp_directory_path());
  HeadlessTest::TearDown();
  // The application, the shell and the scenes as a fresh process has them.
  app::Application = app::CApplication{};
  PutBackShell();
  RenewScene(frontend::LogoScene);
  RenewScene(frontend::MenuScene);
  RenewScene(frontend::SettingsScene);
  frontend::lastHovered = frontend::NoButton;
  frontend::lastBackHovered = false;
  PutBackGame();
}

// What the games these tests start leave in the game's module state and the
// next test would see: the game's records, the loaded pictures, and the game
// devices' settings and screen mode.
void FrontEndTest::PutBackGame() {
  game::FreeGamePictures();
  ResetGameRecords();
  gamedev::GameErrorText[0] = '\0';
  gamedev::GameSpeed = settings::DefaultGameSpeed;
  gamedev::SoundSwitch = settings::DefaultSound;
  gamedev::KeyboardActiveFlag = false;
  gamedev::WindowedFlag = 1;
  gamedev::ScreenBits = 0;
  gamedev::Is555 = false;
}

void FrontEndTest::Start(const std::vector<std::string>& leaveOut) {
  const fs::path build = NIBBLE_BUILD_DIR;
  data = temp / "data";
  // The files the program reads, each linked from the build's data.
  for (const fs::path& folder : {fs::path("Dat"), fs::path("Scenes")}) {
    fs::create_directories(data / folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(build / folder)) {
      const std::string name = (folder / entry.path().filename()).string();
      if (std::find(leaveOut.begin(), leaveOut.end(), name) == leaveOut.end()) {
        fs::create_symlink(entry.path(), data / name);
      }
    }
  }
  for (const char* name : {"kaptk.ttf", "painter.ttf"}) {
    fs::create_symlink(build / name, data / name);
  }
  ASSERT_TRUE(app::Application.Create(nullptr));
  // Start-up has made the test program's folder current; the game's paths
  // are to be found in the data folder instead.
  fs::current_path(data);
}

bool FrontEndTest::RunUntil(uint32_t ms) {
  while (!ended && plat::TimeGetTime() < ms) {
    if (!app::PumpMessages(&exitCode)) {
      ended = true;
      break;
    }
    // A still picture: the real loop is asleep until a message comes (and
    // every message ends the stillness), so there is no tick to run.
    if (!app::Application.PictureIsStill()) {
      app::Application.Tick();
    }
    if (app::Application.PictureIsStill()) {
      plat::WaitMessageTimeout(ms - plat::TimeGetTime());  // the real loop: without limit
    }
    const uint32_t wait = app::Application.MillisecondsUntilDue();
    if (wait > 0) {
      plat::WaitMessageTimeout(std::min(wait, ms - plat::TimeGetTime()));
    }
  }
  return !ended;
}

bool FrontEndTest::RunFor(uint32_t ms) {
  return RunUntil(plat::TimeGetTime() + ms);
}

int FrontEndTest::RunToEnd() {
  if (!ended) {
    // The bound: a program that does not end by itself is closed as its
    // window would be, and the test fails. A still picture waits for it at
    // once (the clock jumps to it), a running one within RunToEndLimitMs.
    const uint32_t limit = plat::TimeGetTime() + RunToEndLimitMs;
    plat::ScriptMessage(limit, plat::WM_CLOSE, 0, 0);
    exitCode = app::RunMessageLoop();
    ended = true;
    EXPECT_LT(plat::TimeGetTime(), limit) << "the program did not end by itself";
  }
  return exitCode;
}

void FrontEndTest::MoveTo(ScreenPoint point, uint32_t ms) {
  plat::ScriptMessage(plat::TimeGetTime() + ms, plat::WM_MOUSEMOVE, 0, plat::MousePosition(point.x, point.y));
}

void FrontEndTest::Click(ScreenPoint point, uint32_t ms, bool right) {
  plat::ScriptClick(plat::TimeGetTime() + ms, point.x, point.y, right);
}

void FrontEndTest::Key(int virtualKey, uint32_t ms) {
  plat::ScriptKeyPress(plat::TimeGetTime() + ms, virtualKey);
}

void FrontEndTest::Keys(const std::vector<int>& virtualKeys) {
  uint32_t at = 0;
  for (const int key : virtualKeys) {
    if (key == ShiftTab) {
      // Shift held round a Tab, as a hand does it.
      plat::ScriptMessage(plat::TimeGetTime() + at, plat::WM_KEYDOWN, plat::VK_SHIFT, 1);
      plat::ScriptKeyPress(plat::TimeGetTime() + at + 5, plat::VK_TAB);
      plat::ScriptMessage(plat::TimeGetTime() + at + 10, plat::WM_KEYUP, plat::VK_SHIFT,
                          static_cast<intptr_t>(1 | (3u << 30)));
    } else {
      plat::ScriptKeyPress(plat::TimeGetTime() + at, key);
    }
    at += 20;  // a frame or two between presses
  }
}

void FrontEndTest::SkipLogo() {
  Key(plat::VK_SPACE);
  ASSERT_TRUE(RunFor(30));
  ASSERT_EQ(shell::ActiveScene, &frontend::MenuScene);
}

int FrontEndTest::CountPixels(int x0, int y0, int x1, int y1, uint16_t colour) {
  const plat::PresentedPicture& picture = plat::LastPresentedPicture();
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      uint16_t pixel = 0;
      std::memcpy(&pixel, &picture.bytes[static_cast<size_t>(y) * picture.pitch + 2 * x], sizeof(pixel));
      count += pixel == colour;
    }
  }
  return count;
}

std::vector<std::string> FrontEndTest::SoundsPlayed() {
  std::vector<std::string> names;
  for (const plat::PlayedSound& sound : plat::SoundDoublePlayedSounds()) {
    std::string name = sound.path == "Dat\\select.wav" ? "select" : sound.path == "Dat\\start.wav" ? "start" : sound.path;
    if ((sound.flags & plat::PlaySoundAsync) == 0) {
      name += " (waited)";
    }
    names.push_back(name);
  }
  return names;
}

int FrontEndTest::CursorCount() {
  plat::ShowCursor(true);
  return plat::ShowCursor(false);
}

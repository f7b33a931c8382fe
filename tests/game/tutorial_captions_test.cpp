// The tutorial's captions on the generated game data: each window draws its
// items where the caption table puts them, with the arrow and status bar
// pictures the game really loads; a frozen frame keeps its still picture
// while the captions blink over it; the player's keys change nothing.

#include "driver_session.h"
#include "game/game_assets.h"
#include "game/game_flow.h"
#include "support/game_records.h"
#include "game/tutorial.h"
#include "gamedev/draw.h"
#include "gamedev/game_font.h"
#include "gamedev/screen_rows.h"

#include <gtest/gtest.h>

#include "support/emulator.h"
#include "support/headless_test.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t White = 0x00FFFFFF;
constexpr uint32_t Green = 0x0000FF00;
constexpr uint32_t Backdrop = 0x00123456;  // in none of the pictures
constexpr int PlanePixels = gamedev::PlaneWidth * gamedev::PlaneHeight;

using Pixels = std::vector<uint32_t>;

Pixels Copy(const gamedev::FramePlane& plane) {
  return Pixels(plane.pixels, plane.pixels + PlanePixels);
}

void Fill(gamedev::FramePlane& plane, uint32_t color) {
  std::fill(plane.pixels, plane.pixels + PlanePixels, color);
}

void Restore(gamedev::FramePlane& plane, const Pixels& pixels) {
  std::copy(pixels.begin(), pixels.end(), plane.pixels);
}

int Differences(const Pixels& a, const Pixels& b) {
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    count += a[i] != b[i] ? 1 : 0;
  }
  return count;
}

// The captions of tick t drawn over a plain backdrop.
Pixels CaptionsAt(uint32_t t, uint32_t backdrop = Backdrop) {
  const uint32_t saved = game::Flow.tickCount;
  game::Flow.tickCount = t;
  Fill(gamedev::DrawPlane, backdrop);
  game::TutorialCaptions();
  game::Flow.tickCount = saved;
  return Copy(gamedev::DrawPlane);
}

// The expected items, written out from the caption table with the sizes of
// the loaded pictures.
enum class Kind { Text, GreenText, Up, Left, Keys };
enum class Key { None, Up, Left, Down, Right };

struct Expected {
  Kind kind;
  int x, y;
  const char* text = nullptr;
  Key hiddenKey = Key::None;  // a key diagram's blinking key, in its off phase
};

void DrawExpectedKeys(int x, int y, Key hidden) {
  const int wL = game::Assets.LeftImage->width, wU = game::Assets.UpImage->width,
            wD = game::Assets.DownImage->width, wR = game::Assets.RightImage->width;
  const int hL = game::Assets.LeftImage->height, hU = game::Assets.UpImage->height,
            hD = game::Assets.DownImage->height, hR = game::Assets.RightImage->height;
  if (hidden != Key::Up) {
    gamedev::BlitImageKeyed(x + wL + 4, y + 1, game::Assets.UpImage);
    gamedev::DrawRect(x + wL + 3, y, x + wL + wU + 3, y + hU + 1);
  }
  if (hidden != Key::Left) {
    gamedev::BlitImageKeyed(x + 1, y + hU + 4, game::Assets.LeftImage);
    gamedev::DrawRect(x, y + hU + 3, x + wL + 1, y + hU + hL + 3);
  }
  if (hidden != Key::Down) {
    gamedev::BlitImageKeyed(x + wL + 4, y + hU + 4, game::Assets.DownImage);
    gamedev::DrawRect(x + wL + 3, y + hU + 3, x + wL + wD + 3, y + hU + hD + 3);
  }
  if (hidden != Key::Right) {
    gamedev::BlitImageKeyed(x + wL + wD + 6, y + hU + 4, game::Assets.RightImage);
    gamedev::DrawRect(x + wL + wD + 5, y + hU + 3, x + wL + wD + wR + 5, y + hU + hR + 3);
  }
}

Pixels Draw(const std::vector<Expected>& items) {
  Fill(gamedev::DrawPlane, Backdrop);
  gamedev::Draw.target = &gamedev::DrawPlane;
  for (const Expected& item : items) {
    gamedev::Draw.color = item.kind == Kind::GreenText ? Green : White;
    switch (item.kind) {
      case Kind::Text:
      case Kind::GreenText:
        gamedev::DrawGameText(item.x, item.y, item.text);
        break;
      case Kind::Up:
        gamedev::BlitImageKeyed(item.x, item.y, game::Assets.UpImage);
        break;
      case Kind::Left:
        gamedev::BlitImageKeyed(item.x, item.y, game::Assets.LeftImage);
        break;
      case Kind::Keys:
        DrawExpectedKeys(item.x, item.y, item.hiddenKey);
        break;
    }
  }
  gamedev::Draw.color = White;
  return Copy(gamedev::DrawPlane);
}

// Every pixel the captions of tick t draw, whatever lies beneath: the
// pixels that come out the same over two different backdrops.
std::vector<int> CaptionPixels(uint32_t t, Pixels& drawn) {
  drawn = CaptionsAt(t, 0x00000000);
  const Pixels overWhite = CaptionsAt(t, White);
  std::vector<int> where;
  for (int i = 0; i < PlanePixels; ++i) {
    if (drawn[i] == overWhite[i]) {
      where.push_back(i);
    }
  }
  return where;
}

class TutorialCaptionsTest : public ::testing::Test {
 public:
  void SetUp() override {
    ResetGameRecords();
    DriverOptions options;
    options.mode = SessionMode::Tutorial;
    options.ticks = 5000;
    session = std::make_unique<DriverSession>(options, NIBBLE_BUILD_DIR);
    std::string error;
    ASSERT_TRUE(session->Open(error)) << error;
    ASSERT_TRUE(game::Flow.tutorialMode);
    ASSERT_NE(game::Assets.ScoreImage, nullptr);
    ASSERT_NE(game::Assets.UpImage, nullptr);
    ASSERT_NE(game::Assets.DownImage, nullptr);
    ASSERT_NE(game::Assets.LeftImage, nullptr);
    ASSERT_NE(game::Assets.RightImage, nullptr);
  }
  void TearDown() override {
    if (session) {
      session->Close();
    }
  }
  // Runs the tutorial until tick t has been run.
  void RunTo(uint32_t t) {
    while (game::Flow.tickCount < t) {
      ASSERT_TRUE(session->Tick()) << "the tutorial ended at tick " << game::Flow.tickCount;
    }
  }

  std::unique_ptr<DriverSession> session;
};

TEST_F(TutorialCaptionsTest, EachWindowDrawsItsItemsWhereTheTableSaysAndNothingOutside) {
  const int wS = game::Assets.ScoreImage->width, hS = game::Assets.ScoreImage->height;
  const int wU = game::Assets.UpImage->width, hU = game::Assets.UpImage->height;
  const int wL = game::Assets.LeftImage->width;
  struct Case {
    uint32_t t;
    const char* what;
    std::vector<Expected> items;
  };
  const Case cases[] = {
      {0, "before the first window", {}},
      {30, "the status bar, pointer on",
       {{Kind::Up, wS / 2, hS + 5}, {Kind::Text, wS / 2 + wU / 2 - 30, hS + hU + 5, "STATUS BAR"}}},
      {38, "the status bar, pointer off",
       {{Kind::Text, wS / 2 + wU / 2 - 30, hS + hU + 5, "STATUS BAR"}}},
      {59, "the last tick of the status bar",
       {{Kind::Up, wS / 2, hS + 5}, {Kind::Text, wS / 2 + wU / 2 - 30, hS + hU + 5, "STATUS BAR"}}},
      {60, "between the first two windows", {}},
      {120, "between the start point and the keys", {}},
      {145, "the key diagram, Up on",
       {{Kind::Keys, 209, 129}, {Kind::Text, 209, 2 * hU + 136, "PRESS UP KEY"}}},
      {137, "the key diagram, Up off",
       {{Kind::Keys, 209, 129, nullptr, Key::Up}, {Kind::Text, 209, 2 * hU + 136, "PRESS UP KEY"}}},
      {170, "the worm starts without a caption", {}},
      {197, "the key diagram, Left off",
       {{Kind::Keys, 209, 99, nullptr, Key::Left}, {Kind::Text, 209, 2 * hU + 106, "PRESS LEFT KEY"}}},
      {339, "three pointers and three texts in a freeze",
       {{Kind::Up, 160, hS + 5},
        {Kind::Up, 172, hS + 5},
        {Kind::Up, 78, 130},
        {Kind::Text, wU / 2 + 154, hS + hU + 5, "+5"},
        {Kind::Text, wU + 172, hS + hU - 2, "EAT 1 GREEN BEAN"},
        {Kind::Text, wU / 2 + 57, hU + 130, "GROW UP"}}},
      {395, "a freeze without a caption", {}},
      {952, "a green text between white ones",
       {{Kind::Up, 172, hS + 5},
        {Kind::Left, 205, 30},
        {Kind::Text, wU + 172, hS + hU - 2, "RESET"},
        {Kind::GreenText, wL + 205, 30, "RUSH MAGIC"},
        {Kind::Text, wL + 205, 40, "SPEED UP"}}},
      {3912, "the game over, pointer off",
       {{Kind::Text, 90, hU + 130, "LOST ALL WORMS, GAME OVER"}}},
      {3928, "after the last window", {}},
  };
  for (const Case& c : cases) {
    const Pixels want = Draw(c.items);
    if (!c.items.empty()) {
      ASSERT_GT(Differences(want, Pixels(PlanePixels, Backdrop)), 20) << c.what;
    }
    EXPECT_EQ(Differences(CaptionsAt(c.t), want), 0) << "t = " << c.t << ": " << c.what;
    EXPECT_EQ(gamedev::Draw.color, White) << "t = " << c.t;
  }
}

TEST_F(TutorialCaptionsTest, AFrozenFrameStaysStillUnderBlinkingCaptions) {
  // The freeze of 315..364, pointers blinking with k = 11.
  RunTo(330);
  ASSERT_TRUE(game::Flow.tutorialFreeze);
  static gamedev::FramePlane expected;
  const Pixels still = Copy(gamedev::DrawPlane);
  std::set<Pixels> captionFrames;
  for (uint32_t t = 331; t <= 350; ++t) {
    const Pixels before = Copy(gamedev::DisplayPlane);
    ASSERT_TRUE(session->Tick());
    ASSERT_EQ(game::Flow.tickCount, t);
    ASSERT_TRUE(game::Flow.tutorialFreeze);
    // The captions are gone from the still picture after it was shown.
    ASSERT_EQ(Differences(Copy(gamedev::DrawPlane), still), 0) << "t = " << t;

    // What was shown: the still picture with the captions, three quarters
    // of it over a quarter of the picture before, and the tutorial's mark.
    game::TutorialCaptions();
    const Pixels withCaptions = Copy(gamedev::DrawPlane);
    Restore(gamedev::DrawPlane, still);
    captionFrames.insert(withCaptions);
    Restore(expected, before);
    gamedev::PortableScreenRows.afterglow(expected.pixels, withCaptions.data(), PlanePixels);
    gamedev::Draw.target = &expected;
    gamedev::Draw.color = Green;
    gamedev::DrawGameText(352, 292, "TUTORIAL");
    gamedev::Draw.target = &gamedev::DrawPlane;
    EXPECT_EQ(Differences(Copy(gamedev::DisplayPlane), Copy(expected)), 0) << "t = " << t;
  }
  EXPECT_EQ(captionFrames.size(), 2u) << "the pointers both on and off";
}

TEST_F(TutorialCaptionsTest, OutsideAFreezeTheCaptionsLieOnTheComposedFrame) {
  // The status bar, the first key diagram, the rush magic, the revive magic.
  for (const uint32_t t : {30u, 145u, 952u, 3137u}) {
    RunTo(t);
    ASSERT_FALSE(game::Flow.tutorialFreeze) << "t = " << t;
    const Pixels frame = Copy(gamedev::DrawPlane);
    Pixels drawn;
    const std::vector<int> where = CaptionPixels(t, drawn);
    Restore(gamedev::DrawPlane, frame);
    EXPECT_GT(where.size(), 50u) << "t = " << t;
    int wrong = 0;
    for (const int i : where) {
      wrong += frame[i] != drawn[i] ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0) << "t = " << t;
  }
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The driver program, run twice: once untouched and once with the player
// holding and pressing every key the tutorial must ignore.
TEST(TutorialPlayerKeys, ArrowsSpaceAndBackspaceChangeNothing) {
  const fs::path root = FreshTestFolder("captions");
  const char* const keys[] = {"Up", "Down", "Left", "Right", "Space", "Backspace"};
  {
    std::ofstream script(root / "keys.txt");
    for (const char* key : keys) {
      script << "1 " << key << " down\n";
    }
    // Let go and press again inside a freeze, in the rush and near the end.
    for (const int tick : {340, 960, 3550}) {
      for (const char* key : keys) {
        script << tick << ' ' << key << " up\n" << tick + 1 << ' ' << key << " down\n";
      }
    }
    script << "2000 Space press\n2001 Backspace press\n";
  }
  const std::string frames = "30,145,209,339,569,952,1082,1802,2017,2832,3137,3575,3912";
  const std::string driver = std::string(NIBBLE_BUILD_DIR) + "/nibblestar-driver";
  for (const std::string run : {"plain", "keys"}) {
    // The tick limit ends a session the keys would have paused for good.
    std::string command = ProgramCommand(driver) + " --mode tutorial --ticks 4200 --frames " + frames +
                          " --out " + (root / run).string();
    if (run == "keys") {
      command += " --keys " + (root / "keys.txt").string();
    }
    command += " > " + (root / (run + ".log")).string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  const std::string plainLog = ReadFile(root / "plain.log");
  EXPECT_NE(plainLog.find("\"game_over\""), std::string::npos);
  EXPECT_EQ(ReadFile(root / "keys.log"), plainLog);
  for (const fs::directory_entry& shot : fs::directory_iterator(root / "plain")) {
    const std::string name = shot.path().filename().string();
    EXPECT_EQ(ReadFile(root / "keys" / name), ReadFile(shot.path())) << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "plain"), fs::directory_iterator()), 13);
  fs::remove_all(root);
}

}  // namespace

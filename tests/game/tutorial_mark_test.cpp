/*
 * Checks the tutorial mark on its way to the screen. The caption is first drawn alone on
 * ScenePlane to learn which pixels belong to it, and then frames are presented in the order blend,
 * mark, show. The mark is drawn after the blend, so it stays pure green, but it lands on
 * DisplayPlane and so feeds the next blend. The last part leaves the mark out and watches it fade.
 */
#include "game/tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/game_records.h"
#include "gamedev/draw.h"
#include "gamedev/game_font.h"
#include "gamedev/game_screen.h"
#include "platform/display_surface.h"
#include "support/headless_test.h"

namespace {

// The game screen on the display double, windowed.
class TutorialMarkTest : public HeadlessTest {
 protected:
  void SetUp() override {
    ResetGameRecords();
    SetUpHeadless("mark", {.display = true});
    gamedev::WindowedFlag = 1;
  }
  // The screen objects go first, while the headless display set up for them is still there.
  void TearDown() override {
    gamedev::ReleaseScreenObjects();
    HeadlessTest::TearDown();
  }

  static uint32_t Screen32(int x, int y) {
    const plat::PresentedPicture& picture = plat::LastPresentedPicture();
    uint32_t pixel = 0;
    // Rows are pitch bytes apart, which may be more than the width times 4.
    std::memcpy(&pixel, picture.bytes.data() + static_cast<size_t>(y) * picture.pitch + x * 4, 4);
    return pixel;
  }
  static void FillPlane(gamedev::FramePlane& plane, uint32_t color) {
    std::fill(std::begin(plane.pixels), std::end(plane.pixels), color);
  }
};

TEST_F(TutorialMarkTest, TutorialCaptionIsSharpGreenAndStaysOnTop) {
  // Where the caption's pixels are: the built-in font's own drawing of it.
  gamedev::Draw.target = &gamedev::ScenePlane;
  gamedev::ClearFramePlane(&gamedev::ScenePlane);
  // Any colour but 0 would do: on the cleared plane it only marks the caption's pixels.
  gamedev::Draw.color = 1;
  gamedev::DrawGameText(352, 292, "TUTORIAL");
  gamedev::Draw.target = &gamedev::DrawPlane;
  std::vector<int> caption;
  for (int i = 0; i < gamedev::PlaneWidth * gamedev::PlaneHeight; ++i) {
    if (gamedev::ScenePlane.pixels[i] != 0) {
      caption.push_back(i);
    }
  }
  ASSERT_GT(caption.size(), 40u);
  for (int i : caption) {
    ASSERT_GE(i % gamedev::PlaneWidth, 352);
    ASSERT_GE(i / gamedev::PlaneWidth, 292);
  }

  bool tutorial = true;
  // A frame as the game presents it: the mark between the blend and the show.
  const auto PresentFrame = [&tutorial] {
    gamedev::BlendFrame();
    if (tutorial) {
      game::DrawTutorialMark();
    }
    gamedev::ShowFrame();
  };
  ASSERT_TRUE(gamedev::OpenGameScreen());
  FillPlane(gamedev::DrawPlane, 0x00000040);
  // A small clip far from the caption: the mark must be drawn whole in spite of it and leave it as
  // it was.
  gamedev::SetClipRect(10, 10, 20, 20);
  for (int frame = 0; frame < 3; ++frame) {
    PresentFrame();
    // The plane has one colour, so pixel 0 stands for everything outside the caption. It is read
    // again each frame because the blend changes it.
    const uint32_t background = gamedev::DisplayPlane.pixels[0];
    size_t green = 0;
    for (int i = 0; i < gamedev::PlaneWidth * gamedev::PlaneHeight; ++i) {
      green += gamedev::DisplayPlane.pixels[i] == 0x0000FF00u;
      if (gamedev::ScenePlane.pixels[i] == 0) {
        ASSERT_EQ(gamedev::DisplayPlane.pixels[i], background) << "frame " << frame << " pixel " << i;
      }
    }
    EXPECT_EQ(green, caption.size()) << "frame " << frame;
    const int x = caption[0] % gamedev::PlaneWidth;
    const int y = caption[0] / gamedev::PlaneWidth;
    // The window shows each plane pixel doubled, so (x, y) starts at (2x, 2y) and also covers the
    // row below.
    EXPECT_EQ(Screen32(2 * x, 2 * y), 0x0000FF00u);
    EXPECT_EQ(Screen32(2 * x, 2 * y + 1), 0x0000FF00u);
  }
  EXPECT_EQ(gamedev::Draw.color, 0x0000FF00u);
  EXPECT_EQ(gamedev::Draw.target, &gamedev::DrawPlane);
  EXPECT_EQ(gamedev::Draw.clip.left, 10);
  EXPECT_EQ(gamedev::Draw.clip.bottom, 20);

  tutorial = false;  // without the caption it fades like any picture
  FillPlane(gamedev::DrawPlane, 0);
  // Over black, each blend keeps a quarter of the green, rounded down: 255, 63, 15, 3, 0.
  for (const uint32_t level : {0x3Fu, 0x0Fu, 0x03u, 0x00u}) {
    PresentFrame();
    EXPECT_EQ(gamedev::DisplayPlane.pixels[caption[0]] & 0x0000FF00u, level << 8);
  }
}

}  // namespace

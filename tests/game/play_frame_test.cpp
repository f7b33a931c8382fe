// The order of a composed frame: what lies under the water and what above
// it, what the dying frame leaves out, and the rim no overlay touches.

#include "game/effects.h"
#include "game/game_assets.h"
#include "game/game_flow.h"
#include "game/game_frame.h"
#include "game/golden_light.h"
#include "gamedev/keyboard.h"
#include "gamedev/ripple.h"
#include "picture_fixture.h"

namespace {

class PlayFrameTest : public PictureTest {
 public:
  void SetUp() override {
    PictureTest::SetUp();
    game::GoldenLight.phase = 0;
    game::Assets.backgroundImage = Picture(gamedev::PlaneWidth, gamedev::PlaneHeight, GroundColor);
  }
  void TearDown() override {
    game::Assets.backgroundImage = nullptr;
    PictureTest::TearDown();
  }
  // Rough water over the whole arena.
  static void StirTheWater() {
    for (int y = 10; y < 290; y += 6) {
      for (int x = 10; x < 390; x += 6) {
        gamedev::RippleDrop(x, y, 3, ((x * 7 + y * 13) % 17) * 40 - 300);
      }
    }
    for (int i = 0; i < 3; ++i) {
      gamedev::RippleStep();
    }
  }
};

TEST_F(PlayFrameTest, RisingScoreIsDrawnAboveTheWaterUnbent) {
  PlaceWorm(20, 25, game::DirRight, 5);
  const int column = 10, row = 10;
  game::Arena.effectCode[game::CellIndex(column, row)] = game::EffectAdd30;
  game::Arena.effectCounter[game::CellIndex(column, row)] = 0;
  StirTheWater();
  game::DrawPlayFrame();
  // The whole picture, exactly where it belongs, however the water moves.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 18; ++x) {
      EXPECT_EQ(At(gamedev::DrawPlane, column * 10 - 4 + x, row * 10 + y), PopupColor) << x << ", " << y;
    }
  }
}

TEST_F(PlayFrameTest, StatusBarLiesOverEverythingElse) {
  PlaceWorm(20, 25, game::DirRight, 5);
  gamedev::KeyState[gamedev::DIK_TAB] = gamedev::KeyDown;
  // A bean in the air over the bar's corner, a score rising through it.
  CellAt(10, 0) = 2;
  game::Arena.dropCounter[game::CellIndex(10, 0)] = 30;
  game::Arena.effectCode[game::CellIndex(5, 1)] = game::EffectAdd10;
  game::Arena.effectCounter[game::CellIndex(5, 1)] = 5;
  game::DrawPlayFrame();
  EXPECT_EQ(At(gamedev::DrawPlane, 100, 13), ScoreBarColor);
  EXPECT_EQ(At(gamedev::DrawPlane, 48, 13), ScoreBarColor);
  // Below the bar the falling bean shows, faint, over the water.
  EXPECT_EQ(At(gamedev::DrawPlane, 100, 20), Blend(BeanColor, GroundColor, 135));
}

TEST_F(PlayFrameTest, OverlaysKeepOffThePlanesRim) {
  PlaceWorm(20, 25, game::DirRight, 5);
  CellAt(0, 0) = 1;
  game::Arena.dropCounter[game::CellIndex(0, 0)] = 30;
  CellAt(39, 29) = 1;
  game::Arena.dropCounter[game::CellIndex(39, 29)] = 30;
  Fill(gamedev::DrawPlane, 0x00123456);
  game::DrawPlayFrame();
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(At(gamedev::DrawPlane, 0, i), 0x00123456u) << i;
    EXPECT_EQ(At(gamedev::DrawPlane, i, 0), 0x00123456u) << i;
    EXPECT_EQ(At(gamedev::DrawPlane, 399, 299 - i), 0x00123456u) << i;
    EXPECT_EQ(At(gamedev::DrawPlane, 399 - i, 299), 0x00123456u) << i;
  }
  EXPECT_EQ(At(gamedev::DrawPlane, 1, 5), Blend(BeanColor, GroundColor, 135));
}

TEST_F(PlayFrameTest, DyingFrameShowsNoArrowsAndHoldsTheirPulse) {
  PlaceWorm(20, 15, game::DirRight, 3);
  game::Worm.started = false;
  game::Flow.arrowPulse = 5;
  game::DrawPlayFrame();
  EXPECT_EQ(game::Flow.arrowPulse, 6);
  EXPECT_NE(At(gamedev::DrawPlane, 205, 145), GroundColor);  // the up arrow

  game::Worm.face = game::FaceDead;
  game::Worm.tailHold = 15;
  game::DrawDyingFrame();
  EXPECT_EQ(game::Flow.arrowPulse, 6);
  EXPECT_EQ(At(gamedev::DrawPlane, 205, 145), GroundColor);
  EXPECT_EQ(game::Worm.tailHold, 14);  // the dead worm's still time runs
}

}  // namespace

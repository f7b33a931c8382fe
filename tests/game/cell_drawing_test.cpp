// Beans dropping in and sinking, stones, revived beans, popping segments and
// the rising score pictures, frame by frame.

#include "game/cell_drawing.h"
#include "game/game_assets.h"
#include "game/game_sound.h"
#include "gamedev/ripple.h"
#include "picture_fixture.h"

#include <vector>

namespace {

class CellDrawingTest : public PictureTest {
 public:
  // The cell walks of one composed frame, in the frame's order.
  static void Frame() {
    gamedev::Draw.target = &gamedev::ScenePlane;
    game::DrawShadows();
    game::DrawBeans();
    game::DrawEffectLayer();
    gamedev::Draw.target = &gamedev::DrawPlane;
    gamedev::SetClipRect(1, 1, 398, 298);
    game::DrawPopups();
    game::DrawFallingBeans();
    gamedev::ResetClipRect();
  }
};

TEST_F(CellDrawingTest, BeanDropsFor32FramesThenLandsOnceAndSinksFive) {
  const int column = 12, row = 7;
  const int cell = game::CellIndex(column, row);
  CellAt(column, row) = 3;
  game::Arena.dropCounter[cell] = 63;

  // The heights the bean passes through in the air.
  const std::vector<int> expectedHeights = {62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52,
                                            51, 50, 49, 48, 47, 45, 43, 41, 39, 37, 35,
                                            33, 31, 28, 25, 22, 19, 16, 13, 9,  5};
  std::vector<int> heights;
  for (int frame = 1; frame <= 32; ++frame) {
    gamedev::ClearRipple();
    Frame();
    heights.push_back(game::Arena.dropCounter[cell]);
    EXPECT_FALSE(Started(game::SlotDrop)) << "frame " << frame;
    EXPECT_EQ(gamedev::RippleHeight(column * 10 + 4, row * 10 + 5), 0) << "frame " << frame;
  }
  EXPECT_EQ(heights, expectedHeights);

  // It touches the water: one drop sound, panned by its column, then five
  // frames of sinking, each with a trough in the water.
  int drops = 0;
  for (int frame = 33; frame <= 40; ++frame) {
    gamedev::ClearRipple();
    Frame();
    if (Started(game::SlotDrop)) {
      ++drops;
      EXPECT_EQ(frame, 33);
      EXPECT_EQ(PanOfSlot(game::SlotDrop), -1000 + 50 * column);
    }
    const int16_t water = gamedev::RippleHeight(column * 10 + 4, row * 10 + 5);
    if (frame <= 37) {
      EXPECT_LE(water, -255) << "frame " << frame;
      EXPECT_GE(water, -318) << "frame " << frame;
    } else {
      EXPECT_EQ(water, 0) << "frame " << frame;
    }
  }
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(game::Arena.dropCounter[cell], 0);
  // At rest it lies in its own cell under the water, over its shadow.
  Fill(gamedev::ScenePlane, GroundColor);
  Frame();
  EXPECT_EQ(At(gamedev::ScenePlane, column * 10 + 5, row * 10 + 5),
            Blend(BeanColor, GroundColor - ShadowColor, 255));
  EXPECT_EQ(At(gamedev::ScenePlane, column * 10 + 1, row * 10 + 1), Blend(BeanColor, GroundColor, 255));
}

TEST_F(CellDrawingTest, BeanInTheAirIsDrawnAboveTheWaterOnly) {
  const int column = 20, row = 15;
  CellAt(column, row) = 1;
  game::Arena.dropCounter[game::CellIndex(column, row)] = 30;
  Frame();
  // Enlarged by its height on every side, faint: 255 - 4 x 30 = 135.
  EXPECT_EQ(At(gamedev::DrawPlane, column * 10 - 25, row * 10 + 4), Blend(BeanColor, GroundColor, 135));
  EXPECT_EQ(At(gamedev::DrawPlane, column * 10 - 40, row * 10 + 4), GroundColor);
  EXPECT_EQ(At(gamedev::ScenePlane, column * 10 + 4, row * 10 + 4), GroundColor);
  EXPECT_EQ(game::Arena.dropCounter[game::CellIndex(column, row)], 27);
}

TEST_F(CellDrawingTest, ShadowsOfBeansStonesAndPoppingSegments) {
  struct Case {
    uint8_t code;
    int16_t height;
    uint8_t effect;
    int offset;         // where the shadow lies, from the cell's corner
    uint32_t subtracted;  // the shadow picture's colour
  };
  const Case cases[] = {
      {2, 0, game::EffectNone, 4, ShadowColor},
      {2, 5, game::EffectNone, 9, ShadowColor},
      {2, 63, game::EffectNone, 67, 0x00080808},  // the eighth, highest shadow
      {2, 6, game::EffectNone, 10, 0x00010101},   // the first, just before landing
      {game::CellStone, 0, game::EffectNone, 4, ShadowColor},
      {game::CellEmpty, 0, game::EffectPop, 4, ShadowColor},
  };
  for (const Case& c : cases) {
    Fill(gamedev::ScenePlane, GroundColor);
    const int column = 5, row = 5;
    CellAt(column, row) = c.code;
    game::Arena.dropCounter[game::CellIndex(column, row)] = c.height;
    game::Arena.effectCode[game::CellIndex(column, row)] = c.effect;
    gamedev::Draw.target = &gamedev::ScenePlane;
    game::DrawShadows();
    const int x = column * 10 + c.offset + 9;  // the shadow's right-hand column
    EXPECT_EQ(At(gamedev::ScenePlane, x, row * 10 + c.offset + 9), GroundColor - c.subtracted)
        << "code " << int(c.code) << " height " << c.height;
    EXPECT_EQ(At(gamedev::ScenePlane, x + 1, row * 10 + c.offset + 9), GroundColor);
  }
}

TEST_F(CellDrawingTest, RevivedBeanFadesInOverItsStoneFor64Frames) {
  const int column = 3, row = 28;
  const int cell = game::CellIndex(column, row);
  CellAt(column, row) = game::CellStone;
  game::Arena.effectCode[cell] = 4;
  game::Arena.effectCounter[cell] = 0;
  for (int frame = 1; frame <= 63; ++frame) {
    Frame();
  }
  EXPECT_EQ(CellAt(column, row), game::CellStone);
  EXPECT_EQ(game::Arena.effectCode[cell], 4);
  Frame();
  EXPECT_EQ(CellAt(column, row), 4);
  EXPECT_EQ(game::Arena.effectCode[cell], game::EffectNone);
  EXPECT_EQ(game::Arena.dropCounter[cell], 0);
}

TEST_F(CellDrawingTest, PoppingSegmentStirsTheWaterAndPopsOnItsNinthFrame) {
  const int column = 30, row = 10;
  const int cell = game::CellIndex(column, row);
  game::Arena.effectCode[cell] = game::EffectPop;
  game::Arena.effectCounter[cell] = 0;
  for (int frame = 1; frame <= 9; ++frame) {
    Fill(gamedev::ScenePlane, GroundColor);
    Frame();
    const bool popped = Started(game::SlotPop);
    EXPECT_EQ(popped, frame == 9) << "frame " << frame;
    // Drawn additively until it pops.
    EXPECT_EQ(At(gamedev::ScenePlane, column * 10 + 1, row * 10 + 1),
              frame < 9 ? GroundColor + SegmentColor : GroundColor)
        << "frame " << frame;
  }
  EXPECT_EQ(PanOfSlot(game::SlotPop), -1000 + 50 * column);
  EXPECT_EQ(game::Arena.effectCode[cell], game::EffectNone);
}

TEST_F(CellDrawingTest, ScorePictureRisesFor33FramesOpaqueThenFading) {
  struct Case {
    uint8_t effect;
    int left;  // of the picture, from the cell's corner
  };
  const Case cases[] = {{game::EffectAdd5, -2}, {game::EffectAdd10, -4}, {game::EffectAdd15, -4},
                        {game::EffectAdd30, -4}, {game::EffectLifeUp, -4}};
  for (const Case& c : cases) {
    const int column = 10, row = 20;
    const int cell = game::CellIndex(column, row);
    game::Arena.effectCode[cell] = c.effect;
    game::Arena.effectCounter[cell] = 0;
    for (int n = 0; n <= 32; ++n) {
      Fill(gamedev::DrawPlane, GroundColor);
      Frame();
      // The picture's top-left pixel, one pixel higher each frame.
      const uint32_t drawn = At(gamedev::DrawPlane, column * 10 + c.left, row * 10 - n);
      if (n <= 16) {
        EXPECT_EQ(drawn, PopupColor) << "frame " << n;
      } else {
        const int alpha = (32 - n) * 16;
        const uint32_t green = (0xF0 * alpha + 0x60 * (256 - alpha)) >> 8;
        EXPECT_EQ(drawn & 0x0000FF00, green << 8) << "frame " << n;
      }
      EXPECT_EQ(At(gamedev::DrawPlane, column * 10 + c.left - 1, row * 10 - n), GroundColor);
      EXPECT_EQ(game::Arena.effectCode[cell], n < 32 ? c.effect : game::EffectNone) << "frame " << n;
    }
  }
}

}  // namespace

/*
 * Checks the water ripple: RippleDrop raises a disc of cells, RippleStep moves the waves on by one
 * step, and RippleRender draws ScenePlane into DrawPlane shifted by the slope of the water.
 * Heights are 16-bit values, and a new one comes from the four neighbours and the height two steps
 * before. The clip rectangle bounds the water for all three calls, so a test that narrows it does
 * so before the drops it checks.
 */
#include "gamedev/ripple.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "renderer_fixture.h"

namespace {

class RippleTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    gamedev::ClearRipple();
    // A scene where every pixel tells where it came from.
    for (int y = 0; y < gamedev::PlaneHeight; ++y) {
      for (int x = 0; x < gamedev::PlaneWidth; ++x) {
        // The row sits in the high 16 bits, the column in the low 16: (105, 150) holds 0x00960069.
        At(gamedev::ScenePlane, x, y) = static_cast<uint32_t>(y << 16 | x);
      }
    }
    // No scene pixel has this value, the largest being 299 << 16 | 399, so it marks what the
    // render left untouched.
    FillPlane(gamedev::DrawPlane, 0xEEEEEEEE);
  }

  static int CellsAt(int16_t height) {
    int count = 0;
    for (int y = 0; y < gamedev::PlaneHeight; ++y) {
      for (int x = 0; x < gamedev::PlaneWidth; ++x) {
        count += gamedev::RippleHeight(x, y) == height;
      }
    }
    return count;
  }
};

TEST_F(RippleTest, CalmWaterCopiesTheInteriorOfTheScene) {
  gamedev::RippleStep();
  gamedev::RippleRender();
  for (int y = 0; y < gamedev::PlaneHeight; ++y) {
    for (int x = 0; x < gamedev::PlaneWidth; ++x) {
      // A slope needs a neighbour on each side, so the outermost ring is not drawn.
      const bool rim = x == 0 || y == 0 || x == 399 || y == 299;
      ASSERT_EQ(At(gamedev::DrawPlane, x, y), rim ? 0xEEEEEEEEu : At(gamedev::ScenePlane, x, y))
          << x << "," << y;
    }
  }
}

TEST_F(RippleTest, DropsSetAnOpenDisc) {
  struct Case {
    int radius;
    int cells;
  };
  // A cell belongs to the drop when dx * dx + dy * dy is less than the radius squared. For radius
  // 2 that is the centre, its four neighbours and the four diagonals, 9 cells; (2, 0) gives 4 and
  // is out.
  for (const Case c : {Case{1, 1}, Case{2, 9}, Case{3, 25}, Case{5, 69}}) {
    gamedev::ClearRipple();
    gamedev::RippleDrop(100, 100, c.radius, 300);
    EXPECT_EQ(CellsAt(300), c.cells) << c.radius;
  }
  gamedev::ClearRipple();
  // 70000 - 65536 is 4464. The cell (98, 98) is still inside, as 4 + 4 = 8 is less than 9.
  gamedev::RippleDrop(100, 100, 3, 70000);  // kept as 16 bits
  EXPECT_EQ(gamedev::RippleHeight(100, 100), static_cast<int16_t>(70000 - 65536));
  EXPECT_EQ(gamedev::RippleHeight(98, 98), static_cast<int16_t>(4464));
}

TEST_F(RippleTest, DropsMustKeepClearOfTheRightAndBottomEdges) {
  struct Case {
    int x, y, radius;
    bool accepted;
  };
  // x - radius may equal the left edge, but x + radius must stay below the right one: 2 - 2 = 0
  // and 396 + 2 = 398 pass, 397 + 2 = 399 does not. The same holds for y. A refused drop raises no
  // cell at all.
  const Case cases[] = {
      {397, 150, 2, false}, {396, 150, 2, true}, {2, 150, 2, true}, {1, 150, 2, false},
      {200, 297, 2, false}, {200, 296, 2, true}, {200, 2, 2, true}, {200, 1, 2, false},
  };
  for (const Case& c : cases) {
    gamedev::ClearRipple();
    gamedev::RippleDrop(c.x, c.y, c.radius, 500);
    EXPECT_EQ(CellsAt(500), c.accepted ? 9 : 0) << c.x << "," << c.y;
  }
  gamedev::ClearRipple();
  gamedev::SetClipRect(100, 100, 200, 200);
  gamedev::RippleDrop(98, 150, 2, 500);
  gamedev::RippleDrop(198, 150, 2, 500);
  EXPECT_EQ(CellsAt(500), 0);
  gamedev::RippleDrop(102, 150, 2, 500);
  EXPECT_EQ(CellsAt(500), 9);
}

TEST_F(RippleTest, OneStepAfterADrop) {
  gamedev::RippleDrop(200, 150, 2, 800);
  // The four neighbours are summed and halved, the height of two steps ago (0 here) is subtracted,
  // and 1/128 of the result is taken off as damping.
  gamedev::RippleStep();
  EXPECT_EQ(gamedev::RippleHeight(200, 150), 1588);  // (4 * 800) >> 1 = 1600, minus 1600 >> 7
  EXPECT_EQ(gamedev::RippleHeight(201, 150), 1191);  // three of its neighbours were up: 1200 - 9
  EXPECT_EQ(gamedev::RippleHeight(201, 151), 794);   // two: 800 - 6
  EXPECT_EQ(gamedev::RippleHeight(202, 150), 400 - 3);
  EXPECT_EQ(gamedev::RippleHeight(203, 150), 0);
  // The next step subtracts the heights of two steps ago.
  gamedev::RippleStep();
  const int sum = 1191 * 4;  // the four neighbours of the centre
  // In numbers: 4764 >> 1 = 2382, minus the drop's 800 is 1582, and 1582 >> 7 = 12 leaves 1570.
  const int d = static_cast<int16_t>(sum >> 1) - 800;
  EXPECT_EQ(gamedev::RippleHeight(200, 150), d - (d >> 7));
}

TEST_F(RippleTest, HeightsWrapAtSixteenBits) {
  // The right shift rounds down: -5536 / 128 is -43.25 and becomes -44.
  gamedev::RippleDrop(200, 150, 2, 30000);
  gamedev::RippleStep();
  // 4 * 30000 wraps to -11072; halved -5536; less -5536 >> 7 (= -44).
  EXPECT_EQ(gamedev::RippleHeight(200, 150), -5492);
}

TEST_F(RippleTest, RingsWidenAndFadeAndFarWaterStaysStill) {
  gamedev::RippleDrop(200, 150, 3, 800);
  int lastReach = 0;
  int peakAt10 = 0;
  int reachAt10 = 0;
  for (int step = 1; step <= 60; ++step) {
    gamedev::RippleStep();
    int reach = 0;
    int peak = 0;
    // Follows the row through the centre to the right. A wave moves at most one cell a step, so
    // from the drop's reach of 2 it gets to 62 at most and stays clear of the edge.
    for (int x = 200; x < 399; ++x) {
      const int h = gamedev::RippleHeight(x, 150);
      if (h != 0) {
        reach = x - 200;
      }
      peak = std::max(peak, std::abs(h));
    }
    EXPECT_GE(reach, lastReach) << step;
    lastReach = reach;
    if (step == 10) {
      peakAt10 = peak;
      reachAt10 = reach;
    }
    if (step == 60) {
      EXPECT_LT(peak, peakAt10 / 2);
    }
  }
  EXPECT_GE(lastReach, reachAt10 + 30);
  EXPECT_EQ(gamedev::RippleHeight(20, 20), 0);
  gamedev::RippleRender();
  EXPECT_EQ(At(gamedev::DrawPlane, 20, 20), At(gamedev::ScenePlane, 20, 20));
  EXPECT_NE(At(gamedev::DrawPlane, 200 + lastReach - 2, 150),
            At(gamedev::ScenePlane, 200 + lastReach - 2, 150));
}

TEST_F(RippleTest, RenderBendsByTheSlopeAndFallsBackAtTheClipEdge) {
  gamedev::RippleDrop(3, 150, 2, 800);  // cells 2..4 x 149..151
  // The shift is an eighth of the height difference, 800 / 8 = 100 pixels. No step is made first,
  // so the cells still hold exactly 800.
  gamedev::RippleRender();
  // At x = 5 the slope to the left is 800: read 100 pixels further right.
  EXPECT_EQ(At(gamedev::DrawPlane, 5, 150), At(gamedev::ScenePlane, 105, 150));
  // At x = 3, y = 148 the cell below is up: read 100 rows further up.
  EXPECT_EQ(At(gamedev::DrawPlane, 3, 148), At(gamedev::ScenePlane, 3, 48));
  // At x = 1 the slope would read 100 pixels to the left: off the water.
  EXPECT_EQ(At(gamedev::DrawPlane, 1, 150), At(gamedev::ScenePlane, 1, 150));
  // At x = 3, y = 152: read 100 rows further down.
  EXPECT_EQ(At(gamedev::DrawPlane, 3, 152), At(gamedev::ScenePlane, 3, 252));

  // The same at the top edge: 100 rows up from row 1 is off the water.
  gamedev::ClearRipple();
  gamedev::RippleDrop(150, 3, 2, 800);
  gamedev::RippleRender();
  EXPECT_EQ(At(gamedev::DrawPlane, 150, 5), At(gamedev::ScenePlane, 150, 105));
  EXPECT_EQ(At(gamedev::DrawPlane, 150, 1), At(gamedev::ScenePlane, 150, 1));
  // Column 152 has no raised neighbour in this row, so the pixel is a plain copy.
  EXPECT_EQ(At(gamedev::DrawPlane, 152, 1), At(gamedev::ScenePlane, 152, 1));
}

TEST_F(RippleTest, TheClipRectangleIsTheWatersExtent) {
  gamedev::SetClipRect(100, 100, 150, 120);
  gamedev::RippleDrop(110, 110, 3, 800);
  for (int step = 0; step < 20; ++step) {
    gamedev::RippleStep();
  }
  int moving = 0;
  for (int y = 0; y < gamedev::PlaneHeight; ++y) {
    for (int x = 0; x < gamedev::PlaneWidth; ++x) {
      const bool interior = x > 100 && x < 150 && y > 100 && y < 120;
      if (!interior) {
        // The rim counts as outside: cells on the clip edge stay 0 as well.
        ASSERT_EQ(gamedev::RippleHeight(x, y), 0) << x << "," << y;
      }
      moving += interior && gamedev::RippleHeight(x, y) != 0;
    }
  }
  EXPECT_GT(moving, 100);
  gamedev::RippleRender();
  for (int y = 0; y < gamedev::PlaneHeight; ++y) {
    for (int x = 0; x < gamedev::PlaneWidth; ++x) {
      const bool interior = x > 100 && x < 150 && y > 100 && y < 120;
      if (!interior) {
        ASSERT_EQ(At(gamedev::DrawPlane, x, y), 0xEEEEEEEEu) << x << "," << y;
      } else {
        const uint32_t source = At(gamedev::DrawPlane, x, y);
        // Undoes the packing of the fixture. A pixel left at 0xEEEEEEEE would give column 61166
        // and fail, so this also shows that the whole interior was drawn.
        const int sx = source & 0xFFFF, sy = source >> 16;
        ASSERT_TRUE(sx >= 100 && sx <= 150 && sy >= 100 && sy <= 120) << x << "," << y;
      }
    }
  }
}

}  // namespace

// The worm's faces, its glow, and the still body and dissolve after death.

#include "game/effects.h"
#include "game/game_assets.h"
#include "game/game_flow.h"
#include "game/game_sound.h"
#include "game/worm_drawing.h"
#include "gamedev/ripple.h"
#include "picture_fixture.h"

#include <algorithm>

namespace {

class WormDrawingTest : public PictureTest {};

// Four colours for the four quarters of every face picture, so that the
// way a face is turned can be read from the screen.
constexpr uint32_t QuarterColor[2][2] = {{0x00200000, 0x00002000},   // top-left, top-right
                                         {0x00000020, 0x00202000}};  // bottom-left, bottom-right

void PaintFaceQuarters() {
  for (int v = 20; v < 40; ++v) {
    for (int u = 0; u < 140; ++u) {
      const int inFaceU = (u / 2) % 10;
      const int inFaceV = (v / 2) % 10;
      game::Assets.BeanTexture.texels[v * gamedev::TextureSize + u] =
          QuarterColor[inFaceV >= 5][inFaceU >= 5];
    }
  }
}

TEST_F(WormDrawingTest, FaceIsTurnedToTheWayTheHeadGoes) {
  // Which quarter of the picture (row, column; the eyes look towards the
  // bottom) lies at the screen's top-left, top-right, bottom-right and
  // bottom-left: going down the picture stands as it is, going up it is
  // turned half round, right and left a quarter either way.
  struct Case {
    game::Direction dir;
    int quarter[4][2];
  };
  const Case cases[] = {
      {game::DirDown, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
      {game::DirUp, {{1, 1}, {1, 0}, {0, 0}, {0, 1}}},
      {game::DirRight, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {game::DirLeft, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
  };
  PaintFaceQuarters();
  for (const Case& c : cases) {
    PlaceWorm(20, 15, c.dir, 1);
    Fill(gamedev::ScenePlane, 0);
    gamedev::Draw.target = &gamedev::ScenePlane;
    game::DrawHead();
    const int x = 200, y = 150;
    const int probe[4][2] = {{x + 1, y + 1}, {x + 8, y + 1}, {x + 8, y + 8}, {x + 1, y + 8}};
    for (int corner = 0; corner < 4; ++corner) {
      EXPECT_EQ(At(gamedev::ScenePlane, probe[corner][0], probe[corner][1]),
                QuarterColor[c.quarter[corner][0]][c.quarter[corner][1]])
          << "heading " << c.dir << ", corner " << corner;
    }
  }
}

TEST_F(WormDrawingTest, DeadFaceIsTheNormalPictureEnlarged) {
  PlaceWorm(20, 15, game::DirDown, 3);
  game::Worm.face = game::FaceDead;
  Fill(gamedev::ScenePlane, 0);
  gamedev::Draw.target = &gamedev::ScenePlane;
  game::DrawHead();
  EXPECT_EQ(game::Worm.face, game::FaceDead);
  EXPECT_EQ(At(gamedev::ScenePlane, 198, 148), BeanColor);
  EXPECT_EQ(At(gamedev::ScenePlane, 211, 161), BeanColor);
  EXPECT_EQ(At(gamedev::ScenePlane, 197, 148), 0u);
  EXPECT_EQ(At(gamedev::ScenePlane, 212, 161), 0u);
}

TEST_F(WormDrawingTest, HeadLooksAtTheNearestBeanBesideIt) {
  // Head at cell (20, 15) going right: ahead is (21, 15), its left is up.
  struct Case {
    const char* what;
    int32_t faceBefore;
    uint8_t ahead;
    int beanColumn, beanRow;  // -1: none
    uint8_t bean;
    int32_t face;
  };
  const Case cases[] = {
      {"stone ahead, bean ahead-left", 0, game::CellStone, 21, 14, 1, 3},
      {"nothing ahead, bean ahead-right", 0, game::CellEmpty, 21, 16, 1, 2},
      {"bean on the left", 0, game::CellEmpty, 20, 14, 1, 5},
      {"bean on the right", 0, game::CellEmpty, 20, 16, 1, 4},
      {"bean behind-left", 0, game::CellEmpty, 19, 14, 1, 5},
      {"bean behind-right", 0, game::CellEmpty, 19, 16, 1, 4},
      {"golden bean on the left", 0, game::CellEmpty, 20, 14, game::CellGolden, 5},
      {"a stone on the left is no bean", 0, game::CellEmpty, 20, 14, game::CellStone, 0},
      {"bean ahead holds the eyes", 0, 2, 21, 14, 1, 0},
      {"body ahead holds the eyes", 0, game::CellBody, 21, 14, 1, 0},
      {"looking left relaxes to ahead-left", 5, game::CellEmpty, -1, -1, 0, 3},
      {"looking right relaxes to ahead-right", 4, game::CellEmpty, -1, -1, 0, 2},
      {"ahead-left relaxes to normal", 3, game::CellEmpty, -1, -1, 0, 0},
      {"chewing relaxes to normal", 1, game::CellEmpty, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    for (int column = 18; column <= 22; ++column) {
      for (int row = 13; row <= 17; ++row) {
        CellAt(column, row) = game::CellEmpty;
      }
    }
    PlaceWorm(20, 15, game::DirRight, 3);
    game::Worm.face = c.faceBefore;
    CellAt(21, 15) = c.ahead;
    if (c.beanColumn >= 0) {
      CellAt(c.beanColumn, c.beanRow) = c.bean;
    }
    gamedev::Draw.target = &gamedev::ScenePlane;
    game::DrawHead();
    EXPECT_EQ(game::Worm.face, c.face) << c.what;
  }
}

TEST_F(WormDrawingTest, LooksAroundAtTheArenaEdgeWithoutWrapping) {
  // Going up at row 0: ahead lies outside the arena, which counts as nothing.
  PlaceWorm(10, 0, game::DirUp, 3);
  CellAt(9, 0) = 0;  // left of an upward head
  gamedev::Draw.target = &gamedev::ScenePlane;
  game::DrawHead();
  EXPECT_EQ(game::Worm.face, 5);
  // A bean across the edge is not seen.
  PlaceWorm(0, 10, game::DirUp, 3);
  CellAt(39, 10) = 0;
  game::DrawHead();
  EXPECT_EQ(game::Worm.face, 0);
}

TEST_F(WormDrawingTest, PassingABeanTheFaceGoesFiveThreeNormal) {
  PlaceWorm(20, 15, game::DirRight, 3);
  CellAt(20, 14) = 2;  // one cell above the head: on its left
  gamedev::Draw.target = &gamedev::ScenePlane;
  game::DrawWorm();
  EXPECT_EQ(game::Worm.face, 5);
  for (int i = 0; i < game::WormMaxSegments; ++i) {
    game::Worm.x[i] += 20;  // two cells on: the bean is behind and out of sight
  }
  game::DrawWorm();
  EXPECT_EQ(game::Worm.face, 3);
  game::DrawWorm();
  EXPECT_EQ(game::Worm.face, 0);
}

TEST_F(WormDrawingTest, ChewsWhileGrowingBetweenCorners) {
  struct Case {
    int length;
    int tailHold;
    int offset;  // pixels past the corner
    int32_t face;
  };
  const Case cases[] = {{5, 3, 4, 1}, {5, 3, 0, 0}, {4, 3, 4, 0}, {5, 0, 4, 0}, {9, 1, 2, 1}};
  for (const Case& c : cases) {
    PlaceWorm(20, 15, game::DirDown, c.length);
    game::Worm.y[0] += c.offset;
    game::Worm.tailHold = c.tailHold;
    gamedev::Draw.target = &gamedev::ScenePlane;
    game::DrawHead();
    EXPECT_EQ(game::Worm.face, c.face)
        << "length " << c.length << ", hold " << c.tailHold << ", offset " << c.offset;
  }
}

TEST_F(WormDrawingTest, SegmentsGlowAndEachIsDrawnOnce) {
  PlaceWorm(20, 15, game::DirRight, 12);
  Fill(gamedev::ScenePlane, 0);
  game::Worm.face = game::FaceDead;  // no face over the head's left column
  gamedev::Draw.target = &gamedev::ScenePlane;
  game::DrawWorm();
  // Segments 1 to 8 have glow pictures 1 to 8 under them; from 9 on none.
  for (int i = 1; i < 12; ++i) {
    const uint32_t glow = i <= 8 ? 0x00020202 * i : 0;
    EXPECT_EQ(At(gamedev::ScenePlane, game::Worm.x[i] + 5, 155), SegmentColor + glow) << "segment " << i;
  }
}

TEST_F(WormDrawingTest, HeadGlowsOnlyWhenTheLightIsLow) {
  struct Case {
    int light;
    int halfSize;
  };
  const Case cases[] = {{256, 0}, {250, 0}, {249, 3}, {200, 28}, {64, 96}};
  for (const Case& c : cases) {
    EXPECT_EQ(game::HeadGlowHalfSize(c.light), c.halfSize) << "light " << c.light;

    PlaceWorm(20, 15, game::DirRight, 1);
    game::Weather.lightLevel = c.light;
    Fill(gamedev::ScenePlane, 0);
    gamedev::Draw.target = &gamedev::ScenePlane;
    game::DrawHeadLight();
    int left = gamedev::PlaneWidth, right = -1, top = gamedev::PlaneHeight, bottom = -1;
    for (int y = 0; y < gamedev::PlaneHeight; ++y) {
      for (int x = 0; x < gamedev::PlaneWidth; ++x) {
        if (At(gamedev::ScenePlane, x, y) != 0) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    if (c.halfSize == 0) {
      EXPECT_EQ(right, -1) << "light " << c.light;
    } else {
      // Centred on the head's middle (204, 154), reaching a to the left and
      // above and a + 1 to the right and below.
      EXPECT_EQ(left, 204 - c.halfSize) << "light " << c.light;
      EXPECT_EQ(right, 205 + c.halfSize) << "light " << c.light;
      EXPECT_EQ(top, 154 - c.halfSize) << "light " << c.light;
      EXPECT_EQ(bottom, 155 + c.halfSize) << "light " << c.light;
    }
  }
}

TEST_F(WormDrawingTest, DeadWormLiesStillThenDissolvesFromHeadToTail) {
  PlaceWorm(20, 15, game::DirRight, 3);
  game::Worm.face = game::FaceDead;
  game::Worm.tailHold = 15;
  game::Worm.dissolveClock = 0;
  game::Flow.fadeCounter = 1000;
  gamedev::Draw.target = &gamedev::ScenePlane;

  for (int frame = 1; frame <= 15; ++frame) {
    game::DrawDyingWorm();
    EXPECT_EQ(game::Worm.dissolveFrame[0], 0);
    EXPECT_FALSE(Started(game::SlotPop));
  }
  EXPECT_EQ(game::Worm.tailHold, 0);

  int firstFrame[3] = {-1, -1, -1};
  int pops = 0;
  for (int frame = 1; frame <= 14; ++frame) {
    Fill(gamedev::ScenePlane, GroundColor);
    game::DrawDyingWorm();
    pops += Started(game::SlotPop) ? 1 : 0;
    for (int i = 1; i < 3; ++i) {
      if (firstFrame[i] < 0 && game::Worm.dissolveFrame[i] > 0) {
        firstFrame[i] = frame;
      }
    }
    EXPECT_EQ(game::Flow.fadeCounter, 1000) << "frame " << frame;
  }
  EXPECT_EQ(firstFrame[1], 4);
  EXPECT_EQ(firstFrame[2], 7);
  EXPECT_EQ(game::Worm.dissolveFrame[0], 7);  // the head stops at 7
  EXPECT_EQ(game::Worm.dissolveFrame[2], 8);
  EXPECT_EQ(pops, 3);  // each segment pops as it starts

  // On the fifteenth frame nothing is drawn and the animation is over.
  Fill(gamedev::ScenePlane, GroundColor);
  game::DrawDyingWorm();
  EXPECT_EQ(game::Flow.fadeCounter, 0);
  EXPECT_EQ(At(gamedev::ScenePlane, 205, 155), GroundColor);
  EXPECT_EQ(At(gamedev::ScenePlane, 185, 155), GroundColor);
}

TEST_F(WormDrawingTest, DissolvingSegmentsStirTheWater) {
  PlaceWorm(20, 15, game::DirRight, 2);
  game::Worm.tailHold = 0;
  gamedev::Draw.target = &gamedev::ScenePlane;
  for (int frame = 1; frame <= 2; ++frame) {
    gamedev::ClearRipple();
    game::DrawDyingWorm();
    EXPECT_EQ(gamedev::RippleHeight(204, 155), 0) << "frame " << frame;  // head at frames 0, 1
  }
  gamedev::ClearRipple();
  game::DrawDyingWorm();  // head at frame 2
  // Heights 0..511 are drawn; seen over a few frames, the water moves.
  int stirred = gamedev::RippleHeight(204, 155);
  for (int frame = 0; frame < 3 && stirred == 0; ++frame) {
    gamedev::ClearRipple();
    game::DrawDyingWorm();
    stirred = gamedev::RippleHeight(204, 155);
  }
  EXPECT_GT(stirred, 0);
  EXPECT_LT(stirred, 512);
}

TEST_F(WormDrawingTest, WormOfOneSegmentNeverEndsItsOwnDeath) {
  PlaceWorm(20, 15, game::DirRight, 1);
  game::Flow.fadeCounter = 1000;
  gamedev::Draw.target = &gamedev::ScenePlane;
  for (int frame = 0; frame < 200; ++frame) {
    game::DrawDyingWorm();
  }
  EXPECT_EQ(game::Worm.dissolveFrame[0], 7);
  EXPECT_EQ(game::Flow.fadeCounter, 1000);
}

TEST_F(WormDrawingTest, DyingShadowsFollowTheDissolveAndVanishWithTheTail) {
  PlaceWorm(20, 15, game::DirRight, 3);
  game::Worm.dissolveFrame[0] = 5;
  game::Worm.dissolveFrame[1] = 2;
  game::Worm.dissolveFrame[2] = 0;
  Fill(gamedev::ScenePlane, GroundColor);
  gamedev::Draw.target = &gamedev::ScenePlane;
  game::DrawDyingShadows();
  // Shadow frames k under segment k's position, shifted by 4.
  EXPECT_EQ(At(gamedev::ScenePlane, 213, 163), GroundColor - 0x00050505);
  EXPECT_EQ(At(gamedev::ScenePlane, 203, 163), GroundColor - 0x00020202);
  EXPECT_EQ(At(gamedev::ScenePlane, 193, 163), GroundColor - ShadowColor);

  game::Worm.dissolveFrame[2] = 8;
  Fill(gamedev::ScenePlane, GroundColor);
  game::DrawDyingShadows();
  EXPECT_EQ(At(gamedev::ScenePlane, 213, 163), GroundColor);
}

TEST_F(WormDrawingTest, DeadWormsGlowShrinksWhileItLiesStill) {
  PlaceWorm(20, 15, game::DirRight, 3);
  game::Weather.lightLevel = 64;  // night: a living head's glow has half-size 96
  gamedev::Draw.target = &gamedev::ScenePlane;
  const int tailHolds[] = {15, 8, 1, 0};
  const int reach[] = {45, 24, 3, 0};  // 96 x hold / 32
  for (int i = 0; i < 4; ++i) {
    game::Worm.tailHold = tailHolds[i];
    Fill(gamedev::ScenePlane, 0);
    game::DrawDyingHeadLight();
    int left = -1;
    for (int x = 0; x < gamedev::PlaneWidth && left < 0; ++x) {
      if (At(gamedev::ScenePlane, x, 154) != 0) {
        left = x;
      }
    }
    EXPECT_EQ(left, reach[i] == 0 ? -1 : 204 - reach[i]) << "hold " << tailHolds[i];
  }
}

}  // namespace

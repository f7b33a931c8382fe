// The arrows pulsing around a waiting worm.

#include "game/effects.h"
#include "game/game_flow.h"
#include "game/game_frame.h"
#include "game/start_arrows.h"
#include "picture_fixture.h"

#include <vector>

namespace {

class StartArrowsTest : public PictureTest {};

TEST_F(StartArrowsTest, PulseRisesToFourteenFifteenthsOfTheLightAndBack) {
  struct Case {
    int pulse, light, opacity;
  };
  // The values follow light * step / 15, rounded down, where step is the smaller of pulse and 29 -
  // pulse. Pulse 7 at light 64 gives 448 / 15 = 29. The step peaks at 14, for pulses 14 and 15, so
  // full opacity is not reached.
  const Case cases[] = {{0, 256, 0},  {1, 256, 17},  {14, 256, 238}, {15, 256, 238},
                        {28, 256, 17}, {29, 256, 0}, {7, 64, 29},    {20, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(game::StartArrowOpacity(c.pulse, c.light), c.opacity)
        << "pulse " << c.pulse << " at light " << c.light;
  }
}

TEST_F(StartArrowsTest, WaitingWormsArrowsPulseWithAPeriodOf29) {
  PlaceWorm(20, 15, game::DirUp, 1);
  game::Worm.started = false;
  std::vector<uint32_t> up;
  // Two whole periods, so each frame of the first can be compared with its match in the second.
  // Frame i shows pulse i + 1: up[13] is the brightest and up[28] is dark.
  for (int frame = 0; frame < 58; ++frame) {
    Fill(gamedev::DrawPlane, 0);
    gamedev::Draw.target = &gamedev::DrawPlane;
    game::DrawStartArrows();
    up.push_back(At(gamedev::DrawPlane, 205, 145));
    // All four arrows, one cell from the head; the head's own cell is free.
    EXPECT_EQ(At(gamedev::DrawPlane, 205, 165), up.back());
    EXPECT_EQ(At(gamedev::DrawPlane, 195, 155), up.back());
    EXPECT_EQ(At(gamedev::DrawPlane, 215, 155), up.back());
    EXPECT_EQ(At(gamedev::DrawPlane, 205, 155), 0u);
  }
  for (int frame = 0; frame < 29; ++frame) {
    EXPECT_EQ(up[frame], up[frame + 29]) << "frame " << frame;
  }
  // Full light: 238 of 256 of the arrow's colour at the brightest.
  EXPECT_EQ(up[13], (0xF0u * 238 >> 8) << 16 | (0xF0u * 238 >> 8) << 8);
  EXPECT_EQ(up[28], 0u);
}

TEST_F(StartArrowsTest, StartedWormShowsNoArrowsButThePulseGoesOn) {
  PlaceWorm(20, 15, game::DirUp, 1);
  // Filled once, not per frame, so anything drawn along the way would add up on the plane.
  Fill(gamedev::DrawPlane, 0);
  gamedev::Draw.target = &gamedev::DrawPlane;
  for (int frame = 0; frame < 40; ++frame) {
    game::DrawStartArrows();
  }
  // The counter runs past 29 without being wrapped.
  EXPECT_EQ(game::Flow.arrowPulse, 40);
  EXPECT_EQ(At(gamedev::DrawPlane, 205, 145), 0u);
}

}  // namespace

/*
 * Draws four arrows around the head until the worm starts, their opacity rising and falling with a
 * frame counter.
 */
#include "game/start_arrows.h"

#include "game/effects.h"
#include "game/game_assets.h"
#include "game/game_frame.h"
#include "game/worm.h"
#include "gamedev/draw.h"

namespace {
constexpr int PulseHalf = 15;
constexpr int PulsePeriod = 29;
constexpr int ArrowDistance = 10;
}  // namespace

int StartArrowOpacity(int pulse, int light) {
  // At light 150, pulse 5 gives 50, pulses 14 and 15 both give 140, and pulse 29 gives 0.
  return pulse < PulseHalf ? light * pulse / PulseHalf : light * (PulsePeriod - pulse) / PulseHalf;
}

void DrawStartArrows() {
  arrowPulse += 1;
  if (Worm.started) {
    return;
  }
  const int opacity = StartArrowOpacity(arrowPulse, lightLevel);
  // Tested with >= because the count runs on past 29 while the worm is moving.
  if (arrowPulse >= PulsePeriod) {
    arrowPulse = 0;
  }
  const int x = Worm.x[0];
  const int y = Worm.y[0];
  BlitImageBlendKeyed(x, y - ArrowDistance, UpImage, opacity);
  BlitImageBlendKeyed(x, y + ArrowDistance, DownImage, opacity);
  BlitImageBlendKeyed(x - ArrowDistance, y, LeftImage, opacity);
  BlitImageBlendKeyed(x + ArrowDistance, y, RightImage, opacity);
}

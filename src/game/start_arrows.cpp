/*
 * Draws an arrow on each side of a waiting worm's head, with one shared pulse counter and the
 * light level setting their opacity.
 */
#include "game/start_arrows.h"

#include "game/effects.h"
#include "game/game_assets.h"
#include "game/game_flow.h"
#include "game/game_frame.h"
#include "game/worm.h"
#include "gamedev/draw.h"

namespace game {

namespace {
constexpr int PulseHalf = 15;
constexpr int PulsePeriod = 29;
constexpr int ArrowDistance = 10;
}  // namespace

int StartArrowOpacity(int pulse, int light) {
  // The slopes meet at 14/15: with light 150, pulses 14 and 15 both give 140, and pulse 29 gives
  // 0.
  return pulse < PulseHalf ? light * pulse / PulseHalf : light * (PulsePeriod - pulse) / PulseHalf;
}

void DrawStartArrows() {
  Flow.arrowPulse += 1;
  if (Worm.started) {
    return;
  }
  const int opacity = StartArrowOpacity(Flow.arrowPulse, Weather.lightLevel);
  // Tested after the opacity is taken, so pulse 29 is drawn at 0 and the next call starts at 1.
  if (Flow.arrowPulse >= PulsePeriod) {
    Flow.arrowPulse = 0;
  }
  const int x = Worm.x[0];
  const int y = Worm.y[0];
  gamedev::BlitImageBlendKeyed(x, y - ArrowDistance, Assets.UpImage, opacity);
  gamedev::BlitImageBlendKeyed(x, y + ArrowDistance, Assets.DownImage, opacity);
  gamedev::BlitImageBlendKeyed(x - ArrowDistance, y, Assets.LeftImage, opacity);
  gamedev::BlitImageBlendKeyed(x + ArrowDistance, y, Assets.RightImage, opacity);
}

}  // namespace game

#include "game/effects.h"
#include "game/game_assets.h"
#include "gamedev/textured_quad.h"

#include <cstdlib>

namespace game {

// During the night the sun or the moon drifts up through the water, one
// pixel a tick, brightest at the middle of the plane.
void DrawSkyReflection() {
  if (Weather.dayTimer == 2700) {
    Weather.skySide = !Weather.skySide;
    return;
  }
  if (Weather.dayTimer <= 2700 || Weather.dayTimer >= 3200) {
    return;
  }
  const int a = 3050 - Weather.dayTimer;
  const int v = Weather.skySide ? 0 : 64;
  gamedev::DrawTexturedQuadBlend(168, a - 32, 232, a - 32, 232, a + 32, 168, a + 32, 64, v, 127, v, 127,
                                 v + 63, 64, v + 63, &Assets.BrightTexture, 150 - std::abs(a - 150));
}

}  // namespace game

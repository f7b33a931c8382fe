#pragma once
// The golden light: flies from the head one cell a tick until the first bean
// or stone it meets turns golden, then swells and fades away.

#include <cstdint>

namespace game {

struct GoldenLightData {
  int32_t phase;  // 0: inactive; 1 while flying; +2 a tick once stopped
  int32_t x;
  int32_t y;
  int32_t dx;
  int32_t dy;
  int32_t angle;  // 256 steps a turn
};

extern GoldenLightData GoldenLight;

void LaunchGoldenLight();
void GoldenLightOff();
// One frame of the light: move, strike, draw onto the current target.
void GoldenLightStep();

}  // namespace game

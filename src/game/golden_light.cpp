/*
 * Runs one shared light record as a small state machine: LaunchGoldenLight aims it along the
 * worm's heading, and GoldenLightStep moves it, turns the cell it strikes golden and draws it.
 * Phase 0 means off; a zero velocity with a nonzero phase means it has struck and is swelling.
 */
#include "game/golden_light.h"

#include "game/arena.h"
#include "game/game_assets.h"
#include "game/game_sound.h"
#include "game/worm.h"
#include "gamedev/textured_quad.h"

namespace game {

GoldenLightData GoldenLight;

namespace {
constexpr int LightSpeed = 10;
constexpr int LightLastPhase = 50;
}  // namespace

void LaunchGoldenLight() {
  static constexpr int32_t VelocityX[4] = {0, LightSpeed, 0, -LightSpeed};
  static constexpr int32_t VelocityY[4] = {-LightSpeed, 0, LightSpeed, 0};
  // The mask keeps the index within the four-entry velocity tables.
  const int32_t d = Worm.dir[0] & 3;
  GoldenLight.x = Worm.x[0];
  GoldenLight.y = Worm.y[0];
  GoldenLight.phase = 1;
  GoldenLight.angle = 0;
  GoldenLight.dx = VelocityX[d];
  GoldenLight.dy = VelocityY[d];
  PlaySlot(SlotLaser, PanOf(Worm.x[0]));
}

void GoldenLightOff() {
  GoldenLight.phase = 0;
}

void GoldenLightStep() {
  GoldenLightData& light = GoldenLight;
  if (light.phase == 0) {
    return;
  }
  // Tested before the strike below, so the tick that strikes still draws at phase 1 and the
  // swelling begins on the next.
  if (light.dx == 0 && light.dy == 0) {
    light.phase += 2;
    if (light.phase > LightLastPhase) {
      light.phase = 0;  // drawn this once more, at its smallest
    }
  }
  light.x += light.dx;
  light.y += light.dy;
  if (light.x < 0 || light.x >= 400 || light.y < 0 || light.y >= 300) {
    light.phase = 0;  // it leaves the arena; the light does not wrap
    return;
  }
  // The bounds test above must come first: it keeps the cell index inside the grid.
  const int cell = CellOfPixel(light.x, light.y);
  const uint8_t code = Arena.cells[cell];
  if (code == CellStone || code < BeanKindCount) {
    Arena.cells[cell] = CellGolden;
    light.dx = 0;
    light.dy = 0;
    PlaySlot(SlotWarp, PanOf(light.x));
  }

  // Half the side of the square: 11 in flight, 13 to 59 while swelling, then 10 for the last draw.
  const int s = light.phase + 10;
  light.angle += 64;
  if (light.angle > 255) {
    light.angle -= 256;
  }
  int cornerX[4] = {-s, s, s, -s};
  int cornerY[4] = {-s, -s, s, s};
  for (int i = 0; i < 4; ++i) {
    gamedev::RotatePoint(cornerX[i], cornerY[i], light.angle);
    cornerX[i] += light.x + 4;
    cornerY[i] += light.y + 4;
  }
  gamedev::DrawTexturedQuadAdd(cornerX[0], cornerY[0], cornerX[1], cornerY[1], cornerX[2], cornerY[2],
                               cornerX[3], cornerY[3], 0, 64, 63, 64, 63, 127, 0, 127, &Assets.BrightTexture);
}

}  // namespace game

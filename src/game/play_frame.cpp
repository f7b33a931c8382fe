// The composition of a game frame. The arena is painted into ScenePlane as a
// scene under water; the water then bends it into DrawPlane, and the things
// above the water come on top: beans still dropping in, rising score
// pictures, the start arrows and the status bar.

#include "game/game_frame.h"

#include "game/arena.h"
#include "game/cell_drawing.h"
#include "game/effects.h"
#include "game/game_assets.h"
#include "game/golden_light.h"
#include "game/start_arrows.h"
#include "game/status_bar.h"
#include "game/worm_drawing.h"
#include "gamedev/draw.h"
#include "gamedev/ripple.h"

namespace game {

namespace {

// The worm's part of a frame: living or dying.
struct WormPictures {
  void (*shadows)();
  void (*headLight)();
  void (*body)();
  bool startArrows;
};

void ComposeFrame(const WormPictures& worm) {
  gamedev::Draw.target = &gamedev::ScenePlane;
  if (Assets.backgroundImage != nullptr) {
    gamedev::BlitImageFade(0, 0, Assets.backgroundImage, Weather.lightLevel);
  }
  DrawShadows();
  worm.shadows();
  worm.headLight();
  DrawBeans();
  worm.body();
  DrawEffectLayer();
  DrawSkyReflection();
  GoldenLightStep();

  gamedev::Draw.target = &gamedev::DrawPlane;
  gamedev::RippleStep();
  gamedev::RippleRender();
  SetPlayClip();
  DrawPopups();
  DrawFallingBeans();
  if (worm.startArrows) {
    DrawStartArrows();
  }
  DrawStatusBar();
  gamedev::ResetClipRect();
}

}  // namespace

void DrawPlayFrame() {
  static constexpr WormPictures living = {DrawWormShadows, DrawHeadLight, DrawWorm, true};
  ComposeFrame(living);
}

void DrawDyingFrame() {
  static constexpr WormPictures dying = {DrawDyingShadows, DrawDyingHeadLight, DrawDyingWorm,
                                         false};
  ComposeFrame(dying);
}

}  // namespace game

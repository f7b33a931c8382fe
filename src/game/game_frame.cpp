// The composition of the game frame.
//
// Drawing that issue 8 (the game picture) fills: the shadows, beans and
// stones, the worm and its dying, the effect layer, the popups, the falling
// beans, the start arrows and the status bar, and the tutorial's captions.
// Until then a frame shows the background, the sky's reflection and the
// golden light under the water, and the game runs in full.

#include "game/game_frame.h"

#include "game/arena.h"
#include "game/effects.h"
#include "game/golden_light.h"
#include "game/tutorial.h"
#include "gamedev/draw.h"
#include "gamedev/ripple.h"

int32_t arrowPulse = 0;

namespace {

void ComposeFrame() {
  DrawTarget = &ScenePlane;
  BlitImageFade(0, 0, backgroundImage, lightLevel);
  DrawSkyReflection();
  GoldenLightStep();
  DrawTarget = &DrawPlane;
  RippleStep();
  RippleRender();
}

}  // namespace

void DrawPlayFrame() {
  ComposeFrame();
}

void DrawDyingFrame() {
  ComposeFrame();
}

void TutorialCaptions() {
  // Drawing that issue 8 fills: the captions of the tutorial's script.
}

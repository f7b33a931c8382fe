#pragma once
// The composition of a game frame: the arena under the water, the worm, and
// the overlays above the water, into DrawPlane.

#include <cstdint>

// The start arrows' pulse, 0..29; restarted for each new worm.
extern int32_t arrowPulse;

// The frame while a worm lives.
void DrawPlayFrame();
// The frame while a worm dies and while the game fades out.
void DrawDyingFrame();

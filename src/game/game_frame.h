#pragma once
// The composition of a game frame: the arena under the water, the worm, and
// the overlays above the water, into DrawPlane.

#include "gamedev/draw.h"

namespace game {

// The overlays of a play frame and the game-over picture are clipped to the
// picture less its outermost pixel.
inline constexpr int PlayClipLeft = 1;
inline constexpr int PlayClipTop = 1;
inline constexpr int PlayClipRight = gamedev::PlaneWidth - 2;
inline constexpr int PlayClipBottom = gamedev::PlaneHeight - 2;

// Sets the clip rectangle to the play clip.
inline void SetPlayClip() {
  gamedev::SetClipRect(PlayClipLeft, PlayClipTop, PlayClipRight, PlayClipBottom);
}

// The frame while a worm lives.
void DrawPlayFrame();
// The frame while a worm dies and while the game fades out.
void DrawDyingFrame();

}  // namespace game

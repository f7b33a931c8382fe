#pragma once
// The four arrows pulsing around a worm that waits for its first key.

// Onto DrawPlane. Advances arrowPulse on every call, also once the worm has
// started; draws only while it waits.
namespace game {

void DrawStartArrows();

// The arrows' opacity at a pulse count and light level: from nothing up to
// 14/15 of the light and back over 29 frames.
int StartArrowOpacity(int pulse, int light);

}  // namespace game

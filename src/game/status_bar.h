#pragma once
// The status bar in the top-left corner, over the water: high score and
// score, the spare worms and the chain so far. It is put together on a plane
// of its own and blended onto the frame, fading out of the way while the head
// is near the top edge; Tab shows it fully.

#include "gamedev/draw.h"

#include <cstddef>
#include <cstdint>

namespace game {

// Only the bar's corner of this plane is ever used; it is never cleared.
extern gamedev::FramePlane StatusPlane;

inline constexpr int StatusBarWidth = 245;
inline constexpr int StatusBarHeight = 11;

// "HISCORE 001234 SCORE 000150": both numbers six digits with leading zeros
// after a space; a seven-digit number takes the space.
void FormatStatusText(char* text, size_t size, uint32_t hiScoreValue, uint32_t scoreValue);

// The opacity the bar is drawn with this frame, 256 when it is shown fully.
int StatusBarOpacity();

// Onto DrawPlane, inside the current clip rectangle.
void DrawStatusBar();

}  // namespace game

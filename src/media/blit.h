#pragma once
// The drawing modes a canvas can carry in its blitProc. Each draws the source
// onto the destination canvas, clipped to it: source pixel (i, j) lands on
// (i + destination.x - source.x, j + destination.y - source.y).

#include <cstdint>

#include "media/canvas.h"

namespace media {

// White is the transparent colour of the keyed modes.
constexpr uint16_t CanvasKey = 0xFFFF;

// Canvas sources.
int32_t BlitCopy(Canvas* destination, const void* source);
int32_t BlitKeyed(Canvas* destination, const void* source);
int32_t BlitAdd(Canvas* destination, const void* source);
int32_t BlitSubtract(Canvas* destination, const void* source);
int32_t BlitAlpha(Canvas* destination, const void* source);
int32_t BlitAlphaKeyed(Canvas* destination, const void* source);
int32_t BlitAlphaMap(Canvas* destination, const void* source);
int32_t BlitAlphaMapScaled(Canvas* destination, const void* source);

// GlyphSprite sources.
int32_t BlitGlyphSmooth(Canvas* destination, const void* source);
int32_t BlitGlyphHard(Canvas* destination, const void* source);

}  // namespace media

#pragma once
// Plain one-pixel-at-a-time versions of the drawing modes. They define the
// results; the fast versions in blit.h must give the same bytes.

#include <cstdint>

#include "media/canvas.h"

namespace media {

int32_t ReferenceBlitCopy(Canvas* destination, const void* source);
int32_t ReferenceBlitKeyed(Canvas* destination, const void* source);
int32_t ReferenceBlitAdd(Canvas* destination, const void* source);
int32_t ReferenceBlitSubtract(Canvas* destination, const void* source);
int32_t ReferenceBlitAlpha(Canvas* destination, const void* source);
int32_t ReferenceBlitAlphaKeyed(Canvas* destination, const void* source);
int32_t ReferenceBlitAlphaMap(Canvas* destination, const void* source);
int32_t ReferenceBlitAlphaMapScaled(Canvas* destination, const void* source);
int32_t ReferenceBlitGlyphSmooth(Canvas* destination, const void* source);
int32_t ReferenceBlitGlyphHard(Canvas* destination, const void* source);

}  // namespace media

/*
 * Draws each mode by clipping the source against the destination and then applying a blit_pixel.h
 * rule, or a small lambda, to the pixels that overlap. Whole-canvas modes share one walker that
 * takes the rule as a parameter, while the opacity map and glyph modes walk each row in groups of
 * four so that uniform groups can be skipped or filled. The entry points only cast the source,
 * work out weights and return 0, also when nothing is drawn. The portable row at the end applies
 * the same alpha rule to bare rows, with no clipping.
 */
#include "media/blit_reference.h"

#include "media/blit.h"
#include "media/blit_clip.h"
#include "media/blit_pixel.h"
#include "media/blit_rows.h"
#include "media/glyph_sprite.h"

namespace media {

namespace {

// The pitch counts bytes but col counts pixels, so the row step is made on a byte pointer and the
// column added after the cast back. The product is 64-bit so that a tall canvas cannot overflow
// it.
uint16_t* PixelAt(const Canvas& canvas, int32_t row, int32_t col) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(canvas.pixels) +
                                     int64_t(row) * canvas.pitch) +
         col;
}

// Calls rule(s, d) -> new d for every pixel the source covers.
template <typename Rule>
void EachCanvasPixel(Canvas* destination, const Canvas& source, Rule rule) {
  BlitRegion region;
  // On false the region may be only partly filled in, so nothing may read it.
  if (!ClipBlit(*destination, source.x, source.y, source.width, source.height, &region)) {
    return;
  }
  for (int32_t r = 0; r < region.rows; ++r) {
    const uint16_t* const s = PixelAt(source, region.sourceRow + r, region.sourceCol);
    uint16_t* const d = PixelAt(*destination, region.destRow + r, region.destCol);
    for (int32_t c = 0; c < region.cols; ++c) {
      // The rule sees the old destination pixel, and its result is stored even when it is
      // unchanged.
      d[c] = rule(s[c], d[c]);
    }
  }
}

// The per-pixel opacity modes. Groups of four start at the first drawn
// column; a full group whose four map bytes are all 0 is left alone, and with
// `copyOpaque` one whose bytes are all 31 is copied exactly. The last, partial
// group is always blended pixel by pixel.
void AlphaMapRows(Canvas* destination, const Canvas& source, bool scaled) {
  BlitRegion region;
  if (!ClipBlit(*destination, source.x, source.y, source.width, source.height, &region)) {
    return;
  }
  const uint16_t scale = AlphaScale(source.param);
  // The map has one byte per pixel but follows the pixel rows' padding, so its stride is the pitch
  // in pixels, not the width: a pitch of 16 bytes means 8 map bytes per row, even for 5 pixels.
  const int32_t mapStride = source.pitch / 2;
  for (int32_t r = 0; r < region.rows; ++r) {
    const uint16_t* const s = PixelAt(source, region.sourceRow + r, region.sourceCol);
    uint16_t* const d = PixelAt(*destination, region.destRow + r, region.destCol);
    const uint8_t* const map =
        source.alphaMap + int64_t(region.sourceRow + r) * mapStride + region.sourceCol;
    // Groups count from the first drawn column, not from the source's column 0, so clipping the
    // left edge moves the group boundaries. That can change the result, because opaque pixels are
    // treated differently in full and partial groups.
    for (int32_t g = 0; g < region.cols; g += 4) {
      const bool full = g + 4 <= region.cols;
      if (full) {
        const bool allClear = (map[g] | map[g + 1] | map[g + 2] | map[g + 3]) == 0;
        const bool allOpaque = map[g] == 31 && map[g + 1] == 31 && map[g + 2] == 31 && map[g + 3] == 31;
        if (allClear) {
          // Opacity 0 would give the destination back unchanged, so this skip saves work without
          // altering a pixel.
          continue;
        }
        // This copy does change the result: opacity 31 blends 31/32 of the source, so blue 31 over
        // 0 gives 961 >> 5 = 30, where the copy gives 31. A scaled map is always blended, even at
        // full opacity.
        if (allOpaque && !scaled) {
          for (int32_t c = g; c < g + 4; ++c) {
            d[c] = s[c];
          }
          continue;
        }
      }
      const int32_t end = full ? g + 4 : region.cols;
      for (int32_t c = g; c < end; ++c) {
        // With param 128 the scale is 17, so a map value of 31 becomes 527 >> 5 = 16. With param
        // 256 the scale is 33 and 31 stays 31.
        const uint16_t a = scaled ? uint16_t(Word(map[c] * scale) >> 5) : map[c];
        d[c] = AlphaMapPixel(s[c], d[c], a);
      }
    }
  }
}

// The glyph modes: coverage from the sprite, groups as in AlphaMapRows with
// all-16 groups filled with the colour and all-0 groups left alone.
template <typename Rule>
void GlyphRows(Canvas* destination, const GlyphSprite& sprite, Rule rule) {
  if (sprite.height == 0) {
    return;
  }
  BlitRegion region;
  if (!ClipBlit(*destination, sprite.x, sprite.y, sprite.width, sprite.height, &region)) {
    return;
  }
  for (int32_t r = 0; r < region.rows; ++r) {
    // Coverage rows are packed at exactly the sprite's width, with no padding, unlike canvas rows.
    const uint8_t* const coverage =
        sprite.bits + int64_t(region.sourceRow + r) * sprite.width + region.sourceCol;
    uint16_t* const d = PixelAt(*destination, region.destRow + r, region.destCol);
    for (int32_t g = 0; g < region.cols; g += 4) {
      const bool full = g + 4 <= region.cols;
      if (full) {
        const uint8_t* const c = coverage + g;
        if ((c[0] | c[1] | c[2] | c[3]) == 0) {
          continue;
        }
        // Both glyph rules already give the plain colour at 16 and the old pixel at 0, so here,
        // unlike in AlphaMapRows, the grouping never shows in the result.
        if (c[0] == 16 && c[1] == 16 && c[2] == 16 && c[3] == 16) {
          for (int32_t i = g; i < g + 4; ++i) {
            d[i] = sprite.colour;
          }
          continue;
        }
      }
      const int32_t end = full ? g + 4 : region.cols;
      for (int32_t i = g; i < end; ++i) {
        d[i] = rule(coverage[i], d[i]);
      }
    }
  }
}

}  // namespace

int32_t ReferenceBlitCopy(Canvas* destination, const void* source) {
  EachCanvasPixel(destination, *static_cast<const Canvas*>(source),
                  [](uint16_t s, uint16_t) { return s; });
  return 0;
}

int32_t ReferenceBlitKeyed(Canvas* destination, const void* source) {
  EachCanvasPixel(destination, *static_cast<const Canvas*>(source),
                  [](uint16_t s, uint16_t d) { return s == CanvasKey ? d : s; });
  return 0;
}

int32_t ReferenceBlitAdd(Canvas* destination, const void* source) {
  EachCanvasPixel(destination, *static_cast<const Canvas*>(source), AddPixel);
  return 0;
}

int32_t ReferenceBlitSubtract(Canvas* destination, const void* source) {
  EachCanvasPixel(destination, *static_cast<const Canvas*>(source), SubtractPixel);
  return 0;
}

int32_t ReferenceBlitAlpha(Canvas* destination, const void* source) {
  const Canvas& canvas = *static_cast<const Canvas*>(source);
  // Opacities 1 to 7 would round to weight 31, the same as 8, and still tint the destination, so
  // they are stopped here.
  if (canvas.param < 8) {
    return 0;
  }
  // Param 128 gives weight 16, an even mix; 256 or more gives 0, which reproduces the source
  // exactly.
  const uint16_t w = AlphaWeight(canvas.param);
  EachCanvasPixel(destination, canvas, [w](uint16_t s, uint16_t d) { return AlphaPixel(s, d, w); });
  return 0;
}

int32_t ReferenceBlitAlphaKeyed(Canvas* destination, const void* source) {
  const Canvas& canvas = *static_cast<const Canvas*>(source);
  if (canvas.param < 8) {
    return 0;
  }
  const uint16_t w = AlphaWeight(canvas.param);
  EachCanvasPixel(destination, canvas, [w](uint16_t s, uint16_t d) {
    // AlphaWeight gives at most 31 here, so 32 arises only for key pixels and returns the
    // destination untouched.
    return AlphaPixel(s, d, s == CanvasKey ? 32 : w);
  });
  return 0;
}

int32_t ReferenceBlitAlphaMap(Canvas* destination, const void* source) {
  AlphaMapRows(destination, *static_cast<const Canvas*>(source), false);
  return 0;
}

int32_t ReferenceBlitAlphaMapScaled(Canvas* destination, const void* source) {
  AlphaMapRows(destination, *static_cast<const Canvas*>(source), true);
  return 0;
}

int32_t ReferenceBlitGlyphSmooth(Canvas* destination, const void* source) {
  const GlyphSprite& sprite = *static_cast<const GlyphSprite*>(source);
  const uint16_t colour = sprite.colour;
  GlyphRows(destination, sprite, [colour](uint8_t c, uint16_t d) {
    // The rule wants the destination's share, so coverage 4 becomes 12 sixteenths of the old
    // pixel.
    return GlyphSmoothPixel(colour, d, Word(16 - c));
  });
  return 0;
}

int32_t ReferenceBlitGlyphHard(Canvas* destination, const void* source) {
  const GlyphSprite& sprite = *static_cast<const GlyphSprite*>(source);
  const uint16_t colour = sprite.colour;
  // Nothing is mixed: coverage 4 and up paints the full colour, 0 to 3 leaves the pixel.
  GlyphRows(destination, sprite, [colour](uint8_t c, uint16_t d) { return c >= 4 ? colour : d; });
  return 0;
}

namespace {

void AlphaRowPortable(uint16_t* d, const uint16_t* s, int32_t cols, uint16_t w, bool keyed) {
  for (int32_t c = 0; c < cols; ++c) {
    d[c] = AlphaPixel(s[c], d[c], keyed && s[c] == CanvasKey ? 32 : w);
  }
}

}  // namespace

// The extern declaration in blit_rows.h gives this constant external linkage; without that include
// it would be private to this file.
const AlphaRows PortableAlphaRows = {"portable", AlphaRowPortable};

}  // namespace media

#pragma once
// A glyph ready to draw: coverage bytes 0..16 (16 = fully covered), one per
// pixel, rows `width` bytes apart, drawn in one colour. Its first four fields
// sit where a Canvas has its position and size.

#include <cstdint>

#include "media/blit.h"
#include "media/canvas.h"

namespace media {

struct GlyphSprite {
  int32_t x = 0;  // anchor: the pen position at the top of the line
  int32_t y = 0;
  int32_t width = 0;  // bytes per row, also the row stride
  int32_t height = 0;
  int32_t advance = 0;
  const uint8_t* bits = nullptr;  // borrowed from the font cache's slot
  uint16_t colour = 0;
  BlitProc blitProc = BlitGlyphSmooth;
};

}  // namespace media

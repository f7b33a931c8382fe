#pragma once
// The built-in small font: 8 x 12 cells for the character codes 0x21..0x7F,
// drawn in one colour without any font machinery.

#include <cstdint>

#include "media/canvas.h"

namespace media {

// Glyph code - 0x21, rows from the top; bit 7 of a row is its left column.
extern const uint8_t SmallFont[95][12];

// Draws glyph ch with its top-left at the canvas's own (x, y), in the colour
// kept in its param; set bits write the colour, clear bits leave the pixel.
void DrawSmallGlyph(Canvas* canvas, uint8_t ch);

// printf into 256 bytes (a longer text is cut there), drawn in 8-pixel cells
// from (x, y), the glyphs 4 pixels below y. The canvas's x, y and param come
// back as they were.
void CanvasPrintf(Canvas* canvas, int32_t x, int32_t y, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

}  // namespace media

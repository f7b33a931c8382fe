#pragma once
// The canvas: the front end's picture, 16-bit RGB565 pixels with a position
// and the procedure that draws it when it is the source of a draw.
//
// Rows are `pitch` bytes apart (2 x width brought up to a multiple of 8) and
// the buffer holds 7 spare bytes behind the last row, so a group of four
// pixels starting at any pixel can be handled as one 8-byte unit.

#include <cstdint>

namespace media {

struct Canvas;

// How a source is drawn onto a destination canvas. The source is a Canvas
// for the canvas procedures and a GlyphSprite for the glyph procedures. The
// result is always 0.
using BlitProc = int32_t (*)(Canvas* destination, const void* source);

int32_t BlitCopy(Canvas* destination, const void* source);

struct Canvas {
  int32_t x = 0;  // destination: where the source's anchor lands; source: its anchor
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  uint16_t* pixels = nullptr;
  uint8_t* alphaMap = nullptr;  // opacity 0..31 per pixel, rows pitch / 2 bytes apart
  uint32_t param = 0;           // opacity 0..256 of the alpha modes
  bool pixelsBorrowed = false;
  bool alphaMapBorrowed = false;
  BlitProc blitProc = BlitCopy;

  Canvas() = default;
  // A canvas owns its buffers and is never copied as a whole.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
};

// Passed for a coordinate: the stored value stays.
constexpr int32_t KeepField = INT32_MIN;

// Gives the canvas a black picture of width x height at position (0, 0); the
// old pixels are freed first. False (ErrorAllocateMemory) when there is no
// memory.
bool CreateCanvas(Canvas* canvas, int32_t width, int32_t height);

// Frees what the canvas owns and makes it empty again. Safe on an empty one.
void ReleaseCanvas(Canvas* canvas);

// Sets every pixel to the low 16 bits of colour, ignoring the position.
void FillCanvas(Canvas* canvas, uint32_t colour);

// Draws source onto destination with the source's blitProc. Each argument
// that is not KeepField stands in for one field during the call: dx, dy for
// the destination's position, sx, sy for the source's anchor, w, h for the
// source's size.
void DrawCanvas(Canvas* source, Canvas* destination, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h);

}  // namespace media

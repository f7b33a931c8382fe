#pragma once
// JPEG pictures into canvases of RGB565 pixels.

#include <cstdint>

#include "media/canvas.h"

namespace media {

// The largest picture accepted, per side and in all: far beyond any screen,
// and refused before anything is allocated for it.
constexpr uint32_t JpegMaxSide = 16384;
constexpr uint64_t JpegMaxPixels = 64ull * 1024 * 1024;

// Decodes size bytes of a JPEG file into the canvas, which comes back at (0,
// 0) with the picture's size, BlitCopy and param 0. Failures: 16 not a
// readable JPEG or an absurd size (the canvas keeps its picture), 1 no memory
// for decoding (likewise), 15 no memory for the canvas (it is left empty).
bool LoadJpegCanvas(Canvas* canvas, const void* data, uint32_t size);

}  // namespace media

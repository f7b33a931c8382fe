/*
 * Manages a canvas's pixel buffer and draws one canvas onto another through the source's blitProc.
 * Creation frees an owned buffer, allocates a new one and clears it to black; release frees what
 * the canvas owns and resets its fields. The two borrowed flags decide whether a buffer is freed,
 * so they must be right before either call. Drawing overrides positions and sizes in the canvases
 * themselves for one blit, then puts them back.
 */
#include "media/canvas.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "media/blit.h"
#include "media/errors.h"

namespace media {

bool CreateCanvas(Canvas* canvas, int32_t width, int32_t height) {
  canvas->width = width;
  // Rows are rounded up to 8 bytes: width 5 needs 10 bytes and gets a pitch of 16. The sum is
  // 64-bit, and a width whose pitch would not fit is refused below.
  canvas->pitch = static_cast<int32_t>((2 * int64_t(width) + 7) & ~int64_t(7));
  canvas->x = 0;
  canvas->y = 0;
  canvas->height = height;
  if (canvas->pixels != nullptr && !canvas->pixelsBorrowed) {
    std::free(canvas->pixels);
  }
  // Cleared before the size checks, so a failed call leaves null here and not a freed pointer. The
  // new width, height and pitch stay set even then.
  canvas->pixels = nullptr;

  // A size the buffer's byte count cannot hold is as hopeless as no memory.
  const int64_t bytes = int64_t(canvas->pitch) * height + 7;
  if (width < 0 || height < 0 || width > INT32_MAX / 2 - 4 || bytes > INT32_MAX) {
    LastError = ErrorAllocateMemory;
    return false;
  }
  // The 7 extra bytes also keep an empty canvas from asking for zero bytes, for which malloc may
  // return null and look like a failure.
  canvas->pixels = static_cast<uint16_t*>(std::malloc(size_t(bytes)));
  if (canvas->pixels == nullptr) {
    LastError = ErrorAllocateMemory;
    return false;
  }
  canvas->pixelsBorrowed = false;
  FillCanvas(canvas, 0);
  return true;
}

void ReleaseCanvas(Canvas* canvas) {
  if (canvas->pixels != nullptr && !canvas->pixelsBorrowed) {
    std::free(canvas->pixels);
  }
  if (canvas->alphaMap != nullptr && !canvas->alphaMapBorrowed) {
    std::free(canvas->alphaMap);
  }
  canvas->x = 0;
  canvas->y = 0;
  canvas->width = 0;
  canvas->height = 0;
  canvas->pitch = 0;
  // With the pointers null, a second release frees nothing.
  canvas->pixels = nullptr;
  canvas->alphaMap = nullptr;
  canvas->param = 0;
  canvas->pixelsBorrowed = false;
  canvas->alphaMapBorrowed = false;
  canvas->blitProc = BlitCopy;
}

void FillCanvas(Canvas* canvas, uint32_t colour) {
  if (canvas->width <= 0 || canvas->height <= 0 || canvas->pixels == nullptr) {
    return;
  }
  const uint16_t value = static_cast<uint16_t>(colour);
  uint8_t* row = reinterpret_cast<uint8_t*>(canvas->pixels);
  // Only the low 16 bits of colour count. 0xFFFF passes this test; 0xF800 does not, as memset can
  // repeat only one byte.
  if ((value >> 8) == (value & 0xFF)) {
    // Both bytes alike (black, white): a plain byte fill of exactly the row.
    for (int32_t r = 0; r < canvas->height; ++r, row += canvas->pitch) {
      std::memset(row, value & 0xFF, size_t(canvas->width) * 2);
    }
    return;
  }
  for (int32_t r = 0; r < canvas->height; ++r, row += canvas->pitch) {
    uint16_t* const pixel = reinterpret_cast<uint16_t*>(row);
    int32_t c = 0;
#if defined(__SSE2__)
    const __m128i lanes = _mm_set1_epi16(short(value));
    // A width of 45 takes one pass of 32, one of 8 and then 5 single pixels. No store passes the
    // width, so row padding is left as it was.
    for (; c + 32 <= canvas->width; c += 32) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + c), lanes);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + c + 8), lanes);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + c + 16), lanes);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + c + 24), lanes);
    }
    for (; c + 8 <= canvas->width; c += 8) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + c), lanes);
    }
#endif
    for (; c < canvas->width; ++c) {
      pixel[c] = value;
    }
  }
}

void DrawCanvas(Canvas* source, Canvas* destination, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                int32_t w, int32_t h) {
  // The blit reads these fields from the canvases, so overrides must be written there, and both
  // canvases are changed while it runs.
  const int32_t keptDx = destination->x;
  const int32_t keptDy = destination->y;
  const int32_t keptSx = source->x;
  const int32_t keptSy = source->y;
  const int32_t keptW = source->width;
  const int32_t keptH = source->height;
  if (dx != KeepField) destination->x = dx;
  if (dy != KeepField) destination->y = dy;
  if (sx != KeepField) source->x = sx;
  if (sy != KeepField) source->y = sy;
  if (w != KeepField) source->width = w;
  if (h != KeepField) source->height = h;

  // Without a map the per-pixel modes fall back to the keyed ones, for good.
  if (source->alphaMap == nullptr) {
    // blitProc is not among the restored fields, so a map attached later does not bring the old
    // mode back.
    if (source->blitProc == BlitAlphaMap) {
      source->blitProc = BlitKeyed;
    } else if (source->blitProc == BlitAlphaMapScaled) {
      source->blitProc = BlitAlphaKeyed;
    }
  }
  source->blitProc(destination, source);

  // All six go back whether or not they were overridden, which also undoes any change the blit
  // made to them.
  destination->x = keptDx;
  destination->y = keptDy;
  source->x = keptSx;
  source->y = keptSy;
  source->width = keptW;
  source->height = keptH;
}

}  // namespace media

/*
 * Holds the byte-by-byte row operations and the choice of the set that the image functions use.
 * They fetch their row function through CurrentPixelRows for each image, so a set given to
 * UsePixelRows serves the images drawn after it. The formulas treat all four bytes of a pixel
 * alike, the top one included.
 */
#include "gamedev/pixel_rows.h"

#include "gamedev/game_image.h"
#include "platform/fast_path.h"

namespace gamedev {

namespace {

// Applies `op` to each of the four bytes of two pixels.
template <typename Op>
uint32_t PerByte(uint32_t s, uint32_t t, Op op) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sb = (s >> shift) & 0xFF;
    const uint32_t tb = (t >> shift) & 0xFF;
    result |= (op(sb, tb) & 0xFF) << shift;
  }
  return result;
}

uint32_t AddPixel(uint32_t s, uint32_t t) {
  return PerByte(s, t, [](uint32_t a, uint32_t b) { return a + b > 255 ? 255 : a + b; });
}

// Takes s away from t, stopping at 0: s 30 and t 50 give 20, s 50 and t 30 give 0. The test comes
// first because the unsigned difference would wrap.
uint32_t SubtractPixel(uint32_t s, uint32_t t) {
  return PerByte(s, t, [](uint32_t a, uint32_t b) { return b < a ? 0 : b - a; });
}

// The weights add up to 256, so the result fits a byte. With s 200, t 100 and alpha 64: (12800 +
// 19200) >> 8 = 125.
uint32_t BlendPixel(uint32_t s, uint32_t t, int alpha) {
  const uint32_t sw = static_cast<uint32_t>(alpha);
  const uint32_t tw = 256 - sw;
  return PerByte(s, t, [sw, tw](uint32_t a, uint32_t b) { return (a * sw + b * tw) >> 8; });
}

void CopyKeyedRow(uint32_t* dst, const uint32_t* src, int count) {
  for (int i = 0; i < count; ++i) {
    // The whole 32-bit word is compared, so a pixel differing from the key only in its top byte is
    // drawn.
    if (src[i] != ColorKey) {
      dst[i] = src[i];
    }
  }
}

void AddKeyedRow(uint32_t* dst, const uint32_t* src, int count) {
  for (int i = 0; i < count; ++i) {
    if (src[i] != ColorKey) {
      dst[i] = AddPixel(src[i], dst[i]);
    }
  }
}

void SubtractRow(uint32_t* dst, const uint32_t* src, int count) {
  for (int i = 0; i < count; ++i) {
    dst[i] = SubtractPixel(src[i], dst[i]);
  }
}

void SubtractKeyedRow(uint32_t* dst, const uint32_t* src, int count) {
  for (int i = 0; i < count; ++i) {
    if (src[i] != ColorKey) {
      dst[i] = SubtractPixel(src[i], dst[i]);
    }
  }
}

void FadeRow(uint32_t* dst, const uint32_t* src, int count, int level) {
  // The plane's weight is 0: the blend with a black background.
  for (int i = 0; i < count; ++i) {
    // The old dst is never read, and key pixels are faded too. A byte of 200 at level 128 becomes
    // 100.
    dst[i] = PerByte(src[i], 0, [level](uint32_t a, uint32_t) { return (a * level) >> 8; });
  }
}

void BlendRow(uint32_t* dst, const uint32_t* src, int count, int alpha) {
  for (int i = 0; i < count; ++i) {
    dst[i] = BlendPixel(src[i], dst[i], alpha);
  }
}

void BlendKeyedRow(uint32_t* dst, const uint32_t* src, int count, int alpha) {
  for (int i = 0; i < count; ++i) {
    if (src[i] != ColorKey) {
      dst[i] = BlendPixel(src[i], dst[i], alpha);
    }
  }
}

}  // namespace

// Filled by position: the order must follow the fields of PixelRows, as several share one
// signature and a swap would still compile.
const PixelRows PortablePixelRows = {
    "portable", CopyKeyedRow, AddKeyedRow, SubtractRow, SubtractKeyedRow,
    FadeRow, BlendRow, BlendKeyedRow,
};

namespace {
plat::FastPath<PixelRows> Rows({Avx2PixelRows, Sse2PixelRows}, PortablePixelRows);
}  // namespace

const PixelRows& CurrentPixelRows() { return Rows.Current(); }
void UsePixelRows(const PixelRows& rows) { Rows.Use(rows); }

}  // namespace gamedev

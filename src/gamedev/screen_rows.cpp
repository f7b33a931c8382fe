/*
 * Blends drawn rows into a fading display plane and widens 400-pixel rows to 800, converting them
 * to 16-bit colour if asked. These row functions form the portable set behind the SSE2 and AVX2
 * ones; BuildConversionTables must have filled the tables before doubleRow16 runs.
 */
#include "gamedev/screen_rows.h"

#include "platform/fast_path.h"

namespace gamedev {

namespace {

constexpr int RowPixels = 400;

void AfterglowPortable(uint32_t* display, const uint32_t* draw, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t d = (draw[i] >> shift) & 0xFC;
      const uint32_t p = (display[i] >> shift) & 0xFC;
      // The division is exact, as d and p are multiples of 4. Under a black draw a byte of 252
      // fades to 63, 15, 3, then 0.
      result |= ((3 * d + p) / 4) << shift;
    }
    display[i] = result;
  }
}

// Clearing each byte's low bit leaves room for the carry from the byte below, which the shift
// brings back. Two bytes of 0xFF average to 0xFE.
uint32_t Average(uint32_t a, uint32_t b) { return ((a & 0x00FEFEFE) + (b & 0x00FEFEFE)) >> 1; }

void DoubleRow32Portable(uint32_t* dst, const uint32_t* src) {
  for (int x = 0; x < RowPixels - 1; ++x) {
    dst[2 * x] = src[x];
    dst[2 * x + 1] = Average(src[x], src[x + 1]);
  }
  dst[2 * RowPixels - 2] = src[RowPixels - 1];
  dst[2 * RowPixels - 1] = src[RowPixels - 1];
}

uint16_t Convert(uint32_t pixel, const uint16_t* redTable, const uint16_t* greenBlueTable) {
  // The fields do not overlap, so + joins them: 0xFF8040 gives 0xF800 + 0x0408 = 0xFC08 when is555
  // is false.
  return static_cast<uint16_t>(redTable[pixel >> 16] + greenBlueTable[pixel & 0xFFFF]);
}

void DoubleRow16Portable(uint16_t* dst, const uint32_t* src, const uint16_t* redTable,
                         const uint16_t* greenBlueTable, bool) {
  for (int x = 0; x < RowPixels - 1; ++x) {
    dst[2 * x] = Convert(src[x], redTable, greenBlueTable);
    dst[2 * x + 1] = Convert(Average(src[x], src[x + 1]), redTable, greenBlueTable);
  }
  const uint16_t last = Convert(src[RowPixels - 1], redTable, greenBlueTable);
  dst[2 * RowPixels - 2] = last;
  dst[2 * RowPixels - 1] = last;
}

}  // namespace

const ScreenRows PortableScreenRows = {
    "portable",
    AfterglowPortable,
    DoubleRow32Portable,
    DoubleRow16Portable,
};

namespace {
plat::FastPath<ScreenRows> Rows({Avx2ScreenRows, Sse2ScreenRows}, PortableScreenRows);
}  // namespace

const ScreenRows& CurrentScreenRows() { return Rows.Current(); }
void UseScreenRows(const ScreenRows& rows) { Rows.Use(rows); }

void BuildConversionTables(bool is555, uint16_t* redTable, uint16_t* greenBlueTable) {
  // The red index is pixel >> 16, top byte included, so the table spans 65,536 entries and & 0xF8
  // discards that byte.
  for (uint32_t i = 0; i < 65536; ++i) {
    if (is555) {
      redTable[i] = static_cast<uint16_t>((i & 0xF8) << 7);
      greenBlueTable[i] = static_cast<uint16_t>(((i >> 6) & 0x03E0) + ((i >> 3) & 0x1F));
    } else {
      redTable[i] = static_cast<uint16_t>((i & 0xF8) << 8);
      greenBlueTable[i] = static_cast<uint16_t>(((i >> 5) & 0x07E0) + ((i >> 3) & 0x1F));
    }
  }
}

}  // namespace gamedev

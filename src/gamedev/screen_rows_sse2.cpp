// The game screen's pixel work four pixels at a time with SSE2.
//
// The afterglow works on whole 32-bit pixels: with every colour byte masked
// to a multiple of 4, 3d + p never exceeds 1,008 in any byte's place, so
// shifting the 32-bit sum right by 2 gives each byte's quotient exactly.

#include "gamedev/screen_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gamedev {

#if defined(__SSE2__)

namespace {

constexpr int RowPixels = 400;

void AfterglowSse2(uint32_t* display, const uint32_t* draw, int count) {
  const __m128i mask = _mm_set1_epi32(0x00FCFCFC);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i d = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(draw + i)), mask);
    const __m128i p = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(display + i)), mask);
    const __m128i sum = _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(d, 1), d), p);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(display + i), _mm_srli_epi32(sum, 2));
  }
  for (; i < count; ++i) {
    const uint32_t d = draw[i] & 0x00FCFCFC;
    const uint32_t p = display[i] & 0x00FCFCFC;
    display[i] = (3 * d + p) >> 2;
  }
}

inline __m128i AverageSse2(__m128i a, __m128i b, __m128i mask) {
  return _mm_srli_epi32(_mm_add_epi32(_mm_and_si128(a, mask), _mm_and_si128(b, mask)), 1);
}

void DoubleRow32Sse2(uint32_t* dst, const uint32_t* src) {
  const __m128i mask = _mm_set1_epi32(0x00FEFEFE);
  int x = 0;
  // Four pixels and their right neighbours: x + 4 must stay in the row.
  for (; x + 4 < RowPixels; x += 4) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 1));
    const __m128i between = AverageSse2(here, right, mask);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * x), _mm_unpacklo_epi32(here, between));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * x + 4), _mm_unpackhi_epi32(here, between));
  }
  for (; x < RowPixels - 1; ++x) {
    dst[2 * x] = src[x];
    dst[2 * x + 1] = ((src[x] & 0x00FEFEFE) + (src[x + 1] & 0x00FEFEFE)) >> 1;
  }
  dst[2 * RowPixels - 2] = src[RowPixels - 1];
  dst[2 * RowPixels - 1] = src[RowPixels - 1];
}

// The tables' values computed instead of looked up: each table entry is its
// colour's top bits moved into place, so the sum of the two is the three
// fields side by side.
inline __m128i To16(__m128i pixels, bool is555) {
  __m128i red, green;
  if (is555) {
    red = _mm_and_si128(_mm_srli_epi32(pixels, 9), _mm_set1_epi32(0x7C00));
    green = _mm_and_si128(_mm_srli_epi32(pixels, 6), _mm_set1_epi32(0x03E0));
  } else {
    red = _mm_and_si128(_mm_srli_epi32(pixels, 8), _mm_set1_epi32(0xF800));
    green = _mm_and_si128(_mm_srli_epi32(pixels, 5), _mm_set1_epi32(0x07E0));
  }
  const __m128i blue = _mm_and_si128(_mm_srli_epi32(pixels, 3), _mm_set1_epi32(0x001F));
  const __m128i value = _mm_or_si128(_mm_or_si128(red, green), blue);
  // Sign-extended from 16 bits, so the signed pack keeps every value.
  return _mm_srai_epi32(_mm_slli_epi32(value, 16), 16);
}

void DoubleRow16Sse2(uint16_t* dst, const uint32_t* src, const uint16_t* redTable,
                     const uint16_t* greenBlueTable, bool is555) {
  const __m128i mask = _mm_set1_epi32(0x00FEFEFE);
  int x = 0;
  for (; x + 4 < RowPixels; x += 4) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 1));
    const __m128i between = AverageSse2(here, right, mask);
    const __m128i low = To16(_mm_unpacklo_epi32(here, between), is555);
    const __m128i high = To16(_mm_unpackhi_epi32(here, between), is555);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * x), _mm_packs_epi32(low, high));
  }
  const auto convert = [&](uint32_t p) {
    return static_cast<uint16_t>(redTable[p >> 16] + greenBlueTable[p & 0xFFFF]);
  };
  for (; x < RowPixels - 1; ++x) {
    dst[2 * x] = convert(src[x]);
    dst[2 * x + 1] = convert(((src[x] & 0x00FEFEFE) + (src[x + 1] & 0x00FEFEFE)) >> 1);
  }
  dst[2 * RowPixels - 2] = convert(src[RowPixels - 1]);
  dst[2 * RowPixels - 1] = dst[2 * RowPixels - 2];
}

const ScreenRows Sse2Rows = {
    "sse2",
    AfterglowSse2,
    DoubleRow32Sse2,
    DoubleRow16Sse2,
};

}  // namespace

const ScreenRows* Sse2ScreenRows() { return &Sse2Rows; }

#else

const ScreenRows* Sse2ScreenRows() { return nullptr; }

#endif

}  // namespace gamedev

// The game screen's pixel work four pixels at a time with SSE2.
//
// The afterglow works on whole 32-bit pixels: with every colour byte masked
// to a multiple of 4, 3d + p never exceeds 1,008 in any byte's place, so
// shifting the 32-bit sum right by 2 gives each byte's quotient exactly.

#include "gamedev/screen_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// 16 bits: the averages are made four at a time, the table look-ups one by
// one (SSE2 has no gather).
void DoubleRow16Sse2(uint16_t* dst, const uint32_t* src, const uint16_t* redTable,
                     const uint16_t* greenBlueTable) {
  alignas(16) uint32_t doubled[2 * RowPixels];
  DoubleRow32Sse2(doubled, src);
  for (int i = 0; i < 2 * RowPixels; ++i) {
    dst[i] = static_cast<uint16_t>(redTable[doubled[i] >> 16] + greenBlueTable[doubled[i] & 0xFFFF]);
  }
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

// The game screen's pixel work eight pixels at a time with AVX2, for
// processors that have it (checked when the set is asked for).
//
// A frame is presented row by row: the afterglow of one plane row, then its
// doubling written straight into both screen rows while the row is still in
// the first-level cache, so the display plane is read once and the screen
// written once.

#include "gamedev/screen_rows.h"
#include "platform/fast_path.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

namespace gamedev {

#define NIBBLE_AVX2 __attribute__((target("avx2")))

namespace {

constexpr int RowPixels = 400;

NIBBLE_AVX2 inline __m256i Load(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

NIBBLE_AVX2 inline void Store(void* p, __m256i v) {
  _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

// With every colour byte masked to a multiple of 4, 3d + p stays below 1,024
// in each byte's place, so the 32-bit sum shifted right by 2 gives each
// byte's quotient exactly.
NIBBLE_AVX2 inline __m256i Glow(__m256i draw, __m256i display) {
  const __m256i mask = _mm256_set1_epi32(0x00FCFCFC);
  const __m256i d = _mm256_and_si256(draw, mask);
  const __m256i p = _mm256_and_si256(display, mask);
  return _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(d, 1), d), p), 2);
}

NIBBLE_AVX2 void AfterglowAvx2(uint32_t* display, const uint32_t* draw, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    Store(display + i, Glow(Load(draw + i), Load(display + i)));
  }
  for (; i < count; ++i) {
    const uint32_t d = draw[i] & 0x00FCFCFC;
    const uint32_t p = display[i] & 0x00FCFCFC;
    display[i] = (3 * d + p) >> 2;
  }
}

// Eight pixels and their right neighbours, interleaved with their averages:
// `first` holds P(x), A(x), P(x + 1), A(x + 1) | P(x + 4), A(x + 4), ...
// and `second` the pixels 2, 3 | 6, 7 the same way (the lanes of unpack).
struct Interleaved {
  __m256i first;
  __m256i second;
};

NIBBLE_AVX2 inline Interleaved WithAverages(__m256i here, __m256i right) {
  const __m256i mask = _mm256_set1_epi32(0x00FEFEFE);
  const __m256i between = _mm256_srli_epi32(
      _mm256_add_epi32(_mm256_and_si256(here, mask), _mm256_and_si256(right, mask)), 1);
  return {_mm256_unpacklo_epi32(here, between), _mm256_unpackhi_epi32(here, between)};
}

// The right neighbours of the last eight pixels of a row: the last pixel
// stands in for its own (its column pair is put right afterwards).
NIBBLE_AVX2 inline __m256i LastRight(__m256i here) {
  return _mm256_permutevar8x32_epi32(here, _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 7));
}

NIBBLE_AVX2 inline void DoubleEight32(uint32_t* dst, __m256i here, __m256i right) {
  const Interleaved pairs = WithAverages(here, right);
  Store(dst, _mm256_permute2x128_si256(pairs.first, pairs.second, 0x20));
  Store(dst + 8, _mm256_permute2x128_si256(pairs.first, pairs.second, 0x31));
}

NIBBLE_AVX2 void DoubleRow32Avx2(uint32_t* dst, const uint32_t* src) {
  int x = 0;
  for (; x + 8 < RowPixels; x += 8) {
    DoubleEight32(dst + 2 * x, Load(src + x), Load(src + x + 1));
  }
  const __m256i here = Load(src + x);
  DoubleEight32(dst + 2 * x, here, LastRight(here));
  dst[2 * RowPixels - 1] = src[RowPixels - 1];
}

// The tables' values computed instead of looked up (each entry is its
// colour's top bits moved into place), sign-extended from 16 bits so that
// the signed pack keeps every value.
NIBBLE_AVX2 inline __m256i To16(__m256i pixels, bool is555) {
  __m256i red, green;
  if (is555) {
    red = _mm256_and_si256(_mm256_srli_epi32(pixels, 9), _mm256_set1_epi32(0x7C00));
    green = _mm256_and_si256(_mm256_srli_epi32(pixels, 6), _mm256_set1_epi32(0x03E0));
  } else {
    red = _mm256_and_si256(_mm256_srli_epi32(pixels, 8), _mm256_set1_epi32(0xF800));
    green = _mm256_and_si256(_mm256_srli_epi32(pixels, 5), _mm256_set1_epi32(0x07E0));
  }
  const __m256i blue = _mm256_and_si256(_mm256_srli_epi32(pixels, 3), _mm256_set1_epi32(0x001F));
  const __m256i value = _mm256_or_si256(_mm256_or_si256(red, green), blue);
  return _mm256_srai_epi32(_mm256_slli_epi32(value, 16), 16);
}

NIBBLE_AVX2 inline void DoubleEight16(uint16_t* dst, __m256i here, __m256i right, bool is555) {
  const Interleaved pairs = WithAverages(here, right);
  // Within each lane the pack puts first's four before second's four, which
  // is the order of the columns.
  Store(dst, _mm256_packs_epi32(To16(pairs.first, is555), To16(pairs.second, is555)));
}

NIBBLE_AVX2 void DoubleRow16Avx2(uint16_t* dst, const uint32_t* src, const uint16_t* redTable,
                                 const uint16_t* greenBlueTable, bool is555) {
  int x = 0;
  for (; x + 8 < RowPixels; x += 8) {
    DoubleEight16(dst + 2 * x, Load(src + x), Load(src + x + 1), is555);
  }
  const __m256i here = Load(src + x);
  DoubleEight16(dst + 2 * x, here, LastRight(here), is555);
  const uint32_t last = src[RowPixels - 1];
  dst[2 * RowPixels - 2] = dst[2 * RowPixels - 1] =
      static_cast<uint16_t>(redTable[last >> 16] + greenBlueTable[last & 0xFFFF]);
}

const ScreenRows Avx2Rows = {
    "avx2",
    AfterglowAvx2,
    DoubleRow32Avx2,
    DoubleRow16Avx2,
};

}  // namespace

const ScreenRows* Avx2ScreenRows() { return plat::OfferFor(plat::InstructionSet::Avx2, Avx2Rows); }

}  // namespace gamedev

#else

namespace gamedev {

const ScreenRows* Avx2ScreenRows() { return nullptr; }

}  // namespace gamedev

#endif

// The image rows four pixels at a time with SSE2 (always there on x86-64).

#include "gamedev/pixel_rows.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstring>

#include "gamedev/game_image.h"

namespace gamedev {

namespace {

// Runs `op` over four pixels at a time; the last one to three go through a
// small buffer so that they get exactly the same arithmetic.
template <typename Op>
void Rows4(uint32_t* dst, const uint32_t* src, int count, Op op) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), op(s, d));
  }
  if (i < count) {
    uint32_t s[4] = {}, d[4] = {};
    const size_t bytes = static_cast<size_t>(count - i) * sizeof(uint32_t);
    std::memcpy(s, src + i, bytes);
    std::memcpy(d, dst + i, bytes);
    const __m128i r = op(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(d)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), r);
    std::memcpy(dst + i, d, bytes);
  }
}

// Keeps d where s is the colour key, takes r elsewhere.
inline __m128i Keyed(__m128i s, __m128i d, __m128i r) {
  const __m128i key = _mm_cmpeq_epi32(s, _mm_set1_epi32(static_cast<int>(ColorKey)));
  return _mm_or_si128(_mm_and_si128(key, d), _mm_andnot_si128(key, r));
}

// floor((s * alpha + d * (256 - alpha)) / 256) on each byte, worked as
// d * 256 + (s - d) * alpha: the true sum lies in 0..65280, so 16-bit
// wrapping arithmetic gives it exactly with one multiply instead of two.
inline __m128i Mix(__m128i s, __m128i d, __m128i alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i dLo = _mm_unpacklo_epi8(d, zero);
  const __m128i dHi = _mm_unpackhi_epi8(d, zero);
  const __m128i lo = _mm_add_epi16(
      _mm_slli_epi16(dLo, 8), _mm_mullo_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(s, zero), dLo), alpha));
  const __m128i hi = _mm_add_epi16(
      _mm_slli_epi16(dHi, 8), _mm_mullo_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(s, zero), dHi), alpha));
  return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

// floor(s * level / 256): s moved into the high byte of a word, times level,
// keeping the upper half of the product.
inline __m128i Scale(__m128i s, __m128i level) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, s), level);
  const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, s), level);
  return _mm_packus_epi16(lo, hi);
}

void CopyKeyedRow(uint32_t* dst, const uint32_t* src, int count) {
  Rows4(dst, src, count, [](__m128i s, __m128i d) { return Keyed(s, d, s); });
}

void AddKeyedRow(uint32_t* dst, const uint32_t* src, int count) {
  Rows4(dst, src, count, [](__m128i s, __m128i d) { return Keyed(s, d, _mm_adds_epu8(d, s)); });
}

void SubtractRow(uint32_t* dst, const uint32_t* src, int count) {
  Rows4(dst, src, count, [](__m128i s, __m128i d) { return _mm_subs_epu8(d, s); });
}

void SubtractKeyedRow(uint32_t* dst, const uint32_t* src, int count) {
  Rows4(dst, src, count, [](__m128i s, __m128i d) { return Keyed(s, d, _mm_subs_epu8(d, s)); });
}

void FadeRow(uint32_t* dst, const uint32_t* src, int count, int level) {
  const __m128i l = _mm_set1_epi16(static_cast<short>(level));
  Rows4(dst, src, count, [l](__m128i s, __m128i) { return Scale(s, l); });
}

void BlendRow(uint32_t* dst, const uint32_t* src, int count, int alpha) {
  const __m128i a = _mm_set1_epi16(static_cast<short>(alpha));
  Rows4(dst, src, count, [a](__m128i s, __m128i d) { return Mix(s, d, a); });
}

void BlendKeyedRow(uint32_t* dst, const uint32_t* src, int count, int alpha) {
  const __m128i a = _mm_set1_epi16(static_cast<short>(alpha));
  Rows4(dst, src, count, [a](__m128i s, __m128i d) { return Keyed(s, d, Mix(s, d, a)); });
}

const PixelRows Sse2Rows = {
    "sse2", CopyKeyedRow, AddKeyedRow, SubtractRow, SubtractKeyedRow,
    FadeRow, BlendRow, BlendKeyedRow,
};

}  // namespace

const PixelRows* Sse2PixelRows() {
  return &Sse2Rows;
}

}  // namespace gamedev

#else

namespace gamedev {

const PixelRows* Sse2PixelRows() {
  return nullptr;
}

}  // namespace gamedev

#endif

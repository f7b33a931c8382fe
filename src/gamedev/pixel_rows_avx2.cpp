// The image rows eight pixels at a time with AVX2, for processors that have
// it (checked when the set is asked for).

#include "gamedev/pixel_rows.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#include <cstring>

#include "gamedev/game_image.h"

#define NIBBLE_AVX2 __attribute__((target("avx2")))

namespace {

// Runs `op` over eight pixels at a time; the last one to seven go through a
// small buffer so that they get exactly the same arithmetic.
template <typename Op>
NIBBLE_AVX2 void Rows8(uint32_t* dst, const uint32_t* src, int count, const Op& op) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), op(s, d));
  }
  if (i < count) {
    uint32_t s[8] = {}, d[8] = {};
    const size_t bytes = static_cast<size_t>(count - i) * sizeof(uint32_t);
    std::memcpy(s, src + i, bytes);
    std::memcpy(d, dst + i, bytes);
    const __m256i r = op(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), r);
    std::memcpy(dst + i, d, bytes);
  }
}

// Keeps d where s is the colour key, takes r elsewhere.
NIBBLE_AVX2 inline __m256i Keyed(__m256i s, __m256i d, __m256i r) {
  const __m256i key = _mm256_cmpeq_epi32(s, _mm256_set1_epi32(static_cast<int>(ColorKey)));
  return _mm256_blendv_epi8(r, d, key);
}

// floor((s * sw + d * dw) / 256) on each byte; sw + dw = 256 and the sum of
// the two products stays below 65536.
NIBBLE_AVX2 inline __m256i Mix(__m256i s, __m256i d, __m256i sw, __m256i dw) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), sw),
                                      _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), dw));
  const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), sw),
                                      _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), dw));
  return _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
}

struct CopyKeyedOp {
  NIBBLE_AVX2 __m256i operator()(__m256i s, __m256i d) const { return Keyed(s, d, s); }
};

struct AddKeyedOp {
  NIBBLE_AVX2 __m256i operator()(__m256i s, __m256i d) const {
    return Keyed(s, d, _mm256_adds_epu8(d, s));
  }
};

struct SubtractOp {
  NIBBLE_AVX2 __m256i operator()(__m256i s, __m256i d) const { return _mm256_subs_epu8(d, s); }
};

struct SubtractKeyedOp {
  NIBBLE_AVX2 __m256i operator()(__m256i s, __m256i d) const {
    return Keyed(s, d, _mm256_subs_epu8(d, s));
  }
};

struct MixOp {
  int sourceWeight;
  bool keyed;
  NIBBLE_AVX2 __m256i operator()(__m256i s, __m256i d) const {
    const __m256i sw = _mm256_set1_epi16(static_cast<short>(sourceWeight));
    const __m256i dw = _mm256_set1_epi16(static_cast<short>(256 - sourceWeight));
    const __m256i mixed = Mix(s, d, sw, dw);
    return keyed ? Keyed(s, d, mixed) : mixed;
  }
};

struct FadeOp {
  int level;
  NIBBLE_AVX2 __m256i operator()(__m256i s, __m256i) const {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i l = _mm256_set1_epi16(static_cast<short>(level));
    const __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), l);
    const __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), l);
    return _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
  }
};

NIBBLE_AVX2 void CopyKeyedRow(uint32_t* dst, const uint32_t* src, int count) {
  Rows8(dst, src, count, CopyKeyedOp{});
}

NIBBLE_AVX2 void AddKeyedRow(uint32_t* dst, const uint32_t* src, int count) {
  Rows8(dst, src, count, AddKeyedOp{});
}

NIBBLE_AVX2 void SubtractRow(uint32_t* dst, const uint32_t* src, int count) {
  Rows8(dst, src, count, SubtractOp{});
}

NIBBLE_AVX2 void SubtractKeyedRow(uint32_t* dst, const uint32_t* src, int count) {
  Rows8(dst, src, count, SubtractKeyedOp{});
}

NIBBLE_AVX2 void FadeRow(uint32_t* dst, const uint32_t* src, int count, int level) {
  Rows8(dst, src, count, FadeOp{level});
}

NIBBLE_AVX2 void BlendRow(uint32_t* dst, const uint32_t* src, int count, int alpha) {
  Rows8(dst, src, count, MixOp{alpha, false});
}

NIBBLE_AVX2 void BlendKeyedRow(uint32_t* dst, const uint32_t* src, int count, int alpha) {
  Rows8(dst, src, count, MixOp{alpha, true});
}

const PixelRows Avx2Rows = {
    "avx2", CopyKeyedRow, AddKeyedRow, SubtractRow, SubtractKeyedRow,
    FadeRow, BlendRow, BlendKeyedRow,
};

}  // namespace

const PixelRows* Avx2PixelRows() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported ? &Avx2Rows : nullptr;
}

#else

const PixelRows* Avx2PixelRows() {
  return nullptr;
}

#endif

// The image rows eight pixels at a time with AVX2, for processors that have
// it (checked when the set is asked for).

#include "gamedev/pixel_rows.h"
#include "platform/fast_path.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#include "gamedev/byte_mix_avx2.h"

#include "gamedev/game_image.h"

namespace gamedev {

#define NIBBLE_AVX2 __attribute__((target("avx2")))

namespace {

// Runs `op` over eight pixels at a time; the last one to seven are one more
// block under a lane mask, whose other lanes are neither read nor written
// (each lane is worked out on its own, so they get exactly the same
// arithmetic).
template <typename Op>
NIBBLE_AVX2 void Rows8(uint32_t* dst, const uint32_t* src, int count, const Op op) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), op(s, d));
  }
  if (i < count) {
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i),
                                             _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), lanes);
    const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), lanes);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), lanes, op(s, d));
  }
}

// Keeps d where s is the colour key, takes r elsewhere.
NIBBLE_AVX2 inline __m256i Keyed(__m256i s, __m256i d, __m256i r) {
  const __m256i key = _mm256_cmpeq_epi32(s, _mm256_set1_epi32(static_cast<int>(ColorKey)));
  return _mm256_blendv_epi8(r, d, key);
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

template <bool keyed>
struct MixOp {
  __m256i weights;
  NIBBLE_AVX2 __m256i operator()(__m256i s, __m256i d) const {
    const __m256i mixed = MixBytesAvx2(s, d, weights);
    return keyed ? Keyed(s, d, mixed) : mixed;
  }
};

// floor(s * level / 256): s moved into the high byte of a word, times level,
// keeping the upper half of the product.
struct FadeOp {
  __m256i level;
  NIBBLE_AVX2 __m256i operator()(__m256i s, __m256i) const {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, s), level);
    const __m256i hi = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, s), level);
    return _mm256_packus_epi16(lo, hi);
  }
};

NIBBLE_AVX2 inline __m256i Words(int value) {
  return _mm256_set1_epi16(static_cast<short>(value));
}

// The byte pairs (alpha, 256 - alpha) for Mix.
NIBBLE_AVX2 inline __m256i MixWeights(int alpha) {
  return _mm256_set1_epi16(static_cast<short>(alpha | (256 - alpha) << 8));
}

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
  Rows8(dst, src, count, FadeOp{Words(level)});
}

NIBBLE_AVX2 void BlendRow(uint32_t* dst, const uint32_t* src, int count, int alpha) {
  Rows8(dst, src, count, MixOp<false>{MixWeights(alpha)});
}

NIBBLE_AVX2 void BlendKeyedRow(uint32_t* dst, const uint32_t* src, int count, int alpha) {
  Rows8(dst, src, count, MixOp<true>{MixWeights(alpha)});
}

const PixelRows Avx2Rows = {
    "avx2", CopyKeyedRow, AddKeyedRow, SubtractRow, SubtractKeyedRow,
    FadeRow, BlendRow, BlendKeyedRow,
};

}  // namespace

const PixelRows* Avx2PixelRows() { return plat::OfferFor(plat::InstructionSet::Avx2, Avx2Rows); }

}  // namespace gamedev

#else

namespace gamedev {

const PixelRows* Avx2PixelRows() { return nullptr; }

}  // namespace gamedev

#endif

// The scaler's row steps eight pixels at a time with AVX2, for processors
// that have it (checked when the set is asked for).
//
// Across a row, eight target pixels take their first source pixels from
// within eight neighbours when the picture is enlarged: one load from the
// group's first source pixel and one from the pixel after it, each put in
// place by one lane permute, give both sides of all eight mixes.

#include "platform/picture_scaler_rows.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#define NIBBLE_AVX2 __attribute__((target("avx2")))

namespace plat {

namespace {

NIBBLE_AVX2 inline __m256i Load(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

// Mixes pixels a and b by the weights in `pairs`: each 16-bit lane of it
// holds one colour's weights, 64 - w in its low byte and w in its high, in
// the order unpack interleaves a with b (pixels 0, 1 | 4, 5 for the low
// halves, 2, 3 | 6, 7 for the high). One multiply-add per lane gives
// a * (64 - w) + b * w, at most 255 * 64.
NIBBLE_AVX2 inline __m256i MixPixels(__m256i a, __m256i b, __m256i pairsLow, __m256i pairsHigh) {
  const __m256i half = _mm256_set1_epi16(32);
  const __m256i low = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), pairsLow), half), 6);
  const __m256i high = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), pairsHigh), half), 6);
  return _mm256_packus_epi16(low, high);
}

// Weights w (0..64, one a 32-bit lane) as the byte pairs of MixPixels, each
// over the four lanes of its pixel.
NIBBLE_AVX2 inline void WeightPairs(__m256i w, __m256i* low, __m256i* high) {
  const __m256i pair = _mm256_or_si256(_mm256_slli_epi32(w, 8), _mm256_sub_epi32(_mm256_set1_epi32(64), w));
  const __m256i pairs = _mm256_or_si256(pair, _mm256_slli_epi32(pair, 16));
  *low = _mm256_unpacklo_epi32(pairs, pairs);
  *high = _mm256_unpackhi_epi32(pairs, pairs);
}

NIBBLE_AVX2 void AcrossAvx2(uint32_t* out, const uint32_t* in, const int32_t* firsts, const int32_t* weights,
                            int count, int sourceWidth) {
  const __m256i colours = _mm256_set1_epi32(0x00FFFFFF);
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const int32_t first = firsts[x];
    // Both loads within the row, and the eight firsts within eight pixels.
    if (first + 9 > sourceWidth || firsts[x + 7] - first > 7) {
      break;
    }
    const __m256i index = _mm256_sub_epi32(Load(firsts + x), _mm256_set1_epi32(first));
    const __m256i a = _mm256_permutevar8x32_epi32(Load(in + first), index);
    const __m256i b = _mm256_permutevar8x32_epi32(Load(in + first + 1), index);
    __m256i pairsLow, pairsHigh;
    WeightPairs(Load(weights + x), &pairsLow, &pairsHigh);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        _mm256_and_si256(MixPixels(a, b, pairsLow, pairsHigh), colours));
  }
  // The end of the row, and rows shrunk, a pixel at a time.
  for (; x < count; ++x) {
    const int32_t first = firsts[x];
    out[x] = weights[x] == 0 ? (in[first] & 0x00FFFFFF) : MixPixel(in[first], in[first + 1], weights[x]);
  }
}

NIBBLE_AVX2 void MixAvx2(uint32_t* out, const uint32_t* upper, const uint32_t* lower, int32_t weight, int count) {
  __m256i pairsLow, pairsHigh;
  WeightPairs(_mm256_set1_epi32(weight), &pairsLow, &pairsHigh);
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        MixPixels(Load(upper + x), Load(lower + x), pairsLow, pairsHigh));
  }
  for (; x < count; ++x) {
    out[x] = MixPixel(upper[x], lower[x], weight);
  }
}

const ScalerRows Avx2Rows = {AcrossAvx2, MixAvx2};

}  // namespace

const ScalerRows* Avx2ScalerRows() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported ? &Avx2Rows : nullptr;
}

}  // namespace plat

#else

namespace plat {

const ScalerRows* Avx2ScalerRows() {
  return nullptr;
}

}  // namespace plat

#endif

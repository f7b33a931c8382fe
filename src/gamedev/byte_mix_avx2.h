#pragma once
// The byte blend that the AVX2 image rows and the AVX2 textured spans share.
// Include it only where AVX2 code is built (x86-64 with GCC or clang): it
// carries the target attribute itself and is inline, so no AVX2 code reaches
// a file that does not ask for it.

#include <immintrin.h>

namespace gamedev {

// floor((s * alpha + d * (256 - alpha)) / 256) on each byte. The weights
// alpha and 256 - alpha (1..255) are the unsigned operand of a multiply-add
// of byte pairs; the pixels, moved down by 128 to fit the signed operand,
// are the other. The sum is then V - 32768 for the true V in 0..65280, which
// 16 bits hold without saturating; its arithmetic shift by 8 is the result
// minus 128, restored after packing.
__attribute__((target("avx2"))) inline __m256i MixBytesAvx2(__m256i s, __m256i d, __m256i weights) {
  const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i sb = _mm256_xor_si256(s, bias);
  const __m256i db = _mm256_xor_si256(d, bias);
  const __m256i lo = _mm256_maddubs_epi16(weights, _mm256_unpacklo_epi8(sb, db));
  const __m256i hi = _mm256_maddubs_epi16(weights, _mm256_unpackhi_epi8(sb, db));
  return _mm256_xor_si256(
      _mm256_packs_epi16(_mm256_srai_epi16(lo, 8), _mm256_srai_epi16(hi, 8)), bias);
}

}  // namespace gamedev

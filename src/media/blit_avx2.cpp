// The constant-opacity rows sixteen pixels at a time in 16-bit AVX2 lanes:
// the same words as the SSE2 rows. Only this function is built for AVX2, and
// it calls nothing inline from elsewhere, so no AVX2 code leaks into the rest.
#include "media/blit_rows.h"
#include "platform/fast_path.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstdint>

namespace media {

namespace {

__attribute__((target("avx2"))) void AlphaRowAvx2(uint16_t* d, const uint16_t* s, int32_t cols, uint16_t w, bool keyed) {
  const __m256i red = _mm256_set1_epi16(short(0xF800));
  const __m256i green = _mm256_set1_epi16(0x07E0);
  const __m256i blue = _mm256_set1_epi16(0x001F);
  const __m256i weight = _mm256_set1_epi16(short(w));
  const __m256i whole = _mm256_set1_epi16(32);
  const __m256i key = _mm256_set1_epi16(short(0xFFFF));
  int32_t c = 0;
  for (; c + 16 <= cols; c += 16) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + c));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + c));
    __m256i wv = weight;
    if (keyed) {
      wv = _mm256_blendv_epi8(weight, whole, _mm256_cmpeq_epi16(sv, key));
    }
    const __m256i r = _mm256_and_si256(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_srli_epi16(dv, 5), _mm256_srli_epi16(sv, 5)), wv),
                         sv),
        red);
    const __m256i sg = _mm256_and_si256(sv, green);
    const __m256i g = _mm256_and_si256(
        _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_and_si256(dv, green), sg), wv), 5), sg),
        green);
    const __m256i sb = _mm256_and_si256(sv, blue);
    const __m256i b = _mm256_and_si256(
        _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_and_si256(dv, blue), sb), wv), 5), sb),
        blue);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + c), _mm256_or_si256(r, _mm256_or_si256(g, b)));
  }
  if (c < cols) {
    AlphaRowSse2(d + c, s + c, cols - c, w, keyed);
  }
}

const AlphaRows Rows = {"avx2", AlphaRowAvx2};

}  // namespace

const AlphaRows* Avx2AlphaRows() { return plat::OfferFor(plat::InstructionSet::Avx2, Rows); }

}  // namespace media

#else

namespace media {

const AlphaRows* Avx2AlphaRows() { return nullptr; }

}  // namespace media

#endif

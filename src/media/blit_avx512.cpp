// The constant-opacity rows thirty-two pixels at a time in 16-bit AVX-512BW
// lanes: the same words as the SSE2 rows. Only this function is built
// for AVX-512, and it calls nothing inline from elsewhere.
#include "media/blit_rows.h"
#include "platform/fast_path.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstdint>

namespace media {

namespace {

// The target attribute lets the compiler use AVX-512BW here alone, so a processor without it must
// never run this row; Rows is the only way in. The weight w is 0 to 32.
__attribute__((target("avx512bw"))) void AlphaRowAvx512(uint16_t* d, const uint16_t* s, int32_t cols, uint16_t w, bool keyed) {
  const __m512i red = _mm512_set1_epi16(short(0xF800));
  const __m512i green = _mm512_set1_epi16(0x07E0);
  const __m512i blue = _mm512_set1_epi16(0x001F);
  const __m512i weight = _mm512_set1_epi16(short(w));
  const __m512i whole = _mm512_set1_epi16(32);
  const __m512i key = _mm512_set1_epi16(short(0xFFFF));
  int32_t c = 0;
  for (; c + 32 <= cols; c += 32) {
    const __m512i sv = _mm512_loadu_si512(s + c);
    const __m512i dv = _mm512_loadu_si512(d + c);
    __m512i wv = weight;
    if (keyed) {
      // Weight 32 gives the destination back exactly, so key pixels go through the same arithmetic
      // and need no separate store.
      wv = _mm512_mask_blend_epi16(_mm512_cmpeq_epi16_mask(sv, key), weight, whole);
    }
    // Red is shifted down five bits before the multiply, since its product would overflow a lane;
    // multiplying by 32nds then puts it back in place.
    const __m512i r = _mm512_and_si512(
        _mm512_add_epi16(_mm512_mullo_epi16(_mm512_sub_epi16(_mm512_srli_epi16(dv, 5), _mm512_srli_epi16(sv, 5)), wv),
                         sv),
        red);
    const __m512i sg = _mm512_and_si512(sv, green);
    // A negative difference wraps, and the logical shift still leaves bits 0 to 10 right, all the
    // mask keeps. In blue, s = 31, d = 0, w = 16 gives 0xFE10, then 0x7F0, then 0x80F, masked to
    // 15.
    const __m512i g = _mm512_and_si512(
        _mm512_add_epi16(
            _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_sub_epi16(_mm512_and_si512(dv, green), sg), wv), 5), sg),
        green);
    const __m512i sb = _mm512_and_si512(sv, blue);
    const __m512i b = _mm512_and_si512(
        _mm512_add_epi16(
            _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_sub_epi16(_mm512_and_si512(dv, blue), sb), wv), 5), sb),
        blue);
    _mm512_storeu_si512(d + c, _mm512_or_si512(r, _mm512_or_si512(g, b)));
  }
  // Up to 31 pixels remain, or the whole row when cols is below 32.
  if (c < cols) {
    AlphaRowSse2(d + c, s + c, cols - c, w, keyed);
  }
}

const AlphaRows Rows = {"avx512bw", AlphaRowAvx512};

}  // namespace

const AlphaRows* Avx512AlphaRows() { return plat::OfferFor(plat::InstructionSet::Avx512bw, Rows); }

}  // namespace media

#else

namespace media {

const AlphaRows* Avx512AlphaRows() { return nullptr; }

}  // namespace media

#endif

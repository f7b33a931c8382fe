#include "platform/pixel_expand.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {

uint32_t Widen5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Widen6(uint32_t v) { return (v << 2) | (v >> 4); }

uint32_t From565(uint16_t p) {
  return (Widen5(p >> 11) << 16) | (Widen6((p >> 5) & 0x3F) << 8) | Widen5(p & 0x1F);
}

uint32_t From555(uint16_t p) {
  return (Widen5((p >> 10) & 0x1F) << 16) | (Widen5((p >> 5) & 0x1F) << 8) | Widen5(p & 0x1F);
}

#if defined(__SSE2__)
// Eight 16-bit pixels whose colours stand at bits redShift, greenShift and 0
// (green `greenBits` wide) to eight 32-bit ones. Each colour is first moved
// to the top of a 16-bit lane, then repeated down by its width.
template <int RedShift, int GreenShift, int GreenBits>
inline void ExpandEight(uint32_t* out, __m128i p) {
  const __m128i topByte = _mm_set1_epi16(int16_t(0xFF00));
  const __m128i red5 = _mm_and_si128(_mm_slli_epi16(p, 15 - RedShift - 4), _mm_set1_epi16(int16_t(0xF800)));
  const __m128i red = _mm_and_si128(_mm_or_si128(red5, _mm_srli_epi16(red5, 5)), topByte);
  const __m128i greenTop = _mm_and_si128(_mm_slli_epi16(p, 16 - GreenShift - GreenBits),
                                         _mm_set1_epi16(int16_t((0xFFFF << (16 - GreenBits)) & 0xFFFF)));
  const __m128i green = _mm_and_si128(_mm_or_si128(greenTop, _mm_srli_epi16(greenTop, GreenBits)), topByte);
  const __m128i blue5 = _mm_slli_epi16(p, 11);
  const __m128i blue = _mm_srli_epi16(_mm_or_si128(blue5, _mm_srli_epi16(blue5, 5)), 8);
  // Lanes: green << 8 | blue is the low half of each pixel, red >> 8 the high.
  const __m128i greenBlue = _mm_or_si128(green, blue);
  const __m128i redLow = _mm_srli_epi16(red, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(greenBlue, redLow));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(greenBlue, redLow));
}
#endif

}  // namespace

void ExpandRow565Plain(uint32_t* out, const uint16_t* in, int count) {
  for (int i = 0; i < count; ++i) {
    out[i] = From565(in[i]);
  }
}

void ExpandRow555Plain(uint32_t* out, const uint16_t* in, int count) {
  for (int i = 0; i < count; ++i) {
    out[i] = From555(in[i]);
  }
}

void ExpandRow565(uint32_t* out, const uint16_t* in, int count) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 8 <= count; i += 8) {
    ExpandEight<11, 5, 6>(out + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
  }
#endif
  ExpandRow565Plain(out + i, in + i, count - i);
}

void ExpandRow555(uint32_t* out, const uint16_t* in, int count) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 8 <= count; i += 8) {
    ExpandEight<10, 5, 5>(out + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
  }
#endif
  ExpandRow555Plain(out + i, in + i, count - i);
}

}  // namespace plat

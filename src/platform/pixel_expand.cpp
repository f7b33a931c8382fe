#include "platform/pixel_expand.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {

uint32_t Widen5(uint32_t v) { return v * 255 / 31; }
uint32_t Widen6(uint32_t v) { return 4 * v + v / 24; }

uint32_t From565(uint16_t p) {
  return (Widen5(p >> 11) << 16) | (Widen6((p >> 5) & 0x3F) << 8) | Widen5(p & 0x1F);
}

uint32_t From555(uint16_t p) {
  return (Widen5((p >> 10) & 0x1F) << 16) | (Widen5((p >> 5) & 0x1F) << 8) | Widen5(p & 0x1F);
}

#if defined(__SSE2__)
// The divisions as multiplies and shifts in 16-bit lanes, exact over each
// colour's range: v * 255 / 31 = v * 1053 >> 7 for v < 32, and v / 24 =
// v * 43 >> 10 for v < 64.
inline __m128i Widen5Lanes(__m128i v) {
  return _mm_srli_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(1053)), 7);
}

inline __m128i Widen6Lanes(__m128i v) {
  return _mm_add_epi16(_mm_slli_epi16(v, 2), _mm_srli_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(43)), 10));
}

// Eight 16-bit pixels to eight 32-bit ones: red at bit RedShift, green at
// bit 5 (GreenBits wide), blue at bit 0.
template <int RedShift, int GreenBits>
inline void ExpandEight(uint32_t* out, __m128i p) {
  const __m128i five = _mm_set1_epi16(0x1F);
  const __m128i red = Widen5Lanes(_mm_and_si128(_mm_srli_epi16(p, RedShift), five));
  const __m128i greenBits = _mm_and_si128(_mm_srli_epi16(p, 5), _mm_set1_epi16((1 << GreenBits) - 1));
  const __m128i green = GreenBits == 6 ? Widen6Lanes(greenBits) : Widen5Lanes(greenBits);
  const __m128i blue = Widen5Lanes(_mm_and_si128(p, five));
  // Lanes: green << 8 | blue is the low half of each pixel, red the high.
  const __m128i greenBlue = _mm_or_si128(_mm_slli_epi16(green, 8), blue);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(greenBlue, red));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(greenBlue, red));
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
    ExpandEight<11, 6>(out + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
  }
#endif
  ExpandRow565Plain(out + i, in + i, count - i);
}

void ExpandRow555(uint32_t* out, const uint16_t* in, int count) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 8 <= count; i += 8) {
    ExpandEight<10, 5>(out + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
  }
#endif
  ExpandRow555Plain(out + i, in + i, count - i);
}

}  // namespace plat

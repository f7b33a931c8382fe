/*
 * Widens rows of 16-bit 5-6-5 or 5-5-5 pixels to 32 bits. The fast row functions work in falling
 * widths: blocks of sixteen where the processor has AVX2, then blocks of eight with SSE2, then the
 * plain loop for the rest, with i marking how far the row is done. Each width computes the same
 * integer results, so the handover points do not show in the output.
 */
#include "platform/pixel_expand.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace plat {

namespace {

// The product comes before the division to keep the fraction until the end: 16 gives 4080 / 31 =
// 131, and 31 gives exactly 255.
uint32_t Widen5(uint32_t v) { return v * 255 / 31; }
uint32_t Widen6(uint32_t v) { return 4 * v + v / 24; }

uint32_t From565(uint16_t p) {
  // A 16-bit value shifted down by 11 has just the five red bits left, so red needs no mask.
  return (Widen5(p >> 11) << 16) | (Widen6((p >> 5) & 0x3F) << 8) | Widen5(p & 0x1F);
}

uint32_t From555(uint16_t p) {
  // Red is masked here because bit 15 is not part of the colour.
  return (Widen5((p >> 10) & 0x1F) << 16) | (Widen5((p >> 5) & 0x1F) << 8) | Widen5(p & 0x1F);
}

#if defined(__SSE2__)
// The divisions as multiplies and shifts in 16-bit lanes, exact over each
// colour's range: v * 255 / 31 = v * 1053 >> 7 for v < 32, and v / 24 =
// v * 43 >> 10 for v < 64.
inline __m128i Widen5Lanes(__m128i v) {
  // The largest product, 31 * 1053 = 32,643, fits a 16-bit lane, so the low half that mullo keeps
  // is the whole product.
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
  // The mask drops bit 15 when RedShift is 10; at 11 it changes nothing.
  const __m128i red = Widen5Lanes(_mm_and_si128(_mm_srli_epi16(p, RedShift), five));
  const __m128i greenBits = _mm_and_si128(_mm_srli_epi16(p, 5), _mm_set1_epi16((1 << GreenBits) - 1));
  const __m128i green = GreenBits == 6 ? Widen6Lanes(greenBits) : Widen5Lanes(greenBits);
  const __m128i blue = Widen5Lanes(_mm_and_si128(p, five));
  // Lanes: green << 8 | blue is the low half of each pixel, red the high.
  const __m128i greenBlue = _mm_or_si128(_mm_slli_epi16(green, 8), blue);
  // Interleaving puts greenBlue in the low 16 bits and red in the high. The 5-6-5 pixel 0xFFFF has
  // greenBlue 0xFEFF and red 0x00FF, giving 0x00FFFEFF.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(greenBlue, red));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(greenBlue, red));
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define NIBBLE_HAVE_AVX2_EXPAND 1
// Lets single functions use AVX2 while the rest of the file keeps the build's baseline, so they
// may be called only after HaveAvx2 says yes.
#define NIBBLE_AVX2 __attribute__((target("avx2")))

NIBBLE_AVX2 inline __m256i Widen5Wide(__m256i v) {
  return _mm256_srli_epi16(_mm256_mullo_epi16(v, _mm256_set1_epi16(1053)), 7);
}

// The same as ExpandEight, sixteen pixels at a time.
template <int RedShift, int GreenBits>
NIBBLE_AVX2 void ExpandSixteenRow(uint32_t* out, const uint16_t* in, int count) {
  const __m256i five = _mm256_set1_epi16(0x1F);
  // Whole groups of sixteen only; the last count % 16 pixels are left to the caller.
  for (int i = 0; i + 16 <= count; i += 16) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    // In 5-6-5 red is the top five bits: the shift alone leaves it.
    const __m256i redBits =
        RedShift == 11 ? _mm256_srli_epi16(p, 11) : _mm256_and_si256(_mm256_srli_epi16(p, RedShift), five);
    const __m256i red = Widen5Wide(redBits);
    const __m256i greenBits = _mm256_and_si256(_mm256_srli_epi16(p, 5), _mm256_set1_epi16((1 << GreenBits) - 1));
    const __m256i green =
        GreenBits == 6 ? _mm256_add_epi16(_mm256_slli_epi16(greenBits, 2),
                                          _mm256_srli_epi16(_mm256_mullo_epi16(greenBits, _mm256_set1_epi16(43)), 10))
                       : Widen5Wide(greenBits);
    const __m256i blue = Widen5Wide(_mm256_and_si256(p, five));
    const __m256i greenBlue = _mm256_or_si256(_mm256_slli_epi16(green, 8), blue);
    // Unpack works within each half: pixels 0-3 and 8-11 low, 4-7 and 12-15 high.
    const __m256i low = _mm256_unpacklo_epi16(greenBlue, red);
    const __m256i high = _mm256_unpackhi_epi16(greenBlue, red);
    // 0x20 joins the two lower halves, pixels 0-3 and 4-7; 0x31 joins the upper ones, 8-11 and
    // 12-15. This restores the order that the per-half unpack split.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), _mm256_permute2x128_si256(low, high, 0x31));
  }
}

bool HaveAvx2() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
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
#if defined(NIBBLE_HAVE_AVX2_EXPAND)
  if (HaveAvx2()) {
    ExpandSixteenRow<11, 6>(out, in, count);
    // Must match what ExpandSixteenRow wrote. For 45 pixels i becomes 32, the SSE2 loop takes it
    // to 40 and the plain loop does the last 5.
    i = count / 16 * 16;
  }
#endif
#if defined(__SSE2__)
  for (; i + 8 <= count; i += 8) {
    ExpandEight<11, 6>(out + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
  }
#endif
  // Does the whole row where neither vector path is built in, and nothing when i has reached
  // count.
  ExpandRow565Plain(out + i, in + i, count - i);
}

void ExpandRow555(uint32_t* out, const uint16_t* in, int count) {
  int i = 0;
#if defined(NIBBLE_HAVE_AVX2_EXPAND)
  if (HaveAvx2()) {
    ExpandSixteenRow<10, 5>(out, in, count);
    // The same handover as in ExpandRow565: the index resumes after the last whole group of
    // sixteen.
    i = count / 16 * 16;
  }
#endif
#if defined(__SSE2__)
  for (; i + 8 <= count; i += 8) {
    ExpandEight<10, 5>(out + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
  }
#endif
  ExpandRow555Plain(out + i, in + i, count - i);
}

}  // namespace plat

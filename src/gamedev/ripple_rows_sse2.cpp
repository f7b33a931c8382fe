// The water's rows with SSE2: eight heights at a time. The refraction works
// out eight source offsets at a time and fetches the pixels one by one: on
// the processors measured that beats a gather. The AVX2 set is in
// ripple_rows_avx2.cpp.

#include "gamedev/ripple_rows.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <emmintrin.h>

namespace gamedev {

namespace {

inline __m128i Load8(const int16_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void StepRowSse2(int16_t* c, const int16_t* p, const int16_t* up, const int16_t* down, int x0,
                 int x1) {
  int x = x0;
  for (; x + 8 <= x1; x += 8) {
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(Load8(p + x - 1), Load8(up + x)),
                                      _mm_add_epi16(Load8(p + x + 1), Load8(down + x)));
    const __m128i d = _mm_sub_epi16(_mm_srai_epi16(sum, 1), Load8(c + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x), _mm_sub_epi16(d, _mm_srai_epi16(d, 7)));
  }
  for (; x < x1; ++x) {
    c[x] = RippleStepCell(c[x], p[x - 1], p[x + 1], up[x], down[x]);
  }
}

// Sign-extends the low (or high) four of eight 16-bit values to 32 bits.
inline __m128i WidenLow(__m128i v) {
  return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
}
inline __m128i WidenHigh(__m128i v) {
  return _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
}

// Plane offsets of four pixels displaced by (dx, dy), or undisplaced where
// the displaced one is off the water. `base` holds the undisplaced offsets.
inline __m128i Offsets(__m128i dx, __m128i dy, __m128i xs, __m128i ys, __m128i base,
                       __m128i left, __m128i top, __m128i right, __m128i bottom) {
  const __m128i sx = _mm_add_epi32(xs, dx);
  const __m128i sy = _mm_add_epi32(ys, dy);
  const __m128i outside = _mm_or_si128(
      _mm_or_si128(_mm_cmplt_epi32(sx, left), _mm_cmpgt_epi32(sx, right)),
      _mm_or_si128(_mm_cmplt_epi32(sy, top), _mm_cmpgt_epi32(sy, bottom)));
  // sy * 400 + sx = (sy << 8) + (sy << 7) + (sy << 4) + sx
  const __m128i moved = _mm_add_epi32(
      _mm_add_epi32(_mm_slli_epi32(sy, 8), _mm_slli_epi32(sy, 7)),
      _mm_add_epi32(_mm_slli_epi32(sy, 4), sx));
  return _mm_or_si128(_mm_and_si128(outside, base), _mm_andnot_si128(outside, moved));
}

void RenderRowSse2(uint32_t* dst, const uint32_t* scene, const int16_t* h, const int16_t* up,
                   const int16_t* down, int y, int x0, int x1, int left, int top, int right,
                   int bottom) {
  const __m128i vLeft = _mm_set1_epi32(left), vTop = _mm_set1_epi32(top);
  const __m128i vRight = _mm_set1_epi32(right), vBottom = _mm_set1_epi32(bottom);
  const __m128i ys = _mm_set1_epi32(y);
  const __m128i step = _mm_set1_epi32(4);
  int x = x0;
  __m128i xs = _mm_add_epi32(_mm_set1_epi32(x0), _mm_setr_epi32(0, 1, 2, 3));
  __m128i base = _mm_add_epi32(xs, _mm_set1_epi32(y * 400));
  for (; x + 8 <= x1; x += 8) {
    const __m128i l = Load8(h + x - 1), r = Load8(h + x + 1);
    const __m128i u = Load8(up + x), d = Load8(down + x);
    const __m128i dx0 = _mm_srai_epi32(_mm_sub_epi32(WidenLow(l), WidenLow(r)), 3);
    const __m128i dx1 = _mm_srai_epi32(_mm_sub_epi32(WidenHigh(l), WidenHigh(r)), 3);
    const __m128i dy0 = _mm_srai_epi32(_mm_sub_epi32(WidenLow(u), WidenLow(d)), 3);
    const __m128i dy1 = _mm_srai_epi32(_mm_sub_epi32(WidenHigh(u), WidenHigh(d)), 3);
    const __m128i first = Offsets(dx0, dy0, xs, ys, base, vLeft, vTop, vRight, vBottom);
    const __m128i firstBase = base;
    xs = _mm_add_epi32(xs, step);
    base = _mm_add_epi32(base, step);
    const __m128i second = Offsets(dx1, dy1, xs, ys, base, vLeft, vTop, vRight, vBottom);
    const __m128i still = _mm_and_si128(_mm_cmpeq_epi32(first, firstBase), _mm_cmpeq_epi32(second, base));
    xs = _mm_add_epi32(xs, step);
    base = _mm_add_epi32(base, step);
    if (_mm_movemask_epi8(still) == 0xFFFF) {
      // Still water here: eight pixels straight across.
      const uint32_t* from = scene + y * 400 + x;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4)));
      continue;
    }
    alignas(16) int32_t offsets[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(offsets), first);
    _mm_store_si128(reinterpret_cast<__m128i*>(offsets + 4), second);
    for (int i = 0; i < 8; ++i) {
      dst[x + i] = scene[offsets[i]];
    }
  }
  for (; x < x1; ++x) {
    dst[x] = RippleRenderCell(scene, h, up, down, x, y, left, top, right, bottom);
  }
}

const RippleRows Sse2Rows = {"sse2", StepRowSse2, RenderRowSse2};

}  // namespace

const RippleRows* Sse2RippleRows() {
  return &Sse2Rows;
}

}  // namespace gamedev

#else

namespace gamedev {

const RippleRows* Sse2RippleRows() {
  return nullptr;
}

}  // namespace gamedev

#endif

// The water's rows with AVX2: sixteen heights at a time, the refraction's
// source offsets eight at a time with the pixels fetched one by one (on the
// processors measured that beats a gather). Offered only where the processor
// runs AVX2.

#include "gamedev/ripple_rows.h"
#include "platform/fast_path.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

namespace gamedev {

// Compiles just the marked functions for AVX2, so Avx2RippleRows itself can run on a processor
// without it. Helpers that use the intrinsics need the mark too.
#define NIBBLE_AVX2 __attribute__((target("avx2")))

namespace {

NIBBLE_AVX2 inline __m256i Load16(const int16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

NIBBLE_AVX2 void StepRowAvx2(int16_t* c, const int16_t* p, const int16_t* up,
                             const int16_t* down, int x0, int x1) {
  int x = x0;
  for (; x + 16 <= x1; x += 16) {
    // These adds and subtracts wrap in 16 bits like the casts in RippleStepCell; saturating ones
    // would give other heights. Neighbours summing to 400 over an old height of 40 give d = 160,
    // stored as 160 - 1 = 159.
    const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(Load16(p + x - 1), Load16(up + x)),
                                         _mm256_add_epi16(Load16(p + x + 1), Load16(down + x)));
    const __m256i d = _mm256_sub_epi16(_mm256_srai_epi16(sum, 1), Load16(c + x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(c + x),
                        _mm256_sub_epi16(d, _mm256_srai_epi16(d, 7)));
  }
  // Sse2RippleRows is not checked for null: it returns its set under the same preprocessor
  // condition as this branch. For x0 = 1, x1 = 399 it gets the last 14 cells, from x = 385.
  Sse2RippleRows()->step(c, p, up, down, x, x1);  // the rest eight at a time
}

// Heights are widened before subtracting, since a difference can leave 16 bits: 30000 - (-30000) =
// 60000 would wrap to -5536.
NIBBLE_AVX2 inline __m256i Widen8(const int16_t* p) {
  return _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

NIBBLE_AVX2 void RenderRowAvx2(uint32_t* dst, const uint32_t* scene, const int16_t* h,
                               const int16_t* up, const int16_t* down, int y, int x0, int x1,
                               int left, int top, int right, int bottom) {
  const __m256i vLeft = _mm256_set1_epi32(left), vTop = _mm256_set1_epi32(top);
  const __m256i vRight = _mm256_set1_epi32(right), vBottom = _mm256_set1_epi32(bottom);
  const __m256i ys = _mm256_set1_epi32(y);
  const __m256i step = _mm256_set1_epi32(8);
  __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(x0), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  __m256i base = _mm256_add_epi32(xs, _mm256_set1_epi32(y * 400));
  int x = x0;
  for (; x + 8 <= x1; x += 8) {
    // The arithmetic shift rounds down, so a difference of 7 moves nothing but -1 moves one pixel
    // left.
    const __m256i dx = _mm256_srai_epi32(_mm256_sub_epi32(Widen8(h + x - 1), Widen8(h + x + 1)), 3);
    const __m256i dy = _mm256_srai_epi32(_mm256_sub_epi32(Widen8(up + x), Widen8(down + x)), 3);
    const __m256i sx = _mm256_add_epi32(xs, dx);
    const __m256i sy = _mm256_add_epi32(ys, dy);
    const __m256i outside = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpgt_epi32(vLeft, sx), _mm256_cmpgt_epi32(sx, vRight)),
        _mm256_or_si256(_mm256_cmpgt_epi32(vTop, sy), _mm256_cmpgt_epi32(sy, vBottom)));
    const __m256i moved = _mm256_add_epi32(_mm256_mullo_epi32(sy, _mm256_set1_epi32(400)), sx);
    // Must come before any fetch, since a displaced offset may point off the plane. At x = 10, y =
    // 5 with dx = 3, dy = -1 the choice is 4 * 400 + 13 = 1613, or 2010 when outside.
    const __m256i offsets = _mm256_blendv_epi8(moved, base, outside);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(offsets, base)) == -1) {
      // Still water here: eight pixels straight across.
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(scene + y * 400 + x)));
    } else {
      // The aligned store below needs a 32-byte boundary.
      alignas(32) int32_t at[8];
      _mm256_store_si256(reinterpret_cast<__m256i*>(at), offsets);
      for (int i = 0; i < 8; ++i) {
        dst[x + i] = scene[at[i]];
      }
    }
    xs = _mm256_add_epi32(xs, step);
    base = _mm256_add_epi32(base, step);
  }
  for (; x < x1; ++x) {
    dst[x] = RippleRenderCell(scene, h, up, down, x, y, left, top, right, bottom);
  }
}

const RippleRows Avx2Rows = {"avx2", StepRowAvx2, RenderRowAvx2};

}  // namespace

const RippleRows* Avx2RippleRows() { return plat::OfferFor(plat::InstructionSet::Avx2, Avx2Rows); }

}  // namespace gamedev

#else

namespace gamedev {

// Keeps the symbol defined, since ripple.cpp names it on every target.
const RippleRows* Avx2RippleRows() { return nullptr; }

}  // namespace gamedev

#endif

// The textured spans eight pixels at a time with AVX2: the eight texels are
// fetched by one gather, sorted by their coverage code with compares, and
// every rule is worked out for all eight before the right one is picked. The
// last one to seven pixels of a span take the word-at-a-time spans.

#include "gamedev/quad_spans.h"
#include "platform/fast_path.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#include "gamedev/byte_mix_avx2.h"

#include "gamedev/texture.h"

namespace gamedev {

#define NIBBLE_AVX2 __attribute__((target("avx2")))

namespace {

// The eight texels at u + i * du, v + i * dv, with the step for the next
// eight.
struct Walk {
  __m256i u, v, du8, dv8;

  NIBBLE_AVX2 Walk(uint32_t u0, uint32_t v0, int32_t du, int32_t dv) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    u = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u0)), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du)));
    v = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v0)), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dv)));
    du8 = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(du) * 8));
    dv8 = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(dv) * 8));
  }

  NIBBLE_AVX2 __m256i Fetch(const uint32_t* texels) {
    // Row (v >> 23) & 255 times 256, plus column (u >> 23) & 255.
    const __m256i at = _mm256_or_si256(
        _mm256_and_si256(_mm256_srli_epi32(v, 15), _mm256_set1_epi32(0xFF00)),
        _mm256_and_si256(_mm256_srli_epi32(u, 23), _mm256_set1_epi32(0xFF)));
    u = _mm256_add_epi32(u, du8);
    v = _mm256_add_epi32(v, dv8);
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), at, 4);
  }
};

// The coverage classes of eight texels, as lane masks.
struct Classes {
  __m256i transparent, opaque, threeQuarters, half;

  NIBBLE_AVX2 explicit Classes(__m256i t) {
    // Unsigned order by flipping the top bit and comparing signed.
    const __m256i flipped = _mm256_xor_si256(t, _mm256_set1_epi32(static_cast<int>(0x80000000u)));
    transparent = _mm256_cmpeq_epi32(t, _mm256_set1_epi32(static_cast<int>(TransparentTexel)));
    opaque = _mm256_cmpgt_epi32(_mm256_setzero_si256(), flipped);
    threeQuarters = _mm256_cmpgt_epi32(flipped, _mm256_set1_epi32(0x2FFFFFFF));
    const __m256i atLeastHalf = _mm256_cmpgt_epi32(flipped, _mm256_set1_epi32(0x1FFFFFFF));
    half = _mm256_andnot_si256(threeQuarters, atLeastHalf);
  }
};

NIBBLE_AVX2 inline __m256i Select(__m256i mask, __m256i yes, __m256i no) {
  return _mm256_blendv_epi8(no, yes, mask);
}

// The texel laid over the plane by its coverage (see the word spans).
NIBBLE_AVX2 inline __m256i Cover(__m256i t, __m256i d, const Classes& c) {
  const __m256i d4 = _mm256_and_si256(d, _mm256_set1_epi32(0x00FCFCFC));
  const __m256i d2 = _mm256_and_si256(d, _mm256_set1_epi32(0x00FEFEFE));
  const __m256i three = _mm256_srli_epi32(_mm256_add_epi32(t, d4), 2);
  const __m256i half = _mm256_srli_epi32(_mm256_add_epi32(t, d2), 1);
  const __m256i quarter =
      _mm256_srli_epi32(_mm256_add_epi32(t, _mm256_add_epi32(d4, _mm256_add_epi32(d4, d4))), 2);
  return Select(c.opaque, t, Select(c.threeQuarters, three, Select(c.half, half, quarter)));
}

template <typename Rule>
NIBBLE_AVX2 void Span8(uint32_t* dst, int count, uint32_t u, uint32_t v, int32_t du, int32_t dv,
                       const uint32_t* texels, int alpha, const Rule rule, QuadSpanProc rest) {
  if (count < 16) {
    rest(dst, count, u, v, du, dv, texels, alpha);  // too short to pay for the set-up
    return;
  }
  Walk walk(u, v, du, dv);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i t = walk.Fetch(texels);
    const Classes classes(t);
    __m256i* at = reinterpret_cast<__m256i*>(dst + i);
    const __m256i d = _mm256_loadu_si256(at);
    _mm256_storeu_si256(at, Select(classes.transparent, d, rule(t, d, classes)));
  }
  if (i < count) {
    const uint32_t done = static_cast<uint32_t>(i);
    rest(dst + i, count - i, u + done * static_cast<uint32_t>(du), v + done * static_cast<uint32_t>(dv),
         du, dv, texels, alpha);
  }
}

struct CoverRule {
  NIBBLE_AVX2 __m256i operator()(__m256i t, __m256i d, const Classes& c) const {
    return Cover(t, d, c);
  }
};

struct LightRule {
  NIBBLE_AVX2 __m256i operator()(__m256i t, __m256i d, const Classes& c) const {
    const __m256i light =
        Select(c.opaque, t, Select(c.half, _mm256_srli_epi32(t, 1), _mm256_srli_epi32(t, 2)));
    return _mm256_adds_epu8(d, light);
  }
};

struct BlendRule {
  __m256i weights;
  NIBBLE_AVX2 __m256i operator()(__m256i t, __m256i d, const Classes& c) const {
    return MixBytesAvx2(Cover(t, d, c), d, weights);
  }
};

NIBBLE_AVX2 void CopySpan(uint32_t* dst, int count, uint32_t u, uint32_t v, int32_t du, int32_t dv,
                          const uint32_t* texels, int alpha) {
  Span8(dst, count, u, v, du, dv, texels, alpha, CoverRule{}, WordQuadSpans.copy);
}

NIBBLE_AVX2 void AddSpan(uint32_t* dst, int count, uint32_t u, uint32_t v, int32_t du, int32_t dv,
                         const uint32_t* texels, int alpha) {
  Span8(dst, count, u, v, du, dv, texels, alpha, LightRule{}, WordQuadSpans.add);
}

NIBBLE_AVX2 void BlendSpan(uint32_t* dst, int count, uint32_t u, uint32_t v, int32_t du,
                           int32_t dv, const uint32_t* texels, int alpha) {
  if (alpha == 0) {
    return;  // the plane keeps every pixel (and 256 would not fit the weight byte)
  }
  const __m256i weights = _mm256_set1_epi16(static_cast<short>(alpha | (256 - alpha) << 8));
  Span8(dst, count, u, v, du, dv, texels, alpha, BlendRule{weights}, WordQuadSpans.blend);
}

const QuadSpans Avx2Spans = {"avx2", CopySpan, AddSpan, BlendSpan};

}  // namespace

const QuadSpans* Avx2QuadSpans() { return plat::OfferFor(plat::InstructionSet::Avx2, Avx2Spans); }

}  // namespace gamedev

#else

namespace gamedev {

const QuadSpans* Avx2QuadSpans() { return nullptr; }

}  // namespace gamedev

#endif

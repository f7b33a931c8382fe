// Faster spans for the textured quadrilaterals: the same rules per texel,
// with the byte arithmetic done on whole words (two bytes at a time in 16-bit
// lanes, or one SSE2 instruction for the saturating add) instead of byte by
// byte. Plain C++ apart from the add, so it serves every processor.

#include "gamedev/quad_spans.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gamedev/texture.h"

namespace gamedev {

namespace {

inline uint32_t AddBytes(uint32_t d, uint32_t s) {
#if defined(__SSE2__)
  return static_cast<uint32_t>(
      _mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(d)),
                                      _mm_cvtsi32_si128(static_cast<int>(s)))));
#else
  const uint32_t low = (d & 0x7F7F7F7Fu) + (s & 0x7F7F7F7Fu);
  const uint32_t carry = ((d & s) | ((d | s) & low)) & 0x80808080u;
  const uint32_t sum = low ^ ((d ^ s) & 0x80808080u);
  return sum | ((carry >> 7) * 0xFFu);
#endif
}

// floor((s * alpha + d * (256 - alpha)) / 256) per byte: bytes 0 and 2, then
// 1 and 3, in 16-bit lanes that never carry into each other (65,280 at most).
inline uint32_t BlendBytes(uint32_t s, uint32_t d, uint32_t alpha, uint32_t rest) {
  const uint32_t even = (((s & 0x00FF00FFu) * alpha + (d & 0x00FF00FFu) * rest) >> 8) & 0x00FF00FFu;
  const uint32_t odd = (((s >> 8) & 0x00FF00FFu) * alpha + ((d >> 8) & 0x00FF00FFu) * rest) & 0xFF00FF00u;
  return even | odd;
}

inline uint32_t Cover(uint32_t t, uint32_t d) {
  if (t < 0x80000000u) {
    return t;
  }
  if (t >= 0xB0000000u) {
    return (t + (d & 0x00FCFCFCu)) >> 2;
  }
  if (t >= 0xA0000000u) {
    return (t + (d & 0x00FEFEFEu)) >> 1;
  }
  return (t + 3 * (d & 0x00FCFCFCu)) >> 2;
}

inline uint32_t Light(uint32_t t) {
  if (t < 0x80000000u) {
    return t;
  }
  return (t >= 0xA0000000u && t < 0xB0000000u) ? t >> 1 : t >> 2;
}

inline uint32_t Fetch(const uint32_t* texels, uint32_t u, uint32_t v) {
  return texels[((v >> 15) & 0xFF00u) | ((u >> 23) & 0xFFu)];
}

void CopySpan(uint32_t* dst, int count, uint32_t u, uint32_t v, int32_t du, int32_t dv,
              const uint32_t* texels, int) {
  for (int i = 0; i < count; ++i, u += du, v += dv) {
    const uint32_t t = Fetch(texels, u, v);
    if (t != TransparentTexel) {
      dst[i] = Cover(t, dst[i]);
    }
  }
}

void AddSpan(uint32_t* dst, int count, uint32_t u, uint32_t v, int32_t du, int32_t dv,
             const uint32_t* texels, int) {
  for (int i = 0; i < count; ++i, u += du, v += dv) {
    const uint32_t t = Fetch(texels, u, v);
    if (t != TransparentTexel) {
      dst[i] = AddBytes(dst[i], Light(t));
    }
  }
}

void BlendSpan(uint32_t* dst, int count, uint32_t u, uint32_t v, int32_t du, int32_t dv,
               const uint32_t* texels, int alpha) {
  const uint32_t a = static_cast<uint32_t>(alpha);
  const uint32_t rest = 256 - a;
  for (int i = 0; i < count; ++i, u += du, v += dv) {
    const uint32_t t = Fetch(texels, u, v);
    if (t != TransparentTexel) {
      const uint32_t d = dst[i];
      dst[i] = BlendBytes(Cover(t, d), d, a, rest);
    }
  }
}

}  // namespace

const QuadSpans WordQuadSpans = {"words", CopySpan, AddSpan, BlendSpan};

}  // namespace gamedev

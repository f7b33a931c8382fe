#pragma once
// The per-row work of the textured quadrilaterals: `count` plane pixels from
// dst on, each taking the texel at (u >> 23, v >> 23) of the 256 x 256
// texture, u and v stepping by du and dv. Interchangeable sets as for the
// image rows; every set gives the same bytes.

#include <cstdint>

namespace gamedev {

using QuadSpanProc = void (*)(uint32_t* dst, int count, uint32_t u, uint32_t v, int32_t du,
                              int32_t dv, const uint32_t* texels, int alpha);

struct QuadSpans {
  const char* name;
  QuadSpanProc copy;
  QuadSpanProc add;
  QuadSpanProc blend;  // alpha 0..255
};

// Straight from the rules, byte by byte: the reference for the others.
extern const QuadSpans PortableQuadSpans;
// Whole-word arithmetic, on any processor.
extern const QuadSpans WordQuadSpans;
// Eight pixels at a time; null where not built or the processor lacks AVX2.
const QuadSpans* Avx2QuadSpans();

const QuadSpans& CurrentQuadSpans();
void UseQuadSpans(const QuadSpans& spans);

// The texel a span reads at (u, v). Coordinates beyond the texture wrap
// round instead of reading past it.
inline uint32_t SampleTexel(const uint32_t* texels, uint32_t u, uint32_t v) {
  return texels[((v >> 23) & 255) * 256 + ((u >> 23) & 255)];
}

}  // namespace gamedev

#include "gamedev/quad_spans.h"

#include "gamedev/texture.h"
#include "platform/fast_path.h"

namespace gamedev {

namespace {

uint32_t AddBytes(uint32_t d, uint32_t s) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sum = ((d >> shift) & 0xFF) + ((s >> shift) & 0xFF);
    result |= (sum > 255 ? 255 : sum) << shift;
  }
  return result;
}

uint32_t BlendBytes(uint32_t s, uint32_t d, int alpha) {
  const uint32_t sw = static_cast<uint32_t>(alpha);
  const uint32_t dw = 256 - sw;
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t mix = (((s >> shift) & 0xFF) * sw + ((d >> shift) & 0xFF) * dw) >> 8;
    result |= (mix & 0xFF) << shift;
  }
  return result;
}

// The texel laid over the plane pixel by its coverage: the texel itself when
// opaque, otherwise the coverage-weighted mean of texture and plane.
uint32_t Cover(uint32_t t, uint32_t d) {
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

// The share of the texel's colour that light adds: all, three quarters, half
// or a quarter.
uint32_t Light(uint32_t t) {
  if (t < 0x80000000u) {
    return t;
  }
  if (t >= 0xB0000000u) {
    return t >> 2;
  }
  if (t >= 0xA0000000u) {
    return t >> 1;
  }
  return t >> 2;
}

void CopySpan(uint32_t* dst, int count, uint32_t u, uint32_t v, int32_t du, int32_t dv,
              const uint32_t* texels, int) {
  for (int i = 0; i < count; ++i, u += du, v += dv) {
    const uint32_t t = SampleTexel(texels, u, v);
    if (t != TransparentTexel) {
      dst[i] = Cover(t, dst[i]);
    }
  }
}

void AddSpan(uint32_t* dst, int count, uint32_t u, uint32_t v, int32_t du, int32_t dv,
             const uint32_t* texels, int) {
  for (int i = 0; i < count; ++i, u += du, v += dv) {
    const uint32_t t = SampleTexel(texels, u, v);
    if (t != TransparentTexel) {
      dst[i] = AddBytes(dst[i], Light(t));
    }
  }
}

void BlendSpan(uint32_t* dst, int count, uint32_t u, uint32_t v, int32_t du, int32_t dv,
               const uint32_t* texels, int alpha) {
  for (int i = 0; i < count; ++i, u += du, v += dv) {
    const uint32_t t = SampleTexel(texels, u, v);
    if (t != TransparentTexel) {
      dst[i] = BlendBytes(Cover(t, dst[i]), dst[i], alpha);
    }
  }
}

}  // namespace

const QuadSpans PortableQuadSpans = {"portable", CopySpan, AddSpan, BlendSpan};

namespace {
// Whole words beat bytes on any processor: the portable set is only the
// reference.
plat::FastPath<QuadSpans> Spans({Avx2QuadSpans}, WordQuadSpans);
}  // namespace

const QuadSpans& CurrentQuadSpans() { return Spans.Current(); }
void UseQuadSpans(const QuadSpans& spans) { Spans.Use(spans); }

}  // namespace gamedev

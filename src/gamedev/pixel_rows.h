#pragma once
// The per-row work of the image operations, in interchangeable sets: the
// portable one written straight from the formulas, and faster ones for the
// processors that have them. Every set gives the same bytes.
//
// A row is `count` pixels of the image (src) put onto the plane (dst). Fade
// levels and blend weights passed here are 1..255; the callers handle the
// ends of the range.

#include <cstdint>

namespace gamedev {

struct PixelRows {
  const char* name;
  void (*copyKeyed)(uint32_t* dst, const uint32_t* src, int count);
  void (*addKeyed)(uint32_t* dst, const uint32_t* src, int count);
  void (*subtract)(uint32_t* dst, const uint32_t* src, int count);
  void (*subtractKeyed)(uint32_t* dst, const uint32_t* src, int count);
  void (*fade)(uint32_t* dst, const uint32_t* src, int count, int level);
  void (*blend)(uint32_t* dst, const uint32_t* src, int count, int alpha);
  void (*blendKeyed)(uint32_t* dst, const uint32_t* src, int count, int alpha);
};

// Straight from the formulas, one byte at a time; the reference for the rest.
extern const PixelRows PortablePixelRows;

// Null where the set is not built in or the processor lacks it.
const PixelRows* Sse2PixelRows();
const PixelRows* Avx2PixelRows();

// The set the image operations use: the fastest available unless a test or
// benchmark chose another.
const PixelRows& CurrentPixelRows();
void UsePixelRows(const PixelRows& rows);

}  // namespace gamedev

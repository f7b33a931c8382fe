#pragma once
// The rows of the constant-opacity modes (BlitAlpha, BlitAlphaKeyed), in
// interchangeable sets like the renderer's: the portable one written
// straight from the rules of blit_pixel.h, and wider ones for the
// processors that have them. Every set gives the same bytes.

#include <cstdint>

namespace media {

struct AlphaRows {
  const char* name;
  // cols pixels of d become BlitAlpha of s over d with the destination
  // weight w; with `keyed`, CanvasKey pixels of s leave d as it was.
  void (*row)(uint16_t* d, const uint16_t* s, int32_t cols, uint16_t w, bool keyed);
};

// One pixel at a time: the reference for the rest.
extern const AlphaRows PortableAlphaRows;
// Eight, sixteen and thirty-two pixels at a time; null where the set is not
// built in or the processor lacks it.
const AlphaRows* Sse2AlphaRows();
const AlphaRows* Avx2AlphaRows();
const AlphaRows* Avx512AlphaRows();

// The set the blits use: the widest available unless a test or benchmark
// chose another.
const AlphaRows& CurrentAlphaRows();
void UseAlphaRows(const AlphaRows& rows);

// The SSE2 row (plain where SSE2 is not built in): the wider rows finish
// the last pixels of a row with it.
void AlphaRowSse2(uint16_t* d, const uint16_t* s, int32_t cols, uint16_t w, bool keyed);

}  // namespace media

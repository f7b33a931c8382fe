#include "gamedev/pixel_rows.h"

// The SSE2 and AVX2 sets are not built yet.
const PixelRows* Sse2PixelRows() {
  return nullptr;
}

const PixelRows* Avx2PixelRows() {
  return nullptr;
}

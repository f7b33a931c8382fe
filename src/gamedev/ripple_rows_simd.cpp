#include "gamedev/ripple_rows.h"

// The SSE2 and AVX2 rows are not built yet.
const RippleRows* Sse2RippleRows() {
  return nullptr;
}

const RippleRows* Avx2RippleRows() {
  return nullptr;
}

#include "gamedev/quad_spans.h"

// No faster spans are built yet.
const QuadSpans* FastQuadSpans() {
  return nullptr;
}

#include <cmath>
#include <numbers>

#include "gamedev/textured_quad.h"

namespace gamedev {

namespace {

struct RotationTables {
  int32_t sine[256];
  int32_t cosine[256];

  RotationTables() {
    // sin and cos * 2^30, truncated toward zero: the quarter turns that come
    // out a hair off zero in floating point are exactly 0.
    for (int i = 0; i < 256; ++i) {
      const double angle = 2.0 * std::numbers::pi * i / 256.0;
      sine[i] = static_cast<int32_t>(std::sin(angle) * 1073741824.0);
      cosine[i] = static_cast<int32_t>(std::cos(angle) * 1073741824.0);
    }
  }
};

const RotationTables& Tables() {
  static const RotationTables tables;
  return tables;
}

// The upper half of a 64-bit product: floor(p / 2^32).
int32_t High(int64_t product) {
  return static_cast<int32_t>(product >> 32);
}

}  // namespace

int32_t RotationSine(int index) {
  return Tables().sine[index & 255];
}

int32_t RotationCosine(int index) {
  return Tables().cosine[index & 255];
}

void RotatePoint(int& x, int& y, int angle) {
  const int64_t s = RotationSine(angle);
  const int64_t c = RotationCosine(angle);
  const int64_t oldX = x;
  const int64_t oldY = y;
  x = static_cast<int>(4 * int64_t{High(oldX * c)} - 4 * int64_t{High(oldY * s)});
  y = static_cast<int>(4 * int64_t{High(oldX * s)} + 4 * int64_t{High(oldY * c)});
}

}  // namespace gamedev

/*
 * Turns coordinates and a seed into repeatable patterns, keeping no state between calls, so they
 * may come in any order. Integer lattice points are hashed. Smooth noise blends the four hashed
 * corners around a point, and layered noise sums several such blends. The cellular pattern takes
 * one feature point per cell from the same hash.
 */
#include "noise.h"

#include <cmath>

#include "portable_math.h"

static uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

static float Lattice(int32_t x, int32_t y, uint32_t seed) {
  // 24 bits fit a float exactly: 0 gives -1, and 16777215 / 8388607.5 - 1 gives 1.
  return static_cast<float>(Hash(x, y, seed) & 0xFFFFFF) / 8388607.5f - 1.0f;
}

float ValueNoise(float x, float y, uint32_t seed) {
  // Rounding down also works below zero: x = -0.25 gives cell -1 and tx = 0.75.
  const float fx = std::floor(x), fy = std::floor(y);
  const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
  ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
  const float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  const float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, uint32_t seed, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 7919u);
    norm += amp;
    // Rotate a little each octave so the lattice does not show.
    const float nx = x * 1.6f - y * 1.2f, ny = x * 1.2f + y * 1.6f;
    x = nx + 17.3f;
    y = ny + 5.1f;
    amp *= 0.5f;
  }
  // Three octaves weigh 0.875 together; octaves must be at least 1, or this is 0 / 0.
  return sum / norm;
}

void Cells(float x, float y, uint32_t seed, float* nearest, float* second) {
  const int32_t ix = static_cast<int32_t>(std::floor(x)), iy = static_cast<int32_t>(std::floor(y));
  float d1 = 1e9f, d2 = 1e9f;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const uint32_t h = Hash(ix + dx, iy + dy, seed);
      const float px = ix + dx + (h & 0xFFFF) / 65535.0f;
      const float py = iy + dy + (h >> 16) / 65535.0f;
      const float d = Hypot(px - x, py - y);
      if (d < d1) {
        // The old nearest moves to second place before it is overwritten.
        d2 = d1;
        d1 = d;
      } else if (d < d2) {
        d2 = d;
      }
    }
  *nearest = d1;
  *second = d2;
}

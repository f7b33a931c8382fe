#include "pebble.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

void PaintPebble(Picture& p, float cx, float cy, float rx, float ry, float angle, Rgb base, uint32_t seed,
                 bool castShadow) {
  const float ca = std::cos(angle), sa = std::sin(angle);
  const float reach = std::max(rx, ry) + 4;
  if (castShadow) {
    const float off = 0.35f * std::max(rx, ry) + 0.8f;
    for (int y = static_cast<int>(cy - reach); y <= static_cast<int>(cy + reach + off); ++y)
      for (int x = static_cast<int>(cx - reach); x <= static_cast<int>(cx + reach + off); ++x) {
        const float dx = x + 0.5f - cx - off, dy = y + 0.5f - cy - off;
        const float u = (dx * ca + dy * sa) / (rx + 1.2f), v = (-dx * sa + dy * ca) / (ry + 1.2f);
        const float d = std::sqrt(u * u + v * v);
        p.Blend(x, y, Rgb{0.02f, 0.04f, 0.06f}, 0.45f * Smoothstep(1.25f, 0.55f, d));
      }
  }
  for (int y = static_cast<int>(cy - reach); y <= static_cast<int>(cy + reach); ++y)
    for (int x = static_cast<int>(cx - reach); x <= static_cast<int>(cx + reach); ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float u = (dx * ca + dy * sa) / rx, v = (-dx * sa + dy * ca) / ry;
      // A slightly lumpy outline.
      const float wobble = 0.06f * ValueNoise(std::atan2(v, u) * 1.7f + seed % 17, 0.5f, seed);
      const float d = std::sqrt(u * u + v * v);
      const float cover = EdgeCover((d - 1 - wobble) * std::min(rx, ry));
      if (cover <= 0) continue;
      // Dome normal from the local position in the ellipse.
      const float nd = std::min(d, 0.97f);
      const float nz = std::sqrt(1 - nd * nd) * 0.9f + 0.1f;
      const float nx = dx / (rx + ry) * 2, ny = dy / (rx + ry) * 2;
      const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
      const float lit = std::max(0.0f, (-0.55f * nx - 0.6f * ny + 0.58f * nz) / len);
      const float speck = Fbm(x * 0.9f + seed % 101, y * 0.9f, seed, 3);
      const float grain = ValueNoise(x * 2.7f, y * 2.7f, seed + 5);
      Rgb c = base * (0.45f + 0.75f * lit) * (1 + 0.18f * speck + 0.08f * grain);
      // Wet shine.
      const float spec = std::pow(std::max(0.0f, (-0.35f * nx - 0.4f * ny + 0.85f * nz) / len), 18.0f);
      c = c + Rgb{0.9f, 0.95f, 1.0f} * (0.35f * spec);
      // Darker rim where the pebble meets the ground.
      c = c * (1 - 0.35f * Smoothstep(0.7f, 1.0f, d));
      p.Blend(x, y, c, cover);
    }
}

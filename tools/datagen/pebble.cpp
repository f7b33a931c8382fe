/*
 * Shades one stone pixel by pixel. Each pixel centre is turned into the ellipse's own axes and
 * scaled so that the smooth outline lies at distance 1. That distance drives the coverage, the
 * dome's normal and the dark rim. The shadow has to be blended before the stone, since later
 * blends cover earlier ones.
 */
#include "pebble.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "portable_math.h"

void PaintPebble(Picture& p, float cx, float cy, float rx, float ry, float angle, Rgb base, uint32_t seed,
                 bool castShadow) {
  const float ca = Cos(angle), sa = Sin(angle);
  const float reach = std::max(rx, ry) + 4;
  if (castShadow) {
    const float off = 0.35f * std::max(rx, ry) + 0.8f;
    for (int y = static_cast<int>(cy - reach); y <= static_cast<int>(cy + reach + off); ++y)
      for (int x = static_cast<int>(cx - reach); x <= static_cast<int>(cx + reach + off); ++x) {
        const float dx = x + 0.5f - cx - off, dy = y + 0.5f - cy - off;
        const float u = (dx * ca + dy * sa) / (rx + 1.2f), v = (-dx * sa + dy * ca) / (ry + 1.2f);
        const float d = std::sqrt(u * u + v * v);
        // The edges run downwards, so the shadow is full up to d = 0.5 and gone at 1.3; at d = 0.9
        // its weight is 0.32 * 0.5 = 0.16.
        p.Blend(x, y, Rgb{0.04f, 0.06f, 0.06f}, 0.32f * Smoothstep(1.3f, 0.5f, d));
      }
  }
  for (int y = static_cast<int>(cy - reach); y <= static_cast<int>(cy + reach); ++y)
    for (int x = static_cast<int>(cx - reach); x <= static_cast<int>(cx + reach); ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float u = (dx * ca + dy * sa) / rx, v = (-dx * sa + dy * ca) / ry;
      // A slightly lumpy outline.
      const float wobble = 0.06f * ValueNoise(Atan2(v, u) * 1.7f + seed % 17, 0.5f, seed);
      const float d = std::sqrt(u * u + v * v);
      // The smaller radius turns the unitless distance into rough pixels, which the one-pixel edge
      // needs.
      const float cover = EdgeCover((d - 1 - wobble) * std::min(rx, ry));
      if (cover <= 0) continue;
      // A flattened dome: the normal from the position in the ellipse,
      // turned back into the picture's frame.
      const float nd = std::min(d, 0.98f);
      const float lu = u / std::max(d, 1e-4f) * nd, lv = v / std::max(d, 1e-4f) * nd;
      // Soft-edge pixels can have d above 1, where this root would be NaN; nd stops at 0.98.
      const float nz = std::sqrt(1 - nd * nd) * 1.3f;
      const float nx = lu * ca - lv * sa, ny = lu * sa + lv * ca;
      const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
      const float lit = std::max(0.0f, (-0.5f * nx - 0.55f * ny + 0.67f * nz) / len);
      const float speck = Fbm(x * 0.9f + seed % 101, y * 0.9f, seed, 3);
      const float grain = ValueNoise(x * 2.7f, y * 2.7f, seed + 5);
      Rgb c = base * (0.55f + 0.6f * lit) * (1 + 0.12f * speck + 0.06f * grain);
      // A soft wet sheen towards the light.
      const float hx = -0.5f, hy = -0.55f, hz = 1.67f;
      // The vector is the light's direction plus the viewer's (0, 0, 1), hence 0.67 + 1 = 1.67.
      const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
      const float specular = Pow(std::max(0.0f, (hx * nx + hy * ny + hz * nz) / (hl * len)), 24.0f);
      c = c + Rgb{0.85f, 0.92f, 0.95f} * (0.22f * specular);
      // Darker rim where the pebble meets the ground.
      c = c * (1 - 0.25f * Smoothstep(0.75f, 1.0f, d));
      p.Blend(x, y, c, cover);
    }
}

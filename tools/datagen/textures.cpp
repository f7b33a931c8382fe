// The bean texture (beans and the head's faces) and the bright texture
// (glow, golden light, sun and moon).

#include <algorithm>
#include <cmath>

#include "art.h"
#include "noise.h"
#include "portable_math.h"

namespace {

constexpr int Sub = 4;  // supersampling per axis

// The mark of each kind, in bean coordinates (-1..1 across the bean):
// coverage 0..1.
float MarkCover(int kind, float x, float y) {
  auto seg = [](float px, float py, float x0, float y0, float x1, float y1, float w) {
    const float dx = x1 - x0, dy = y1 - y0;
    float t = ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy);
    t = Clamp01(t);
    return Hypot(px - (x0 + t * dx), py - (y0 + t * dy)) < w ? 1.0f : 0.0f;
  };
  switch (kind) {
    case 0:  // rush: a flame-like chevron pointing up
      return std::max(seg(x, y, -0.42f, 0.38f, 0.0f, -0.22f, 0.16f), seg(x, y, 0.0f, -0.22f, 0.42f, 0.38f, 0.16f));
    case 1:  // golden light: a ring
      return std::fabs(Hypot(x, y - 0.05f) - 0.36f) < 0.13f ? 1.0f : 0.0f;
    case 2:  // revive: a plus
      return std::max(seg(x, y, -0.42f, 0.08f, 0.42f, 0.08f, 0.14f), seg(x, y, 0.0f, -0.34f, 0.0f, 0.5f, 0.14f));
    case 3: {  // rain: a drop, point up
      const float r = Hypot(x, y - 0.22f);
      const bool body = r < 0.34f;
      const bool tip = y < 0.22f && y > -0.5f && std::fabs(x) < 0.34f * (y + 0.5f) / 0.72f;
      return (body || tip) ? 1.0f : 0.0f;
    }
    case 4:  // shorten: a bar
      return seg(x, y, -0.42f, 0.18f, 0.42f, 0.18f, 0.17f);
    default: {  // golden: a four-pointed star
      const float ax = std::fabs(x), ay = std::fabs(y - 0.08f);
      return (std::sqrt(ax) + std::sqrt(ay) < 0.85f) ? 1.0f : 0.0f;
    }
  }
}

// The mark's colour on a bean of this kind.
Rgb MarkColor(int kind) {
  switch (kind) {
    case 0: return Hex(0xFFC060);
    case 1: return Hex(0x7E9CC4);
    case 2: return Hex(0xE8FFF0);
    case 3: return Hex(0xCFE6FF);
    case 4: return Hex(0xC8B8E0);
    default: return Hex(0xA86C00);
  }
}

// Shade of a glossy sphere at unit-disc position (x, y), r < 1.
Rgb Sphere(Rgb base, float x, float y, float gloss, float ambient = 0.38f) {
  const float r2 = std::min(x * x + y * y, 0.96f);
  const float z = std::sqrt(1 - r2);
  const float lx = -0.5f, ly = -0.62f, lz = 0.6f;
  const float diffuse = std::max(0.0f, x * lx + y * ly + z * lz);
  // Light that comes back from the pond floor along the lower rim.
  const float bounce = std::max(0.0f, 0.6f * y + 0.2f * x) * (1 - z);
  const float hx = lx, hy = ly, hz = lz + 1;
  const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  const float specular = Pow(std::max(0.0f, (x * hx + y * hy + z * hz) / hl), 90.0f);
  Rgb c = base * (ambient + (1.18f - ambient) * diffuse) + base * (0.35f * bounce);
  return c + Rgb{1, 1, 1} * (gloss * specular);
}

}  // namespace

Picture MakeBean(int kind, int size) {
  Picture p(size, size, Hex(0xFF00FF), 0.0f);
  const Rgb base = palette::bean[kind];
  const float radius = size * 0.48f;
  const float c = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Rgb sum{};
      int inside = 0;
      for (int sy = 0; sy < Sub; ++sy)
        for (int sx = 0; sx < Sub; ++sx) {
          const float px = (x + (sx + 0.5f) / Sub - c) / radius, py = (y + (sy + 0.5f) / Sub - c) / radius;
          if (px * px + py * py > 1) continue;
          ++inside;
          Rgb s = Sphere(base, px, py, kind == 4 ? 0.85f : 0.7f, kind == 1 ? 0.62f : 0.4f);
          if (kind == 4) {
            // A black pearl's silvery rim, so that it shows on a dark floor.
            const float z = std::sqrt(std::max(0.0f, 1 - px * px - py * py));
            s = s + Rgb{0.62f, 0.58f, 0.56f} * (0.5f * Pow(1 - z, 2.5f));
          }
          const float mark = MarkCover(kind, px, py);
          if (mark > 0) s = Mix(s, MarkColor(kind) * (0.75f + 0.35f * (1 - py) / 2), 0.9f * mark);
          sum = sum + s;
        }
      if (inside == 0) continue;
      p.At(x, y) = sum * (1.0f / inside);
      p.CoverAt(x, y) = static_cast<float>(inside) / (Sub * Sub);
    }
  return p;
}

namespace {

// A head face: a pale glowing ball, eyes towards +y (the direction of
// travel). lookX, lookY move the pupils (lookX > 0 is the worm's left).
void PaintFace(Picture& tex, int face, int ox, int oy) {
  const float c = 5.0f, radius = 4.85f;
  float lookX = 0, lookY = 0.45f;
  switch (face) {
    case 2: lookX = -0.55f; lookY = 0.4f; break;   // ahead-right
    case 3: lookX = 0.55f; lookY = 0.4f; break;    // ahead-left
    case 4: lookX = -0.75f; lookY = -0.05f; break; // right
    case 5: lookX = 0.75f; lookY = -0.05f; break;  // left
    default: break;
  }
  const bool chewing = face == 1;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      Rgb sum{};
      int inside = 0;
      for (int sy = 0; sy < Sub; ++sy)
        for (int sx = 0; sx < Sub; ++sx) {
          const float fx = x + (sx + 0.5f) / Sub, fy = y + (sy + 0.5f) / Sub;
          const float px = (fx - c) / radius, py = (fy - c) / radius;
          if (px * px + py * py > 1) continue;
          ++inside;
          Rgb s = Sphere(palette::wormSkin, px * 0.9f, py * 0.9f, 0.45f);
          // A blush of the segment glow towards the back of the head.
          s = Mix(s, palette::wormGlow, 0.25f * Clamp01(-py));
          for (int side = -1; side <= 1; side += 2) {
            // The eyes turn a little with the look, the pupils more.
            const float ex = c + side * 1.75f + lookX * 0.4f, ey = c + 1.45f + (lookY - 0.45f) * 0.4f;
            const float dx = (fx - ex) / 1.35f, dy = (fy - ey) / (chewing ? 0.6f : 1.5f);
            const float de = dx * dx + dy * dy;
            if (de < 1) {
              s = chewing ? Hex(0x203028) : Hex(0xFAFFFA);
              if (!chewing) {
                const float qx = fx - (ex + lookX * 0.75f), qy = fy - (ey + lookY * 0.8f);
                if (qx * qx + qy * qy < 0.62f) s = Hex(0x101820);
                if ((fx - ex + 0.5f) * (fx - ex + 0.5f) + (fy - ey + 0.7f) * (fy - ey + 0.7f) < 0.12f)
                  s = Hex(0xFFFFFF);
              }
            }
          }
          if (chewing) {
            const float mx = (fx - c) / 1.9f, my = (fy - (c + 3.2f)) / 1.2f;
            if (mx * mx + my * my < 1) s = my < -0.2f ? Hex(0x6A1E2A) : Hex(0xF0F0E0);
          } else {
            // A small smile near the front.
            const float r = Hypot(fx - c, fy - (c + 1.6f));
            if (fy > c + 2.6f && std::fabs(r - 2.0f) < 0.28f && std::fabs(fx - c) < 1.3f) s = Hex(0x3A5A40);
          }
          sum = sum + s;
        }
      if (inside == 0) continue;
      tex.At(ox + x, oy + y) = sum * (1.0f / inside);
      tex.CoverAt(ox + x, oy + y) = static_cast<float>(inside) / (Sub * Sub);
    }
}

}  // namespace

Picture MakeBeanTexture() {
  Picture tex(128, 128, Hex(0xFF00FF), 0.0f);
  for (int kind = 0; kind < 6; ++kind) {
    const Picture bean = MakeBean(kind, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        tex.At(kind * 10 + x, y) = bean.At(x, y);
        tex.CoverAt(kind * 10 + x, y) = bean.cover[static_cast<size_t>(y) * 10 + x];
      }
  }
  for (int face = 0; face < 6; ++face) PaintFace(tex, face, face * 10, 10);
  return tex;
}

namespace {

// The full moon as the pond mirrors it: a bright disc with dark seas, craters
// and the rays round a young crater, a soft edge and a faint halo of
// moonlight that fades to the colour of the night water before the square's
// edge. It is blended at little more than half strength over a dark floor,
// so the seas are made much darker than the highlands to still show.
void PaintMoon(Picture& tex, int ox, int oy) {
  constexpr float Radius = 23.0f, Halo = 6.5f;
  const Rgb highland = Hex(0xF6F3E8), sea = Hex(0x6E7888), night = Hex(0x1C2226);
  struct Blob {
    float x, y, rx, ry;
  };
  // Seas in units of the radius, roughly where they lie on the real moon.
  const Blob seas[] = {
      {-0.30f, -0.42f, 0.34f, 0.28f},  // the great sea at the upper left
      {0.20f, -0.36f, 0.19f, 0.18f},   {0.40f, -0.04f, 0.24f, 0.2f},  {0.74f, -0.30f, 0.11f, 0.13f},
      {-0.62f, 0.08f, 0.24f, 0.42f},   // the ocean down the left side
      {-0.16f, 0.36f, 0.2f, 0.15f},    {0.58f, 0.24f, 0.13f, 0.16f},  {0.12f, 0.12f, 0.12f, 0.1f},
  };
  struct Crater {
    float x, y, r;
    bool rays;
  };
  const Crater craters[] = {
      {-0.08f, 0.70f, 0.09f, true},  // young, bright, with rays
      {0.55f, 0.55f, 0.12f, false},  {0.30f, 0.78f, 0.13f, false}, {-0.55f, -0.72f, 0.11f, false},
      {0.60f, -0.62f, 0.1f, false},  {-0.78f, 0.52f, 0.09f, false}, {0.05f, -0.80f, 0.09f, false},
      {0.82f, 0.08f, 0.08f, false},  {-0.42f, 0.42f, 0.08f, false}, {-0.30f, -0.08f, 0.07f, false},
      {0.30f, 0.38f, 0.07f, false},
  };
  constexpr int Sub = 3;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float cd = Hypot(x + 0.5f - 32, y + 0.5f - 32);
      if (cd > Radius + Halo) {
        tex.At(ox + x, oy + y) = Hex(0xFF00FF);
        tex.CoverAt(ox + x, oy + y) = 0;
        continue;
      }
      Rgb sum{};
      for (int sy = 0; sy < Sub; ++sy)
        for (int sx = 0; sx < Sub; ++sx) {
          const float fx = x + (sx + 0.5f) / Sub - 32, fy = y + (sy + 0.5f) / Sub - 32;
          const float d = Hypot(fx, fy);
          const float u = fx / Radius, v = fy / Radius;
          // Seas with ragged shores: the blobs run together where they
          // meet, and noise eats into their shores.
          float field = 0;
          for (const Blob& b : seas) {
            const float r2 = Pow((u - b.x) / b.rx, 2.0f) + Pow((v - b.y) / b.ry, 2.0f);
            field += Exp(-r2 * 1.15f);
          }
          field += 0.3f * Fbm(u * 3.5f, v * 3.5f, 303, 4);
          const float seaCover = Smoothstep(0.47f, 0.6f, field);
          // Mottling of the highlands and the seas alike.
          const float mottle = Fbm(u * 9, v * 9, 307, 3);
          Rgb c = Mix(highland, sea, 0.85f * seaCover) * (1 + 0.07f * mottle);
          float light = 1.0f;
          for (const Crater& k : craters) {
            const float dx = (u - k.x) / k.r, dy = (v - k.y) / k.r;
            const float r = Hypot(dx, dy);
            if (k.rays && r > 1.1f && r < 9) {
              // Bright rays thrown out of a young crater.
              const float a = Atan2(dy, dx);
              const float ray = Pow(std::fabs(Sin(a * 4.5f + 0.4f)), 40.0f) +
                                Pow(std::fabs(Sin(a * 6.5f + 1.3f)), 60.0f);
              c = Mix(c, highland * 1.04f, 0.5f * Clamp01(ray) * (1 - r / 9) * (1 - r / 9));
            }
            if (r < 1.0f) {
              // A bowl: its wall towards the light is in shadow, the far wall
              // lit; a rays crater is brighter inside.
              const float facing = (dx * -0.6f + dy * -0.7f);  // > 0 towards the upper left
              light *= k.rays ? 1.1f : (0.78f - 0.3f * facing);
            } else if (r < 1.4f) {
              light *= 1.0f + 0.14f * Smoothstep(1.4f, 1.05f, r);  // the raised rim
            }
          }
          c = c * light;
          // A little darker towards the limb, and a soft edge into the halo.
          const float rho = std::min(d / Radius, 1.0f);
          c = c * (0.84f + 0.16f * std::sqrt(1 - rho * rho));
          if (d > Radius - 1.5f) {
            // Past the rim the light falls away smoothly into the halo.
            const float out = std::max(0.0f, d - (Radius - 1.5f));
            const float fall = Exp(-out * out / 4.5f);
            const float halo = 0.6f * Exp(-out / 3.0f) * Smoothstep(Radius + Halo, Radius + 1, d);
            c = Mix(night, c, fall) + (Hex(0x9AA6B8) - night) * (halo * (1 - fall));
          }
          sum = sum + c;
        }
      tex.At(ox + x, oy + y) = sum * (1.0f / (Sub * Sub));
    }
}

}  // namespace

Picture MakeBrightTexture() {
  Picture tex(128, 128, Rgb{}, 1.0f);
  // The head's glow: soft light, black at the square's edge.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float d = Hypot(x - 31.5f, y - 31.5f);
      const float fall = Smoothstep(31.5f, 20.0f, d);
      const float v = (0.42f * Exp(-(d / 15) * (d / 15)) + 0.18f * Exp(-(d / 6) * (d / 6))) * fall;
      tex.At(x, y) = Rgb{1.0f, 0.93f, 0.72f} * v;
    }
  // The golden light: a star with long and short rays round a white core.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = x - 31.5f, dy = y - 31.5f;
      const float d = Hypot(dx, dy);
      const float fall = Smoothstep(31.5f, 24.0f, d);
      const float a = Atan2(dy, dx);
      const float longRays = Pow(std::fabs(Cos(2 * a)), 40.0f) * Clamp01(1 - d / 31);
      const float shortRays = Pow(std::fabs(Sin(2 * a)), 30.0f) * Clamp01(1 - d / 18);
      const float core = Exp(-(d / 4.5f) * (d / 4.5f));
      const float halo = 0.4f * Exp(-(d / 12) * (d / 12));
      const Rgb gold{1.0f, 0.78f, 0.3f};
      Rgb c = gold * (halo + 0.9f * longRays + 0.6f * shortRays) + Rgb{1, 0.97f, 0.85f} * core;
      tex.At(x, y + 64) = c * fall;
    }
  // The sun: a warm disc darkening to its rim.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float d = Hypot(x + 0.5f - 32, y + 0.5f - 32) / 27.0f;
      if (d > 1) {
        tex.At(64 + x, y) = Hex(0xFF00FF);
        tex.CoverAt(64 + x, y) = 0;
        continue;
      }
      const float limb = std::sqrt(1 - d * d);
      const float flicker = 0.05f * Fbm(x * 0.25f, y * 0.25f, 71, 3);
      Rgb c = Mix(Hex(0xE8702A), Hex(0xFFF2B0), 0.35f + 0.65f * limb) * (0.85f + flicker + 0.15f * limb);
      tex.At(64 + x, y) = c;
    }
  PaintMoon(tex, 64, 64);
  return tex;
}

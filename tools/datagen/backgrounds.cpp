// The nine pond floors, one per day: the same sand, gravel and weed beds,
// going from spring through summer and autumn into winter and the thaw.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "art.h"
#include "noise.h"
#include "pebble.h"
#include "portable_math.h"
#include "rng.h"

namespace {

constexpr int W = 400, H = 300;

struct Season {
  Rgb sandLight, sandDark;
  Rgb weed;            // colour of the weed ribbons
  float weedGrowth;    // 0..1.2: how long the ribbons are
  int leaves;          // fallen leaves on the floor
  Rgb leafA, leafB;    // their colours
  int petals;          // blossom petals
  Rgb waterTint;       // multiplied into everything
  float caustics;      // strength of the light network
  float frost;         // pale speckles of winter
};

Season SeasonOf(int day) {
  // Spring, late spring, early summer, summer, late summer, autumn, late
  // autumn, winter, thaw.
  static const Season table[9] = {
      {Hex(0xB4A67E), Hex(0x6E6650), Hex(0x4E9A3C), 0.55f, 0, Hex(0x8FBF4A), Hex(0x6FA040), 6, Hex(0xC8F0E4), 0.55f, 0},
      {Hex(0xB8A880), Hex(0x706650), Hex(0x4FA23A), 0.75f, 2, Hex(0x8FBF4A), Hex(0x6FA040), 24, Hex(0xCCF0E0), 0.6f, 0},
      {Hex(0xBCAA7C), Hex(0x72684C), Hex(0x3E9434), 0.95f, 3, Hex(0x7FAF3A), Hex(0x5F9030), 8, Hex(0xD4F0DA), 0.7f, 0},
      {Hex(0xC2AE7A), Hex(0x766A48), Hex(0x3A8A2E), 1.1f, 4, Hex(0x7FAF3A), Hex(0x5F9030), 0, Hex(0xDCF0D2), 0.8f, 0},
      {Hex(0xC4AC74), Hex(0x786844), Hex(0x6A8A2E), 1.15f, 8, Hex(0xD8B040), Hex(0xA0A838), 0, Hex(0xE4EECA), 0.75f, 0},
      {Hex(0xBCA270), Hex(0x746040), Hex(0x7A7A2C), 1.0f, 26, Hex(0xE08A2A), Hex(0xC8502A), 0, Hex(0xE6E4C4), 0.6f, 0},
      {Hex(0xB09870), Hex(0x6C5A40), Hex(0x6A6430), 0.7f, 44, Hex(0xA0602C), Hex(0x7A4A28), 0, Hex(0xD8DCC8), 0.5f, 0},
      {Hex(0xA8A490), Hex(0x68665C), Hex(0x4A6A48), 0.35f, 14, Hex(0x7A5A3C), Hex(0x5A4A3A), 0, Hex(0xC4DCEC), 0.4f, 0.5f},
      {Hex(0xAEA68A), Hex(0x6A6654), Hex(0x4E8A44), 0.45f, 6, Hex(0x6A5A40), Hex(0x5A4A3A), 3, Hex(0xC8E6E4), 0.5f, 0.15f},
  };
  return table[day];
}

// Blade-like ribbons of weed swaying from a root.
void PaintWeedBed(Picture& p, float rootX, float rootY, float growth, Rgb color, Rng& rng) {
  const int blades = 5 + rng.Below(5);
  for (int b = 0; b < blades; ++b) {
    float x = rootX + static_cast<float>(rng.Signed()) * 6, y = rootY + static_cast<float>(rng.Signed()) * 6;
    // The blades stream with the current, towards the lower right.
    float heading = 0.7f + static_cast<float>(rng.Signed()) * 1.6f;
    const float length = static_cast<float>(rng.Range(22, 52)) * growth;
    const float width = static_cast<float>(rng.Range(2.2, 3.6));
    const float bend = static_cast<float>(rng.Signed()) * 0.08f;
    const Rgb shade = color * static_cast<float>(rng.Range(0.75, 1.15));
    const int steps = std::max(2, static_cast<int>(length / 1.5f));
    for (int s = 0; s < steps; ++s) {
      const float t = static_cast<float>(s) / steps;
      const float nx = x + Cos(heading) * 1.5f, ny = y + Sin(heading) * 1.5f;
      const float wdt = width * (1 - 0.75f * t);
      // A shadow on the floor, then the blade with a lighter midrib.
      DrawLine(p, x + 2.5f, y + 3.0f, nx + 2.5f, ny + 3.0f, wdt + 1, Rgb{0.05f, 0.08f, 0.06f}, 0.12f);
      DrawLine(p, x, y, nx, ny, wdt, shade * (0.8f + 0.3f * t), 0.9f);
      DrawLine(p, x, y, nx, ny, std::max(0.6f, wdt * 0.3f), Mix(shade, Hex(0xE8FFC0), 0.35f), 0.5f);
      x = nx;
      y = ny;
      heading += bend + 0.05f * Sin(t * 9 + rootX) + 0.06f * std::remainder(0.7f - heading, 6.2831853f);
    }
  }
}

void PaintLeaf(Picture& p, float cx, float cy, float size, float angle, Rgb color) {
  const float ca = Cos(angle), sa = Sin(angle);
  const int reach = static_cast<int>(size + 4);
  // Its soft shadow first.
  FillEllipse(p, cx + 2.5f, cy + 3, size, size * 0.45f, angle, Rgb{0.05f, 0.06f, 0.05f}, 0.25f);
  for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
    for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float u = (dx * ca + dy * sa) / size, v = (-dx * sa + dy * ca) / size;
      // A pointed leaf: half-width shrinks towards both tips.
      const float halfWidth = 0.42f * Pow(std::max(0.0f, 1 - u * u), 0.8f);
      const float d = (std::fabs(v) - halfWidth) * size;
      const float cover = std::fabs(u) < 1 ? EdgeCover(d) : 0;
      if (cover <= 0) continue;
      Rgb c = color * (0.85f + 0.3f * (0.5f - v));
      if (std::fabs(v) < 0.04f) c = Mix(c, Hex(0xF0E0A0), 0.4f);  // midrib
      const float vein = std::fabs(std::fmod(u * 4 + std::fabs(v) * 5 + 10, 1.0f) - 0.5f);
      if (vein < 0.06f) c = c * 0.9f;
      p.Blend(x, y, c, cover * 0.95f);
    }
  // The stalk.
  DrawLine(p, cx - ca * size, cy - sa * size, cx - ca * (size + 3), cy - sa * (size + 3), 0.8f, color * 0.6f, 0.8f);
}

Picture MakeBackground(int day) {
  const Season s = SeasonOf(day);
  Picture p(W, H);
  // Sand: broad patches, ripple marks and grain.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float broad = Fbm(x * 0.008f, y * 0.008f, 11, 5);
      const float patch = Smoothstep(-0.25f, 0.35f, broad);
      const float warp = Fbm(x * 0.02f, y * 0.02f, 23, 3) * 6;
      const float ripple = Sin((x * 0.55f + y * 0.25f) * 0.32f + warp);
      const float grain = ValueNoise(x * 1.7f, y * 1.7f, 31) * 0.6f + ValueNoise(x * 0.5f, y * 0.5f, 37) * 0.4f;
      const uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
      const float speck = static_cast<float>((h * 2654435761u) >> 24) / 255.0f - 0.5f;
      Rgb c = Mix(s.sandDark, s.sandLight, 0.45f + 0.45f * patch);
      c = c * (1 + 0.05f * ripple * (0.4f + patch) + 0.07f * grain + 0.06f * speck);
      // Green-brown silt in the hollows.
      const float silt = Smoothstep(0.1f, 0.5f, Fbm(x * 0.012f + 40, y * 0.012f, 41, 4));
      c = Mix(c, Hex(0x54603C) * (1 + 0.1f * grain), 0.45f * silt);
      p.At(x, y) = c;
    }
  // Gravel, the same every day: grey, sandstone, ochre, slate and quartz
  // grains, pale and bedded in the sand. Nothing on the floor may pass for
  // one of the stones that kill the worm, so every grain stays well under
  // half a stone's size, takes on the sand's colour and casts no shadow of
  // its own; there are no large rocks.
  const Rgb pebbleColours[5] = {Hex(0x9A968C), Hex(0xB4A080), Hex(0xA88A5A), Hex(0x6E767A), Hex(0xD0CCC0)};
  Rng stones(7);
  for (int i = 0; i < 170; ++i) {
    const float x = static_cast<float>(stones.Range(-5, W + 5)), y = static_cast<float>(stones.Range(-5, H + 5));
    const double size = 0.8 * stones.Uniform();
    const float r = static_cast<float>(0.7 + size * stones.Uniform());
    const Rgb& kind = pebbleColours[stones.Below(5)];
    const Rgb colour = kind * static_cast<float>(stones.Range(0.9, 1.05));
    const Rgb base = Mix(colour, s.sandLight, 0.45f);
    PaintPebble(p, x, y, r * 1.25f, r, static_cast<float>(stones.Range(0, 3.14)), base, 1000 + i, false);
  }
  // Beds of finer gravel here and there: a texture of the floor rather than
  // things lying on it.
  for (int i = 0; i < 14; ++i) {
    const float x = static_cast<float>(stones.Range(0, W)), y = static_cast<float>(stones.Range(0, H));
    const float spread = static_cast<float>(stones.Range(8.0, 15.0));
    Rng bed(3000 + i);
    for (int g = 0; g < 40; ++g) {
      const float angle = static_cast<float>(bed.Range(0, 6.283)), reach = spread * static_cast<float>(std::sqrt(bed.Uniform()));
      const Rgb colour = Mix(pebbleColours[bed.Below(5)], s.sandLight, 0.55f);
      const float r = static_cast<float>(bed.Range(0.45, 0.85));
      PaintPebble(p, x + reach * Cos(angle) * 1.3f, y + reach * Sin(angle), r * 1.2f, r,
                  static_cast<float>(bed.Range(0, 3.14)), colour, 4000 + 40 * i + g, false);
    }
  }
  // Weed beds: their roots stay, their length follows the season.
  Rng weeds(13);
  for (int i = 0; i < 9; ++i) {
    const float x = static_cast<float>(weeds.Range(10, W - 10)), y = static_cast<float>(weeds.Range(10, H - 10));
    Rng bed(100 + i);
    PaintWeedBed(p, x, y, s.weedGrowth, s.weed, bed);
  }
  // Leaves and petals fallen into the pond.
  Rng leaves(500 + day);
  for (int i = 0; i < s.leaves; ++i) {
    const Rgb c = Mix(s.leafA, s.leafB, static_cast<float>(leaves.Uniform()));
    const float x = static_cast<float>(leaves.Range(0, W)), y = static_cast<float>(leaves.Range(0, H));
    const float size = static_cast<float>(leaves.Range(7, 12)), angle = static_cast<float>(leaves.Range(0, 6.283));
    PaintLeaf(p, x, y, size, angle, c);
  }
  for (int i = 0; i < s.petals; ++i) {
    const float x = static_cast<float>(leaves.Range(0, W)), y = static_cast<float>(leaves.Range(0, H));
    FillEllipse(p, x, y, 3.2f, 2.1f, static_cast<float>(leaves.Range(0, 3.14)), Hex(0xF4C8D8), 0.85f);
    FillDisc(p, x - 0.6f, y - 0.5f, 0.8f, Hex(0xFFF0F4), 0.6f);
  }
  // Frost specks in winter.
  if (s.frost > 0) {
    Rng frost(900 + day);
    for (int i = 0; i < static_cast<int>(900 * s.frost); ++i) {
      const float x = static_cast<float>(frost.Range(0, W)), y = static_cast<float>(frost.Range(0, H));
      FillDisc(p, x, y, static_cast<float>(frost.Range(0.3, 0.9)), Hex(0xF0F8FF), 0.35f);
    }
  }
  // Light through the moving water. The waves of the surface bend the
  // sunlight like lenses: light is traced from a fine grid on the surface to
  // the floor, and where the rays crowd together the floor is lit brighter,
  // in the wandering lines of caustics. Then the water's colour over
  // everything, darker towards the edges.
  constexpr int Rays = 3;  // per pixel and axis
  std::vector<float> density(static_cast<size_t>(W) * H, 0.0f);
  // The surface's height at every ray, and its slope from the neighbours.
  const int gw = (W + 40) * Rays, gh = (H + 40) * Rays;
  std::vector<float> height(static_cast<size_t>(gw) * gh);
  for (int ry = 0; ry < gh; ++ry)
    for (int rx = 0; rx < gw; ++rx) {
      const float x = rx / static_cast<float>(Rays) - 20, y = ry / static_cast<float>(Rays) - 20;
      height[static_cast<size_t>(ry) * gw + rx] =
          Fbm(x * 0.026f, y * 0.03f, 61 + day, 2) + 0.15f * ValueNoise(x * 0.06f, y * 0.05f, 67 + day);
    }
  const float depth = 420.0f;  // how far the bent rays travel
  for (int ry = 1; ry < gh - 1; ++ry)
    for (int rx = 1; rx < gw - 1; ++rx) {
      const float x = rx / static_cast<float>(Rays) - 20, y = ry / static_cast<float>(Rays) - 20;
      const size_t i = static_cast<size_t>(ry) * gw + rx;
      // Slope per pixel: the neighbours are 2 / Rays pixels apart.
      const float gx = (height[i + 1] - height[i - 1]) * Rays / 2, gy = (height[i + gw] - height[i - gw]) * Rays / 2;
      const float fx = x + depth * gx, fy = y + depth * gy;
      const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
      const float ax = fx - ix, ay = fy - iy;
      const float w[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
      const int px[4] = {ix, ix + 1, ix, ix + 1}, py[4] = {iy, iy, iy + 1, iy + 1};
      for (int k = 0; k < 4; ++k)
        if (px[k] >= 0 && py[k] >= 0 && px[k] < W && py[k] < H) density[static_cast<size_t>(py[k]) * W + px[k]] += w[k];
    }
  BlurField(density, W, H, 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float d = density[static_cast<size_t>(y) * W + x] / (Rays * Rays);
      const float caustic = std::clamp(d - 0.9f, 0.0f, 2.5f);
      const float light = s.caustics * 0.1f * caustic;
      const float vx = (x - W / 2.0f) / (W / 2.0f), vy = (y - H / 2.0f) / (H / 2.0f);
      const float vignette = 1 - 0.22f * (vx * vx + vy * vy);
      Rgb c = p.At(x, y) * s.waterTint * vignette * (0.84f + 0.05f * std::min(d, 1.5f));
      c = c + Rgb{0.85f, 0.97f, 0.9f} * light;
      p.At(x, y) = c;
    }
  return p;
}

}  // namespace

std::vector<NamedPicture> MakeBackgrounds() {
  // The days are painted side by side; each depends only on its number.
  std::vector<Picture> days(9);
  std::vector<std::thread> painters;
  for (int day = 0; day < 9; ++day) painters.emplace_back([&days, day] { days[static_cast<size_t>(day)] = MakeBackground(day); });
  for (std::thread& t : painters) t.join();
  std::vector<NamedPicture> out;
  for (int day = 0; day < 9; ++day) {
    char name[32];
    std::snprintf(name, sizeof name, "Dat/bg%02d.bmp", day);
    out.push_back({name, std::move(days[static_cast<size_t>(day)]), false});
  }
  return out;
}

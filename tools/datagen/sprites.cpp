// The small game pictures: arrows, shadows, stone, bonus numbers, the worm's
// segment and glow frames, the status bar.

#include <algorithm>
#include <cmath>

#include "art.h"
#include "noise.h"
#include "portable_math.h"

namespace {

const Rgb Magenta = Hex(0xFF00FF);

// An arrow in a 10 x 10 cell pointing up, turned by `quarterTurns` clockwise:
// a pale head and stem with a dark rim.
Picture MakeArrow(int quarterTurns) {
  Picture p(10, 10, Magenta, 0.0f);
  constexpr int Sub = 4;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      int body = 0, rim = 0;
      Rgb sum{};
      for (int sy = 0; sy < Sub; ++sy)
        for (int sx = 0; sx < Sub; ++sx) {
          float fx = x + (sx + 0.5f) / Sub - 5, fy = y + (sy + 0.5f) / Sub - 5;
          for (int t = 0; t < quarterTurns; ++t) {  // turn the sample back to "up"
            const float nx = fy, ny = -fx;
            fx = nx;
            fy = ny;
          }
          // Head: triangle with its tip at the top; stem below it.
          auto inArrow = [](float ax, float ay, float grow) {
            const bool head = ay >= -4.3f - grow && ay <= 0.6f + grow && std::fabs(ax) <= (ay + 4.3f) * 0.95f + grow;
            const bool stem = std::fabs(ax) <= 1.45f + grow && ay >= 0 && ay <= 4.2f + grow;
            return head || stem;
          };
          if (inArrow(fx, fy, 0)) {
            ++body;
            // Lit from the top left in the arrow's own frame.
            sum = sum + Mix(Hex(0xFFF6C0), Hex(0xFFD040), Clamp01((fy + 4) / 9));
          } else if (inArrow(fx, fy, 0.9f)) {
            ++rim;
            sum = sum + Hex(0x1A2A40);
          }
        }
      const int n = body + rim;
      if (n == 0) continue;
      p.At(x, y) = sum * (1.0f / n);
      p.CoverAt(x, y) = static_cast<float>(n) / (Sub * Sub);
    }
  return p;
}

// Dark on black: what the shadow takes away from the floor. Water makes it
// bluish, so red is taken most.
Picture MakeShadow(float strength, float radius, float softness) {
  Picture p(10, 10, Rgb{}, 1.0f);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const float d = Hypot(x + 0.5f - 4.8f, y + 0.5f - 4.8f);
      const float v = strength * Smoothstep(radius + softness, radius - softness, d);
      p.At(x, y) = Rgb{0.30f, 0.26f, 0.19f} * v;
    }
  return p;
}

// Light on black: a segment of the worm, a soft glowing ball.
Picture MakeSegment() {
  Picture p(10, 10, Rgb{}, 1.0f);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const float dx = x + 0.5f - 5, dy = y + 0.5f - 5;
      const float d = Hypot(dx, dy) / 4.9f;
      const float ball = Smoothstep(1.0f, 0.55f, d);
      const float core = Exp(-d * d * 2.2f);
      const float shine = Exp(-((dx + 1.4f) * (dx + 1.4f) + (dy + 1.5f) * (dy + 1.5f)) / 1.6f);
      p.At(x, y) = (palette::wormGlow * (0.44f * ball + 0.36f * core) + Rgb{0.7f, 0.8f, 0.7f} * (0.28f * shine)) *
                   Smoothstep(1.05f, 0.9f, d);
    }
  return p;
}

// Light on black: the glow under a segment near the head, fading with
// `frame` 1..8 (also the frames of a segment dissolving into light).
Picture MakeGlow(int frame) {
  Picture p(10, 10, Rgb{}, 1.0f);
  const float ringRadius = 1.2f + 0.42f * frame;
  // Fainter as the ring spreads, so each frame gives less light in all.
  const float strength = 0.42f * (1 - (frame - 1) / 8.5f) * 1.62f / ringRadius;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const float d = Hypot(x + 0.5f - 5, y + 0.5f - 5);
      const float ring = Exp(-Pow((d - ringRadius) / 1.6f, 2.0f));
      const float edge = Smoothstep(5.2f, 3.8f, d);
      p.At(x, y) = Mix(palette::wormGlow, Rgb{0.9f, 1.0f, 0.85f}, 0.3f) * (strength * ring * edge);
    }
  return p;
}

// A small pixel font for the bonus pictures: 4 x 7 glyphs.
const char* Glyph(char ch) {
  switch (ch) {
    case '0': return ".##.#..##..##..##..##..#.##.";
    case '1': return "..#..##...#...#...#...#..###";
    case '2': return ".##.#..#...#..#..#..#...####";
    case '3': return "###....#..#....#...##..#.##.";
    case '5': return "#####...###....#...##..#.##.";
    case '+': return "..........#...#.####..#...#.";
    case 'U': return "#..##..##..##..##..##..#.##.";
    case 'P': return "###.#..##..####.#...#...#...";
    default: return "............................";
  }
}

// A bonus picture: the text in `color` with a dark outline, centred in a
// keyed picture of `width` x 9.
Picture MakeBonus(const char* text, int width, Rgb color) {
  Picture p(width, 9, Magenta, 0.0f);
  const int n = static_cast<int>(std::string(text).size());
  const int textWidth = n * 5 - 1;
  const int ox = (width - textWidth) / 2, oy = 1;
  auto lit = [&](int x, int y) {
    const int gx = x - ox, gy = y - oy;
    if (gy < 0 || gy >= 7 || gx < 0 || gx >= textWidth) return false;
    const int g = gx / 5, c = gx % 5;
    return c < 4 && Glyph(text[g])[gy * 4 + c] == '#';
  };
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < width; ++x) {
      if (lit(x, y)) {
        p.At(x, y) = Mix(color, Rgb{1, 1, 1}, y < 4 ? 0.35f : 0.0f);
        p.CoverAt(x, y) = 1;
        continue;
      }
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) near = near || lit(x + dx, y + dy);
      if (near) {
        p.At(x, y) = Hex(0x102030);
        p.CoverAt(x, y) = 1;
      }
    }
  return p;
}

// A stone bean: a dark, matte, chipped lump of ironstone. It must never pass
// for a bean at a glance, so it is everything a bean is not: angular where a
// bean is round, faceted and rough where a bean is glossy, a dull umber
// where the beans are clear colours, with a crack across it.
Picture MakeStone() {
  constexpr int Sub = 4;
  constexpr int Corners = 6;
  // The outline: a lopsided hexagon with long straight sides.
  const float cx = 5.0f, cy = 5.0f;
  const float cornerAngle[Corners] = {-2.6f, -1.2f, -0.25f, 0.75f, 1.9f, 2.9f};
  const float cornerRadius[Corners] = {4.8f, 4.7f, 4.8f, 4.6f, 4.8f, 4.5f};
  float px[Corners], py[Corners];
  for (int i = 0; i < Corners; ++i) {
    px[i] = cx + cornerRadius[i] * Cos(cornerAngle[i]);
    py[i] = cy + 0.1f + cornerRadius[i] * Sin(cornerAngle[i]) * 0.92f;
  }
  // The top of the lump, a little up and to the left: a flat crown, and one
  // sloping face from the crown down to each side of the outline.
  const float ax = 4.3f, ay = 4.2f, crown = 0.42f;
  const float lx = -0.55f, ly = -0.62f, lz = 0.56f;  // light from the upper left
  // Each face leans a little differently, so the faces read as chipped.
  const float lean[Corners] = {1.0f, 0.8f, 1.1f, 0.9f, 1.05f, 0.85f};
  const float faceTint[Corners] = {1.0f, 0.95f, 1.03f, 0.96f, 1.0f, 0.94f};
  // The crack: a jagged line from the upper right edge down across the crown.
  const float crackX[4] = {2.2f, 3.9f, 4.6f, 6.9f}, crackY[4] = {1.9f, 3.6f, 5.7f, 7.9f};

  const Rgb body = Hex(0xAE8F70), rim = Hex(0x1A1612), crack = Hex(0x120E0B);
  Picture p(10, 10, rim, 0.0f);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      Rgb sum{};
      int inside = 0;
      for (int sy = 0; sy < Sub; ++sy)
        for (int sx = 0; sx < Sub; ++sx) {
          const float fx = x + (sx + 0.5f) / Sub, fy = y + (sy + 0.5f) / Sub;
          // Inside a convex outline: on the inner side of every edge. The
          // smallest margin says how near the edge the sample lies.
          float margin = 1e9f;
          for (int i = 0; i < Corners; ++i) {
            const int j = (i + 1) % Corners;
            const float ex = px[j] - px[i], ey = py[j] - py[i];
            const float side = (ex * (fy - py[i]) - ey * (fx - px[i])) / Hypot(ex, ey);
            margin = std::min(margin, side);
          }
          if (margin < 0) continue;
          ++inside;
          // Which face: the side of the outline the sample looks towards from
          // the top, and how far out towards it.
          const float dx = fx - ax, dy = fy - ay;
          const float angle = Atan2(dy, dx);
          int face = Corners - 1;
          for (int i = 0; i < Corners; ++i) {
            const float a0 = Atan2(py[i] - ay, px[i] - ax);
            const float a1 = Atan2(py[(i + 1) % Corners] - ay, px[(i + 1) % Corners] - ax);
            const bool wraps = a1 < a0;
            if ((!wraps && angle >= a0 && angle < a1) || (wraps && (angle >= a0 || angle < a1))) face = i;
          }
          const int next = (face + 1) % Corners;
          const float ex = px[next] - px[face], ey = py[next] - py[face];
          // Distance from the top to the outline along this direction.
          const float den = dx * ey - dy * ex;
          const float reach = std::fabs(den) > 1e-6f ? ((px[face] - ax) * ey - (py[face] - ay) * ex) / den : 1.0f;
          const float outward = reach > 0 ? 1 / reach : 1.0f;  // 0 at the top, 1 at the outline
          float nx = 0, ny = 0, nz = 1;
          float tint = 1.0f;
          if (outward > crown) {
            // The face slopes away along the outward normal of its edge.
            const float el = Hypot(ex, ey);
            const float ox = ey / el, oy = -ex / el;
            nx = ox * lean[face];
            ny = oy * lean[face];
            nz = 0.75f;
            tint = faceTint[face];
          } else {
            nx = -0.12f;
            ny = -0.1f;
          }
          const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
          const float lit = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / nl);
          // Matte: diffuse light only, no sheen.
          Rgb c = body * ((0.22f + 0.78f * lit) * tint);
          // Rough, pitted grain.
          const float grain = ValueNoise(fx * 2.3f, fy * 2.3f, 4243);
          const float pits = Smoothstep(0.45f, 0.75f, ValueNoise(fx * 1.7f + 9, fy * 1.7f, 4244));
          c = c * ((1 + 0.16f * grain) * (1 - 0.3f * pits));
          // A faint rust in the hollows.
          c = Mix(c, Hex(0x5A3A22) * (0.5f + 0.5f * lit), 0.25f * Clamp01(-grain));
          // The crack, its lower edge catching a little light.
          float crackDistance = 1e9f;
          for (int i = 0; i < 3; ++i) {
            const float sx0 = crackX[i], sy0 = crackY[i], sx1 = crackX[i + 1], sy1 = crackY[i + 1];
            const float cdx = sx1 - sx0, cdy = sy1 - sy0;
            const float t = Clamp01(((fx - sx0) * cdx + (fy - sy0) * cdy) / (cdx * cdx + cdy * cdy));
            crackDistance = std::min(crackDistance, Hypot(fx - (sx0 + t * cdx), fy - (sy0 + t * cdy)));
          }
          if (crackDistance < 0.42f) c = crack;
          // A dark rim where it meets the floor.
          c = Mix(c, rim, Smoothstep(0.9f, 0.15f, margin));
          sum = sum + c;
        }
      if (inside == 0) continue;
      p.At(x, y) = sum * (1.0f / inside);
      p.CoverAt(x, y) = static_cast<float>(inside) / (Sub * Sub);
    }
  return p;
}

// The status bar: a pale sand-coloured slip with a thin rim, and a dark well
// behind the worm icon so that its added light shows.
Picture MakeScoreBar() {
  const int w = 245, h = 11;
  Picture p(w, h, Rgb{}, 1.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float t = static_cast<float>(y) / (h - 1);
      Rgb c = Mix(Hex(0xF4EDD6), Hex(0xD2C6A4), t);
      c = c * (1 + 0.03f * Fbm(x * 0.3f, y * 0.3f, 17, 3));
      const float rim = -RoundRectDistance(x + 0.5f, y + 0.5f, 0, 0, static_cast<float>(w), static_cast<float>(h), 3);
      if (rim < 1.0f) c = Hex(0x6E6248);
      if (rim < 0.3f) c = Hex(0x3E3628);
      // The well behind the worm icon at 207..216.
      const float well = RoundRectDistance(x + 0.5f, y + 0.5f, 205.5f, 0.5f, 218.5f, 10.5f, 3);
      if (well < 0) c = Mix(Hex(0x1C2A2E), Hex(0x0C1618), t);
      else if (well < 1) c = Mix(c, Hex(0x3E3628), 1 - well);
      p.At(x, y) = c;
    }
  return p;
}

}  // namespace

std::vector<NamedPicture> MakeSprites() {
  std::vector<NamedPicture> out;
  out.push_back({"Dat/score.bmp", MakeScoreBar(), false});
  out.push_back({"Dat/up.bmp", MakeArrow(0), true});
  out.push_back({"Dat/right.bmp", MakeArrow(1), true});
  out.push_back({"Dat/down.bmp", MakeArrow(2), true});
  out.push_back({"Dat/left.bmp", MakeArrow(3), true});
  out.push_back({"Dat/shadow.bmp", MakeShadow(0.7f, 3.4f, 1.8f), false});
  out.push_back({"Dat/stone.bmp", MakeStone(), true});
  out.push_back({"Dat/add5.bmp", MakeBonus("+5", 14, Hex(0xFFF080)), true});
  out.push_back({"Dat/add10.bmp", MakeBonus("+10", 18, Hex(0x80E0FF)), true});
  out.push_back({"Dat/add15.bmp", MakeBonus("+15", 18, Hex(0xA0FF90)), true});
  out.push_back({"Dat/add30.bmp", MakeBonus("+30", 18, Hex(0xFFC830)), true});
  out.push_back({"Dat/lifeup.bmp", MakeBonus("1UP", 18, Hex(0xFF90C8)), true});
  out.push_back({"Dat/worm.bmp", MakeSegment(), false});
  for (int k = 1; k <= 8; ++k)
    out.push_back({"Dat/wormb" + std::to_string(k) + ".bmp", MakeGlow(k), false});
  // Shadows of a dissolving segment, and of a bean high above the floor:
  // fainter and softer the higher the number.
  for (int k = 1; k <= 8; ++k)
    out.push_back({"Dat/wormd" + std::to_string(k) + ".bmp",
                   MakeShadow(0.65f - 0.07f * k, 3.3f - 0.05f * k, 1.8f + 0.15f * k), false});
  return out;
}

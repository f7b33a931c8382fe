/*
 * Paints the pond scenery straight into a picture the caller owns, computing each shape pixel by
 * pixel from distances and noise. The water overwrites the colours that are there, so it has to
 * come first; lily pads, worms, beans and panels are then blended on top, and the order of the
 * calls decides what covers what. Shapes share one light from the upper left, which is why shadows
 * are shifted right and down and highlights sit on the other side. Nothing is kept between calls:
 * the noise and the pebbles are steered by seeds passed in or fixed in the code.
 */
#include "illustration.h"

#include <algorithm>
#include <cmath>

#include "art.h"
#include "noise.h"
#include "pebble.h"
#include "portable_math.h"
#include "rng.h"

// Works in two passes, first the water with its net of light, then pebbles painted on a copy,
// blurred and mixed back. The offsets added to the seed give each noise layer its own pattern. The
// scale is a divisor and must be above zero.
void PaintPond(Picture& p, float scale, float dusk, uint32_t seed) {
  const Rgb shallow = Mix(Hex(0x3E9C98), Hex(0x1C3C5C), dusk);
  const Rgb deep = Mix(Hex(0x0F4A5A), Hex(0x081628), dusk);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // Noise is sampled in units of the 800 x 600 design, so a smaller picture shows the same
      // pattern: at scale 0.5, pixel 100 samples at 200.
      const float fx = x / scale, fy = y / scale;
      const float depth = Clamp01(0.5f + 0.5f * Fbm(fx * 0.003f, fy * 0.003f, seed, 4));
      // The lower frequency in y stretches the noise, so the strokes run down the picture, not
      // across it.
      const float brush = Fbm(fx * 0.02f, fy * 0.006f, seed + 1, 3);  // long painted strokes
      // The mix stays between 0.1 and 0.9, so neither end colour appears pure.
      Rgb c = Mix(shallow, deep, depth * 0.8f + 0.1f) * (1 + 0.08f * brush);
      float d1, d2;
      // Shifting the sample point by noise, up to about 22 units, bends the straight cell borders
      // into wavering lines. The two axes use different seeds so that they do not move together.
      const float wx = fx + 22 * Fbm(fx * 0.006f, fy * 0.006f, seed + 2, 3);
      const float wy = fy + 22 * Fbm(fx * 0.006f + 7, fy * 0.006f, seed + 5, 3);
      Cells(wx / 80, wy / 80, seed + 3, &d1, &d2);
      const float width = 0.03f + 0.05f * (0.5f + 0.5f * ValueNoise(fx * 0.02f, fy * 0.02f, seed + 6));
      const float patches = Smoothstep(-0.25f, 0.4f, Fbm(fx * 0.004f, fy * 0.004f, seed + 7, 3));
      // The gap between the nearest and second nearest distance falls to zero on a cell border.
      // With its edges given in reverse, Smoothstep is 1 there and fades outwards: a thin bright
      // core plus a faint halo that ends at a gap of 0.3.
      const float caustic = (Smoothstep(width, 0.0f, d2 - d1) + 0.35f * Smoothstep(0.3f, 0.0f, d2 - d1)) * patches;
      // Night dims the light net without removing it: the factor 0.14 drops to 0.042 at dusk 1.
      c = c + Rgb{0.55f, 0.8f, 0.75f} * (0.14f * (1 - dusk * 0.7f) * caustic);
      p.At(x, y) = c;
    }
  // Pebbles down on the floor, blurred by the water.
  Picture floor(p.width, p.height, Rgb{}, 0.0f);
  // Starting from the water's colours keeps the places without a pebble unchanged, apart from the
  // blur, when the layers are mixed; a black floor would darken them.
  floor.color = p.color;
  Rng rng(seed + 10);
  // The count follows the area, so the density holds: 60 pebbles at scale 1, 15 at 0.5. All draws
  // come from one generator in a fixed order, so an added or moved draw changes the pebbles after
  // it.
  for (int i = 0; i < static_cast<int>(60 * scale * scale); ++i) {
    const float r = static_cast<float>(rng.Range(4, 14)) * scale;
    const float x = static_cast<float>(rng.Range(0, p.width)), y = static_cast<float>(rng.Range(0, p.height));
    const float angle = static_cast<float>(rng.Range(0, 3.14));
    const Rgb colour = Mix(Hex(0x5A8A84), Hex(0x7AA098), static_cast<float>(rng.Uniform()));
    PaintPebble(floor, x, y, r * 1.3f, r, angle, colour, 3000 + i, true);
  }
  // The radius is cut to a whole number, and 0.5 would give 0.75 and so 0; the floor of 1 keeps a
  // blur in small pictures.
  BlurColor(floor, std::max(1, static_cast<int>(1.5f * scale)));
  for (size_t i = 0; i < p.color.size(); ++i) p.color[i] = Mix(p.color[i], floor.color[i], 0.7f);
}

// The shadow goes down first, then each pixel near the pad gets its cover from the wavy rim and
// the notch.
void PaintLilyPad(Picture& p, float cx, float cy, float radius, float angle, uint32_t seed) {
  FillDisc(p, cx + radius * 0.12f, cy + radius * 0.16f, radius * 1.02f, Rgb{0.02f, 0.08f, 0.1f}, 0.35f);
  // The 3 spare pixels leave room for the rim's 3 percent waves and its soft edge; at radius 66
  // the waves reach about 2 pixels. Pads may hang over the picture's border, so Blend is also
  // called with coordinates outside it.
  const int reach = static_cast<int>(radius + 3);
  for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
    for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float d = Hypot(dx, dy);
      float a = Atan2(dy, dx) - angle;
      // Wraps the difference into -pi to pi, as the notch test needs an angle near zero. With the
      // notch at 5.0 and a pixel at -1.2, the difference -6.2 becomes 0.083, which is inside the
      // notch.
      a = std::remainder(a, 6.2831853f);
      // The half-angle shrinks from 0.28 at the centre to 0.196 at the rim, so the cut narrows a
      // little on its way out.
      const float notch = std::fabs(a) < 0.28f * (1 - d / radius * 0.3f) ? 1.0f : 0.0f;
      const float cover = EdgeCover(d - radius * (1 + 0.03f * ValueNoise(a * 3, 0, seed))) * (1 - notch);
      if (cover <= 0) continue;
      // The absolute cosine of nine times the angle peaks 18 times round the pad, and the 30th
      // power thins the peaks to lines. They fade out towards the centre, where they would run
      // together.
      const float veins = Pow(std::fabs(Cos(Atan2(dy, dx) * 9)), 30.0f) * Smoothstep(0.1f, 0.4f, d / radius);
      Rgb c = Mix(Hex(0x3C8A34), Hex(0x76B848), Clamp01(0.6f - 0.5f * (dx + dy) / radius));
      c = c * (1 + 0.08f * Fbm(x * 0.05f, y * 0.05f, seed + 4, 3)) + Hex(0xB8E070) * (0.15f * veins);
      c = Mix(c, Hex(0x2A5A28), Smoothstep(0.85f, 1.0f, d / radius) * 0.6f);  // rolled rim
      p.Blend(x, y, c, cover);
    }
}

// The first point is the head and the second gives its direction. With a single point just the
// glow is painted, and an empty spine paints nothing.
void PaintWorm(Picture& p, const std::vector<Point>& spine, float r) {
  // Glow on the water, then the segments from the tail up, then the head.
  for (const Point& pt : spine) AddGlow(p, pt.x, pt.y, r * 2.2f, palette::wormGlow * 0.12f);
  // The test sees the index before it is lowered, so 12 points paint 11 down to 1 and leave 0 for
  // the head. Going from the tail up lets each segment overlap the one behind it.
  for (size_t i = spine.size(); i-- > 1;) {
    const Point& pt = spine[i];
    // Tapers towards the tail: the last of 12 points gets 1 - 0.35 * 11 / 12, about 0.68 of the
    // radius.
    const float shrink = 1 - 0.35f * static_cast<float>(i) / spine.size();
    FillDisc(p, pt.x + r * 0.35f, pt.y + r * 0.45f, r * shrink, Rgb{0.0f, 0.05f, 0.06f}, 0.3f);
    for (int y = static_cast<int>(pt.y - r - 2); y <= static_cast<int>(pt.y + r + 2); ++y)
      for (int x = static_cast<int>(pt.x - r - 2); x <= static_cast<int>(pt.x + r + 2); ++x) {
        // Offsets are measured in segment radii, which makes the segment a unit ball for the
        // shading; the edge cover below turns the distance back into pixels.
        const float dx = (x + 0.5f - pt.x) / (r * shrink), dy = (y + 0.5f - pt.y) / (r * shrink);
        const float d = Hypot(dx, dy);
        const float cover = EdgeCover((d - 1) * r * shrink);
        if (cover <= 0) continue;
        // Height of the ball's surface above the picture. The soft edge reaches slightly past
        // distance 1, where the root would otherwise be taken of a negative number.
        const float z = std::sqrt(std::max(0.0f, 1 - d * d));
        const float lit = std::max(0.0f, -0.45f * dx - 0.5f * dy + 0.7f * z);
        Rgb c = Mix(palette::wormGlow * 0.8f, Hex(0xE8FFE0), 0.25f + 0.6f * lit);
        // The high power confines the white to a small spot: a light of 0.97 still gives about
        // 0.54, one of 0.7 almost nothing.
        c = c + Rgb{1, 1, 1} * (0.5f * Pow(std::max(0.0f, lit), 20.0f));
        p.Blend(x, y, c, cover);
      }
  }
  if (spine.size() < 2) return;
  const Point head = spine[0], neck = spine[1];
  const float hr = r * 1.12f;
  FillDisc(p, head.x + hr * 0.35f, head.y + hr * 0.45f, hr, Rgb{0.0f, 0.05f, 0.06f}, 0.3f);
  for (int y = static_cast<int>(head.y - hr - 2); y <= static_cast<int>(head.y + hr + 2); ++y)
    for (int x = static_cast<int>(head.x - hr - 2); x <= static_cast<int>(head.x + hr + 2); ++x) {
      const float dx = (x + 0.5f - head.x) / hr, dy = (y + 0.5f - head.y) / hr;
      const float d = Hypot(dx, dy);
      const float cover = EdgeCover((d - 1) * hr);
      if (cover <= 0) continue;
      const float z = std::sqrt(std::max(0.0f, 1 - d * d));
      const float lit = std::max(0.0f, -0.45f * dx - 0.5f * dy + 0.7f * z);
      Rgb c = Mix(palette::wormSkin * 0.62f, palette::wormSkin * 1.05f, 0.2f + 0.8f * lit);
      p.Blend(x, y, c, cover);
    }
  // Eyes towards the direction of travel.
  const float fx = head.x - neck.x, fy = head.y - neck.y;
  // The lower bound prevents a division by zero when head and neck share a point; the direction is
  // then zero and both eyes land on the head's centre.
  const float len = std::max(0.001f, Hypot(fx, fy));
  const float ux = fx / len, uy = fy / len;
  for (int side = -1; side <= 1; side += 2) {
    // Moves forward along the direction, then sideways along its perpendicular (-uy, ux), with
    // side choosing the left or right eye.
    const float ex = head.x + ux * hr * 0.3f - uy * side * hr * 0.45f;
    const float ey = head.y + uy * hr * 0.3f + ux * side * hr * 0.45f;
    FillDisc(p, ex, ey, hr * 0.3f, Hex(0x2E5034), 0.7f);
    FillDisc(p, ex, ey, hr * 0.24f, Hex(0xFFFFFF));
    // The pupil is shifted forward so the worm looks where it goes, while the glint after it stays
    // at the upper left, towards the light, whatever the direction.
    FillDisc(p, ex + ux * hr * 0.09f, ey + uy * hr * 0.09f, hr * 0.14f, Hex(0x102018));
    FillDisc(p, ex - hr * 0.05f, ey - hr * 0.07f, hr * 0.05f, Hex(0xFFFFFF));
  }
  // A smile.
  for (float t = -0.6f; t <= 0.6f; t += 0.05f) {
    // Here t runs across the face. The middle lies furthest forward at 0.62 of the head's radius
    // and the ends at about 0.58, which bends the row of dots into an arc.
    const float mx = head.x + ux * hr * (0.62f - 0.12f * t * t) - uy * t * hr * 0.45f;
    const float my = head.y + uy * hr * (0.62f - 0.12f * t * t) + ux * t * hr * 0.45f;
    FillDisc(p, mx, my, std::max(0.7f, hr * 0.05f), Hex(0x2E5034), 0.8f);
  }
}

void PaintBean(Picture& p, int kind, float cx, float cy, float radius) {
  // The bean's picture is made a little larger than the bean's diameter: radius 11 gives 22.9,
  // rounded to 23 pixels. It never gets smaller than 4.
  const int size = std::max(4, static_cast<int>(std::lround(radius * 2 / 0.96f)));
  const Picture bean = MakeBean(kind, size);
  FillDisc(p, cx + radius * 0.4f, cy + radius * 0.5f, radius * 0.95f, Rgb{0.0f, 0.04f, 0.06f}, 0.35f);
  // The corner is rounded to a whole pixel so the bean is copied without resampling; its centre
  // can therefore sit up to half a pixel off the one asked for.
  const int ox = static_cast<int>(std::lround(cx - size / 2.0f)), oy = static_cast<int>(std::lround(cy - size / 2.0f));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) p.Blend(ox + x, oy + y, bean.At(x, y), bean.cover[static_cast<size_t>(y) * size + x]);
}

// Lays a wide soft shadow first and the paper over it. The alpha thins the paper alone; the shadow
// keeps its own strength.
void PaintPanel(Picture& p, float x0, float y0, float x1, float y1, float radius, Rgb paper, float alpha) {
  for (int y = static_cast<int>(y0) - 14; y <= static_cast<int>(y1) + 18; ++y)
    for (int x = static_cast<int>(x0) - 14; x <= static_cast<int>(x1) + 18; ++x) {
      // Taking 5 and 7 off the sample point moves the shadow right and down. It is full 6 pixels
      // inside the shifted outline and gone 12 pixels outside, hence the wider margin on the far
      // sides.
      const float d = RoundRectDistance(x + 0.5f - 5, y + 0.5f - 7, x0, y0, x1, y1, radius);
      p.Blend(x, y, Rgb{0.0f, 0.05f, 0.08f}, 0.35f * Smoothstep(12, -6, d));
    }
  for (int y = static_cast<int>(y0) - 2; y <= static_cast<int>(y1) + 2; ++y)
    for (int x = static_cast<int>(x0) - 2; x <= static_cast<int>(x1) + 2; ++x) {
      const float d = RoundRectDistance(x + 0.5f, y + 0.5f, x0, y0, x1, y1, radius);
      const float cover = EdgeCover(d);
      if (cover <= 0) continue;
      // The higher frequency in y makes the fibres lie along the panel's width. Seeds are fixed
      // and positions are those of the picture, so the grain depends on where a panel stands.
      const float fibre = Fbm(x * 0.03f, y * 0.12f, 77, 4) * 0.5f + ValueNoise(x * 0.4f, y * 0.4f, 78) * 0.5f;
      Rgb c = paper * (1 + 0.035f * fibre);
      c = Mix(c, paper * 0.8f, Smoothstep(-14, 0, d) * 0.5f);  // darker towards the rim
      // Distance is negative inside the panel, so this brown line builds up from 3.5 to 1.5 pixels
      // within the edge and holds from there outwards.
      if (d > -3.5f) c = Mix(c, Hex(0x5A4A30), 0.55f * Smoothstep(-3.5f, -1.5f, d));
      p.Blend(x, y, c, cover * alpha);
    }
}

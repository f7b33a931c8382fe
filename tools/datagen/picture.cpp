/*
 * Paints soft-edged shapes into float colour and coverage arrays and turns the result into packed
 * pixels. A shape scans a box around itself, computes a signed distance at each pixel centre and
 * hands the resulting weight to Blend, which clips to the picture, so shapes may hang over its
 * edges. Glows go through Add instead and touch colour alone. Values are clamped and rounded to
 * bytes only in the final conversion, so painting and blurring must come before it.
 */
#include "picture.h"

#include <algorithm>
#include <cmath>

#include "portable_math.h"

Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

float Smoothstep(float edge0, float edge1, float x) {
  // edge0 may lie above edge1 for a falling ramp, but the two must differ, or this divides by
  // zero.
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

Picture::Picture(int w, int h, Rgb fill, float coverage)
    : width(w), height(h), color(static_cast<size_t>(w) * h, fill), cover(static_cast<size_t>(w) * h, coverage) {}

void Picture::Blend(int x, int y, Rgb c, float a) {
  if (!Inside(x, y) || a <= 0) return;
  a = std::min(a, 1.0f);
  Rgb& d = At(x, y);
  d = Mix(d, c, a);
  float& cv = CoverAt(x, y);
  // Coverage builds up without passing 1: 0.5 painted over with a = 0.5 becomes 0.75.
  cv = cv + (1 - cv) * a;
}

// Coverage stays as it was, so light on a bare pixel is lost in keyed output. Sums may pass 1
// here; ToByte clamps them.
void Picture::Add(int x, int y, Rgb c, float a) {
  if (!Inside(x, y)) return;
  At(x, y) = At(x, y) + c * a;
}

// Whole coordinates hit a pixel exactly, while the shapes place pixel centres at + 0.5. The
// picture must not be empty, since clamp needs an upper bound no lower than 0.
Rgb Picture::Sample(float x, float y) const {
  x = std::clamp(x, 0.0f, static_cast<float>(width - 1));
  y = std::clamp(y, 0.0f, static_cast<float>(height - 1));
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  const float fx = x - x0, fy = y - y0;
  return Mix(Mix(At(x0, y0), At(x1, y0), fx), Mix(At(x0, y1), At(x1, y1), fx), fy);
}

void FillDisc(Picture& p, float cx, float cy, float radius, Rgb c, float alpha) {
  const int x0 = static_cast<int>(std::floor(cx - radius - 1)), x1 = static_cast<int>(std::ceil(cx + radius + 1));
  const int y0 = static_cast<int>(std::floor(cy - radius - 1)), y1 = static_cast<int>(std::ceil(cy + radius + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = Hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
      p.Blend(x, y, c, EdgeCover(d) * alpha);
    }
}

void FillEllipse(Picture& p, float cx, float cy, float rx, float ry, float angle, Rgb c, float alpha) {
  const float r = std::max(rx, ry);
  const float ca = Cos(angle), sa = Sin(angle);
  const float rmin = std::min(rx, ry);
  for (int y = static_cast<int>(cy - r - 2); y <= static_cast<int>(cy + r + 2); ++y)
    for (int x = static_cast<int>(cx - r - 2); x <= static_cast<int>(cx + r + 2); ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float u = (dx * ca + dy * sa) / rx, v = (-dx * sa + dy * ca) / ry;
      // True to the pixel only along the short axis; the long ends come out softer. With rx = 20
      // and ry = 5, a point one pixel past the long tip gets (1.05 - 1) * 5 = 0.25 and is still a
      // quarter covered.
      const float d = (std::sqrt(u * u + v * v) - 1) * rmin;
      p.Blend(x, y, c, EdgeCover(d) * alpha);
    }
}

float RoundRectDistance(float px, float py, float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  // Measures from an inner rectangle shrunk by the radius. For a 10 by 10 square with radius 2, hx
  // and hy are 3: the centre gives -3 - 2 = -5, and the sharp corner gives 2.83 - 2 = 0.83,
  // outside.
  const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return Hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

void FillRoundRect(Picture& p, float x0, float y0, float x1, float y1, float radius, Rgb c, float alpha) {
  for (int y = static_cast<int>(y0) - 1; y <= static_cast<int>(y1) + 1; ++y)
    for (int x = static_cast<int>(x0) - 1; x <= static_cast<int>(x1) + 1; ++x)
      p.Blend(x, y, c, EdgeCover(RoundRectDistance(x + 0.5f, y + 0.5f, x0, y0, x1, y1, radius)) * alpha);
}

static float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len2 = dx * dx + dy * dy;
  // A line of zero length keeps t = 0 and is drawn as a dot. Clamping t is what makes the ends
  // round.
  float t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
  t = Clamp01(t);
  return Hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

void DrawLine(Picture& p, float x0, float y0, float x1, float y1, float width, Rgb c, float alpha) {
  const float h = width / 2;
  for (int y = static_cast<int>(std::min(y0, y1) - h - 2); y <= static_cast<int>(std::max(y0, y1) + h + 2); ++y)
    for (int x = static_cast<int>(std::min(x0, x1) - h - 2); x <= static_cast<int>(std::max(x0, x1) + h + 2); ++x)
      p.Blend(x, y, c, EdgeCover(SegmentDistance(x + 0.5f, y + 0.5f, x0, y0, x1, y1) - h) * alpha);
}

void AddGlow(Picture& p, float cx, float cy, float radius, Rgb c) {
  // At three radii the glow is down to exp(-9), about 0.0001, so the cut does not show.
  const float reach = radius * 3;
  for (int y = static_cast<int>(cy - reach); y <= static_cast<int>(cy + reach); ++y)
    for (int x = static_cast<int>(cx - reach); x <= static_cast<int>(cx + reach); ++x) {
      const float d = Hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      p.Add(x, y, c, Exp(-d * d));
    }
}

// Averages 2 * radius + 1 neighbours along each row or column with a running sum, so the cost per
// pixel does not grow with the radius. Indices past an end repeat the edge value: radius 1 turns
// 0, 0, 3, 0 into 0, 1, 1, 1.
template <typename T>
static void BoxPass(std::vector<T>& v, int width, int height, int radius, bool horizontal) {
  std::vector<T> line(static_cast<size_t>(horizontal ? width : height));
  const int n = horizontal ? width : height, lines = horizontal ? height : width;
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> T& {
      i = std::clamp(i, 0, n - 1);
      return horizontal ? v[static_cast<size_t>(l) * width + i] : v[static_cast<size_t>(i) * width + l];
    };
    T sum{};
    for (int i = -radius; i <= radius; ++i) sum = sum + at(i);
    const float k = 1.0f / (2 * radius + 1);
    for (int i = 0; i < n; ++i) {
      line[static_cast<size_t>(i)] = sum * k;
      sum = sum + at(i + radius + 1) - at(i - radius);
    }
    // Results are copied back only now, because the running sum still subtracts unblurred values
    // behind it.
    for (int i = 0; i < n; ++i) at(i) = line[static_cast<size_t>(i)];
  }
}

void BlurColor(Picture& p, int radius) {
  if (radius <= 0) return;
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(p.color, p.width, p.height, radius, true);
    BoxPass(p.color, p.width, p.height, radius, false);
  }
}

// The field must hold width * height values, row by row.
void BlurField(std::vector<float>& field, int width, int height, int radius) {
  if (radius <= 0) return;
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(field, width, height, radius, true);
    BoxPass(field, width, height, radius, false);
  }
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

uint32_t ToPixel(Rgb c) {
  return (static_cast<uint32_t>(ToByte(c.r)) << 16) | (static_cast<uint32_t>(ToByte(c.g)) << 8) | ToByte(c.b);
}

std::vector<uint32_t> ToPixels(const Picture& p, bool keyed) {
  std::vector<uint32_t> out(p.color.size());
  for (size_t i = 0; i < out.size(); ++i) {
    // The key test works on rounded bytes, so it also catches colours that only round to magenta;
    // those lose one step of red. Coverage of exactly 0.5 counts as covered.
    uint32_t px = ToPixel(p.color[i]);
    if (keyed) {
      if (p.cover[i] < 0.5f)
        px = ColorKey;
      else if (px == ColorKey)
        px = 0x00FE00FF;
    }
    out[i] = px;
  }
  return out;
}

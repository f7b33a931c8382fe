#pragma once
// A picture being painted: floating-point colour (0..1 per channel, in the
// display's gamma) and a coverage value per pixel, with the few painting
// operations the artwork needs.

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
// 0xRRGGBB as a colour.
Rgb Hex(uint32_t rgb);
float Clamp01(float v);
float Smoothstep(float edge0, float edge1, float x);

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> color;
  std::vector<float> cover;  // 1 opaque, 0 transparent

  Picture() = default;
  Picture(int w, int h, Rgb fill = {}, float coverage = 1.0f);

  Rgb& At(int x, int y) { return color[static_cast<size_t>(y) * width + x]; }
  const Rgb& At(int x, int y) const { return color[static_cast<size_t>(y) * width + x]; }
  float& CoverAt(int x, int y) { return cover[static_cast<size_t>(y) * width + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  // Paints `c` over the pixel with weight `a` (0..1).
  void Blend(int x, int y, Rgb c, float a);
  // Adds light.
  void Add(int x, int y, Rgb c, float a = 1.0f);
  // Bilinear sample with clamped edges.
  Rgb Sample(float x, float y) const;
};

// Coverage of a pixel by a shape given its signed distance (negative inside),
// with a one-pixel soft edge.
inline float EdgeCover(float distance) { return Clamp01(0.5f - distance); }

// Shapes painted with soft edges.
void FillDisc(Picture& p, float cx, float cy, float radius, Rgb c, float alpha = 1.0f);
void FillEllipse(Picture& p, float cx, float cy, float rx, float ry, float angle, Rgb c, float alpha = 1.0f);
void FillRoundRect(Picture& p, float x0, float y0, float x1, float y1, float radius, Rgb c, float alpha = 1.0f);
// A line of width `width` with round ends.
void DrawLine(Picture& p, float x0, float y0, float x1, float y1, float width, Rgb c, float alpha = 1.0f);
// A soft radial light added around (cx, cy): exp(-(d/r)^2).
void AddGlow(Picture& p, float cx, float cy, float radius, Rgb c);

// Separable box blur repeated three times (close to a Gaussian) of the colour.
void BlurColor(Picture& p, int radius);
// The same for a single-channel field.
void BlurField(std::vector<float>& field, int width, int height, int radius);

// Signed distance of (px, py) to a rounded rectangle.
float RoundRectDistance(float px, float py, float x0, float y0, float x1, float y1, float radius);

// Nearest 8-bit value of a channel.
uint8_t ToByte(float v);
// 0x00RRGGBB of a colour.
uint32_t ToPixel(Rgb c);
// The colour that the game's keyed drawing leaves out (magenta).
constexpr uint32_t ColorKey = 0x00FF00FFu;
// The picture as 0x00RRGGBB words. With `keyed`, pixels covered less than
// half become ColorKey, and no covered pixel is allowed to be ColorKey by
// accident.
std::vector<uint32_t> ToPixels(const Picture& p, bool keyed);

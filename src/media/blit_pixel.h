#pragma once
// One pixel of each drawing mode, as 16-bit word arithmetic (sums and
// differences wrap modulo 65536). The fast loops compute the same words four
// or eight at a time; these are the rules they are held to.

#include <cstdint>

namespace media {

constexpr uint16_t RedMask = 0xF800;
constexpr uint16_t GreenMask = 0x07E0;
constexpr uint16_t BlueMask = 0x001F;

inline uint16_t Word(uint32_t value) {
  return static_cast<uint16_t>(value);
}

inline uint16_t SaturatedAdd(uint16_t a, uint16_t b) {
  const uint32_t sum = uint32_t(a) + b;
  return sum > 0xFFFF ? 0xFFFF : uint16_t(sum);
}

inline uint16_t SaturatedSubtract(uint16_t a, uint16_t b) {
  return a > b ? uint16_t(a - b) : 0;
}

// s + (d - s) * w / 32, w = 0..32 being the destination's share.
inline uint16_t AlphaPixel(uint16_t s, uint16_t d, uint16_t w) {
  const uint16_t red = Word(Word(Word((d >> 5) - (s >> 5)) * w) + s) & RedMask;
  const uint16_t green =
      Word((Word(Word((d & GreenMask) - (s & GreenMask)) * w) >> 5) + (s & GreenMask)) & GreenMask;
  const uint16_t blue =
      Word((Word(Word((d & BlueMask) - (s & BlueMask)) * w) >> 5) + (s & BlueMask)) & BlueMask;
  return red | green | blue;
}

// d + (s - d) * a / 32, a = 0..31 being the source's share.
inline uint16_t AlphaMapPixel(uint16_t s, uint16_t d, uint16_t a) {
  const uint16_t red = Word(Word(Word((s >> 5) - (d >> 5)) * a) + d) & RedMask;
  const uint16_t green =
      Word((Word(Word((s & GreenMask) - (d & GreenMask)) * a) >> 5) + (d & GreenMask)) & GreenMask;
  const uint16_t blue =
      Word((Word(Word((s & BlueMask) - (d & BlueMask)) * a) >> 5) + (d & BlueMask)) & BlueMask;
  return red | green | blue;
}

// The channels added in place: a carry out of one channel reaches the next.
inline uint16_t AddPixel(uint16_t s, uint16_t d) {
  const uint16_t red = SaturatedAdd(s, d) & RedMask;
  const uint16_t green = (SaturatedAdd(Word(s << 5), Word(d << 5)) >> 5) & GreenMask;
  const uint16_t blue = SaturatedAdd(Word(s << 11), Word(d << 11)) >> 11;
  return red | green | blue;
}

// Destination minus source, a borrow of one channel reaching the next.
inline uint16_t SubtractPixel(uint16_t s, uint16_t d) {
  const uint16_t red = SaturatedSubtract(d, s) & RedMask;
  const uint16_t green = (SaturatedSubtract(Word(d << 5), Word(s << 5)) >> 5) & GreenMask;
  const uint16_t blue = SaturatedSubtract(Word(d << 11), Word(s << 11)) >> 11;
  return red | green | blue;
}

// C + (d - C) * v / 16, v = 16 - coverage.
inline uint16_t GlyphSmoothPixel(uint16_t colour, uint16_t d, uint16_t v) {
  const uint16_t c = colour;
  const uint16_t red = Word(Word(Word((d >> 4) - (c >> 4)) * v) + c) & RedMask;
  const uint16_t green =
      Word((Word(Word((d & GreenMask) - (c & GreenMask)) * v) >> 4) + (c & GreenMask)) & GreenMask;
  const uint16_t blue =
      Word((Word(Word((d & BlueMask) - (c & BlueMask)) * v) >> 4) + (c & BlueMask)) & BlueMask;
  return red | green | blue;
}

// The destination's share of BlitAlpha for opacity `param` (8..256, or more,
// which draws as 256).
inline uint16_t AlphaWeight(uint32_t param) {
  return param >= 256 ? 0 : uint16_t((256 - param) >> 3);
}

// The opacity factor of BlitAlphaMapScaled, in 16-bit lanes like the rest.
inline uint16_t AlphaScale(uint32_t param) {
  return Word((param >> 3) + 1);
}

}  // namespace media

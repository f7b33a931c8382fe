#pragma once
// 16-bit pixels widened to 32-bit 0x00RRGGBB for a window whose framebuffer
// has 8 bits a colour, by the tables SDL's own blitter widens with, so the
// window shows the bytes it showed when SDL did it: a colour of 5 bits v
// becomes v * 255 / 31 (rounded down), one of 6 bits 4v + v / 24, which
// tops out at 254.

#include <cstdint>

namespace plat {

// Pixel by pixel, straight from the rule: the reference.
void ExpandRow565Plain(uint32_t* out, const uint16_t* in, int count);
void ExpandRow555Plain(uint32_t* out, const uint16_t* in, int count);

// The same bytes, eight pixels at a time where the processor allows.
void ExpandRow565(uint32_t* out, const uint16_t* in, int count);
void ExpandRow555(uint32_t* out, const uint16_t* in, int count);

}  // namespace plat

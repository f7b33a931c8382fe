#pragma once
// 16-bit pixels widened to 32-bit 0x00RRGGBB for a window whose framebuffer
// has 8 bits a colour. Each colour's bits are repeated into the low bits it
// lacks (5 bits v become v << 3 | v >> 2), so black stays 0 and full colour
// becomes 255: the widening SDL itself does.

#include <cstdint>

namespace plat {

// Pixel by pixel, straight from the rule: the reference.
void ExpandRow565Plain(uint32_t* out, const uint16_t* in, int count);
void ExpandRow555Plain(uint32_t* out, const uint16_t* in, int count);

// The same bytes, eight pixels at a time where the processor allows.
void ExpandRow565(uint32_t* out, const uint16_t* in, int count);
void ExpandRow555(uint32_t* out, const uint16_t* in, int count);

}  // namespace plat

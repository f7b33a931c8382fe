#pragma once
// Textures for the game's textured quadrilaterals.
//
// A .txm file is 128 x 128 little-endian 0x00RRGGBB words, top row first,
// with ColorKey marking transparent pixels. Loading doubles it to 256 x 256
// with interpolation; texels on the border between transparent and opaque
// parts get a coverage code in the top byte, so drawn shapes have soft edges:
//   top byte below 0x80   opaque, the colour
//   exactly 0x80FF00FF    transparent
//   0x90xxxxxx            a quarter: one colour, each byte masked with 0xFC
//   0xA0xxxxxx            a half: one colour masked with 0xFE, or the mean
//                         of two masked with 0xFC
//   0xB0.. to 0xB2xxxxxx  three quarters: the sum of three colours masked
//                         with 0xFC (the red sum may carry into the top byte)

#include <cstdint>

namespace gamedev {

constexpr int TextureSize = 256;
constexpr uint32_t TransparentTexel = 0x80FF00FFu;

struct Texture {
  // Texel (column u, row v) is texels[v * TextureSize + u].
  uint32_t texels[TextureSize * TextureSize];
};

// Reads the .txm file at the game path `path` into `texture` and expands it.
// Returns 1 if the file could be opened, 0 otherwise. A file shorter than
// 65,536 bytes still loads: the rest of the picture is black.
int LoadTexture(Texture* texture, const char* path);

// Expands the 128 x 128 picture held in the first 16,384 texels of `texture`
// in place (the part of LoadTexture after reading).
void ExpandTexture(Texture* texture);

}  // namespace gamedev

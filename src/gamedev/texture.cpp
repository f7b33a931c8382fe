#include "gamedev/texture.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "gamedev/game_image.h"
#include "platform/files.h"

namespace gamedev {

namespace {

constexpr int SourceSize = 128;
constexpr size_t SourceBytes = SourceSize * SourceSize * sizeof(uint32_t);

uint32_t& Texel(Texture* texture, int row, int column) {
  return texture->texels[row * TextureSize + column];
}

uint32_t Average(uint32_t a, uint32_t b) {
  return ((a & 0x00FEFEFEu) + (b & 0x00FEFEFEu)) >> 1;
}

bool IsKeyTexel(uint32_t texel) {
  return (texel & 0x00FFFFFFu) == ColorKey;
}

// A texel between two source pixels (A and B with their top bytes cleared):
// their mean, transparent, or half coverage of the one that is opaque.
uint32_t BetweenTwo(uint32_t a, uint32_t b) {
  const bool aKey = IsKeyTexel(a);
  const bool bKey = IsKeyTexel(b);
  if (!aKey && !bKey) {
    return Average(a, b);
  }
  if (aKey && bKey) {
    return TransparentTexel;
  }
  return ((aKey ? b : a) & 0x00FEFEFEu) | 0xA0000000u;
}

// A texel amid four source pixels: transparent, or the coverage code of how
// many of them are opaque with the sum of their colours.
uint32_t BetweenFour(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  int opaque = 0;
  uint32_t sum = 0;
  for (const uint32_t texel : {a, b, c, d}) {
    if (!IsKeyTexel(texel)) {
      ++opaque;
      sum += texel & 0x00FCFCFCu;
    }
  }
  switch (opaque) {
    case 0: return TransparentTexel;
    case 1: return sum | 0x90000000u;
    case 2: return (sum >> 1) | 0xA0000000u;
    case 3: return sum | 0xB0000000u;
    default: return sum >> 2;
  }
}

}  // namespace

void ExpandTexture(Texture* texture) {
  // Spread each source pixel to the even row and column of its place, from
  // the last one back so that nothing is overwritten before it is read.
  bool transparent = false;
  for (int r = SourceSize - 1; r >= 0; --r) {
    for (int c = SourceSize - 1; c >= 0; --c) {
      uint32_t pixel = texture->texels[r * SourceSize + c];
      if (pixel == ColorKey) {
        pixel = TransparentTexel;
        transparent = true;
      }
      Texel(texture, 2 * r, 2 * c) = pixel;
    }
  }

  const int last = TextureSize - 2;  // the last even row and column
  if (!transparent) {
    for (int y = 0; y <= last; y += 2) {
      for (int x = 1; x < last; x += 2) {
        Texel(texture, y, x) = Average(Texel(texture, y, x - 1), Texel(texture, y, x + 1));
      }
      Texel(texture, y, last + 1) = Texel(texture, y, last);
    }
    for (int y = 1; y < last; y += 2) {
      for (int x = 0; x < TextureSize; ++x) {
        Texel(texture, y, x) = Average(Texel(texture, y - 1, x), Texel(texture, y + 1, x));
      }
    }
  } else {
    auto source = [texture](int y, int x) { return Texel(texture, y, x) & 0x00FFFFFFu; };
    for (int y = 0; y <= last; y += 2) {
      for (int x = 1; x < last; x += 2) {
        Texel(texture, y, x) = BetweenTwo(source(y, x - 1), source(y, x + 1));
      }
      Texel(texture, y, last + 1) = Texel(texture, y, last);
    }
    for (int y = 1; y < last; y += 2) {
      for (int x = 0; x <= last; x += 2) {
        Texel(texture, y, x) = BetweenTwo(source(y - 1, x), source(y + 1, x));
      }
      for (int x = 1; x < last; x += 2) {
        Texel(texture, y, x) = BetweenFour(source(y - 1, x - 1), source(y - 1, x + 1),
                                           source(y + 1, x - 1), source(y + 1, x + 1));
      }
      Texel(texture, y, last + 1) = Texel(texture, y, last);
    }
  }
  // The last row and column are never sampled by coordinates up to 127; they
  // repeat their neighbours so that the texture holds nothing left over.
  std::memcpy(&Texel(texture, last + 1, 0), &Texel(texture, last, 0), TextureSize * sizeof(uint32_t));
}

int LoadTexture(Texture* texture, const char* path) {
  if (texture == nullptr || path == nullptr) {
    return 0;
  }
  FILE* file = std::fopen(plat::MapGamePath(path).c_str(), "rb");
  if (file == nullptr) {
    return 0;
  }
  uint8_t* bytes = reinterpret_cast<uint8_t*>(texture->texels);
  const size_t got = std::fread(bytes, 1, SourceBytes, file);
  std::fclose(file);
  // Whatever a short file lacks is black.
  std::memset(bytes + got, 0, SourceBytes - got);
  if constexpr (std::endian::native == std::endian::big) {
    for (int i = 0; i < SourceSize * SourceSize; ++i) {
      const uint32_t v = texture->texels[i];
      texture->texels[i] = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    }
  }
  ExpandTexture(texture);
  return 1;
}

}  // namespace gamedev

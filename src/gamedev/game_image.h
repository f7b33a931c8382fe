#pragma once
// The game's own picture: a width, a height and 32-bit 0x00RRGGBB pixels in
// one block, row 0 (the top) first, each row exactly `width` pixels long.
//
// Every sprite, saved piece of the screen and full-screen picture of the game
// is one of these. A null image is a valid argument to every drawing
// operation and draws nothing, so a picture that failed to load is simply not
// shown.

#include <cstdint>

namespace gamedev {

// The exact pixel value that keyed drawing treats as transparent (magenta
// with a zero top byte).
constexpr uint32_t ColorKey = 0x00FF00FFu;

struct GameImage {
  int32_t width;
  int32_t height;
  // width * height pixels follow the two header words in the same block.
  uint32_t pixels[];
};

// Allocates a black image (every word zero). Null when the allocation fails
// or the sizes are negative or too large to address.
GameImage* CreateGameImage(int32_t width, int32_t height);

// Releases an image made by CreateGameImage or LoadBmpImage; null is fine.
void FreeGameImage(GameImage* image);

}  // namespace gamedev

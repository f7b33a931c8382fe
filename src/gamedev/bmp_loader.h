#pragma once
// Loads the game's pictures: uncompressed 24-bit bottom-up BMP files.

#include "gamedev/game_image.h"

namespace gamedev {

// Reads the BMP file at the game path `path` (for example "DAT\worm.bmp")
// into a new image, or returns null when the file cannot be opened, is not an
// uncompressed 24-bit BMP, is stored top-down, or claims more pixel data than
// a BMP file can hold. The pixel rows are read from offset 54, directly
// behind the two headers; pixels missing at the end of a short file are
// black.
GameImage* LoadBmpImage(const char* path);

}  // namespace gamedev

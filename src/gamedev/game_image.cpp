#include "gamedev/game_image.h"

#include <cstddef>
#include <cstdlib>

namespace gamedev {

GameImage* CreateGameImage(int32_t width, int32_t height) {
  if (width < 0 || height < 0) {
    return nullptr;
  }
  // Two header words and the pixels; refuse sizes whose byte count would not
  // fit in the address space instead of wrapping round to a small block.
  const uint64_t pixelCount = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  const uint64_t maxWords = SIZE_MAX / sizeof(uint32_t) - 2;
  if (pixelCount > maxWords) {
    return nullptr;
  }
  const size_t bytes = (static_cast<size_t>(pixelCount) + 2) * sizeof(uint32_t);
  GameImage* image = static_cast<GameImage*>(std::calloc(1, bytes));
  if (image == nullptr) {
    return nullptr;
  }
  image->width = width;
  image->height = height;
  return image;
}

void FreeGameImage(GameImage* image) {
  std::free(image);
}

}  // namespace gamedev

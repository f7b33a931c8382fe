#pragma once
// Shared set-up of the renderer tests: clean planes and the initial drawing
// state, and small helpers to make and look at images.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>

#include "gamedev/draw.h"
#include "gamedev/game_image.h"

struct ImageDeleter {
  void operator()(GameImage* image) const { FreeGameImage(image); }
};
using ImagePtr = std::unique_ptr<GameImage, ImageDeleter>;

inline ImagePtr MakeImage(int width, int height, uint32_t fill = 0) {
  ImagePtr image(CreateGameImage(width, height));
  for (int i = 0; i < width * height; ++i) {
    image->pixels[i] = fill;
  }
  return image;
}

inline uint32_t& At(FramePlane& plane, int x, int y) {
  return plane.pixels[y * PlaneWidth + x];
}

inline void FillPlane(FramePlane& plane, uint32_t value) {
  for (uint32_t& pixel : plane.pixels) {
    pixel = value;
  }
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillPlane(DrawPlane, 0);
    FillPlane(ScenePlane, 0);
    Draw.target = &DrawPlane;
    ResetClipRect();
    Draw.color = 0x00FFFFFF;
  }
  // The drawing state as it stands at program start.
  void TearDown() override { Draw = {&DrawPlane, {0, 0, PlaneWidth - 1, PlaneHeight - 1}, 0x00FFFFFF}; }

  // The number of DrawPlane pixels that differ from `value`.
  static int CountNot(uint32_t value) {
    int count = 0;
    for (const uint32_t pixel : DrawPlane.pixels) {
      count += pixel != value;
    }
    return count;
  }
};

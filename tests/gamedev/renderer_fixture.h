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
  void operator()(gamedev::GameImage* image) const { gamedev::FreeGameImage(image); }
};
using ImagePtr = std::unique_ptr<gamedev::GameImage, ImageDeleter>;

inline ImagePtr MakeImage(int width, int height, uint32_t fill = 0) {
  ImagePtr image(gamedev::CreateGameImage(width, height));
  for (int i = 0; i < width * height; ++i) {
    image->pixels[i] = fill;
  }
  return image;
}

inline uint32_t& At(gamedev::FramePlane& plane, int x, int y) {
  return plane.pixels[y * gamedev::PlaneWidth + x];
}

inline void FillPlane(gamedev::FramePlane& plane, uint32_t value) {
  for (uint32_t& pixel : plane.pixels) {
    pixel = value;
  }
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillPlane(gamedev::DrawPlane, 0);
    FillPlane(gamedev::ScenePlane, 0);
    gamedev::Draw.target = &gamedev::DrawPlane;
    gamedev::ResetClipRect();
    gamedev::Draw.color = 0x00FFFFFF;
  }
  // The drawing state as it stands at program start.
  void TearDown() override {
    gamedev::Draw = {
        &gamedev::DrawPlane, {0, 0, gamedev::PlaneWidth - 1, gamedev::PlaneHeight - 1}, 0x00FFFFFF};
  }

  // The number of DrawPlane pixels that differ from `value`.
  static int CountNot(uint32_t value) {
    int count = 0;
    for (const uint32_t pixel : gamedev::DrawPlane.pixels) {
      count += pixel != value;
    }
    return count;
  }
};

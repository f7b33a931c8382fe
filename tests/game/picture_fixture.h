#pragma once
// The game's picture drawn piece by piece on a calm, empty arena, with
// pictures and textures of plain colours so that what was drawn where can be
// read back from the planes, and sound slots on the sound double so that a
// test sees which sounds were started.

#include "game/arena.h"
#include "game/worm.h"
#include "gamedev/draw.h"
#include "gamedev/game_image.h"
#include "gamedev/texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Colours of the stand-in pictures (each byte even, so averages stay exact).
inline constexpr uint32_t ShadowColor = 0x00101010;
inline constexpr uint32_t StoneColor = 0x00605040;
inline constexpr uint32_t SegmentColor = 0x00204020;
inline constexpr uint32_t ScoreBarColor = 0x00C0B0A0;
inline constexpr uint32_t ArrowColor = 0x00F0F000;
inline constexpr uint32_t PopupColor = 0x0000F000;
inline constexpr uint32_t BeanColor = 0x00E02020;
inline constexpr uint32_t GroundColor = 0x00406080;

class PictureTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // A solid picture of `color`, freed at the end of the test.
  gamedev::GameImage* Picture(int width, int height, uint32_t color);
  // Every pixel of a plane to `color`.
  static void Fill(gamedev::FramePlane& plane, uint32_t color);
  // Every 10 x 10 square of the bean texture's two top rows (beans and
  // faces) opaque in `color`, the rest transparent.
  static void FillBeanTexture(uint32_t color);

  // Whether the slot was started since the last call (it is stopped again).
  static bool Started(int slot);
  static int32_t PanOfSlot(int slot);

  // A living worm of `length` segments on cell corners, head at (column,
  // row), heading `dir`, the body trailing straight behind it.
  static void PlaceWorm(int column, int row, game::Direction dir, int length);

  static uint32_t At(const gamedev::FramePlane& plane, int x, int y) {
    return plane.pixels[y * gamedev::PlaneWidth + x] & 0x00FFFFFF;
  }
  // floor((s x alpha + d x (256 - alpha)) / 256) in each colour byte.
  static uint32_t Blend(uint32_t s, uint32_t d, int alpha) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t a = (s >> shift) & 0xFF, b = (d >> shift) & 0xFF;
      out |= ((a * alpha + b * (256 - alpha)) >> 8) << shift;
    }
    return out;
  }
  static uint8_t& CellAt(int column, int row) { return game::Arena.cells[game::CellIndex(column, row)]; }

 private:
  std::vector<gamedev::GameImage*> pictures;
};

/*
 * Pins down how a canvas buffer is laid out, created, filled and released, and how DrawCanvas
 * clips one canvas onto another. The drawing tests share a fixture with an 8 x 6 screen in a
 * marker colour and a picture whose pixels encode their own coordinates. After a draw, Origin
 * decodes a screen pixel back to the source position it came from. Tests that provoke an error
 * reset the global LastError so that it does not leak into others.
 */
#include "media/canvas.h"

#include <gtest/gtest.h>

#include <cstring>

#include "media/blit.h"
#include "media/errors.h"

namespace {

uint16_t PixelOf(const media::Canvas& canvas, int col, int row) {
  return canvas.pixels[row * canvas.pitch / 2 + col];
}

// Takes the same pitch-based index as PixelOf; the two have to agree, or the drawing tests would
// read back other pixels than they wrote.
void SetPixel(media::Canvas* canvas, int col, int row, uint16_t value) {
  canvas->pixels[row * canvas->pitch / 2 + col] = value;
}

// A canvas whose pixel (c, r) is 1 + c + 100 r: every pixel tells where it
// came from.
void FillNumbered(media::Canvas* canvas) {
  // The numbers stay unambiguous for widths up to 100, and 0 is never used, so a numbered pixel
  // differs from a black one. The largest picture here, 12 x 9, ends at 1 + 11 + 800 = 812, far
  // from the 0xEEEE marker.
  for (int r = 0; r < canvas->height; ++r) {
    for (int c = 0; c < canvas->width; ++c) {
      SetPixel(canvas, c, r, uint16_t(1 + c + 100 * r));
    }
  }
}

// The pitch is the width times 2 rounded up to a multiple of 8: 5 pixels take 10 bytes and get 16,
// while 800 take exactly 1600. Creation resets the position but keeps param and blitProc, so both
// may be set beforehand.
TEST(CanvasTest, CreateSetsPitchAndBlackPixels) {
  const struct {
    int width, height, pitch;
  } cases[] = {{1, 1, 8}, {4, 1, 8}, {5, 1, 16}, {3, 2, 8}, {800, 600, 1600}, {0, 0, 0}};
  for (const auto& c : cases) {
    media::Canvas canvas;
    canvas.x = 5;
    canvas.y = 6;
    canvas.param = 77;
    canvas.blitProc = media::BlitAlpha;
    ASSERT_TRUE(media::CreateCanvas(&canvas, c.width, c.height));
    EXPECT_EQ(canvas.pitch, c.pitch) << c.width;
    EXPECT_EQ(canvas.width, c.width);
    EXPECT_EQ(canvas.height, c.height);
    EXPECT_EQ(canvas.x, 0);
    EXPECT_EQ(canvas.y, 0);
    EXPECT_EQ(canvas.param, 77u);
    EXPECT_EQ(canvas.blitProc, media::BlitAlpha);
    // Holds for the 0 x 0 canvas as well: an empty canvas has a buffer, and a null pointer means
    // that there is none.
    ASSERT_NE(canvas.pixels, nullptr);
    for (int r = 0; r < c.height; ++r) {
      for (int col = 0; col < c.width; ++col) {
        ASSERT_EQ(PixelOf(canvas, col, r), 0) << col << "," << r;
      }
    }
    // The buffer holds pitch x height + 7 bytes: the spare ones are writable.
    std::memset(reinterpret_cast<uint8_t*>(canvas.pixels) + c.pitch * c.height, 0xAB, 7);
    media::ReleaseCanvas(&canvas);
  }
}

TEST(CanvasTest, CreateRefusesSizesNoBufferCanHold) {
  media::Canvas canvas;
  media::LastError = media::ErrorNone;
  // At 2 bytes a pixel this asks for 20,000,000,000 bytes, which does not fit in 32 bits. A size
  // computed in int would overflow and could pass for a small one.
  EXPECT_FALSE(media::CreateCanvas(&canvas, 100000, 100000));
  EXPECT_EQ(media::LastError, media::ErrorAllocateMemory);
  EXPECT_EQ(canvas.pixels, nullptr);
  EXPECT_FALSE(media::CreateCanvas(&canvas, -1, 4));
  EXPECT_EQ(canvas.pixels, nullptr);
  media::LastError = media::ErrorNone;
}

// Release goes further than creation: it also puts param back to 0 and blitProc back to BlitCopy.
// The second call meets a canvas with null pixels and must change nothing.
TEST(CanvasTest, ReleaseEmptiesAndIsHarmlessTwice) {
  media::Canvas canvas;
  ASSERT_TRUE(media::CreateCanvas(&canvas, 10, 10));
  canvas.blitProc = media::BlitAlpha;
  canvas.param = 128;
  canvas.x = 3;
  media::ReleaseCanvas(&canvas);
  ReleaseCanvas(&canvas);
  EXPECT_EQ(canvas.pixels, nullptr);
  EXPECT_EQ(canvas.width, 0);
  EXPECT_EQ(canvas.pitch, 0);
  EXPECT_EQ(canvas.param, 0u);
  EXPECT_EQ(canvas.x, 0);
  EXPECT_EQ(canvas.blitProc, media::BlitCopy);
}

TEST(CanvasTest, FillIgnoresPositionAndLeavesSpareBytes) {
  // The last colour has bits above the lower 16; they are dropped, so 0xABCD0042 fills with
  // 0x0042.
  for (const uint32_t colour : {0x1234u, 0xFFFFu, 0xABCD0042u}) {
    media::Canvas canvas;
    ASSERT_TRUE(media::CreateCanvas(&canvas, 5, 3));
    uint8_t* const bytes = reinterpret_cast<uint8_t*>(canvas.pixels);
    std::memset(bytes, 0x5A, size_t(canvas.pitch) * 3 + 7);
    // A position far outside the 5 x 3 canvas, which a fill that honoured x and y would clip to
    // nothing.
    canvas.x = 100;
    canvas.y = 100;
    media::FillCanvas(&canvas, colour);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(PixelOf(canvas, c, r), uint16_t(colour));
      }
      // Five pixels use bytes 0 to 9 of a 16-byte row; bytes 10 to 15 must keep the 0x5A written
      // before the fill.
      for (int b = 10; b < canvas.pitch; ++b) {
        EXPECT_EQ(bytes[r * canvas.pitch + b], 0x5A) << "row " << r << " byte " << b;
      }
    }
    for (int b = 0; b < 7; ++b) {
      EXPECT_EQ(bytes[canvas.pitch * 3 + b], 0x5A);
    }
    media::ReleaseCanvas(&canvas);
  }
}

// Each test creates the picture it needs. The screen starts out in 0xEEEE, a value FillNumbered
// does not reach at these sizes, so any other colour on it was drawn.
class DrawCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(media::CreateCanvas(&screen, 8, 6));
    media::FillCanvas(&screen, 0xEEEE);
  }
  void TearDown() override {
    media::ReleaseCanvas(&screen);
    media::ReleaseCanvas(&picture);
  }
  // The source coordinates that landed on (c, r), or (-1, -1) for none.
  std::pair<int, int> Origin(int c, int r) const {
    const uint16_t value = PixelOf(screen, c, r);
    if (value == 0xEEEE) {
      return {-1, -1};
    }
    // Undoes the numbering: 812 becomes 811, which is column 11 of row 8.
    return {(value - 1) % 100, (value - 1) / 100};
  }
  media::Canvas screen;
  media::Canvas picture;
};

TEST_F(DrawCanvasTest, LargerSourceIsCutAtTheRightAndBottom) {
  ASSERT_TRUE(media::CreateCanvas(&picture, 12, 9));
  FillNumbered(&picture);
  // The arguments after the two canvases are destination x and y, source x and y, width and
  // height. KeepField uses what the canvas itself holds for that value.
  media::DrawCanvas(&picture, &screen, media::KeepField, media::KeepField, media::KeepField, media::KeepField,
                    media::KeepField, media::KeepField);
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(Origin(c, r), std::make_pair(c, r));
    }
  }
}

TEST_F(DrawCanvasTest, SmallerSourceCoversTheTopLeftOnly) {
  ASSERT_TRUE(media::CreateCanvas(&picture, 3, 2));
  FillNumbered(&picture);
  media::DrawCanvas(&picture, &screen, media::KeepField, media::KeepField, media::KeepField, media::KeepField,
                    media::KeepField, media::KeepField);
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 8; ++c) {
      const auto expected = (c < 3 && r < 2) ? std::make_pair(c, r) : std::make_pair(-1, -1);
      EXPECT_EQ(Origin(c, r), expected) << c << "," << r;
    }
  }
}

TEST_F(DrawCanvasTest, PositionsShiftTheSourceBothWays) {
  ASSERT_TRUE(media::CreateCanvas(&picture, 12, 2));
  FillNumbered(&picture);
  // Destination x 3: source column 0 lands on column 3.
  media::DrawCanvas(&picture, &screen, 3, 0, 0, 0, media::KeepField, media::KeepField);
  EXPECT_EQ(Origin(2, 0), std::make_pair(-1, -1));
  EXPECT_EQ(Origin(3, 0), std::make_pair(0, 0));
  // Column 7 is the last on the screen, so source columns 5 to 11 are cut at the right.
  EXPECT_EQ(Origin(7, 1), std::make_pair(4, 1));
  // Source x 10 on destination x 0: column 10 lands on column 0, 0..9 unseen.
  media::FillCanvas(&screen, 0xEEEE);
  media::DrawCanvas(&picture, &screen, 0, 0, 10, 0, media::KeepField, media::KeepField);
  EXPECT_EQ(Origin(0, 0), std::make_pair(10, 0));
  EXPECT_EQ(Origin(1, 1), std::make_pair(11, 1));
  EXPECT_EQ(Origin(2, 0), std::make_pair(-1, -1));
}

TEST_F(DrawCanvasTest, WidthAndHeightLimitTheDrawnRectangle) {
  ASSERT_TRUE(media::CreateCanvas(&picture, 6, 6));
  FillNumbered(&picture);
  // Columns 0 and 1 and rows 0 to 2 are drawn; the checks look at the last pixel inside and the
  // first ones outside.
  media::DrawCanvas(&picture, &screen, 0, 0, 0, 0, 2, 3);
  EXPECT_EQ(Origin(1, 2), std::make_pair(1, 2));
  EXPECT_EQ(Origin(2, 0), std::make_pair(-1, -1));
  EXPECT_EQ(Origin(0, 3), std::make_pair(-1, -1));
}

TEST_F(DrawCanvasTest, OnlyTheLastRowAndColumnOverlapping) {
  ASSERT_TRUE(media::CreateCanvas(&picture, 4, 3));
  FillNumbered(&picture);
  // Shifting a 4 x 3 picture by 3 and 2 leaves its bottom right pixel alone on the screen, the
  // smallest overlap there is.
  picture.x = 3;
  picture.y = 2;
  media::DrawCanvas(&picture, &screen, media::KeepField, media::KeepField, media::KeepField, media::KeepField,
                    media::KeepField, media::KeepField);
  int drawn = 0;
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 8; ++c) {
      drawn += Origin(c, r).first >= 0;
    }
  }
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(Origin(0, 0), std::make_pair(3, 2));
}

TEST_F(DrawCanvasTest, NothingWhenOutsideOrEmpty) {
  ASSERT_TRUE(media::CreateCanvas(&picture, 4, 3));
  FillNumbered(&picture);
  // The positions sit just past each edge: x 8 and y 6 are the first off the screen, and x -4 puts
  // the picture's last column at -1. A zero or negative height must draw nothing either.
  const struct {
    int dx, dy, h;
  } cases[] = {{8, 0, 3},  {0, 6, 3},  {0, 0, 0},
               {-4, 0, 3}, {0, -3, 3}, {media::KeepField, media::KeepField, -2}};
  for (const auto& c : cases) {
    media::DrawCanvas(&picture, &screen, c.dx, c.dy, 0, 0, media::KeepField, c.h);
    for (int r = 0; r < 6; ++r) {
      for (int col = 0; col < 8; ++col) {
        ASSERT_EQ(PixelOf(screen, col, r), 0xEEEE) << c.dx << "," << c.dy << "," << c.h;
      }
    }
  }
}

TEST_F(DrawCanvasTest, FieldsComeBackAfterTheCall) {
  ASSERT_TRUE(media::CreateCanvas(&picture, 4, 3));
  screen.x = 1;
  screen.y = 2;
  picture.x = 3;
  picture.y = 4;
  // The arguments replace the fields for the length of the call, including the picture's width and
  // height, so a caller may reuse both canvases afterwards.
  media::DrawCanvas(&picture, &screen, 5, 6, 0, 0, 1, 1);
  EXPECT_EQ(screen.x, 1);
  EXPECT_EQ(screen.y, 2);
  EXPECT_EQ(picture.x, 3);
  EXPECT_EQ(picture.y, 4);
  EXPECT_EQ(picture.width, 4);
  EXPECT_EQ(picture.height, 3);
}

// The picture has no alphaMap, so DrawCanvas stores a map-free mode in blitProc itself and later
// draws use it too. The untouched 0xFFFF pixel shows that the key is honoured, which a plain copy
// would not do.
TEST_F(DrawCanvasTest, PerPixelModesWithoutMapFallBackToKeyedForGood) {
  ASSERT_TRUE(media::CreateCanvas(&picture, 2, 1));
  SetPixel(&picture, 0, 0, 0xFFFF);
  SetPixel(&picture, 1, 0, 0x1234);
  picture.blitProc = media::BlitAlphaMap;
  media::DrawCanvas(&picture, &screen, media::KeepField, media::KeepField, media::KeepField, media::KeepField,
                    media::KeepField, media::KeepField);
  EXPECT_EQ(picture.blitProc, media::BlitKeyed);
  EXPECT_EQ(PixelOf(screen, 0, 0), 0xEEEE);
  EXPECT_EQ(PixelOf(screen, 1, 0), 0x1234);

  picture.blitProc = media::BlitAlphaMapScaled;
  // 256 is full opacity, so the drawn pixel arrives unchanged. The new colour set next keeps the
  // result of the first draw from passing for this one.
  picture.param = 256;
  SetPixel(&picture, 1, 0, 0x4321);
  media::DrawCanvas(&picture, &screen, media::KeepField, media::KeepField, media::KeepField, media::KeepField,
                    media::KeepField, media::KeepField);
  EXPECT_EQ(picture.blitProc, media::BlitAlphaKeyed);
  EXPECT_EQ(PixelOf(screen, 0, 0), 0xEEEE);
  EXPECT_EQ(PixelOf(screen, 1, 0), 0x4321);
}

}  // namespace

/*
 * Draws text with CanvasPrintf on a small 16-bit canvas and reads the pixels back, taking the
 * SmallFont table as the reference for the glyph shapes. The fixture gives each test a fresh
 * canvas filled with paper colour, and two helpers compare a cell with its glyph or a rectangle
 * with the paper. One test checks a few table rows against literal bytes, so that the reference
 * itself is pinned down.
 */
#include "media/small_font.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint16_t kPaper = 0x1111;
constexpr uint16_t kInk = 0xF81F;

class SmallFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(media::CreateCanvas(&canvas, 64, 20));
    media::FillCanvas(&canvas, kPaper);
  }
  void TearDown() override { media::ReleaseCanvas(&canvas); }
  // The pitch counts bytes and a pixel takes two, hence the halving.
  uint16_t At(int c, int r) const { return canvas.pixels[r * canvas.pitch / 2 + c]; }
  // Whether the 8 x 12 cell at (left, top) shows glyph ch exactly.
  void ExpectGlyph(uint8_t ch, int left, int top) const {
    for (int r = 0; r < 12; ++r) {
      for (int c = 0; c < 8; ++c) {
        // Columns beyond the left or right edge are skipped, but rows are not, so callers must
        // keep top to top + 11 on the canvas.
        if (left + c < 0 || left + c >= canvas.width) {
          continue;
        }
        // The table starts at '!' (0x21), so 'A' (0x41) is entry 32, and a space has no entry to
        // pass here. The high bit is the leftmost column: 0x41 inks columns 1 and 7.
        const bool set = (media::SmallFont[ch - 0x21][r] & (0x80 >> c)) != 0;
        ASSERT_EQ(At(left + c, top + r), set ? kInk : kPaper) << "'" << char(ch) << "' at " << c << "," << r;
      }
    }
  }
  // Nothing is clipped here: the rectangle must lie on the canvas.
  void ExpectBlank(int left, int top, int width, int height) const {
    for (int r = top; r < top + height; ++r) {
      for (int c = left; c < left + width; ++c) {
        ASSERT_EQ(At(c, r), kPaper) << c << "," << r;
      }
    }
  }
  media::Canvas canvas;
};

TEST_F(SmallFontTest, KnownGlyphRows) {
  const uint8_t a[12] = {0x00, 0x08, 0x14, 0x14, 0x14, 0x22, 0x3E, 0x22, 0x41, 0x00, 0x00, 0x00};
  const uint8_t backslash[12] = {0x40, 0x20, 0x20, 0x10, 0x10, 0x08, 0x04, 0x04, 0x02, 0x02, 0x01, 0x00};
  const uint8_t del[12] = {0x00, 0x3E, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x3E, 0x00, 0x00, 0x00};
  for (int r = 0; r < 12; ++r) {
    EXPECT_EQ(media::SmallFont['A' - 0x21][r], a[r]);
    EXPECT_EQ(media::SmallFont['\\' - 0x21][r], backslash[r]);
    EXPECT_EQ(media::SmallFont[0x7F - 0x21][r], del[r]);
  }
}

TEST_F(SmallFontTest, EveryByteTakesAnEightPixelCell) {
  // The text is "AB: 12", in cells starting at columns 0, 8, 16, 24, 32 and 40. The ink expected
  // is 0xF81F, the low 16 bits of the colour passed.
  media::CanvasPrintf(&canvas, 0, 0, 0xABCDF81F, "%s:%c%d", "AB", ' ', 12);
  // Glyph rows start 4 pixels below the y passed, so y = 0 inks nothing above row 4.
  ExpectBlank(0, 0, 64, 4);
  ExpectGlyph('A', 0, 4);
  ExpectGlyph('B', 8, 4);
  ExpectGlyph(':', 16, 4);
  ExpectBlank(24, 4, 8, 12);
  ExpectGlyph('1', 32, 4);
  ExpectGlyph('2', 40, 4);
  ExpectBlank(48, 0, 16, 20);
}

TEST_F(SmallFontTest, ClippedAtEveryEdge) {
  media::CanvasPrintf(&canvas, -4, 0, kInk, "W");
  ExpectGlyph('W', -4, 4);
  media::FillCanvas(&canvas, kPaper);
  media::CanvasPrintf(&canvas, 60, -8, kInk, "M");  // rows 4..7 of the glyph at the top, 4 columns
  // The glyph's top is at -8 + 4 = -4, so canvas row r shows glyph row r + 4.
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 4; ++c) {
      const bool set = (media::SmallFont['M' - 0x21][r + 4] & (0x80 >> c)) != 0;
      EXPECT_EQ(At(60 + c, r), set ? kInk : kPaper);
    }
  }
  media::FillCanvas(&canvas, kPaper);
  media::CanvasPrintf(&canvas, 0, 12, kInk, "g");  // glyph rows from 16 on; the canvas ends at 20
  for (int r = 16; r < 20; ++r) {
    for (int c = 0; c < 8; ++c) {
      const bool set = (media::SmallFont['g' - 0x21][r - 16] & (0x80 >> c)) != 0;
      EXPECT_EQ(At(c, r), set ? kInk : kPaper);
    }
  }
  media::FillCanvas(&canvas, kPaper);
  // Wholly outside: rows -12 to -1, then columns from 64 on, then three cells ending at column -1.
  media::CanvasPrintf(&canvas, 0, -16, kInk, "XYZ");
  media::CanvasPrintf(&canvas, 64, 0, kInk, "XYZ");
  media::CanvasPrintf(&canvas, -24, 0, kInk, "XYZ");
  ExpectBlank(0, 0, 64, 20);
}

TEST_F(SmallFontTest, CanvasFieldsComeBack) {
  canvas.x = 5;
  canvas.y = 6;
  canvas.param = 0x12345678;
  media::CanvasPrintf(&canvas, 0, 0, kInk, "Score %d", 42);
  EXPECT_EQ(canvas.x, 5);
  EXPECT_EQ(canvas.y, 6);
  EXPECT_EQ(canvas.param, 0x12345678u);
}

TEST_F(SmallFontTest, LongTextIsCutAt255Bytes) {
  media::Canvas wide;
  // Room for all 300 characters, so the cut cannot come from clipping at the right edge.
  ASSERT_TRUE(media::CreateCanvas(&wide, 300 * 8, 16));
  media::FillCanvas(&wide, kPaper);
  const std::string text(300, '|');
  media::CanvasPrintf(&wide, 0, 0, kInk, "%s", text.c_str());
  int lastInked = -1;
  for (int c = 0; c < wide.width; ++c) {
    for (int r = 0; r < 16; ++r) {
      if (wide.pixels[r * wide.pitch / 2 + c] == kInk) {
        lastInked = c / 8;
      }
    }
  }
  // Cells count from 0, so 254 is the 255th character.
  EXPECT_EQ(lastInked, 254);
  media::ReleaseCanvas(&wide);
}

}  // namespace

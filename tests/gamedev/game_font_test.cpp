/*
 * Checks the 6 by 8 pixel game font twice: first the raw glyph rows, then what the drawing calls
 * leave on DrawPlane. A glyph is eight bytes, one per row, with bit 7 as the leftmost column. Most
 * drawing tests take the glyph bytes themselves as the expected picture, so they follow a
 * redesigned letter, while the tests that spell out rows do not.
 */
#include "gamedev/game_font.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "renderer_fixture.h"

namespace {

using GameFontTest = RendererTest;

// There is no range check: a code below GameFontFirst or above GameFontLast would index outside
// the table.
const uint8_t* Glyph(int code) {
  return gamedev::GameFont[code - gamedev::GameFontFirst];
}

// The pixels of one glyph at (x, y) are set exactly where its bits are.
void ExpectGlyphAt(int x, int y, int code) {
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 6; ++c) {
      // Masks 0x80 to 0x04 pick columns 0 to 5. Clear bits are compared too, so a stray pixel
      // inside the cell fails like a missing one.
      const bool set = Glyph(code)[r] & (0x80 >> c);
      EXPECT_EQ(At(gamedev::DrawPlane, x + c, y + r) != 0, set)
          << char(code) << " row " << r << " column " << c;
    }
  }
}

int SetBits(int code) {
  int count = 0;
  for (int r = 0; r < 8; ++r) {
    count += __builtin_popcount(Glyph(code)[r]);
  }
  return count;
}

TEST(GameFontShapes, RowsZeroAndSevenAndColumnZeroAreEmpty) {
  for (int code = gamedev::GameFontFirst; code <= gamedev::GameFontLast; ++code) {
    SCOPED_TRACE(std::string(1, char(code)));
    EXPECT_EQ(Glyph(code)[0], 0);
    EXPECT_EQ(Glyph(code)[7], 0);
    for (int r = 0; r < 8; ++r) {
      // Column 0 is the gap to the previous letter; bits 1 and 0 lie
      // outside the cell.
      EXPECT_EQ(Glyph(code)[r] & 0x83, 0) << "row " << r;
    }
    if (code != ' ') {
      EXPECT_GT(SetBits(code), 0);
    }
  }
}

TEST(GameFontShapes, ExactRowsOfSomeGlyphs) {
  struct Case {
    char code;
    uint8_t rows[8];
  };
  const Case cases[] = {
      {'T', {0x00, 0x7C, 0x10, 0x10, 0x10, 0x10, 0x00, 0x00}},
      {'0', {0x00, 0x38, 0x4C, 0x54, 0x64, 0x38, 0x00, 0x00}},
      {'1', {0x00, 0x08, 0x18, 0x08, 0x08, 0x08, 0x00, 0x00}},
      {'?', {0x00, 0x38, 0x4C, 0x18, 0x18, 0x00, 0x18, 0x00}},
      {'@', {0x00, 0x38, 0x44, 0x5C, 0x58, 0x40, 0x3C, 0x00}},
      {'Q', {0x00, 0x38, 0x44, 0x44, 0x44, 0x38, 0x0C, 0x00}},
      {'\\', {0x00, 0x60, 0x30, 0x18, 0x0C, 0x04, 0x00, 0x00}},
      {'`', {0x00, 0x30, 0x30, 0x18, 0x00, 0x00, 0x00, 0x00}},
      {'g', {0x00, 0x00, 0x3C, 0x44, 0x3C, 0x04, 0x78, 0x00}},
      {'z', {0x00, 0x00, 0x3C, 0x08, 0x10, 0x3C, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    for (int r = 0; r < 8; ++r) {
      EXPECT_EQ(Glyph(c.code)[r], c.rows[r]) << c.code << " row " << r;
    }
  }
}

TEST(GameFontShapes, OnlyTheseGlyphsReachRowSix) {
  // The comparison works both ways: a listed glyph with an empty row 6 fails just like an unlisted
  // one that reaches it.
  const std::string descenders = "gjpqyQ,;_@!?$&";
  for (int code = gamedev::GameFontFirst; code <= gamedev::GameFontLast; ++code) {
    const bool descends = descenders.find(char(code)) != std::string::npos;
    EXPECT_EQ(Glyph(code)[6] != 0, descends) << char(code);
  }
}

TEST(GameFontShapes, GlyphsAreDistinct) {
  for (int a = gamedev::GameFontFirst; a <= gamedev::GameFontLast; ++a) {
    for (int b = a + 1; b <= gamedev::GameFontLast; ++b) {
      EXPECT_NE(std::memcmp(Glyph(a), Glyph(b), 8), 0) << char(a) << " and " << char(b);
    }
  }
}

TEST_F(GameFontTest, TextStepsSixAcrossAndSevenDown) {
  gamedev::DrawGameText(0, 0, "A\nB");
  ExpectGlyphAt(0, 0, 'A');
  // B's empty top row shares row 7 with A's (empty) descender row.
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(At(gamedev::DrawPlane, c, 7), 0u);
  }
  ExpectGlyphAt(0, 7, 'B');
  // The total rules out stray pixels outside the two cells, where ExpectGlyphAt does not look.
  EXPECT_EQ(CountNot(0), SetBits('A') + SetBits('B'));

  FillPlane(gamedev::DrawPlane, 0);
  gamedev::DrawGameText(20, 30, "Hi2");
  ExpectGlyphAt(20, 30, 'H');
  ExpectGlyphAt(26, 30, 'i');
  ExpectGlyphAt(32, 30, '2');
}

TEST_F(GameFontTest, TheTStandsInColumnsOneToFive) {
  // Row 1 of the T is 0x7C, columns 1 to 5, so the bar lies at x 11 to 15; 0x10 puts the stem in
  // column 3, x 13. The pixel where they meet is counted with the bar.
  gamedev::DrawGameGlyph(10, 20, 'T');
  for (int x = 10; x < 16; ++x) {
    EXPECT_EQ(At(gamedev::DrawPlane, x, 21) != 0, x >= 11) << "bar at x " << x;
  }
  for (int y = 20; y < 28; ++y) {
    EXPECT_EQ(At(gamedev::DrawPlane, 13, y) != 0, y >= 21 && y <= 25) << "stem at y " << y;
  }
  EXPECT_EQ(CountNot(0), 5 + 4);
}

TEST_F(GameFontTest, CodesOutsideTheFontDrawTheQuestionMark) {
  // 200 and 255 are negative as signed 8-bit codes; the ends of the range
  // draw their own glyphs.
  for (const int code : {123, 200, 255, 31, 0, 0x7F, -56}) {
    FillPlane(gamedev::DrawPlane, 0);
    gamedev::DrawGameGlyph(10, 10, code);
    ExpectGlyphAt(10, 10, '?');
  }
  // Only the low byte of a code counts: 'z' + 256 is 378, and 378 & 0xFF is 122, 'z' again.
  for (const int code : {int{' '}, int{'z'}, 'z' + 256}) {
    FillPlane(gamedev::DrawPlane, 0);
    gamedev::DrawGameGlyph(10, 10, code);
    ExpectGlyphAt(10, 10, code & 0xFF);
  }
  FillPlane(gamedev::DrawPlane, 0);
  // The byte 0xC8 (200) and '{' (123), the code after 'z', each give a question mark and still
  // advance six pixels.
  gamedev::DrawGameText(10, 10, "\xC8{");
  ExpectGlyphAt(10, 10, '?');
  ExpectGlyphAt(16, 10, '?');
}

TEST_F(GameFontTest, GlyphsUseDrawColorAndClipPixelByPixel) {
  gamedev::Draw.color = 0x00FF8000;
  // The corners are inclusive: columns 2 to 5 and rows 0 to 3 of the glyph stay visible.
  gamedev::SetClipRect(2, 0, 399, 3);
  gamedev::DrawGameGlyph(0, 0, 'W');
  int expected = 0;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 6; ++c) {
      const bool set = (Glyph('W')[r] & (0x80 >> c)) && c >= 2 && r <= 3;
      expected += set;
      EXPECT_EQ(At(gamedev::DrawPlane, c, r), set ? 0x00FF8000u : 0u);
    }
  }
  EXPECT_GT(expected, 0);
  EXPECT_EQ(CountNot(0), expected);
}

TEST_F(GameFontTest, NumbersInDecimal) {
  struct Case {
    int32_t value;
    const char* text;
  };
  // INT32_MIN has no positive counterpart in 32 bits, so it catches a conversion that simply
  // negates.
  const Case cases[] = {{0, "0"}, {7, "7"}, {1234, "1234"}, {-56, "-56"},
                        {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FillPlane(gamedev::DrawPlane, 0);
    gamedev::DrawGameNumber(3, 4, c.value);
    // A copy of the whole plane, because the plane is cleared and redrawn glyph by glyph for the
    // comparison.
    const gamedev::FramePlane drawn = gamedev::DrawPlane;
    FillPlane(gamedev::DrawPlane, 0);
    int x = 3;
    for (const char* p = c.text; *p; ++p, x += 6) {
      gamedev::DrawGameGlyph(x, 4, *p);
    }
    EXPECT_GT(CountNot(0), 0);
    EXPECT_EQ(std::memcmp(drawn.pixels, gamedev::DrawPlane.pixels, sizeof drawn.pixels), 0);
  }
}

}  // namespace

#include "gamedev/game_font.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "renderer_fixture.h"

namespace {

using GameFontTest = RendererTest;

const uint8_t* Glyph(int code) {
  return GameFont[code - GameFontFirst];
}

// The pixels of one glyph at (x, y) are set exactly where its bits are.
void ExpectGlyphAt(int x, int y, int code) {
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 6; ++c) {
      const bool set = Glyph(code)[r] & (0x80 >> c);
      EXPECT_EQ(At(DrawPlane, x + c, y + r) != 0, set) << char(code) << " row " << r << " column " << c;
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

TEST(GameFontShapes, RowsZeroAndSevenAreEmptyAndOnlySixColumnsAreUsed) {
  for (int code = GameFontFirst; code <= GameFontLast; ++code) {
    SCOPED_TRACE(std::string(1, char(code)));
    EXPECT_EQ(Glyph(code)[0], 0);
    EXPECT_EQ(Glyph(code)[7], 0);
    for (int r = 0; r < 8; ++r) {
      EXPECT_EQ(Glyph(code)[r] & 0x03, 0);
    }
    if (code != ' ') {
      EXPECT_GT(SetBits(code), 0);
    }
  }
}

TEST(GameFontShapes, OnlyDescendersReachRowSix) {
  const std::string descenders = "gjpqy,;_@";
  for (int code = GameFontFirst; code <= GameFontLast; ++code) {
    const bool descends = descenders.find(char(code)) != std::string::npos;
    EXPECT_EQ(Glyph(code)[6] != 0, descends) << char(code);
  }
}

TEST(GameFontShapes, GlyphsAreDistinct) {
  for (int a = GameFontFirst; a <= GameFontLast; ++a) {
    for (int b = a + 1; b <= GameFontLast; ++b) {
      EXPECT_NE(std::memcmp(Glyph(a), Glyph(b), 8), 0) << char(a) << " and " << char(b);
    }
  }
}

TEST_F(GameFontTest, TextStepsSixAcrossAndSevenDown) {
  DrawGameText(0, 0, "A\nB");
  ExpectGlyphAt(0, 0, 'A');
  // B's empty top row shares row 7 with A's (empty) descender row.
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(At(DrawPlane, c, 7), 0u);
  }
  ExpectGlyphAt(0, 7, 'B');
  EXPECT_EQ(CountNot(0), SetBits('A') + SetBits('B'));

  FillPlane(DrawPlane, 0);
  DrawGameText(20, 30, "Hi2");
  ExpectGlyphAt(20, 30, 'H');
  ExpectGlyphAt(26, 30, 'i');
  ExpectGlyphAt(32, 30, '2');
}

TEST_F(GameFontTest, CodesOutsideTheFontDrawTheQuestionMark) {
  for (const int code : {123, 200, 31, 0x7F, -56}) {
    FillPlane(DrawPlane, 0);
    DrawGameGlyph(10, 10, code);
    ExpectGlyphAt(10, 10, '?');
  }
  FillPlane(DrawPlane, 0);
  DrawGameText(10, 10, "\xC8{");
  ExpectGlyphAt(10, 10, '?');
  ExpectGlyphAt(16, 10, '?');
}

TEST_F(GameFontTest, GlyphsUseDrawColorAndClipPixelByPixel) {
  DrawColor = 0x00FF8000;
  SetClipRect(2, 0, 399, 3);
  DrawGameGlyph(0, 0, 'W');
  int expected = 0;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 6; ++c) {
      const bool set = (Glyph('W')[r] & (0x80 >> c)) && c >= 2 && r <= 3;
      expected += set;
      EXPECT_EQ(At(DrawPlane, c, r), set ? 0x00FF8000u : 0u);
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
  const Case cases[] = {{0, "0"}, {7, "7"}, {1234, "1234"}, {-56, "-56"},
                        {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FillPlane(DrawPlane, 0);
    DrawGameNumber(3, 4, c.value);
    const FramePlane drawn = DrawPlane;
    FillPlane(DrawPlane, 0);
    int x = 3;
    for (const char* p = c.text; *p; ++p, x += 6) {
      DrawGameGlyph(x, 4, *p);
    }
    EXPECT_GT(CountNot(0), 0);
    EXPECT_EQ(std::memcmp(drawn.pixels, DrawPlane.pixels, sizeof drawn.pixels), 0);
  }
}

}  // namespace

#include "media/font_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/blit.h"
#include "media/errors.h"

namespace {

// DejaVu Sans from the fonts-dejavu-core package, installed for the desktop.
class FontCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = plat::CreateFont(32, 400, "DejaVu Sans");
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(plat::FontFamily(font), "DejaVu Sans");
    media::LastError = media::ErrorNone;
  }
  void TearDown() override {
    media::ReleaseFontCache(&cache);
    plat::DeleteFont(font);
    media::ReleaseCanvas(&canvas);
    media::LastError = media::ErrorNone;  // the next test starts without an error on record
  }
  int32_t Advance(uint32_t code) {
    plat::GlyphMetrics metrics;
    EXPECT_NE(plat::GetGlyphOutlineGray(font, code, &metrics, 0, nullptr), plat::GdiError);
    return metrics.gmCellIncX;
  }
  std::vector<uint32_t> IndexCodes() const {
    std::vector<uint32_t> codes;
    for (int32_t i = 0; i < cache.count; ++i) {
      codes.push_back(cache.index[i].code);
    }
    return codes;
  }
  // Every slot in use is named by exactly one index entry.
  void ExpectConsistent() const {
    std::vector<int> uses(size_t(cache.capacity), 0);
    for (int32_t i = 0; i < cache.count; ++i) {
      ASSERT_LT(cache.index[i].slot, cache.count);
      ++uses[cache.index[i].slot];
      if (i > 0) {
        ASSERT_LT(cache.index[i - 1].code, cache.index[i].code);
      }
    }
    for (int32_t s = 0; s < cache.count; ++s) {
      ASSERT_EQ(uses[size_t(s)], 1) << "slot " << s;
    }
  }
  plat::FontHandle font = nullptr;
  media::FontCache cache;
  media::Canvas canvas;
};

TEST_F(FontCacheTest, SetUpTakesTheFontsMetrics) {
  ASSERT_TRUE(media::CreateFontCache(&cache, font, 16, 128));
  plat::TextMetrics metrics;
  plat::GetTextMetrics(font, &metrics);
  EXPECT_EQ(cache.lineHeight, 32);
  EXPECT_EQ(cache.ascent, metrics.tmAscent);
  EXPECT_EQ(cache.capacity, 128);
  EXPECT_EQ(cache.count, 0);
  // Setting up again releases first.
  ASSERT_TRUE(media::CreateFontCache(&cache, font, 0, 4));
  EXPECT_EQ(cache.capacity, 4);
  EXPECT_EQ(cache.dibWidth, (metrics.tmMaxCharWidth + 3) & ~3);

  EXPECT_FALSE(media::CreateFontCache(&cache, font, 16, 0));
  EXPECT_EQ(media::LastError, media::ErrorCreateFont);
  EXPECT_EQ(cache.capacity, 0);
  EXPECT_EQ(media::FindGlyph(&cache, 'A'), nullptr);
}

TEST_F(FontCacheTest, SmoothGlyphsMatchTheirOutlines) {
  ASSERT_TRUE(media::CreateFontCache(&cache, font, 16, 128));
  for (const uint32_t code : {uint32_t('A'), uint32_t('g'), uint32_t('i'), uint32_t('.'), uint32_t('M')}) {
    plat::GlyphMetrics metrics;
    const uint32_t size = plat::GetGlyphOutlineGray(font, code, &metrics, 0, nullptr);
    std::vector<uint8_t> bits(size);
    plat::GetGlyphOutlineGray(font, code, &metrics, size, bits.data());

    const media::GlyphSlot* const slot = FindGlyph(&cache, code);
    ASSERT_NE(slot, nullptr);
    // Rows of the black box brought up to 4 bytes: a box 5 wide gives 8.
    EXPECT_EQ(slot->width, int32_t((metrics.gmBlackBoxX + 3) & ~3u)) << code;
    EXPECT_EQ(slot->width % 4, 0);
    EXPECT_EQ(slot->height, int32_t(metrics.gmBlackBoxY));
    EXPECT_EQ(slot->advance, metrics.gmCellIncX);
    EXPECT_EQ(slot->x, -metrics.gmptGlyphOriginX);
    EXPECT_EQ(slot->y, metrics.gmptGlyphOriginY - cache.ascent);
    ASSERT_EQ(std::memcmp(slot->bits, bits.data(), size), 0) << code;
  }
  const media::GlyphSlot* const space = FindGlyph(&cache, ' ');
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->width, 0);
  EXPECT_EQ(space->height, 0);
  EXPECT_EQ(space->advance, Advance(' '));
}

TEST_F(FontCacheTest, EachCharacterIsRenderedOnce) {
  ASSERT_TRUE(media::CreateFontCache(&cache, font, 16, 128));
  ASSERT_TRUE(media::CreateCanvas(&canvas, 400, 40));
  media::DrawFontText(&cache, &canvas, 0, 0, 0xFFFF, "banana", false);
  EXPECT_EQ(IndexCodes(), (std::vector<uint32_t>{'a', 'b', 'n'}));
  std::vector<const uint8_t*> buffers;
  for (int32_t i = 0; i < cache.count; ++i) {
    buffers.push_back(cache.slots[i].bits);
  }
  media::DrawFontText(&cache, &canvas, 0, 0, 0xFFFF, "banana", false);
  EXPECT_EQ(cache.count, 3);
  for (int32_t i = 0; i < cache.count; ++i) {
    EXPECT_EQ(cache.slots[i].bits, buffers[size_t(i)]);
  }
}

TEST_F(FontCacheTest, LeastRecentlyUsedMakesRoom) {
  ASSERT_TRUE(media::CreateFontCache(&cache, font, 16, 2));
  const media::GlyphSlot* const a = FindGlyph(&cache, 'A');
  ASSERT_NE(a, nullptr);
  const int32_t aAdvance = a->advance;
  ASSERT_NE(media::FindGlyph(&cache, 'B'), nullptr);
  ASSERT_NE(media::FindGlyph(&cache, 'A'), nullptr);
  const media::GlyphSlot* const c = FindGlyph(&cache, 'C');
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(IndexCodes(), (std::vector<uint32_t>{'A', 'C'}));
  EXPECT_EQ(c->advance, Advance('C'));
  EXPECT_EQ(media::FindGlyph(&cache, 'A')->advance, aAdvance);
  ExpectConsistent();

  // A long run with a small cache stays sorted, consistent and correct.
  for (const char ch : std::string("the quick brown fox jumps over the lazy dog, THE QUICK BROWN FOX")) {
    const media::GlyphSlot* const slot = FindGlyph(&cache, uint8_t(ch));
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->advance, Advance(uint8_t(ch))) << ch;
    ExpectConsistent();
  }
}

// Two-byte codes have no glyph outline (the two-level path draws them as
// their two bytes, as the plain text call does).
TEST_F(FontCacheTest, FailedGlyphIsNeverHandedOut) {
  {
    ASSERT_TRUE(media::CreateFontCache(&cache, font, 16, 2));
    // Not full: the entry made for the code goes again.
    EXPECT_EQ(media::FindGlyph(&cache, 0x8141), nullptr);
    EXPECT_EQ(cache.count, 0);
    EXPECT_EQ(media::FindGlyph(&cache, 0x8141), nullptr);

    // Full: the glyph it pushed out is gone, the code is still not there.
    ASSERT_NE(media::FindGlyph(&cache, 'A'), nullptr);
    ASSERT_NE(media::FindGlyph(&cache, 'B'), nullptr);
    EXPECT_EQ(media::FindGlyph(&cache, 0x8141), nullptr);
    EXPECT_EQ(IndexCodes(), (std::vector<uint32_t>{'B'}));
    ExpectConsistent();
    EXPECT_EQ(media::FindGlyph(&cache, 0x8141), nullptr);
    const media::GlyphSlot* const a = FindGlyph(&cache, 'A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->height, 0);
    EXPECT_EQ(IndexCodes(), (std::vector<uint32_t>{'A', 'B'}));
    ExpectConsistent();

    media::GlyphSprite sprite;
    media::LastError = media::ErrorNone;
    EXPECT_FALSE(media::PrepareGlyph(&sprite, &cache, 0x8141, 0xFFFF));
    EXPECT_EQ(media::LastError, media::ErrorCreateChar);
  }
}

TEST_F(FontCacheTest, WalkingTexts) {
  ASSERT_TRUE(media::CreateFontCache(&cache, font, 16, 128));
  EXPECT_EQ(media::MeasureText(&cache, "   "), 3 * Advance(' '));
  EXPECT_EQ(media::MeasureText(&cache, "AB"), Advance('A') + Advance('B'));
  // A lone lead byte at the end ends the text; 0x80 is a character of its own.
  EXPECT_EQ(media::MeasureText(&cache, "AB\xC3"), Advance('A') + Advance('B'));
  EXPECT_EQ(media::MeasureText(&cache, "A\x80"), Advance('A') + Advance(0x80));
  // A two-byte character that has no glyph adds nothing.
  EXPECT_EQ(media::MeasureText(&cache, "A\x81\x41" "B"), Advance('A') + Advance('B'));
  EXPECT_EQ(media::MeasureText(&cache, ""), 0);
}

// Drawing moves the pen exactly as MeasureText counts, also past a character
// that fails, and spaces draw nothing.
TEST_F(FontCacheTest, DrawingAdvancesAsMeasured) {
  ASSERT_TRUE(media::CreateFontCache(&cache, font, 16, 128));
  media::Canvas other;
  ASSERT_TRUE(media::CreateCanvas(&canvas, 400, 40));
  ASSERT_TRUE(media::CreateCanvas(&other, 400, 40));
  media::DrawFontText(&cache, &canvas, 10, 3, 0xFFFF, "ab\x81\x41" "c d", false);
  DrawFontText(&cache, &other, 10, 3, 0xFFFF, "abc d", false);
  EXPECT_EQ(std::memcmp(canvas.pixels, other.pixels, size_t(canvas.pitch) * 40), 0);
  EXPECT_EQ(media::MeasureText(&cache, "ab\x81\x41" "c d"), media::MeasureText(&cache, "abc d"));

  media::FillCanvas(&canvas, 0);
  media::DrawFontText(&cache, &canvas, 0, 0, 0xFFFF, "   ", false);
  for (int i = 0; i < canvas.pitch / 2 * 40; ++i) {
    ASSERT_EQ(canvas.pixels[i], 0);
  }
  media::ReleaseCanvas(&other);
}

TEST_F(FontCacheTest, TextHangsFromItsTopLine) {
  ASSERT_TRUE(media::CreateFontCache(&cache, font, 16, 128));
  ASSERT_TRUE(media::CreateCanvas(&canvas, 100, 80));
  media::DrawFontText(&cache, &canvas, 20, 10, 0xF800, "Ig", false);
  int top = 80, bottom = -1, left = 100, right = -1;
  for (int r = 0; r < 80; ++r) {
    for (int c = 0; c < 100; ++c) {
      const uint16_t p = canvas.pixels[r * canvas.pitch / 2 + c];
      if (p != 0) {
        ASSERT_EQ(p & 0x07FF, 0) << "only red is drawn";
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        left = std::min(left, c);
        right = std::max(right, c);
      }
    }
  }
  EXPECT_GE(top, 10);
  EXPECT_LT(bottom, 10 + cache.lineHeight);
  EXPECT_GT(bottom, 10 + cache.ascent);  // the descender of 'g'
  EXPECT_GE(left, 20);
  EXPECT_LT(right, 20 + media::MeasureText(&cache, "Ig") + 2);
}

TEST_F(FontCacheTest, TwoLevelGlyphsAreFullOrEmpty) {
  ASSERT_TRUE(media::CreateFontCache(&cache, font, 0, 128));
  const media::GlyphSlot* const slot = FindGlyph(&cache, 'T');
  ASSERT_NE(slot, nullptr);
  int32_t cx = 0, cy = 0;
  plat::GetTextExtentPoint(font, "T", 1, &cx, &cy);
  EXPECT_EQ(slot->width, cx);
  EXPECT_EQ(slot->advance, cx);
  EXPECT_EQ(slot->x, 0);
  EXPECT_LT(slot->y, 0);  // the top of 'T' is below the top of the line
  EXPECT_EQ(slot->height, cy + slot->y);
  int full = 0;
  for (int i = 0; i < slot->width * slot->height; ++i) {
    ASSERT_TRUE(slot->bits[i] == 0 || slot->bits[i] == 16);
    full += slot->bits[i] == 16;
  }
  EXPECT_GT(full, 20);
  // The first row holds ink: it is the top of the 'T'.
  int firstRow = 0;
  for (int c = 0; c < slot->width; ++c) {
    firstRow += slot->bits[c] == 16;
  }
  EXPECT_GT(firstRow, 5);
  // A two-level cache draws hard whatever is asked.
  ASSERT_TRUE(media::CreateCanvas(&canvas, 100, 40));
  media::DrawFontText(&cache, &canvas, 0, 0, 0x07E0, "T", false);
  for (int i = 0; i < canvas.pitch / 2 * 40; ++i) {
    ASSERT_TRUE(canvas.pixels[i] == 0 || canvas.pixels[i] == 0x07E0);
  }
}

}  // namespace

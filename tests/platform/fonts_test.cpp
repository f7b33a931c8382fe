/*
 * Exercises the font calls on a real TrueType file: adding and removing it, choosing a face by
 * name, measuring, and rendering glyphs in grey levels or text in two. The fixture copies the file
 * into a fresh folder under a name of its own, beside a text file posing as a font. Since exact
 * shapes are left open, the tests mostly check relations, such as ascent plus descent making up
 * the height. Tests that create fonts delete them by handle, apart from the added file, which the
 * fixture takes out.
 */
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// DejaVu Sans from the fonts-dejavu-core package.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Adding a font outlives the handle of any one test body, so the clean-up sits in TearDown, which
// GoogleTest runs even after a failed assertion.
class FontsTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kDejaVu)) << "fonts-dejavu-core is needed";
    EnterFreshFolder("fonts");
    fs::copy_file(kDejaVu, root / "mine.ttf");
    std::ofstream(root / "notafont.ttf") << "definitely not a font";
  }
  // The font added here is taken out again, as often as it was added.
  void TearDown() override {
    // The root is still empty if SetUp stopped at the missing-font assertion, before entering a
    // folder.
    if (!root.empty()) {
      while (plat::RemoveFontResource("mine.ttf")) {
      }
    }
    // Comes last because the loop above names the font by a path relative to the test's folder.
    WorkingFolderTest::TearDown();
  }
};

TEST_F(FontsTest, AddAndRemoveFontFiles) {
  // The file on disk is mine.ttf: the name is matched without regard to case, and the lower-case
  // name below removes the same font.
  EXPECT_EQ(plat::AddFontResource("MINE.TTF"), 1);
  EXPECT_EQ(plat::AddFontResource("notafont.ttf"), 0);
  EXPECT_EQ(plat::AddFontResource("missing.ttf"), 0);
  EXPECT_TRUE(plat::RemoveFontResource("mine.ttf"));
  // One add allows one removal, so the second finds nothing. The loop in TearDown relies on this
  // false to end.
  EXPECT_FALSE(plat::RemoveFontResource("mine.ttf"));
}

TEST_F(FontsTest, FaceNamesMatchOrFallBack) {
  ASSERT_EQ(plat::AddFontResource("mine.ttf"), 1);
  const plat::FontHandle dejavu = plat::CreateFont(32, 400, "DejaVu Sans");
  ASSERT_NE(dejavu, nullptr);
  // The face is found by the family name inside the font, not by the file name mine.ttf.
  EXPECT_EQ(plat::FontFamily(dejavu), "DejaVu Sans");
  // A face nobody has: some substitute, never nothing.
  const plat::FontHandle missing = plat::CreateFont(32, 400, "Kaptain Kurk");
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(plat::FontFamily(missing).empty());
  plat::DeleteFont(dejavu);
  plat::DeleteFont(missing);
}

TEST_F(FontsTest, PositiveHeightIsTheCellHeight) {
  for (const int height : {8, 12, 30, 32, 36, 50}) {
    const plat::FontHandle font = plat::CreateFont(height, 400, "DejaVu Sans");
    ASSERT_NE(font, nullptr);
    plat::TextMetrics metrics;
    ASSERT_TRUE(plat::GetTextMetrics(font, &metrics));
    EXPECT_EQ(metrics.tmHeight, height);
    // Rounding must not gain or lose a row: the two parts add up to the exact height asked for.
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, height);
    // Guards the split of the cell as well as its sum: at height 32 the ascent must be at least 22
    // and the descent at most 10.
    EXPECT_GT(metrics.tmAscent, 2 * metrics.tmDescent) << height;
    EXPECT_GE(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
    EXPECT_GT(metrics.tmAveCharWidth, height / 4);
    plat::DeleteFont(font);
  }
  // A negative height is the em size: the cell is taller than that.
  const plat::FontHandle em = plat::CreateFont(-32, 400, "DejaVu Sans");
  plat::TextMetrics metrics;
  ASSERT_TRUE(plat::GetTextMetrics(em, &metrics));
  EXPECT_GT(metrics.tmHeight, 32);
  plat::DeleteFont(em);
}

TEST_F(FontsTest, GreyGlyphsHaveSeventeenLevelsInPaddedRows) {
  const plat::FontHandle font = plat::CreateFont(32, 400, "DejaVu Sans");
  ASSERT_NE(font, nullptr);
  plat::TextMetrics text;
  plat::GetTextMetrics(font, &text);
  bool sawFull = false, sawPartial = false;
  for (const uint32_t code : {uint32_t('A'), uint32_t('g'), uint32_t('I'), uint32_t('o'), uint32_t('.'), uint32_t('W'), 0xE9u}) {
    plat::GlyphMetrics metrics;
    // With no buffer the call returns the bytes needed and fills in the metrics; the second call
    // below fetches the bitmap.
    const uint32_t size = plat::GetGlyphOutlineGray(font, code, &metrics, 0, nullptr);
    ASSERT_NE(size, plat::GdiError) << code;
    // Rows are padded to a multiple of four bytes: a box 13 pixels wide takes 16 bytes a row.
    const uint32_t stride = (metrics.gmBlackBoxX + 3) & ~3u;
    ASSERT_EQ(size, stride * metrics.gmBlackBoxY) << code;
    EXPECT_GT(metrics.gmCellIncX, 0);
    EXPECT_LE(metrics.gmptGlyphOriginY, text.tmAscent) << code;
    // 0xEE is above the top level of 16, so a byte the call leaves unwritten fails the range check
    // below, padding included.
    std::vector<uint8_t> bits(size, 0xEE);
    ASSERT_EQ(plat::GetGlyphOutlineGray(font, code, &metrics, size, bits.data()), size);
    for (uint32_t r = 0; r < metrics.gmBlackBoxY; ++r) {
      for (uint32_t c = 0; c < stride; ++c) {
        const uint8_t v = bits[r * stride + c];
        ASSERT_LE(v, 16) << code;
        if (c >= metrics.gmBlackBoxX) {
          ASSERT_EQ(v, 0) << "padding of " << int(code);
        }
        // Gathered over all the glyphs, since a single one need not show both full and partial
        // coverage.
        sawFull |= v == 16;
        sawPartial |= v > 0 && v < 16;
      }
    }
    // Too small a buffer is refused.
    EXPECT_EQ(plat::GetGlyphOutlineGray(font, code, &metrics, size - 1, bits.data()), plat::GdiError);
  }
  EXPECT_TRUE(sawFull);
  EXPECT_TRUE(sawPartial);

  // The descender of 'g' hangs below the baseline; 'I' stands on it.
  plat::GlyphMetrics g, i;
  plat::GetGlyphOutlineGray(font, 'g', &g, 0, nullptr);
  plat::GetGlyphOutlineGray(font, 'I', &i, 0, nullptr);
  // Origin minus box height is where the box ends relative to the baseline: 18 above it with 25
  // rows gives -7. The casts come first so that the difference can go below zero.
  EXPECT_LT(int(g.gmptGlyphOriginY) - int(g.gmBlackBoxY), 0);
  EXPECT_EQ(int(i.gmptGlyphOriginY) - int(i.gmBlackBoxY), 0);
  plat::DeleteFont(font);
}

TEST_F(FontsTest, SpaceHasNoBitmapAndTwoByteCodesNoGlyph) {
  const plat::FontHandle font = plat::CreateFont(32, 400, "DejaVu Sans");
  plat::GlyphMetrics metrics;
  // Zero bytes is a valid answer for a glyph without ink, distinct from GdiError, and the space
  // still advances the pen.
  EXPECT_EQ(plat::GetGlyphOutlineGray(font, ' ', &metrics, 0, nullptr), 0u);
  EXPECT_GT(metrics.gmCellIncX, 4);
  EXPECT_EQ(plat::GetGlyphOutlineGray(font, 0x8141, &metrics, 0, nullptr), plat::GdiError);
  plat::DeleteFont(font);
}

TEST_F(FontsTest, BoldIsWiderThanNormal) {
  const plat::FontHandle normal = plat::CreateFont(32, 400, "DejaVu Sans");
  const plat::FontHandle bold = plat::CreateFont(32, 700, "DejaVu Sans");
  int32_t normalWidth = 0, boldWidth = 0, cy = 0;
  // The 10 is the length of the string in characters; cy is needed for the call but not compared.
  plat::GetTextExtentPoint(normal, "Nibblestar", 10, &normalWidth, &cy);
  plat::GetTextExtentPoint(bold, "Nibblestar", 10, &boldWidth, &cy);
  EXPECT_GT(boldWidth, normalWidth);
  plat::DeleteFont(normal);
  plat::DeleteFont(bold);
}

TEST_F(FontsTest, TwoLevelTextIsWhiteOnItsBlackBox) {
  const plat::FontHandle font = plat::CreateFont(20, 400, "DejaVu Sans");
  const int width = 64, height = 20;
  // The fill is neither black nor white, so a pixel that was drawn on can be told from one left
  // alone.
  std::vector<uint16_t> pixels(size_t(width) * height, 0x1234);
  int32_t cx = 0, cy = 0;
  ASSERT_TRUE(plat::GetTextExtentPoint(font, "Hi", 2, &cx, &cy));
  EXPECT_EQ(cy, 20);
  // Keeps the text box inside the buffer and leaves at least one column to its right to check for
  // stray drawing.
  ASSERT_LT(cx, width);
  plat::DrawTextMono(font, "Hi", 2, pixels.data(), width, height, width * 2);
  int white = 0;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const uint16_t p = pixels[size_t(r) * width + c];
      // Inside the measured width the background is painted too, over all 20 rows, as the cell is
      // as high as the buffer.
      if (c < cx) {
        ASSERT_TRUE(p == 0 || p == 0xFFFF) << c << "," << r;
        white += p == 0xFFFF;
      } else {
        ASSERT_EQ(p, 0x1234) << c << "," << r;
      }
    }
  }
  // An all-black box would pass the pixel checks above; this asks for visible strokes.
  EXPECT_GT(white, 20);
  plat::DeleteFont(font);
}

}  // namespace

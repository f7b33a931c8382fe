/*
 * Checks the blit procedures in three ways: single pixels against literal results, small fixed
 * pictures for the row-end rules, and random pictures on which the fast procedure must leave the
 * same bytes as its plain counterpart. The one-pixel tests build throwaway canvases through Blend
 * and BlendGlyph, while the wider tests walk the two mode tables. Canvas and glyph sources go
 * through the same procedure type. The literal results matter because a mistake shared by both
 * versions would pass a comparison between them.
 */
#include "media/blit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "media/blit_reference.h"
#include "media/blit_rows.h"
#include "media/glyph_sprite.h"

namespace {

// A fast procedure paired with the plain one that defines its result. The random tests demand
// identical buffers from the two, so a change to rounding or clipping has to be made in both.
struct Mode {
  const char* name;
  media::BlitProc fast;
  media::BlitProc reference;
};

// An entry added here is picked up by the three-wide test and by the random comparison. The first
// of these expects the mode to change a 0x4208 destination under a 0x0841 source at param 128 and
// map value 16.
const Mode kCanvasModes[] = {
    {"Copy", media::BlitCopy, media::ReferenceBlitCopy},
    {"Keyed", media::BlitKeyed, media::ReferenceBlitKeyed},
    {"Add", media::BlitAdd, media::ReferenceBlitAdd},
    {"Subtract", media::BlitSubtract, media::ReferenceBlitSubtract},
    {"Alpha", media::BlitAlpha, media::ReferenceBlitAlpha},
    {"AlphaKeyed", media::BlitAlphaKeyed, media::ReferenceBlitAlphaKeyed},
    {"AlphaMap", media::BlitAlphaMap, media::ReferenceBlitAlphaMap},
    {"AlphaMapScaled", media::BlitAlphaMapScaled, media::ReferenceBlitAlphaMapScaled},
};

// These take a GlyphSprite as the source where the modes above take a Canvas, so the tests that
// build sources need a separate loop for each table.
const Mode kGlyphModes[] = {
    {"GlyphSmooth", media::BlitGlyphSmooth, media::ReferenceBlitGlyphSmooth},
    {"GlyphHard", media::BlitGlyphHard, media::ReferenceBlitGlyphHard},
};

// The pitch counts bytes and the pixels are 16 bits wide, hence the division by 2. On a canvas 5
// wide the pitch is 16, so column 1 of row 2 is element 2 * 16 / 2 + 1 = 17.
uint16_t& PixelOf(media::Canvas& canvas, int col, int row) {
  return canvas.pixels[row * canvas.pitch / 2 + col];
}

// One source pixel drawn onto one destination pixel by `proc`.
uint16_t Blend(media::BlitProc proc, uint16_t s, uint16_t d, uint32_t param) {
  media::Canvas source, dest;
  // Creation puts both canvases at position 0, 0, so the two single pixels meet without any offset
  // being set.
  media::CreateCanvas(&source, 1, 1);
  CreateCanvas(&dest, 1, 1);
  PixelOf(source, 0, 0) = s;
  PixelOf(dest, 0, 0) = d;
  source.param = param;
  proc(&dest, &source);
  const uint16_t result = PixelOf(dest, 0, 0);
  media::ReleaseCanvas(&source);
  ReleaseCanvas(&dest);
  return result;
}

// One glyph pixel of coverage c in colour C onto d.
uint16_t BlendGlyph(media::BlitProc proc, uint8_t c, uint16_t colour, uint16_t d) {
  media::Canvas dest;
  media::CreateCanvas(&dest, 1, 1);
  PixelOf(dest, 0, 0) = d;
  // One coverage byte per pixel: c for the first, 0 for the other three and for the 8 spare bytes
  // behind the 4 x 1 glyph. The destination is one pixel wide, so clipping leaves just the first
  // to be drawn.
  uint8_t bits[12] = {c};
  media::GlyphSprite sprite;
  sprite.width = 4;
  sprite.height = 1;
  sprite.bits = bits;
  sprite.colour = colour;
  proc(&dest, &sprite);
  const uint16_t result = PixelOf(dest, 0, 0);
  media::ReleaseCanvas(&dest);
  return result;
}

// For the alpha modes, params below 8 leave the destination and those from 256 up copy the source,
// even 0x80000000, so param has to be compared as unsigned. Half opacity rounds unevenly: white
// over black gives 0x83EF, which is red 16, green 31, blue 15, while black over white gives 0x7BEF
// with red 15.
TEST(BlitExamples, CanvasModesOnePixel) {
  // Add saturates a channel yet lets its carry reach the next one: blue 31 + 31 is 62, which
  // leaves blue at 31 and adds 1 to green, 0x003F. Green 1 + 63 likewise gives green 63 and red 1,
  // 0x0FE0. Subtract takes the source from the destination: 0x18C3 - 0x0841 is 0x1082.
  const struct {
    const char* what;
    media::BlitProc fast, reference;
    uint16_t s, d;
    uint32_t param;
    uint16_t expected;
  } cases[] = {
      {"alpha 128 white over black", media::BlitAlpha, media::ReferenceBlitAlpha, 0xFFFF, 0x0000, 128,
       0x83EF},
      {"alpha 128 black over white", media::BlitAlpha, media::ReferenceBlitAlpha, 0x0000, 0xFFFF, 128,
       0x7BEF},
      {"alpha 8 white over black", media::BlitAlpha, media::ReferenceBlitAlpha, 0xFFFF, 0x0000, 8, 0x0820},
      {"alpha 7 draws nothing", media::BlitAlpha, media::ReferenceBlitAlpha, 0xFFFF, 0x1234, 7, 0x1234},
      {"alpha 0 draws nothing", media::BlitAlpha, media::ReferenceBlitAlpha, 0xFFFF, 0x1234, 0, 0x1234},
      {"alpha 256 copies", media::BlitAlpha, media::ReferenceBlitAlpha, 0xA5C3, 0x1234, 256, 0xA5C3},
      {"alpha 257 copies", media::BlitAlpha, media::ReferenceBlitAlpha, 0xA5C3, 0x1234, 257, 0xA5C3},
      {"alpha 300 copies", media::BlitAlpha, media::ReferenceBlitAlpha, 0xA5C3, 0x1234, 300, 0xA5C3},
      {"alpha huge copies", media::BlitAlpha, media::ReferenceBlitAlpha, 0xA5C3, 0x1234, 0x80000000u, 0xA5C3},
      {"alpha-keyed key leaves", media::BlitAlphaKeyed, media::ReferenceBlitAlphaKeyed,
       0xFFFF, 0x1234, 256, 0x1234},
      {"alpha-keyed 128", media::BlitAlphaKeyed, media::ReferenceBlitAlphaKeyed, 0xFFFE, 0x0000, 128, 0x83EF},
      {"alpha-keyed 300 copies", media::BlitAlphaKeyed, media::ReferenceBlitAlphaKeyed,
       0xA5C3, 0x1234, 300, 0xA5C3},
      {"alpha-keyed 7 nothing", media::BlitAlphaKeyed, media::ReferenceBlitAlphaKeyed,
       0xA5C3, 0x1234, 7, 0x1234},
      {"add red saturates", media::BlitAdd, media::ReferenceBlitAdd, 0xF800, 0xF800, 0, 0xF800},
      {"add blue carries into green", media::BlitAdd, media::ReferenceBlitAdd, 0x001F, 0x001F, 0, 0x003F},
      {"add green carries into red", media::BlitAdd, media::ReferenceBlitAdd, 0x0020, 0x07E0, 0, 0x0FE0},
      {"add plain", media::BlitAdd, media::ReferenceBlitAdd, 0x0841, 0x1082, 0, 0x18C3},
      {"subtract from black", media::BlitSubtract, media::ReferenceBlitSubtract, 0x1234, 0x0000, 0, 0x0000},
      {"subtract plain", media::BlitSubtract, media::ReferenceBlitSubtract, 0x0841, 0x18C3, 0, 0x1082},
      {"keyed white leaves", media::BlitKeyed, media::ReferenceBlitKeyed, 0xFFFF, 0x1234, 0, 0x1234},
      {"keyed FFFE drawn", media::BlitKeyed, media::ReferenceBlitKeyed, 0xFFFE, 0x1234, 0, 0xFFFE},
      {"copy", media::BlitCopy, media::ReferenceBlitCopy, 0xFFFF, 0x1234, 0, 0xFFFF},
  };
  // Both versions are held to the same literal, so the output of a failing case tells whether just
  // the fast one has drifted or the plain one disagrees with the table too.
  for (const auto& c : cases) {
    EXPECT_EQ(Blend(c.reference, c.s, c.d, c.param), c.expected) << "reference " << c.what;
    EXPECT_EQ(Blend(c.fast, c.s, c.d, c.param), c.expected) << "fast " << c.what;
  }
}

TEST(BlitExamples, AlphaEightKeepsThirtyOneThirtySecondsOfTheDestination) {
  // Blue 31 under black at param 8: 31 - 31/32 of the way, floored, is 30.
  EXPECT_EQ(Blend(media::BlitAlpha, 0x0000, 0x001F, 8), 0x001E);
  // With no difference between the pixels there is nothing to floor, so black must not slip below
  // zero and wrap.
  EXPECT_EQ(Blend(media::BlitAlpha, 0x0000, 0x0000, 8), 0x0000);
}

TEST(BlitExamples, SubtractFromBlackIsBlack) {
  // The fixed seed makes a failure repeatable. Over black, each channel has to stop at 0; a borrow
  // from a neighbouring channel would leave a non-zero pixel for some of these sources.
  std::mt19937 random(7);
  for (int i = 0; i < 200; ++i) {
    const uint16_t s = uint16_t(random());
    EXPECT_EQ(Blend(media::BlitSubtract, s, 0, 0), 0) << std::hex << s;
  }
}

// Coverage runs from 0 to 16. The hard mode switches between 3 and 4 and then writes the plain
// colour, while the smooth mode blends: 8 of 16 is one half and gives the same 0x83EF as alpha
// 128.
TEST(BlitExamples, GlyphModesOnePixel) {
  const struct {
    const char* what;
    media::BlitProc fast, reference;
    uint8_t coverage;
    uint16_t colour, d, expected;
  } cases[] = {
      {"hard 3 leaves", media::BlitGlyphHard, media::ReferenceBlitGlyphHard, 3, 0xF800, 0x1234, 0x1234},
      {"hard 4 writes", media::BlitGlyphHard, media::ReferenceBlitGlyphHard, 4, 0xF800, 0x1234, 0xF800},
      {"hard 16 writes", media::BlitGlyphHard, media::ReferenceBlitGlyphHard, 16, 0x07E0, 0x1234, 0x07E0},
      {"smooth 16 writes the colour", media::BlitGlyphSmooth, media::ReferenceBlitGlyphSmooth,
       16, 0xA5C3, 0x1234, 0xA5C3},
      {"smooth 8 white over black", media::BlitGlyphSmooth, media::ReferenceBlitGlyphSmooth,
       8, 0xFFFF, 0x0000, 0x83EF},
      {"smooth 0 on black", media::BlitGlyphSmooth, media::ReferenceBlitGlyphSmooth, 0, 0xFFFF, 0x0000, 0x0000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BlendGlyph(c.reference, c.coverage, c.colour, c.d), c.expected) << "reference " << c.what;
    EXPECT_EQ(BlendGlyph(c.fast, c.coverage, c.colour, c.d), c.expected) << "fast " << c.what;
  }
}

// The row-end rules: a source 3 pixels wide changes exactly 3 pixels per row
// in every mode, even where the mode would change the fourth.
TEST(BlitSchemes, ThreeWideSourceChangesThreePixelsPerRow) {
  // The braces hold a single vector, so this outer loop runs once.
  for (const auto& modes : {std::vector<Mode>(std::begin(kCanvasModes), std::end(kCanvasModes))}) {
    for (const Mode& mode : modes) {
      for (const media::BlitProc proc : {mode.fast, mode.reference}) {
        media::Canvas source, dest;
        media::CreateCanvas(&source, 3, 2);
        CreateCanvas(&dest, 8, 2);
        // The map has one byte per pixel of the padded row, so its row step is pitch / 2, not the
        // width. Here the pitch is 8, which makes 4 * 2 bytes plus 8 spare, 16 in all.
        source.alphaMap = static_cast<uint8_t*>(std::calloc(size_t(source.pitch / 2) * 2 + 8, 1));
        std::memset(source.alphaMap, 16, size_t(source.pitch / 2) * 2 + 8);
        source.param = 128;
        // The two colours are chosen so that every mode gives something other than 0x4208: Add
        // makes 0x4A49, Subtract 0x39C7, Copy 0x0841, and the blends land in between. Neither is
        // the key colour 0xFFFF, which the keyed modes would skip.
        media::FillCanvas(&source, 0x0841);
        FillCanvas(&dest, 0x4208);
        proc(&dest, &source);
        for (int r = 0; r < 2; ++r) {
          for (int c = 0; c < 8; ++c) {
            if (c < 3) {
              EXPECT_NE(PixelOf(dest, c, r), 0x4208) << mode.name << " col " << c;
            } else {
              EXPECT_EQ(PixelOf(dest, c, r), 0x4208) << mode.name << " col " << c;
            }
          }
        }
        media::ReleaseCanvas(&source);
        ReleaseCanvas(&dest);
      }
    }
  }
  for (const Mode& mode : kGlyphModes) {
    for (const media::BlitProc proc : {mode.fast, mode.reference}) {
      media::Canvas dest;
      media::CreateCanvas(&dest, 8, 2);
      media::FillCanvas(&dest, 0x4208);
      // Glyph rows are packed without padding, so 3 x 2 coverage bytes plus 8 spare. All 14 hold
      // 16, so a procedure that ran on to a fourth column would write the full colour there and be
      // caught.
      uint8_t bits[3 * 2 + 8];
      std::memset(bits, 16, sizeof(bits));
      media::GlyphSprite sprite;
      sprite.width = 3;
      sprite.height = 2;
      sprite.bits = bits;
      sprite.colour = 0xF800;
      proc(&dest, &sprite);
      for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 8; ++c) {
          EXPECT_EQ(PixelOf(dest, c, r), c < 3 ? 0xF800 : 0x4208) << mode.name << " col " << c;
        }
      }
      media::ReleaseCanvas(&dest);
    }
  }
}

// Whole groups of four take the shortcuts; the last, partial group is blended
// pixel by pixel and never looks at map bytes beyond the row.
TEST(BlitSchemes, AlphaMapShortcutsApplyToWholeGroupsOnly) {
  for (const media::BlitProc proc : {media::BlitAlphaMap, media::ReferenceBlitAlphaMap}) {
    media::Canvas source, dest;
    // Six columns make one whole group, 0 to 3, and a partial one, 4 and 5.
    media::CreateCanvas(&source, 6, 1);
    CreateCanvas(&dest, 8, 1);
    media::FillCanvas(&source, 0xFFFF);
    FillCanvas(&dest, 0x0000);
    source.alphaMap = static_cast<uint8_t*>(std::malloc(size_t(source.pitch / 2) + 8));
    std::memset(source.alphaMap, 31, size_t(source.pitch / 2) + 8);
    proc(&dest, &source);
    // The whole group at 31 is an exact copy; the partial one gets 31/32.
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(PixelOf(dest, c, 0), 0xFFFF) << c;
    }
    // Blue shows why this differs from white: 31 * 31 / 32 is 30 after flooring. The value is kept
    // to compare with the second run below.
    const uint16_t partial = PixelOf(dest, 4, 0);
    EXPECT_NE(partial, 0xFFFF);
    EXPECT_EQ(PixelOf(dest, 5, 0), partial);
    EXPECT_EQ(PixelOf(dest, 6, 0), 0x0000);

    // Map bytes beyond the row make no difference to the partial group.
    FillCanvas(&dest, 0x0000);
    // Bytes 6 and 7 lie in the padding of the map row, past the width of 6. The destination has
    // been made black again first, because blending over the earlier result would give another
    // value.
    source.alphaMap[6] = 0;
    source.alphaMap[7] = 0;
    proc(&dest, &source);
    EXPECT_EQ(PixelOf(dest, 4, 0), partial);
    EXPECT_EQ(PixelOf(dest, 5, 0), partial);
    media::ReleaseCanvas(&source);
    ReleaseCanvas(&dest);
  }
}

// The fast procedures against the plain ones, on random pictures placed at
// random, partly outside, with random modes' parameters. The whole buffer is
// compared, spare bytes included.
class BlitRandomTest : public ::testing::Test {
 protected:
  // The framework builds a new fixture for each test, so each one starts from this seed. Adding or
  // reordering a draw changes all the pictures that follow it.
  std::mt19937 random{20261221};

  // Both ends are included, and low must not exceed high.
  int Between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  }

  void FillRandom(media::Canvas* canvas) {
    uint8_t* const bytes = reinterpret_cast<uint8_t*>(canvas->pixels);
    // Covers row padding and the 7 spare bytes too, so that the comparison of whole buffers
    // notices a stray write there.
    const size_t size = size_t(canvas->pitch) * canvas->height + 7;
    for (size_t i = 0; i < size; ++i) {
      bytes[i] = uint8_t(random());
    }
    // Plenty of the key colour.
    for (int i = 0; i < canvas->width * canvas->height / 8; ++i) {
      PixelOf(*canvas, Between(0, canvas->width - 1), Between(0, canvas->height - 1)) = 0xFFFF;
    }
  }

  // Bytes 0..top with runs of 0 and of `top` so that whole groups of each occur.
  void FillKeys(uint8_t* bytes, size_t size, int top) {
    // The inner loop advances i, which is why there is no step here. A run of 7 or more contains a
    // whole aligned group of four wherever it starts; the shorter ones produce groups that mix
    // values.
    for (size_t i = 0; i < size;) {
      const int kind = Between(0, 3);
      const size_t run = size_t(Between(1, 9));
      for (size_t k = 0; k < run && i < size; ++k, ++i) {
        bytes[i] = kind == 0 ? 0 : kind == 1 ? uint8_t(top) : uint8_t(Between(0, top));
      }
    }
  }

  // Half of the draws come from the 11 listed edge values, whose last index is the 10 below. The
  // rest span 0 to 260, which crosses both the limit at 8 and the one at 256.
  uint32_t RandomParam() {
    const uint32_t choices[] = {0, 7, 8, 9, 128, 255, 256, 257, 300, 4096, 0xFFFFFFFFu};
    return Between(0, 1) ? choices[Between(0, 10)] : uint32_t(Between(0, 260));
  }
};

TEST_F(BlitRandomTest, CanvasModesMatchThePlainVersions) {
  // Every row set of the constant-opacity modes the processor has.
  for (const media::AlphaRows* rows : {&media::PortableAlphaRows, media::Sse2AlphaRows(),
                                       media::Avx2AlphaRows(), media::Avx512AlphaRows()}) {
    if (rows == nullptr) {
      continue;
    }
    // Takes effect for the calls that follow, so each mode runs its 300 rounds once per row set.
    media::UseAlphaRows(*rows);
    for (const Mode& mode : kCanvasModes) {
      for (int round = 0; round < 300; ++round) {
        media::Canvas source, fastDest, plainDest;
        media::CreateCanvas(&source, Between(1, 100), Between(1, 6));
        CreateCanvas(&fastDest, Between(1, 105), Between(1, 6));
        // Equal dimensions give an equal pitch, which the copy and the comparison of raw bytes
        // rely on.
        CreateCanvas(&plainDest, fastDest.width, fastDest.height);
        FillRandom(&source);
        FillRandom(&fastDest);
        std::memcpy(plainDest.pixels, fastDest.pixels, size_t(fastDest.pitch) * fastDest.height + 7);
        const size_t mapSize = size_t(source.pitch / 2) * source.height + 8;
        source.alphaMap = static_cast<uint8_t*>(std::malloc(mapSize));
        FillKeys(source.alphaMap, mapSize, 31);
        source.param = RandomParam();
        // A source column lands at its own number minus source.x plus the destination's x. With
        // source.x 3 and destination x -2, column 5 lands on column 0 and columns 0 to 4 are cut.
        source.x = Between(-5, 5);
        source.y = Between(-3, 3);
        fastDest.x = plainDest.x = Between(-5, 5);
        fastDest.y = plainDest.y = Between(-3, 3);

        mode.fast(&fastDest, &source);
        mode.reference(&plainDest, &source);
        // Stops at the first mismatch, as the later rounds would mostly repeat the same failure.
        ASSERT_EQ(
            std::memcmp(fastDest.pixels, plainDest.pixels, size_t(fastDest.pitch) * fastDest.height + 7), 0)
            << mode.name << " round " << round << " param " << source.param << " source " << source.width
            << "x" << source.height;
        media::ReleaseCanvas(&source);
        ReleaseCanvas(&fastDest);
        ReleaseCanvas(&plainDest);
      }
    }
  }
}

TEST_F(BlitRandomTest, GlyphModesMatchThePlainVersions) {
  for (const Mode& mode : kGlyphModes) {
    for (int round = 0; round < 300; ++round) {
      media::Canvas fastDest, plainDest;
      media::CreateCanvas(&fastDest, Between(1, 45), Between(1, 8));
      CreateCanvas(&plainDest, fastDest.width, fastDest.height);
      FillRandom(&fastDest);
      std::memcpy(plainDest.pixels, fastDest.pixels, size_t(fastDest.pitch) * fastDest.height + 7);
      media::GlyphSprite sprite;
      // Width and height may be 0, in which case both versions have to leave the destination
      // alone.
      sprite.width = Between(0, 40);
      sprite.height = Between(0, 8);
      // The sprite merely points into this vector, so it has to live until both procedures have
      // run. The 8 spare bytes also keep it non-empty for an empty glyph.
      std::vector<uint8_t> bits(size_t(sprite.width) * sprite.height + 8);
      FillKeys(bits.data(), bits.size(), 16);
      sprite.bits = bits.data();
      sprite.colour = uint16_t(random());
      sprite.x = Between(-5, 5);
      sprite.y = Between(-3, 3);
      fastDest.x = plainDest.x = Between(-5, 5);
      fastDest.y = plainDest.y = Between(-3, 3);

      mode.fast(&fastDest, &sprite);
      mode.reference(&plainDest, &sprite);
      ASSERT_EQ(std::memcmp(fastDest.pixels, plainDest.pixels, size_t(fastDest.pitch) * fastDest.height + 7), 0)
          << mode.name << " round " << round;
      media::ReleaseCanvas(&fastDest);
      ReleaseCanvas(&plainDest);
    }
  }
}

}  // namespace

// Every faster set of screen rows against the portable one on random pixels:
// the same bytes from each operation, and the same presented picture.

#include "gamedev/draw.h"
#include "gamedev/game_screen.h"
#include "gamedev/screen_rows.h"
#include "platform/display_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int RowPixels = 400;

// Collects the sets that can run here; a null pointer stands for one that this processor cannot
// use. The list may be empty, and the caller then skips its test.
std::vector<const ScreenRows*> FastSets() {
  std::vector<const ScreenRows*> sets;
  for (const ScreenRows* rows : {Sse2ScreenRows(), Avx2ScreenRows()}) {
    if (rows != nullptr) {
      sets.push_back(rows);
    }
  }
  return sets;
}

class ScreenRowsSetsTest : public ::testing::Test {
 protected:
  // The tables have 65536 entries each and are only read by the tests, so they are built once for
  // the suite. gtest calls this without an object, which is why the arrays are static.
  static void SetUpTestSuite() {
    BuildConversionTables(false, red565, gb565);
    BuildConversionTables(true, red555, gb555);
  }
  static void Randomize(std::vector<uint32_t>& pixels, std::mt19937& random) {
    for (uint32_t& p : pixels) {
      p = random();
    }
  }
  static uint16_t red565[65536], gb565[65536], red555[65536], gb555[65536];
};
uint16_t ScreenRowsSetsTest::red565[65536], ScreenRowsSetsTest::gb565[65536];
uint16_t ScreenRowsSetsTest::red555[65536], ScreenRowsSetsTest::gb555[65536];

TEST_F(ScreenRowsSetsTest, AfterglowAndDoublingGiveThePortableBytes) {
  const std::vector<const ScreenRows*> sets = FastSets();
  if (sets.empty()) {
    GTEST_SKIP() << "no faster rows on this processor";
  }
  // A fixed seed repeats the same pixels on each run, so a reported row or count can be
  // reproduced.
  std::mt19937 random(1221);
  std::vector<uint32_t> draw(PlaneWidth * PlaneHeight), display(draw.size());
  for (const ScreenRows* fast : sets) {
    for (int round = 0; round < 3; ++round) {
      Randomize(draw, random);
      Randomize(display, random);
      // 120000 is the whole plane of 400 x 300. The short counts lie around eight, the number of
      // 32-bit pixels in an AVX2 register, and 401 leaves one over, so the handling of leftovers
      // is compared too.
      for (const int count : {120000, 1, 7, 8, 9, 401}) {
        // Afterglow changes its first argument in place, so both sets start from their own copy of
        // the same old picture.
        std::vector<uint32_t> portable(display.begin(), display.begin() + count);
        std::vector<uint32_t> quick = portable;
        PortableScreenRows.afterglow(portable.data(), draw.data(), count);
        fast->afterglow(quick.data(), draw.data(), count);
        ASSERT_EQ(portable, quick) << fast->name << " count " << count;
      }
      for (int row = 0; row < PlaneHeight; ++row) {
        const uint32_t* source = draw.data() + row * RowPixels;
        // Twice the 400 source pixels. The arrays start uninitialised and are compared in full, so
        // a row function has to write all 800 entries.
        uint32_t a32[800], b32[800];
        PortableScreenRows.doubleRow32(a32, source);
        fast->doubleRow32(b32, source);
        ASSERT_EQ(0, std::memcmp(a32, b32, sizeof a32)) << fast->name << " row " << row;
        for (const bool is555 : {false, true}) {
          uint16_t a16[800], b16[800];
          const uint16_t* red = is555 ? red555 : red565;
          const uint16_t* gb = is555 ? gb555 : gb565;
          PortableScreenRows.doubleRow16(a16, source, red, gb, is555);
          fast->doubleRow16(b16, source, red, gb, is555);
          ASSERT_EQ(0, std::memcmp(a16, b16, sizeof a16))
              << fast->name << " row " << row << " 555 " << is555;
        }
      }
    }
  }
}

// Whole presents on the display double: the fastest set shows the same
// pictures as the portable one, frame after frame, in every surface format.
TEST_F(ScreenRowsSetsTest, PresentedPicturesMatchThePortableSet) {
  plat::UseDisplayDouble(true);
  const plat::SurfaceFormat formats[] = {plat::SurfaceFormat::Xrgb8888, plat::SurfaceFormat::Rgb565,
                                         plat::SurfaceFormat::Rgb555};
  // Taken before the loop below switches sets, as it serves both as the second pass and as the set
  // to put back at the end.
  const ScreenRows& fastest = CurrentScreenRows();
  for (const plat::SurfaceFormat format : formats) {
    // With a single format on offer, the screen has to open in the one under test.
    plat::SetDoubleOfferedFormats(plat::FormatBit(format));
    std::vector<std::vector<uint8_t>> pictures[2];
    for (int pass = 0; pass < 2; ++pass) {
      UseScreenRows(pass == 0 ? PortableScreenRows : fastest);
      WindowedFlag = 1;
      ASSERT_TRUE(OpenGameScreen());
      // Seeded anew in each pass, so both sets are given the same three frames.
      std::mt19937 random(77);
      for (int frame = 0; frame < 3; ++frame) {
        for (uint32_t& p : DrawPlane.pixels) {
          p = random();
        }
        PresentFrame();
        pictures[pass].push_back(plat::LastPresentedPicture().bytes);
      }
      // Closing here makes the next pass open a fresh screen instead of continuing on this one.
      ReleaseScreenObjects();
    }
    for (int frame = 0; frame < 3; ++frame) {
      ASSERT_EQ(pictures[0][frame].size(), size_t(800 * 600 * plat::BytesPerPixel(format)));
      // Compared as a plain truth value, so a mismatch reports set, format and frame instead of
      // picture bytes.
      ASSERT_TRUE(pictures[0][frame] == pictures[1][frame])
          << fastest.name << " format " << int(format) << " frame " << frame;
    }
  }
  UseScreenRows(fastest);
}

}  // namespace

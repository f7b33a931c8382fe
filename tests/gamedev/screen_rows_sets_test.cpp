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

// Pixels from the start of one plane row to the next, half the 800 pixels that a doubled row
// holds. Row 2 of the draw buffer starts at pixel 800.
constexpr int RowPixels = 400;

// A getter may return null, and such a set is left out, so the list can be empty. The byte test
// then skips instead of passing with nothing compared.
std::vector<const gamedev::ScreenRows*> FastSets() {
  std::vector<const gamedev::ScreenRows*> sets;
  for (const gamedev::ScreenRows* rows : {gamedev::Sse2ScreenRows(), gamedev::Avx2ScreenRows()}) {
    if (rows != nullptr) {
      sets.push_back(rows);
    }
  }
  return sets;
}

// The lookup tables have one entry for each 16-bit value and are filled once for the whole suite,
// which is why they are static. The tests only read them afterwards.
class ScreenRowsSetsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gamedev::BuildConversionTables(false, red565, gb565);
    // The flag and the tables belong together: true goes with the 555 pair here and again as the
    // last argument of doubleRow16.
    gamedev::BuildConversionTables(true, red555, gb555);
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
  const std::vector<const gamedev::ScreenRows*> sets = FastSets();
  if (sets.empty()) {
    GTEST_SKIP() << "no faster rows on this processor";
  }
  // The fixed seed gives the same pixels on each run, so a mismatch can be repeated. Each draw is
  // a full 32 bits, so the top byte is random too.
  std::mt19937 random(1221);
  std::vector<uint32_t> draw(gamedev::PlaneWidth * gamedev::PlaneHeight), display(draw.size());
  for (const gamedev::ScreenRows* fast : sets) {
    for (int round = 0; round < 3; ++round) {
      Randomize(draw, random);
      Randomize(display, random);
      // The short counts sit around multiples of eight, the number of 32-bit pixels in an AVX2
      // register, so leftover pixels are covered as well: 401 is 50 groups of eight and one more.
      for (const int count : {120000, 1, 7, 8, 9, 401}) {
        std::vector<uint32_t> portable(display.begin(), display.begin() + count);
        // Both sets start from equal copies because afterglow writes into its first argument;
        // display itself stays untouched for the next count.
        std::vector<uint32_t> quick = portable;
        gamedev::PortableScreenRows.afterglow(portable.data(), draw.data(), count);
        fast->afterglow(quick.data(), draw.data(), count);
        ASSERT_EQ(portable, quick) << fast->name << " count " << count;
      }
      for (int row = 0; row < gamedev::PlaneHeight; ++row) {
        const uint32_t* source = draw.data() + row * RowPixels;
        uint32_t a32[800], b32[800];
        gamedev::PortableScreenRows.doubleRow32(a32, source);
        fast->doubleRow32(b32, source);
        ASSERT_EQ(0, std::memcmp(a32, b32, sizeof a32)) << fast->name << " row " << row;
        for (const bool is555 : {false, true}) {
          uint16_t a16[800], b16[800];
          const uint16_t* red = is555 ? red555 : red565;
          const uint16_t* gb = is555 ? gb555 : gb565;
          gamedev::PortableScreenRows.doubleRow16(a16, source, red, gb, is555);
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
  // Taken before the loop switches sets. Fetched after pass 0 it would be the portable set, and
  // the test would compare that set with itself.
  const gamedev::ScreenRows& fastest = gamedev::CurrentScreenRows();
  for (const plat::SurfaceFormat format : formats) {
    plat::SetDoubleOfferedFormats(plat::FormatBit(format));
    std::vector<std::vector<uint8_t>> pictures[2];
    for (int pass = 0; pass < 2; ++pass) {
      gamedev::UseScreenRows(pass == 0 ? gamedev::PortableScreenRows : fastest);
      gamedev::WindowedFlag = 1;
      ASSERT_TRUE(gamedev::OpenGameScreen());
      // Seeded again in each pass, so both sets present the same three random frames.
      std::mt19937 random(77);
      for (int frame = 0; frame < 3; ++frame) {
        for (uint32_t& p : gamedev::DrawPlane.pixels) {
          p = random();
        }
        gamedev::PresentFrame();
        pictures[pass].push_back(plat::LastPresentedPicture().bytes);
      }
      gamedev::ReleaseScreenObjects();
    }
    for (int frame = 0; frame < 3; ++frame) {
      ASSERT_EQ(pictures[0][frame].size(), size_t(800 * 600 * plat::BytesPerPixel(format)));
      ASSERT_TRUE(pictures[0][frame] == pictures[1][frame])
          << fastest.name << " format " << int(format) << " frame " << frame;
    }
  }
  gamedev::UseScreenRows(fastest);
}

}  // namespace

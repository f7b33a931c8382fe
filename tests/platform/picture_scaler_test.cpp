// The scaler that fits the picture to the window, its layout and the mouse
// mapping back, and the widening of 16-bit pixels for the framebuffer.
#include "platform/picture_scaler.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "platform/pixel_expand.h"

namespace {

// The fixed seed gives the same picture on each run, so a failure can be repeated.
std::vector<uint32_t> RandomPicture(int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> picture(size_t(width) * size_t(height));
  for (uint32_t& p : picture) {
    p = random();  // the top byte too: it must not leak into the result
  }
  return picture;
}

// The job works on the two vectors' own memory, so both must stay alive and keep their size until
// it has run.
plat::ScaleJob JobFor(const std::vector<uint32_t>& source, int sw, int sh, std::vector<uint32_t>& target, int tw,
                      int th) {
  // The filler has a non-zero top byte, which no scaled pixel has, so a pixel the scaler leaves
  // out cannot pass for a result.
  target.assign(size_t(tw) * size_t(th), 0xDEADBEEF);
  return plat::WholePictureScaleJob(source.data(), sw, sh, target.data(), tw, th);
}

// The smaller of the two ratios sets the size. For 1920x1080 they are 2.4 and 1.8, so the picture
// is 1440x1080 and the spare 480 columns leave a bar of 240 on each side. An odd spare pixel, as
// at 401x300, goes to the right, and a window without width gives an empty layout.
TEST(PictureLayout, KeepsTheShapeAndCentresBetweenBars) {
  const struct {
    int windowWidth, windowHeight;
    plat::PictureLayout want;
  } cases[] = {
      {800, 600, {0, 0, 800, 600}},      {1920, 1080, {240, 0, 1440, 1080}},
      {1600, 1200, {0, 0, 1600, 1200}},  {1024, 768, {0, 0, 1024, 768}},
      {800, 1000, {0, 200, 800, 600}},   {1000, 600, {100, 0, 800, 600}},
      {401, 300, {0, 0, 400, 300}},      {1366, 768, {171, 0, 1024, 768}},
      {0, 600, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const plat::PictureLayout got = plat::LayOutPicture(800, 600, c.windowWidth, c.windowHeight);
    EXPECT_EQ(got.x, c.want.x) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(got.y, c.want.y) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(got.width, c.want.width) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(got.height, c.want.height) << c.windowWidth << "x" << c.windowHeight;
  }
}

// Takes off the bar, then divides by the scale and rounds down: in a 1600x1200 window x 801 is
// 400.5, so 400. Positions over a bar are not clamped but land outside the picture. At 1920x1080 x
// 239 is one pixel left of the picture, about -0.56, and must become -1; rounding toward zero
// would make it a hit on column 0.
TEST(PictureLayout, MousePositionsMapBackToThePicture) {
  const struct {
    int windowWidth, windowHeight, x, y, wantX, wantY;
  } cases[] = {
      {800, 600, 0, 0, 0, 0},          {800, 600, 799, 599, 799, 599},
      {1600, 1200, 1599, 1199, 799, 599}, {1600, 1200, 801, 3, 400, 1},
      {1920, 1080, 240, 0, 0, 0},      {1920, 1080, 1679, 1079, 799, 599},
      {1920, 1080, 960, 540, 400, 300}, {1920, 1080, 239, 540, -1, 300},  // over the left bar
      {1920, 1080, 1680, 540, 800, 300},                                  // over the right bar
      {800, 1000, 400, 199, 400, -1},  {400, 300, 399, 299, 798, 598},
  };
  for (const auto& c : cases) {
    const plat::PictureLayout layout = plat::LayOutPicture(800, 600, c.windowWidth, c.windowHeight);
    int x = 0, y = 0;
    plat::WindowToPicture(layout, 800, 600, c.x, c.y, &x, &y);
    EXPECT_EQ(x, c.wantX) << c.windowWidth << "x" << c.windowHeight << " at " << c.x << "," << c.y;
    EXPECT_EQ(y, c.wantY) << c.windowWidth << "x" << c.windowHeight << " at " << c.x << "," << c.y;
  }
}

// At a whole factor each picture pixel becomes a block of factor by factor equal pixels, so
// dividing the target position by the factor finds its source. The mask is there because the
// random top byte must come out as zero.
TEST(PictureScaler, WholeFactorsAreExactPixelCopies) {
  const std::vector<uint32_t> source = RandomPicture(40, 30, 7);
  for (const int factor : {1, 2, 3}) {
    std::vector<uint32_t> target;
    plat::ScalePicture(JobFor(source, 40, 30, target, 40 * factor, 30 * factor));
    for (int y = 0; y < 30 * factor; ++y) {
      for (int x = 0; x < 40 * factor; ++x) {
        ASSERT_EQ(target[size_t(y) * 40 * factor + x], source[size_t(y / factor) * 40 + x / factor] & 0x00FFFFFF)
            << "factor " << factor << " at " << x << "," << y;
      }
    }
  }
}

TEST(PictureScaler, OnlyPixelsOverAnEdgeAreMixed) {
  // Black and white, two pixels to three: the middle one straddles the edge
  // half and half.
  const std::vector<uint32_t> source = {0x00000000, 0x00FFFFFF};
  std::vector<uint32_t> target;
  plat::ScalePicture(JobFor(source, 2, 1, target, 3, 1));
  // Half of 255 is 127.5, which rounds up to 0x80.
  EXPECT_EQ(target, (std::vector<uint32_t>{0x00000000, 0x00808080, 0x00FFFFFF}));
  // At 1.8 times (800 to 1440) nine window pixels show five picture pixels:
  // the four that straddle an edge are mixed, the other five are copies.
  std::vector<plat::ScaleTap> taps(1440);
  // One window pixel covers 5/9 of a picture pixel. Of each nine, numbers 1, 3, 5 and 7 cross an
  // edge; number 1, for example, reaches from 5/9 to 10/9.
  plat::ComputeScaleTaps(800, 1440, taps.data());
  int mixed = 0;
  for (const plat::ScaleTap& tap : taps) {
    // A weight of zero means the second picture pixel adds nothing, so the tap is a plain copy.
    mixed += tap.weight != 0 ? 1 : 0;
  }
  EXPECT_EQ(mixed, 1440 / 9 * 4);
}

// The plain scaler is the reference, and the faster ones must match it bit for bit, rounding
// included.
TEST(PictureScaler, FastGivesThePlainBytesOnRandomPicturesAndSizes) {
  std::mt19937 random(2024);
  // Enlarging by 1.8 and 1.28, shrinking, small odd sizes, and a picture that keeps its size.
  const struct {
    int sw, sh, tw, th;
  } fixed[] = {{800, 600, 1440, 1080}, {800, 600, 1024, 768}, {800, 600, 333, 250}, {7, 5, 13, 11}, {5, 3, 5, 3}};
  std::vector<std::tuple<int, int, int, int>> sizes;
  for (const auto& f : fixed) {
    sizes.emplace_back(f.sw, f.sh, f.tw, f.th);
  }
  for (int i = 0; i < 20; ++i) {
    // The added 1 keeps each side from being zero.
    sizes.emplace_back(1 + random() % 90, 1 + random() % 70, 1 + random() % 300, 1 + random() % 200);
  }
  for (const auto& [sw, sh, tw, th] : sizes) {
    const std::vector<uint32_t> source = RandomPicture(sw, sh, uint32_t(sw * 31 + th));
    std::vector<uint32_t> plain, portable, avx2;
    plat::ScalePicturePlain(JobFor(source, sw, sh, plain, tw, th));
    plat::ScalePicturePortable(JobFor(source, sw, sh, portable, tw, th));
    ASSERT_EQ(portable, plain) << sw << "x" << sh << " to " << tw << "x" << th;
    // A false result means this version did not do the job, so there is nothing to compare and the
    // test goes on without it.
    if (plat::ScalePictureAvx2(JobFor(source, sw, sh, avx2, tw, th))) {
      ASSERT_EQ(avx2, plain) << "avx2, " << sw << "x" << sh << " to " << tw << "x" << th;
    }
  }
}

// There are only 65,536 possible pixels, so all of them are tried and SDL's own conversion is the
// judge.
TEST(PixelExpand, EverySixteenBitPixelWidensAsSdlWidensIt) {
  std::vector<uint16_t> all(65536);
  for (size_t i = 0; i < all.size(); ++i) {
    all[i] = uint16_t(i);
  }
  const struct {
    uint32_t sdlFormat;
    void (*plain)(uint32_t*, const uint16_t*, int);
    void (*fast)(uint32_t*, const uint16_t*, int);
  } cases[] = {{SDL_PIXELFORMAT_RGB565, plat::ExpandRow565Plain, plat::ExpandRow565},
               {SDL_PIXELFORMAT_RGB555, plat::ExpandRow555Plain, plat::ExpandRow555}};
  for (const auto& c : cases) {
    std::vector<uint32_t> plain(all.size()), fast(all.size()), sdl(all.size());
    c.plain(plain.data(), all.data(), int(all.size()));
    c.fast(fast.data(), all.data(), int(all.size()));
    // The row of 65,536 pixels is handed to SDL as a 256x256 picture: 512 bytes a line at two
    // bytes a pixel, 1024 at four.
    ASSERT_EQ(SDL_ConvertPixels(256, 256, c.sdlFormat, all.data(), 512, SDL_PIXELFORMAT_RGB888, sdl.data(), 1024), 0);
    for (uint32_t& p : sdl) {
      p &= 0x00FFFFFF;  // SDL fills the unused byte
    }
    EXPECT_EQ(plain, sdl) << SDL_GetPixelFormatName(c.sdlFormat);
    EXPECT_EQ(fast, plain) << SDL_GetPixelFormatName(c.sdlFormat);
    // Rows of any length: the tail after the last group of eight.
    std::vector<uint32_t> tail(13, 0);
    // Thirteen pixels are one group of eight and five left over. The result must equal the same
    // stretch of the full row.
    c.fast(tail.data(), all.data() + 1000, 13);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), plain.begin() + 1000));
  }
  // The bytes a real window under Xvfb showed when a GL renderer widened
  // them: full green is 254.
  uint32_t white = 0;
  const uint16_t white565 = 0xFFFF;
  plat::ExpandRow565(&white, &white565, 1);
  EXPECT_EQ(white, 0x00FFFEFFu);
}

}  // namespace

// The faster forms of the pixel work must give exactly the bytes of the
// portable forms: both run on the same random images, positions, clip
// rectangles and levels.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gamedev/pixel_rows.h"
#include "gamedev/quad_spans.h"
#include "gamedev/ripple.h"
#include "gamedev/ripple_rows.h"
#include "gamedev/textured_quad.h"
#include "renderer_fixture.h"

namespace {

// Random pixels, a good share of them the colour key and extreme bytes.
uint32_t RandomPixel(std::mt19937& random) {
  // Four of the eight outcomes are special values, so keyed, saturating and ordinary pixels often
  // land side by side within one wide step. That mixture is what a faster form can get wrong.
  switch (random() % 8) {
    case 0:
      return gamedev::ColorKey;
    case 1: return 0xFFFFFFFFu;
    case 2: return random() & 0x00FFFFFFu;
    case 3: return 0;
    default: return static_cast<uint32_t>(random());
  }
}

// A getter returns null when its set cannot be used, and those are left out. The list may be
// empty, so callers check it before comparing anything.
std::vector<const gamedev::PixelRows*> FastPixelRows() {
  std::vector<const gamedev::PixelRows*> sets;
  for (const gamedev::PixelRows* rows : {gamedev::Sse2PixelRows(), gamedev::Avx2PixelRows()}) {
    if (rows != nullptr) {
      sets.push_back(rows);
    }
  }
  return sets;
}

// Remembers which sets of rows and spans were in use and puts them back afterwards. The choice is
// global to the process, so without this a test would leave its last set active for whatever runs
// next.
class FastPathTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    pixelRows = &gamedev::CurrentPixelRows();
    rippleRows = &gamedev::CurrentRippleRows();
    quadSpans = &gamedev::CurrentQuadSpans();
  }
  // The sets chosen at start, whichever a test switched to.
  void TearDown() override {
    gamedev::UsePixelRows(*pixelRows);
    gamedev::UseRippleRows(*rippleRows);
    gamedev::UseQuadSpans(*quadSpans);
    RendererTest::TearDown();
  }
  const gamedev::PixelRows* pixelRows = nullptr;
  const gamedev::RippleRows* rippleRows = nullptr;
  const gamedev::QuadSpans* quadSpans = nullptr;
  // A fixed seed in a fixture that GoogleTest builds anew for each test: the numbers do not depend
  // on which tests ran before, and a failing round can be repeated. Adding or removing a draw
  // changes all the data after it.
  std::mt19937 random{20261221};
};

TEST_F(FastPathTest, ThereIsAFastSetOnThisProcessor) {
#if defined(__x86_64__)
  // SSE2 belongs to the x86-64 baseline, so null is a failure here. The comparisons of pixel and
  // water rows skip themselves when they find no faster set; this test keeps such a skip from
  // passing unnoticed.
  ASSERT_NE(gamedev::Sse2PixelRows(), nullptr);
  ASSERT_NE(gamedev::Sse2RippleRows(), nullptr);
  EXPECT_NE(&gamedev::CurrentPixelRows(), &gamedev::PortablePixelRows);
#else
  GTEST_SKIP() << "only the portable forms are built here";
#endif
}

TEST_F(FastPathTest, ImageOperationsMatchThePortableRows) {
  using Operation = std::function<void(int, int, gamedev::GameImage*, int)>;
  // All take a level so that one loop can call them; those without one ignore it.
  const std::pair<const char*, Operation> operations[] = {
      {"keyed", [](int x, int y, gamedev::GameImage* i, int) { gamedev::BlitImageKeyed(x, y, i); }},
      {"add", [](int x, int y, gamedev::GameImage* i, int) { gamedev::BlitImageAdd(x, y, i); }},
      {"subtract", [](int x, int y, gamedev::GameImage* i, int) { gamedev::BlitImageSubtract(x, y, i); }},
      {"subtract keyed",
       [](int x, int y, gamedev::GameImage* i, int) { gamedev::BlitImageSubtractKeyed(x, y, i); }},
      {"fade", [](int x, int y, gamedev::GameImage* i, int l) { gamedev::BlitImageFade(x, y, i, l); }},
      {"blend", [](int x, int y, gamedev::GameImage* i, int l) { gamedev::BlitImageBlend(x, y, i, l); }},
      {"blend keyed",
       [](int x, int y, gamedev::GameImage* i, int l) { gamedev::BlitImageBlendKeyed(x, y, i, l); }},
  };
  const auto fastSets = FastPixelRows();
  if (fastSets.empty()) {
    GTEST_SKIP() << "no faster rows on this processor";
  }
  auto before = std::make_unique<gamedev::FramePlane>();
  auto expected = std::make_unique<gamedev::FramePlane>();
  for (int round = 0; round < 300; ++round) {
    // Widths are 1 to 60, with every tenth round at 340 to 399 to exercise long rows.
    const int width = random() % 60 + (round % 10 == 0 ? 340 : 1);
    const int height = random() % 40 + 1;
    ImagePtr image = MakeImage(width, height);
    for (int i = 0; i < width * height; ++i) {
      image->pixels[i] = RandomPixel(random);
    }
    // The middle of the image lands between -40 and 439, so images hang over the left and right
    // edges or miss the plane. The cast comes first because the generator's values are unsigned
    // and the subtraction has to go below zero.
    const int x = static_cast<int>(random() % 480) - 40 - width / 2;
    const int y = static_cast<int>(random() % 360) - 30 - height / 2;
    const int level = static_cast<int>(random() % 258);  // 0 and 256 .. 257 too
    // The corner lies on the plane but the extent may run past it, leaving SetClipRect to cut it.
    // An extent of 0 still leaves one column or row.
    const int clipX = random() % 400, clipY = random() % 300;
    const int clipW = random() % 400, clipH = random() % 300;
    for (uint32_t& pixel : before->pixels) {
      pixel = RandomPixel(random);
    }
    for (const auto& [name, operation] : operations) {
      SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
      gamedev::SetClipRect(clipX, clipY, clipX + clipW, clipY + clipH);
      // The portable rows run first and their plane is the reference. Each run starts from a fresh
      // copy of the same background, since most operations read the plane they write.
      gamedev::UsePixelRows(gamedev::PortablePixelRows);
      gamedev::DrawPlane = *before;
      operation(x, y, image.get(), level);
      *expected = gamedev::DrawPlane;
      for (const gamedev::PixelRows* rows : fastSets) {
        UsePixelRows(*rows);
        gamedev::DrawPlane = *before;
        operation(x, y, image.get(), level);
        // The whole plane is compared, not just the clipped area, so a write beside the rectangle
        // fails too.
        ASSERT_EQ(std::memcmp(gamedev::DrawPlane.pixels, expected->pixels, sizeof gamedev::DrawPlane.pixels),
                  0)
            << rows->name << " at " << x << "," << y << " size " << width << "x" << height << " level "
            << level;
      }
    }
  }
}

TEST_F(FastPathTest, RowsOfEveryLengthMatch) {
  // Directly on the rows, every length from 0 to 40, so that each leftover
  // count after the wide steps is covered.
  const auto fastSets = FastPixelRows();
  if (fastSets.empty()) {
    GTEST_SKIP() << "no faster rows on this processor";
  }
  // An SSE2 register holds four pixels and an AVX2 register eight, so lengths up to 40 give each
  // remainder both alone and after several full steps.
  for (int count = 0; count <= 40; ++count) {
    // Eight spare pixels surround the row: it starts at index 1, which leaves one before it and
    // seven after. Whole vectors are compared later, so a write outside the row is caught. The
    // offset of four bytes also gives the wide steps unaligned addresses.
    std::vector<uint32_t> src(count + 8), dst(count + 8);
    for (auto& p : src) p = RandomPixel(random);
    for (auto& p : dst) p = RandomPixel(random);
    // Just the levels between the ends, 1 to 255; levels 0 and 256 can come up in the test above,
    // through the image operations.
    const int level = random() % 255 + 1;
    using Row = std::function<void(const gamedev::PixelRows&, uint32_t*, const uint32_t*)>;
    const Row rows[] = {
        [](const gamedev::PixelRows& r, uint32_t* d, const uint32_t* s) { r.copyKeyed(d, s, 0); },
        [count](const gamedev::PixelRows& r, uint32_t* d, const uint32_t* s) { r.copyKeyed(d, s, count); },
        [count](const gamedev::PixelRows& r, uint32_t* d, const uint32_t* s) { r.addKeyed(d, s, count); },
        [count](const gamedev::PixelRows& r, uint32_t* d, const uint32_t* s) { r.subtract(d, s, count); },
        [count](const gamedev::PixelRows& r, uint32_t* d, const uint32_t* s) {
          r.subtractKeyed(d, s, count);
        },
        [count, level](const gamedev::PixelRows& r, uint32_t* d, const uint32_t* s) {
          r.fade(d, s, count, level);
        },
        [count, level](const gamedev::PixelRows& r, uint32_t* d, const uint32_t* s) {
          r.blend(d, s, count, level);
        },
        [count, level](const gamedev::PixelRows& r, uint32_t* d, const uint32_t* s) {
          r.blendKeyed(d, s, count, level);
        },
    };
    for (size_t op = 0; op < std::size(rows); ++op) {
      // Each operation and set gets its own copy of dst, because a row changes its destination and
      // the next run must not start from the result.
      std::vector<uint32_t> expected = dst;
      rows[op](gamedev::PortablePixelRows, expected.data() + 1, src.data() + 1);
      for (const gamedev::PixelRows* set : fastSets) {
        std::vector<uint32_t> got = dst;
        rows[op](*set, got.data() + 1, src.data() + 1);
        ASSERT_EQ(got, expected) << set->name << " operation " << op << " count " << count;
      }
    }
  }
}

TEST_F(FastPathTest, WaterMatchesThePortableRows) {
  std::vector<const gamedev::RippleRows*> fastSets;
  for (const gamedev::RippleRows* rows : {gamedev::Sse2RippleRows(), gamedev::Avx2RippleRows()}) {
    if (rows != nullptr) {
      fastSets.push_back(rows);
    }
  }
  if (fastSets.empty()) {
    GTEST_SKIP() << "no faster water rows on this processor";
  }
  // The scene is filled once and stays the same for all rounds, so a difference between pictures
  // comes from the rows and not from the scene.
  for (int y = 0; y < gamedev::PlaneHeight; ++y) {
    for (int x = 0; x < gamedev::PlaneWidth; ++x) {
      At(gamedev::ScenePlane, x, y) = static_cast<uint32_t>(random());
    }
  }
  for (int round = 0; round < 12; ++round) {
    // The first four rounds use the whole plane. The others take a random rectangle whose edges
    // are at least 3 apart, so 4 or more columns and rows before SetClipRect cuts it.
    const int clipX = round < 4 ? 0 : random() % 200, clipY = round < 4 ? 0 : random() % 150;
    const int clipR = round < 4 ? 399 : clipX + 3 + random() % 200;
    const int clipB = round < 4 ? 299 : clipY + 3 + random() % 150;
    std::vector<std::array<int, 4>> drops;
    for (int i = 0; i < 40; ++i) {
      // 32767 and -32768 are the limits of the 16-bit heights, where overflow would part the forms
      // if they handled it differently. The drops are drawn before any run, so all sets get the
      // same ones.
      const int heights[] = {800, -320, 32767, -32768, static_cast<int>(random() % 2000) - 1000};
      drops.push_back({static_cast<int>(random() % 400), static_cast<int>(random() % 300),
                       static_cast<int>(random() % 4) + 1, heights[random() % 5]});
    }
    // Plays one whole simulation with the given rows and hands back heights and picture. It clears
    // the water, clip and plane first, so nothing from the previous set carries over.
    auto run = [&](const gamedev::RippleRows& rows, std::vector<int16_t>& heights,
                   gamedev::FramePlane& picture) {
      UseRippleRows(rows);
      gamedev::ClearRipple();
      gamedev::SetClipRect(clipX, clipY, clipR, clipB);
      FillPlane(gamedev::DrawPlane, 0x12345678);
      // Two drops fall before each of the first 20 steps, which uses up all 40; the last 10 steps
      // only let the waves travel on.
      for (int step = 0; step < 30; ++step) {
        if (step < 20) {
          const auto& d = drops[step * 2];
          gamedev::RippleDrop(d[0], d[1], d[2], d[3]);
          const auto& e = drops[step * 2 + 1];
          gamedev::RippleDrop(e[0], e[1], e[2], e[3]);
        }
        gamedev::RippleStep();
      }
      gamedev::RippleRender();
      heights.clear();
      for (int y = 0; y < gamedev::PlaneHeight; ++y) {
        for (int x = 0; x < gamedev::PlaneWidth; ++x) {
          heights.push_back(gamedev::RippleHeight(x, y));
        }
      }
      picture = gamedev::DrawPlane;
    };
    std::vector<int16_t> expectedHeights, heights;
    auto expectedPicture = std::make_unique<gamedev::FramePlane>();
    auto picture = std::make_unique<gamedev::FramePlane>();
    run(gamedev::PortableRippleRows, expectedHeights, *expectedPicture);
    for (const gamedev::RippleRows* rows : fastSets) {
      run(*rows, heights, *picture);
      // Heights are compared before the picture: a failure here points at the stepping, while one
      // in the picture alone points at the rendering.
      ASSERT_EQ(heights, expectedHeights) << rows->name << " round " << round;
      ASSERT_EQ(std::memcmp(picture->pixels, expectedPicture->pixels, sizeof picture->pixels), 0)
          << rows->name << " round " << round;
    }
  }
}

TEST_F(FastPathTest, QuadSpansMatchThePortableSpans) {
  // WordQuadSpans is compared on any processor, so this test needs no skip; the AVX2 spans join
  // when they are available.
  std::vector<const gamedev::QuadSpans*> fastSets = {&gamedev::WordQuadSpans};
  if (const gamedev::QuadSpans* avx2 = gamedev::Avx2QuadSpans()) {
    fastSets.push_back(avx2);
  }
  // A texture with every kind of texel: opaque, transparent, each coverage.
  auto texture = std::make_unique<gamedev::Texture>();
  for (uint32_t& texel : texture->texels) {
    const uint32_t colour = random() & 0x00FFFFFF;
    switch (random() % 6) {
      case 0:
        texel = gamedev::TransparentTexel;
        break;
      case 1: texel = 0x90000000u | (colour & 0x00FCFCFC); break;
      case 2: texel = 0xA0000000u | (colour & 0x00FEFEFE); break;
      // The product is at most 0xFCFCFC * 3 = 0x02F6F6F4, so it carries into the top byte and
      // gives 0xB0 to 0xB2 there.
      case 3: texel = 0xB0000000u + (colour & 0x00FCFCFC) * 3 % 0x03000000u; break;
      default: texel = colour; break;
    }
  }
  auto before = std::make_unique<gamedev::FramePlane>();
  auto expected = std::make_unique<gamedev::FramePlane>();
  for (int round = 0; round < 400; ++round) {
    int corners[8];
    const int cx = random() % 500 - 50, cy = random() % 400 - 50, size = random() % 200 + 1;
    for (int& c : corners) {
      // Each coordinate is drawn on its own from -size to size - 1, so quads come out crossed,
      // concave, flat or wound either way, and not just as tidy rectangles.
      c = static_cast<int>(random() % (2 * size)) - size;
    }
    int uv[8];
    for (int& c : uv) {
      c = random() % 128;
    }
    const int mode = round % 3;
    // Runs from -20 to 279, past both ends of the 0 to 256 scale. Only the blend mode uses it.
    const int alpha = random() % 300 - 20;
    const int clipX = random() % 400, clipY = random() % 300;
    gamedev::SetClipRect(clipX, clipY, clipX + random() % 400, clipY + random() % 300);
    for (uint32_t& pixel : before->pixels) {
      pixel = RandomPixel(random);
    }
    // Draws nothing from the generator, so each call repeats exactly the same quad. A random value
    // taken in here would give each set different work.
    auto draw = [&] {
      const int x0 = cx + corners[0], y0 = cy + corners[1], x1 = cx + corners[2], y1 = cy + corners[3];
      const int x2 = cx + corners[4], y2 = cy + corners[5], x3 = cx + corners[6], y3 = cy + corners[7];
      if (mode == 0) {
        gamedev::DrawTexturedQuad(x0, y0, x1, y1, x2, y2, x3, y3, uv[0], uv[1], uv[2], uv[3], uv[4], uv[5],
                                  uv[6], uv[7], texture.get());
      } else if (mode == 1) {
        gamedev::DrawTexturedQuadAdd(x0, y0, x1, y1, x2, y2, x3, y3, uv[0], uv[1], uv[2], uv[3], uv[4], uv[5],
                                     uv[6], uv[7], texture.get());
      } else {
        gamedev::DrawTexturedQuadBlend(x0, y0, x1, y1, x2, y2, x3, y3, uv[0], uv[1], uv[2], uv[3], uv[4],
                                       uv[5], uv[6], uv[7], texture.get(), alpha);
      }
    };
    // As with the pixel rows, the portable spans set the reference, and the plane is put back
    // before each faster set because adding and blending depend on what is already there.
    gamedev::UseQuadSpans(gamedev::PortableQuadSpans);
    gamedev::DrawPlane = *before;
    draw();
    *expected = gamedev::DrawPlane;
    for (const gamedev::QuadSpans* fast : fastSets) {
      UseQuadSpans(*fast);
      gamedev::DrawPlane = *before;
      draw();
      ASSERT_EQ(std::memcmp(gamedev::DrawPlane.pixels, expected->pixels, sizeof gamedev::DrawPlane.pixels), 0)
          << fast->name << " round " << round << " mode " << mode << " alpha " << alpha;
    }
  }
}

}  // namespace

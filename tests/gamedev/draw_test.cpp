/*
 * Holds the drawing code to exact pixels: the shared state in gamedev::Draw, the line, rectangle
 * and pixel primitives, and the image operations that grab, copy, add, subtract, fade and blend. A
 * test sets target, clip rectangle or colour in that global state, draws, then reads pixels back
 * with At or counts those that differ from a background with CountNot. The tests on the fixture
 * count on a DrawPlane that starts black, a full clip rectangle and white as the colour. Expected
 * counts come from inclusive edges, so a span from 5 to 10 is six pixels.
 */
#include "gamedev/draw.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "renderer_fixture.h"

namespace {

using DrawTest = RendererTest;

// A plain TEST without the fixture, so nothing resets the state first: after other tests in the
// same process it passes only if they left Draw as they found it.
TEST(DrawStateTest, InitialState) {
  // The state at start, which every test that draws puts back.
  EXPECT_EQ(gamedev::Draw.target, &gamedev::DrawPlane);
  EXPECT_EQ(gamedev::Draw.clip.left, 0);
  EXPECT_EQ(gamedev::Draw.clip.top, 0);
  // Clip edges are inclusive, so the last column of the 400 wide plane is 399 and the last row of
  // 300 is 299.
  EXPECT_EQ(gamedev::Draw.clip.right, 399);
  EXPECT_EQ(gamedev::Draw.clip.bottom, 299);
  EXPECT_EQ(gamedev::Draw.color, 0x00FFFFFFu);
}

TEST_F(DrawTest, SetClipRectOrdersAndCutsToThePlane) {
  struct Case {
    int x1, y1, x2, y2;
    int left, top, right, bottom;
  };
  // In turn: corners given in reverse are sorted, a rectangle larger than the plane is cut on all
  // four sides, one inside is kept, and one outside has just its far corner cut. The last ends
  // with left 500 above right 399, and that crossed order is how an empty clip rectangle is
  // stored.
  const Case cases[] = {
      {398, 298, 1, 1, 1, 1, 398, 298},
      {-5, -5, 500, 500, 0, 0, 399, 299},
      {10, 20, 30, 40, 10, 20, 30, 40},
      {500, 400, 600, 700, 500, 400, 399, 299},  // wholly outside: stays empty
  };
  for (const Case& c : cases) {
    gamedev::SetClipRect(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(gamedev::Draw.clip.left, c.left);
    EXPECT_EQ(gamedev::Draw.clip.top, c.top);
    EXPECT_EQ(gamedev::Draw.clip.right, c.right);
    EXPECT_EQ(gamedev::Draw.clip.bottom, c.bottom);
  }
  // The clip is still the empty one from the last case here, so the reset has to replace all four
  // edges and cannot merely widen or cut what is there.
  gamedev::ResetClipRect();
  EXPECT_EQ(
      gamedev::Draw.clip.left + gamedev::Draw.clip.top + gamedev::Draw.clip.right + gamedev::Draw.clip.bottom,
      0 + 0 + 399 + 299);
}

TEST_F(DrawTest, TheSaverPutsTargetClipAndColourBackWhenItsScopeEnds) {
  gamedev::Draw.target = &gamedev::DrawPlane;
  gamedev::SetClipRect(10, 20, 30, 40);
  gamedev::Draw.color = 0x00123456;
  {
    // The saver works through its lifetime, so it needs a name: an unnamed temporary would be
    // destroyed at the end of its own statement and put the state back before anything was drawn.
    const gamedev::DrawStateSaver outer;
    gamedev::Draw.target = &gamedev::ScenePlane;
    gamedev::SetClipRect(0, 0, 5, 5);
    gamedev::Draw.color = 0x00ABCDEF;
    {
      // Nested savers unwind in reverse order. This one must hold the state set just above, not
      // the one the outer saver holds.
      const gamedev::DrawStateSaver inner;
      gamedev::Draw.target = &gamedev::DisplayPlane;
      gamedev::ResetClipRect();
      gamedev::Draw.color = 0;
      gamedev::PutPixel(200, 200);  // drawn with the inner state
    }
    // The inner scope has ended and the outer has not, so the values of the middle level are due:
    // ScenePlane, right edge 5 and 0x00ABCDEF.
    EXPECT_EQ(gamedev::Draw.target, &gamedev::ScenePlane);
    EXPECT_EQ(gamedev::Draw.clip.right, 5);
    EXPECT_EQ(gamedev::Draw.color, 0x00ABCDEFu);
  }
  EXPECT_EQ(gamedev::Draw.target, &gamedev::DrawPlane);
  EXPECT_EQ(gamedev::Draw.clip.left, 10);
  EXPECT_EQ(gamedev::Draw.clip.top, 20);
  EXPECT_EQ(gamedev::Draw.clip.right, 30);
  EXPECT_EQ(gamedev::Draw.clip.bottom, 40);
  EXPECT_EQ(gamedev::Draw.color, 0x00123456u);
}

TEST_F(DrawTest, LinesAreOrderedAndClipped) {
  // The arguments are two x ends and then the row. The ends come in reverse and both are drawn, so
  // 10 and 5 give x = 5 to 10, six pixels.
  gamedev::DrawHLine(10, 5, 0);
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(At(gamedev::DrawPlane, x, 0), x >= 5 && x <= 10 ? 0x00FFFFFFu : 0u) << x;
  }
  EXPECT_EQ(CountNot(0), 6);

  FillPlane(gamedev::DrawPlane, 0);
  // Four lines that miss the plane, each in its own way: right of it, above it along the line's
  // length, on the row just above it, and on column 400, one past the last. A missing check on the
  // fixed coordinate would show up in the last two.
  gamedev::DrawHLine(450, 460, 0);
  gamedev::DrawVLine(-20, -10, 0);
  gamedev::DrawHLine(0, 10, -1);
  gamedev::DrawVLine(0, 10, 400);
  EXPECT_EQ(CountNot(0), 0);

  // For vertical lines the column comes last. This one ends on row 299, so it also shows that the
  // bottom row is still drawn.
  gamedev::DrawVLine(299, 290, 7);
  for (int y = 288; y < 300; ++y) {
    EXPECT_EQ(At(gamedev::DrawPlane, 7, y), y >= 290 ? 0x00FFFFFFu : 0u) << y;
  }
}

TEST_F(DrawTest, PrimitivesStayInsideTheClipRectangle) {
  gamedev::SetClipRect(10, 10, 19, 19);
  gamedev::Draw.color = 0x00123456;
  // The clip spans 10 to 19 both ways with its edges included, which leaves 10 x 10 = 100 pixels
  // of this much larger fill.
  gamedev::FillRect(-100, -100, 100, 100);
  EXPECT_EQ(CountNot(0), 100);
  EXPECT_EQ(At(gamedev::DrawPlane, 10, 10), 0x00123456u);
  EXPECT_EQ(At(gamedev::DrawPlane, 19, 19), 0x00123456u);
  EXPECT_EQ(At(gamedev::DrawPlane, 20, 19), 0u);

  FillPlane(gamedev::DrawPlane, 0);
  // One pixel left of the clip rectangle, then one pixel below it; (19, 10) further down lies on
  // the right edge and must be drawn.
  gamedev::PutPixel(9, 10);
  gamedev::PutPixel(10, 20);
  EXPECT_EQ(CountNot(0), 0);
  gamedev::PutPixel(19, 10);
  EXPECT_EQ(At(gamedev::DrawPlane, 19, 10), 0x00123456u);

  // An empty clip rectangle draws nothing at all.
  FillPlane(gamedev::DrawPlane, 0);
  // Left becomes 500 and right 399, so no x can satisfy both limits. The shapes below cover the
  // whole plane, including its last corner, to show that the crossed edges are not swapped back.
  gamedev::SetClipRect(500, 500, 600, 600);
  gamedev::FillRect(0, 0, 399, 299);
  gamedev::DrawRect(0, 0, 399, 299);
  gamedev::PutPixel(399, 299);
  EXPECT_EQ(CountNot(0), 0);
}

TEST_F(DrawTest, RectOutlineAndFill) {
  gamedev::DrawRect(12, 8, 2, 3);  // corners given in any order
  // The box covers x = 2 to 12 and y = 3 to 8, so 11 x 6. Two full rows give 22 pixels and the two
  // sides add the 4 rows between them, 8 more; the corners count once.
  EXPECT_EQ(CountNot(0), 2 * 11 + 2 * 4);
  EXPECT_EQ(At(gamedev::DrawPlane, 2, 3), 0x00FFFFFFu);
  EXPECT_EQ(At(gamedev::DrawPlane, 12, 8), 0x00FFFFFFu);
  EXPECT_EQ(At(gamedev::DrawPlane, 5, 5), 0u);

  FillPlane(gamedev::DrawPlane, 0);
  gamedev::FillRect(2, 8, 12, 3);
  EXPECT_EQ(CountNot(0), 11 * 6);
}

// The second check matters as much as the first: the pixel must go to the chosen plane instead of
// DrawPlane, not to both.
TEST_F(DrawTest, DrawTargetIsThePlaneWrittenTo) {
  gamedev::Draw.target = &gamedev::ScenePlane;
  gamedev::PutPixel(1, 1);
  EXPECT_EQ(At(gamedev::ScenePlane, 1, 1), 0x00FFFFFFu);
  EXPECT_EQ(At(gamedev::DrawPlane, 1, 1), 0u);
}

// --- Image operations -------------------------------------------------------

// A 10 x 10 image whose pixel (x, y) is 0x00YYXX01 + 1 so every pixel differs.
ImagePtr NumberedImage(int width = 10, int height = 10) {
  ImagePtr image = MakeImage(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Counting from 1 keeps each pixel away from 0, so CountNot(0) counts what a blit wrote.
      // Pixel (0, 0) is 0x00010107 and (9, 9) is 0x000A0A07. The low byte 7 also keeps them all
      // different from the colour key.
      image->pixels[y * width + x] = 0x00010000u * (y + 1) + 0x00000100u * (x + 1) + 7;
    }
  }
  return image;
}

TEST_F(DrawTest, BlitClipsAtTheTopLeft) {
  ImagePtr image = NumberedImage();
  // Three columns and three rows fall off the plane, leaving 7 x 7 = 49 pixels. Plane pixel (0, 0)
  // must show image pixel (3, 3): the source start has to move along with the clipped edge.
  gamedev::BlitImage(-3, -3, image.get());
  EXPECT_EQ(CountNot(0), 49);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(At(gamedev::DrawPlane, x, y), image->pixels[(y + 3) * 10 + (x + 3)]);
    }
  }
}

TEST_F(DrawTest, BlitClipsAtTheClipRectangle) {
  ImagePtr image = NumberedImage();
  // The image covers x = 3 to 12 and y = 4 to 13. Cut to x = 5 to 8 and y from 6 on, it leaves 4
  // columns and 8 rows, beginning at image pixel (2, 2).
  gamedev::SetClipRect(5, 6, 8, 100);
  gamedev::BlitImage(3, 4, image.get());
  EXPECT_EQ(CountNot(0), 4 * 8);
  EXPECT_EQ(At(gamedev::DrawPlane, 5, 6), image->pixels[2 * 10 + 2]);
  EXPECT_EQ(At(gamedev::DrawPlane, 8, 13), image->pixels[9 * 10 + 5]);
  // The plane is not cleared in between, so the final count adds this corner's 5 x 3 pixels to the
  // 4 x 8 already there.
  gamedev::SetClipRect(390, 290, 399, 299);
  BlitImage(395, 297, image.get());
  EXPECT_EQ(At(gamedev::DrawPlane, 399, 299), image->pixels[2 * 10 + 4]);
  EXPECT_EQ(CountNot(0), 4 * 8 + 5 * 3);
}

// Every image operation, with the arguments that make it draw.
const std::pair<const char*, std::function<void(int, int, gamedev::GameImage*)>> AllOperations[] = {
    {"GrabImage", [](int x, int y, gamedev::GameImage* i) { gamedev::GrabImage(x, y, i); }},
    {"BlitImage", [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImage(x, y, i); }},
    {"BlitImageKeyed", [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageKeyed(x, y, i); }},
    {"BlitImageAdd", [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageAdd(x, y, i); }},
    {"BlitImageSubtract", [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageSubtract(x, y, i); }},
    {"BlitImageSubtractKeyed",
     [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageSubtractKeyed(x, y, i); }},
    {"BlitImageFade 0", [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageFade(x, y, i, 0); }},
    {"BlitImageFade 100", [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageFade(x, y, i, 100); }},
    {"BlitImageBlend", [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageBlend(x, y, i, 100); }},
    {"BlitImageBlendKeyed",
     [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageBlendKeyed(x, y, i, 100); }},
};

TEST_F(DrawTest, ImagesOffThePlaneOrEmptyDrawNothing) {
  struct Placement {
    int x, y, width, height;
  };
  // The first four sit exactly against an edge from outside: at x = -10 a width of 10 ends at -1,
  // one column short of the plane. An edge test that is off by one would draw a column or row
  // here. The last three have no pixels at all.
  const Placement placements[] = {
      {400, 0, 10, 10}, {-10, 0, 10, 10}, {0, 300, 10, 10}, {0, -10, 10, 10},
      {5, 5, 0, 10},    {5, 5, 10, 0},    {5, 5, 0, 0},
  };
  for (const auto& [name, operation] : AllOperations) {
    for (const Placement& p : placements) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(p.x) + "," + std::to_string(p.y) +
                   " size " + std::to_string(p.width) + "x" + std::to_string(p.height));
      // Mid grey under a darker grey image makes a stray write visible whatever the operation: a
      // copy, sum, difference, mix or fade to black all differ from 0x00808080.
      FillPlane(gamedev::DrawPlane, 0x00808080);
      // A fade at level 0 sets the colour to black, so white is put back for each placement, or
      // one pass could decide the check of the next.
      gamedev::Draw.color = 0x00FFFFFF;
      ImagePtr image = MakeImage(p.width, p.height, 0x00404040);
      operation(p.x, p.y, image.get());
      EXPECT_EQ(CountNot(0x00808080), 0);
      for (int i = 0; i < p.width * p.height; ++i) {
        ASSERT_EQ(image->pixels[i], 0x00404040u);  // nothing grabbed either
      }
      if (p.width == 0 || p.height == 0) {
        EXPECT_EQ(gamedev::Draw.color, 0x00FFFFFFu);  // not even the fade to black starts
      }
    }
    // A null image at (0, 0), where a real one would be visible, must be ignored by each
    // operation. The grey background is still the one from the last placement.
    operation(0, 0, nullptr);
    EXPECT_EQ(CountNot(0x00808080), 0);
  }
}

TEST_F(DrawTest, GrabCopiesTheClippedPlaneIntoTheImage) {
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // The top byte is set to 1 to show that a grab moves all 32 bits and not just the colour.
      At(gamedev::DrawPlane, x, y) = 0x01000000u + y * 16 + x;
    }
  }
  ImagePtr image = MakeImage(3, 3, 0xDEADBEEF);
  gamedev::SetClipRect(0, 0, 1, 399);
  // Image column 0 falls on x = -1 and must keep 0xDEADBEEF. Columns 1 and 2 take x = 0 and 1 from
  // rows 1 to 3, so the first value grabbed is 0x01000010, from plane pixel (0, 1).
  gamedev::GrabImage(-1, 1, image.get());
  const uint32_t expected[9] = {0xDEADBEEF, 0x01000010, 0x01000011,
                                0xDEADBEEF, 0x01000020, 0x01000021,
                                0xDEADBEEF, 0x01000030, 0x01000031};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(image->pixels[i], expected[i]) << i;
  }
}

// One image pixel s over one plane pixel t, through each operation.
struct PixelCase {
  const char* what;
  std::function<void(int, int, gamedev::GameImage*)> operation;
  uint32_t s;
  uint32_t t;
  uint32_t expected;
};

TEST_F(DrawTest, PixelArithmetic) {
  // These wrappers bind the level, so operations with and without one fit the same signature in
  // the table.
  auto blend = [](int alpha) {
    return [alpha](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageBlend(x, y, i, alpha); };
  };
  auto blendKeyed = [](int alpha) {
    return [alpha](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageBlendKeyed(x, y, i, alpha); };
  };
  auto fade = [](int level) {
    return [level](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageFade(x, y, i, level); };
  };
  const auto add = [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageAdd(x, y, i); };
  const auto sub = [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageSubtract(x, y, i); };
  const auto subKeyed = [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageSubtractKeyed(x, y, i); };
  const auto keyed = [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImageKeyed(x, y, i); };
  const auto copy = [](int x, int y, gamedev::GameImage* i) { gamedev::BlitImage(x, y, i); };
  // Blending works on each of the four bytes as (s * a + t * (256 - a)) >> 8, rounding down. In
  // "blend mixes", 0xC8 over 0x20 at 64 is (200 * 64 + 32 * 192) >> 8 = 74, or 0x4A. White at 255
  // therefore gives 0xFE, and a level of 256 or more is needed for an exact copy. The key is
  // matched on all 32 bits, which is why 0x01FF00FF is copied.
  const PixelCase cases[] = {
      {"white over black at 128", blend(128), 0x00FFFFFF, 0x00000000, 0x007F7F7F},
      {"blend at 1", blend(1), 0x00FFFFFF, 0x00000000, 0x00000000},
      {"blend at 255", blend(255), 0x00FFFFFF, 0x00000000, 0x00FEFEFE},
      {"blend mixes", blend(64), 0x00C84010, 0x00204080, 0x004A4064},
      {"blend at 0 leaves the plane", blend(0), 0x00FFFFFF, 0x00123456, 0x00123456},
      {"blend at -5 leaves the plane", blend(-5), 0x00FFFFFF, 0x00123456, 0x00123456},
      {"blend at 256 copies", blend(256), 0x00ABCDEF, 0x00123456, 0x00ABCDEF},
      {"blend at 300 copies the key too", blend(300), gamedev::ColorKey, 0x00123456, gamedev::ColorKey},
      {"unkeyed blend mixes the key", blend(128), gamedev::ColorKey, 0x00000000, 0x007F007F},
      {"blend includes the top byte", blend(128), 0xFF000000, 0x01000000, 0x80000000},
      {"keyed blend skips the key", blendKeyed(128), gamedev::ColorKey, 0x00123456, 0x00123456},
      {"keyed blend mixes the rest", blendKeyed(128), 0x00FFFFFF, 0x00000000, 0x007F7F7F},
      {"keyed blend at 256 skips the key", blendKeyed(256), gamedev::ColorKey, 0x00123456, 0x00123456},
      {"keyed blend at 256 copies", blendKeyed(256), 0x00FF00FE, 0x00123456, 0x00FF00FE},
      {"add saturates", add, 0x00808080, 0x00A01010, 0x00FF9090},
      {"add includes the top byte", add, 0x80000001, 0x90000002, 0xFF000003},
      {"add skips the key", add, gamedev::ColorKey, 0x00101010, 0x00101010},
      {"subtract saturates", sub, 0x00808080, 0x00A01010, 0x00200000},
      {"subtract takes the key too", sub, gamedev::ColorKey, 0x00FFFFFF, 0x0000FF00},
      {"keyed subtract skips the key", subKeyed, gamedev::ColorKey, 0x00FFFFFF, 0x00FFFFFF},
      {"keyed subtract takes the rest", subKeyed, 0x00010203, 0x00FFFFFF, 0x00FEFDFC},
      {"fade at 128", fade(128), 0x00FF8001, 0x00123456, 0x007F4000},
      {"fade at 255", fade(255), 0x00FFFFFF, 0x00123456, 0x00FEFEFE},
      {"fade writes the key opaquely", fade(200), gamedev::ColorKey, 0x00123456, 0x00C700C7},
      {"fade at 256 copies", fade(256), 0x00ABCDEF, 0x00123456, 0x00ABCDEF},
      {"fade above 256 copies", fade(1000), 0x00ABCDEF, 0x00123456, 0x00ABCDEF},
      {"fade at 0 is black", fade(0), 0x00ABCDEF, 0x00123456, 0x00000000},
      {"fade below 0 is black", fade(-3), 0x00ABCDEF, 0x00123456, 0x00000000},
      {"keyed copy skips the key", keyed, gamedev::ColorKey, 0x00123456, 0x00123456},
      {"keyed copy takes a near-key", keyed, 0x01FF00FF, 0x00123456, 0x01FF00FF},
      {"copy takes the key", copy, gamedev::ColorKey, 0x00123456, gamedev::ColorKey},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.what);
    At(gamedev::DrawPlane, 50, 60) = c.t;
    ImagePtr image = MakeImage(1, 1, c.s);
    c.operation(50, 60, image.get());
    EXPECT_EQ(At(gamedev::DrawPlane, 50, 60), c.expected) << std::hex << At(gamedev::DrawPlane, 50, 60);
  }
}

TEST_F(DrawTest, FadeToBlackFillsTheClippedRectangleInBlack) {
  FillPlane(gamedev::DrawPlane, 0x00808080);
  gamedev::SetClipRect(0, 0, 399, 9);
  ImagePtr image = MakeImage(20, 20, 0x00FFFFFF);
  // Of the 20 x 20 image, x = 0 to 14 and y = 5 to 9 remain, 15 x 5 pixels. Level 0 leaves the
  // drawing colour black afterwards, an effect callers can see.
  gamedev::BlitImageFade(-5, 5, image.get(), 0);
  EXPECT_EQ(gamedev::Draw.color, 0u);
  EXPECT_EQ(CountNot(0x00808080), 15 * 5);
  EXPECT_EQ(At(gamedev::DrawPlane, 0, 5), 0u);
  EXPECT_EQ(At(gamedev::DrawPlane, 14, 9), 0u);
  EXPECT_EQ(At(gamedev::DrawPlane, 15, 9), 0x00808080u);
}

TEST_F(DrawTest, BlendOfARowKeepsEachPixelItsOwn) {
  // The operations work pixel by pixel over whole rows, not just one pixel.
  ImagePtr image = NumberedImage(37, 3);
  // A key pixel in the middle of the row, with ordinary ones on both sides, shows that skipping is
  // decided for each pixel and not for a group.
  image->pixels[5] = gamedev::ColorKey;
  // Three more pixels than the image is wide are made white, so that the last check can tell
  // whether the row ran past its 37 pixels.
  for (int x = 0; x < 40; ++x) {
    At(gamedev::DrawPlane, 100 + x, 200) = 0x00FFFFFF;
  }
  gamedev::BlitImageBlendKeyed(100, 200, image.get(), 192);
  for (int x = 0; x < 37; ++x) {
    const uint32_t s = image->pixels[x];
    uint32_t expected = 0;
    if (s == gamedev::ColorKey) {
      expected = 0x00FFFFFF;
    } else {
      // The same mix worked out one byte at a time. For the first pixel, 0x00010107, the low byte
      // is (7 * 192 + 255 * 64) >> 8 = 69, and the whole result is 0x00404045.
      for (int b = 0; b < 32; b += 8) {
        expected |= (((s >> b & 0xFF) * 192 + (0x00FFFFFFu >> b & 0xFF) * 64) >> 8) << b;
      }
    }
    EXPECT_EQ(At(gamedev::DrawPlane, 100 + x, 200), expected) << x;
  }
  EXPECT_EQ(At(gamedev::DrawPlane, 137, 200), 0x00FFFFFFu);
}

}  // namespace

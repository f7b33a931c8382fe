/*
 * Checks textured quads drawn into the draw plane by copying, adding and blending, and the integer
 * rotation of points. The quad tests fill a texture, set a clip rectangle where they need one,
 * draw, and then read single pixels with At or count the touched ones with CountNot. Texture
 * corners are given in source pixels, so corner (u, v) reads texel (2u, 2v) of the doubled
 * picture. The rotation tests use neither plane nor texture.
 */
#include "gamedev/textured_quad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "renderer_fixture.h"

namespace {

class TexturedQuadTest : public RendererTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first; the texture then starts opaque white, so each pixel drawn
    // from it is non-zero and CountNot(0) counts the drawn pixels.
    RendererTest::SetUp();
    texture = std::make_unique<gamedev::Texture>();
    for (uint32_t& texel : texture->texels) {
      texel = 0x00FFFFFF;
    }
  }
  // A quadrilateral over the square of the plane from (x0, y0) to (x1, y1)
  // with texture corners (u0, v0) to (u1, v1).
  void Square(int x0, int y0, int x1, int y1, int u0, int v0, int u1, int v1) {
    gamedev::DrawTexturedQuad(x0, y0, x1, y0, x1, y1, x0, y1, u0, v0, u1, v0, u1, v1, u0, v1, texture.get());
  }
  uint32_t& TexelAt(int row, int column) { return texture->texels[row * 256 + column]; }

  std::unique_ptr<gamedev::Texture> texture;
};

TEST_F(TexturedQuadTest, AnAxisAlignedSquareFillsItsCornersInclusive) {
  // Both ends belong to the square: 10 to 19 is ten pixels, so 10 x 10 are drawn.
  Square(10, 20, 19, 29, 0, 0, 9, 9);
  EXPECT_EQ(CountNot(0), 100);
  EXPECT_EQ(At(gamedev::DrawPlane, 10, 20), 0x00FFFFFFu);
  EXPECT_EQ(At(gamedev::DrawPlane, 19, 29), 0x00FFFFFFu);
}

TEST_F(TexturedQuadTest, CornersInOneRowDrawOneSpan) {
  // With no height, the span runs from the smallest to the largest x of the four corners, whatever
  // their order: 12 to 30 is 19 pixels.
  gamedev::DrawTexturedQuad(30, 5, 12, 5, 20, 5, 12, 5, 0, 0, 9, 0, 9, 0, 0, 0, texture.get());
  EXPECT_EQ(CountNot(0), 19);
  for (int x = 12; x <= 30; ++x) {
    EXPECT_EQ(At(gamedev::DrawPlane, x, 5), 0x00FFFFFFu) << x;
  }
}

TEST_F(TexturedQuadTest, QuadsOutsideTheClipRectangleDrawNothing) {
  // The rectangle includes its edges, and each square stops or starts one pixel beyond them, at 49
  // or 151.
  gamedev::SetClipRect(50, 50, 150, 150);
  Square(10, 60, 49, 100, 0, 0, 9, 9);   // wholly left
  Square(60, 10, 100, 49, 0, 0, 9, 9);   // wholly above
  Square(151, 60, 200, 100, 0, 0, 9, 9);  // wholly right
  Square(60, 151, 100, 200, 0, 0, 9, 9);  // wholly below
  // The null texture shows that a quad outside the rectangle is dropped before any texel is read.
  gamedev::DrawTexturedQuad(0, 0, 10, 0, 10, 10, 0, 10, 0, 0, 1, 0, 1, 1, 0, 1, nullptr);
  EXPECT_EQ(CountNot(0), 0);
}

TEST_F(TexturedQuadTest, ACutQuadContinuesTheTextureAtTheCut) {
  // A texture with a different value in every texel, on a turned quad.
  for (int i = 0; i < 256 * 256; ++i) {
    // The multiplier is odd, so the low 24 bits differ for each index and only texel 0 is zero. A
    // sample taken from the wrong place therefore shows up as a wrong colour.
    texture->texels[i] = static_cast<uint32_t>(i) * 2654435761u & 0x00FFFFFF;
  }
  auto draw = [this] {
    gamedev::DrawTexturedQuad(37, 12, 95, 40, 70, 98, 8, 61, 3, 5, 120, 9, 100, 127, 0, 90, texture.get());
  };
  draw();
  // The uncut picture is kept before the plane is cleared, as the reference for the second,
  // clipped draw.
  const auto whole = std::make_unique<gamedev::FramePlane>(gamedev::DrawPlane);
  FillPlane(gamedev::DrawPlane, 0);
  gamedev::SetClipRect(30, 30, 60, 70);
  draw();
  int inside = 0;
  for (int y = 0; y < gamedev::PlaneHeight; ++y) {
    for (int x = 0; x < gamedev::PlaneWidth; ++x) {
      const bool clipped = x >= 30 && x <= 60 && y >= 30 && y <= 70;
      const uint32_t expected = clipped ? whole->pixels[y * gamedev::PlaneWidth + x] : 0;
      ASSERT_EQ(At(gamedev::DrawPlane, x, y), expected) << x << "," << y;
      inside += clipped && expected != 0;
    }
  }
  // 30 to 60 is 31 columns and 30 to 70 is 41 rows. The full count proves that the rectangle lies
  // wholly within the quad, so the comparison was not of empty pixels.
  EXPECT_EQ(inside, 31 * 41);
}

TEST_F(TexturedQuadTest, TextureCornersSelectTheirPartOfThePicture) {
  // Quarters of the source picture in four colours, doubled like a load does.
  for (int v = 0; v < 256; ++v) {
    for (int u = 0; u < 256; ++u) {
      TexelAt(v, u) = (v < 128 ? 0x00100000u : 0x00200000u) | (u < 128 ? 0x01u : 0x02u);
    }
  }
  // Rows 64 to 127 of the source are texel rows 128 to 254. Taken as texel rows without doubling,
  // they would hit the upper half and give 0x00100001.
  Square(0, 0, 63, 63, 0, 64, 63, 127);  // the lower left quarter
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(At(gamedev::DrawPlane, x, y), 0x00200001u) << x << "," << y;
    }
  }
  EXPECT_EQ(CountNot(0), 64 * 64);
}

TEST_F(TexturedQuadTest, MirroredCornersMirrorThePicture) {
  for (int u = 0; u < 256; ++u) {
    TexelAt(0, u) = static_cast<uint32_t>(u);
  }
  // The left end of the row has u = 9 and the right end u = 0, so x = 3 reads u = 6, texel 12.
  gamedev::DrawTexturedQuad(0, 0, 9, 0, 9, 0, 0, 0, 9, 0, 0, 0, 0, 0, 9, 0, texture.get());
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(At(gamedev::DrawPlane, x, 0), static_cast<uint32_t>(2 * (9 - x))) << x;
  }
}

// One texel over one plane pixel: a one-pixel quad samples texel (2u, 2v)
// exactly.
struct TexelCase {
  const char* what;
  int mode;  // 0 copy, 1 add, 2 blend
  int alpha;
  uint32_t texel;
  uint32_t plane;
  uint32_t expected;
};

TEST_F(TexturedQuadTest, CoverageCodesInEachMode) {
  // Codes move through the arithmetic with the colour and leave their trace in the top byte. For
  // three quarters, 0xB0C0C0C0 >> 2 is 0x2C303030, and a quarter of the plane's 0x80 adds 0x20 to
  // each channel. Blending scales by alpha / 256, so 0xFF at 255 gives 0xFE.
  const TexelCase cases[] = {
      {"copy opaque", 0, 0, 0x00123456, 0x00ABCDEF, 0x00123456},
      {"copy transparent", 0, 0, gamedev::TransparentTexel, 0x00ABCDEF, 0x00ABCDEF},
      {"copy three quarters", 0, 0, 0xB0C0C0C0, 0x00808080, 0x2C505050},
      {"copy half", 0, 0, 0xA0FEFEFE, 0x00000000, 0x507F7F7F},
      {"copy quarter", 0, 0, 0x90FCFCFC, 0x00FCFCFC, 0x24FCFCFC},
      {"copy quarter over black", 0, 0, 0x90FCFCFC, 0x00000000, 0x243F3F3F},
      {"add opaque saturates", 1, 0, 0x00808080, 0x00A01010, 0x00FF9090},
      {"add transparent", 1, 0, gamedev::TransparentTexel, 0x00ABCDEF, 0x00ABCDEF},
      {"add three quarters", 1, 0, 0xB0C0C0C0, 0x00F0F0F0, 0x2CFFFFFF},
      {"add half", 1, 0, 0xA0202020, 0x00010203, 0x50111213},
      {"add quarter", 1, 0, 0x90404040, 0x00000000, 0x24101010},
      {"blend at 255 is not a copy", 2, 255, 0x00FFFFFF, 0x00000000, 0x00FEFEFE},
      {"blend at 128", 2, 128, 0x00FF0000, 0x000000FF, 0x007F007F},
      {"blend at 0 leaves the plane", 2, 0, 0x00FFFFFF, 0x00123456, 0x00123456},
      {"blend below 0 leaves the plane", 2, -40, 0x00FFFFFF, 0x00123456, 0x00123456},
      {"blend at 300 is 255", 2, 300, 0x00FFFFFF, 0x00000000, 0x00FEFEFE},
      {"blend of a half texel", 2, 128, 0xA0FEFEFE, 0x00000000, 0x283F3F3F},
      {"blend transparent", 2, 200, gamedev::TransparentTexel, 0x00ABCDEF, 0x00ABCDEF},
  };
  for (const TexelCase& c : cases) {
    SCOPED_TRACE(c.what);
    TexelAt(6, 10) = c.texel;
    At(gamedev::DrawPlane, 77, 88) = c.plane;
    const int x = 77, y = 88, u = 5, v = 3;
    if (c.mode == 0) {
      gamedev::DrawTexturedQuad(x, y, x, y, x, y, x, y, u, v, u, v, u, v, u, v, texture.get());
    } else if (c.mode == 1) {
      gamedev::DrawTexturedQuadAdd(x, y, x, y, x, y, x, y, u, v, u, v, u, v, u, v, texture.get());
    } else {
      gamedev::DrawTexturedQuadBlend(x, y, x, y, x, y, x, y, u, v, u, v, u, v, u, v, texture.get(), c.alpha);
    }
    EXPECT_EQ(At(gamedev::DrawPlane, 77, 88), c.expected) << std::hex << At(gamedev::DrawPlane, 77, 88);
    // Nothing beside the one pixel may be touched; a result of zero leaves the plane empty.
    EXPECT_EQ(CountNot(0), c.expected != 0 ? 1 : 0);
    At(gamedev::DrawPlane, 77, 88) = 0;
  }
}

TEST(RotatePointTest, TurnsAboutTheOriginInMultiplesOfFour) {
  struct Case {
    int x, y, angle;
    int newX, newY;
  };
  // A full turn is 256 steps. Sines are scaled by 2^30 and the product keeps its upper 32 bits,
  // which divides by four and rounds down; the result is then multiplied by four. So 10 at a
  // quarter turn is 2.5, then 2, then 8, while -10 becomes -3 and then -12.
  const Case cases[] = {
      {-10, -10, 64, 12, -12},  // the new y comes from the original x
      {10, 0, 0, 8, 0},         // products keep their upper half only
      {10, 0, 256 + 64, 0, 8},  // only the low 8 bits of the angle count
      {100, 0, 32, 68, 68},
      {0, 100, 32, -68, 68},
      {100, 0, 128, -100, 0},
      {100, 0, -64, 0, -100},
      {0, 0, 77, 0, 0},
  };
  for (const Case& c : cases) {
    // RotatePoint changes its arguments in place, so it gets copies and the case keeps its input
    // for the messages.
    int x = c.x, y = c.y;
    gamedev::RotatePoint(x, y, c.angle);
    EXPECT_EQ(x, c.newX) << c.x << "," << c.y << " by " << c.angle;
    EXPECT_EQ(y, c.newY) << c.x << "," << c.y << " by " << c.angle;
  }
}

TEST(RotatePointTest, TablesAreExactAtTheQuarterTurns) {
  EXPECT_EQ(gamedev::RotationSine(0), 0);
  EXPECT_EQ(gamedev::RotationSine(64), 0x40000000);
  EXPECT_EQ(gamedev::RotationSine(128), 0);
  EXPECT_EQ(gamedev::RotationSine(192), -0x40000000);
  EXPECT_EQ(gamedev::RotationCosine(0), 0x40000000);
  EXPECT_EQ(gamedev::RotationCosine(64), 0);
  EXPECT_EQ(gamedev::RotationCosine(128), -0x40000000);
  EXPECT_EQ(gamedev::RotationCosine(192), 0);
  // The exact value is just below 759250125, so rounding to nearest would end in 5.
  EXPECT_EQ(gamedev::RotationSine(32), 759250124);  // sin 45 degrees * 2^30, truncated
  // Step 160 is 225 degrees. The negative value is cut toward zero as well, which keeps it the
  // mirror of the positive one.
  EXPECT_EQ(gamedev::RotationCosine(160), -759250124);
}

}  // namespace

/*
 * Checks how a source picture of 128 x 128 pixels becomes 256 x 256 texels. Source pixel (r, c)
 * lands on texel (2r, 2c), and the texels between are mixed from their neighbours, or get a
 * coverage code in the top byte where the key colour 0x00FF00FF is among them. Most tests fill the
 * source, call Expand and look at single texels; the last one goes through LoadTexture and real
 * files.
 */
#include "gamedev/texture.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Halves the sum of all three channels at once. Clearing each channel's lowest bit first keeps the
// shift from pushing a bit into the channel below. The result can be one too low: 0x41 with 0x41
// gives 0x40.
uint32_t Average(uint32_t a, uint32_t b) {
  return ((a & 0x00FEFEFE) + (b & 0x00FEFEFE)) >> 1;
}

class TextureTest : public ::testing::Test {
 protected:
  // The source picture of 128 x 128 pixels, loaded by placing it where the
  // file's bytes go and expanding it.
  void SetUp() override {
    texture = std::make_unique<gamedev::Texture>();
    source.assign(128 * 128, 0x00204060);
  }
  void Expand() {
    // The source fills the first quarter of the same array that receives the result, so the
    // expansion works in place. Changes to source count only if they are made before this call.
    std::copy(source.begin(), source.end(), texture->texels);
    gamedev::ExpandTexture(texture.get());
  }
  uint32_t& Source(int row, int column) { return source[row * 128 + column]; }
  uint32_t Texel(int row, int column) const { return texture->texels[row * 256 + column]; }

  std::unique_ptr<gamedev::Texture> texture;
  std::vector<uint32_t> source;
};

TEST_F(TextureTest, WithoutTransparencyItIsABilinearDoubling) {
  for (int r = 0; r < 128; ++r) {
    for (int c = 0; c < 128; ++c) {
      Source(r, c) = (r * 2) << 16 | (c * 2) << 8 | ((r * 7 + c * 13) & 0xFF);
    }
  }
  Expand();
  EXPECT_EQ(Texel(0, 0), Source(0, 0));
  EXPECT_EQ(Texel(20, 64), Source(10, 32));
  EXPECT_EQ(Texel(0, 1), Average(Source(0, 0), Source(0, 1)));
  // The middle texel is mixed from the two already averaged texels above and below it, so the
  // rounding of both steps shows in the value.
  EXPECT_EQ(Texel(1, 1), Average(Texel(0, 1), Texel(2, 1)));
  EXPECT_EQ(Texel(7, 8), Average(Source(3, 4), Source(4, 4)));
  EXPECT_EQ(Texel(253, 253), Average(Texel(252, 253), Texel(254, 253)));
  EXPECT_EQ(Texel(254, 254), Source(127, 127));
  for (int i = 0; i < 256 * 256; ++i) {
    ASSERT_LT(Texel(i / 256, i % 256), 0x80000000u) << "no coverage codes without transparency";
  }
}

TEST_F(TextureTest, TheKeyBetweenTwoOpaquePixelsGivesHalfCoverage) {
  const uint32_t left = 0x00FF8041, right = 0x00113355;
  Source(4, 0) = left;
  Source(4, 1) = 0x00FF00FF;
  Source(4, 2) = right;
  Expand();
  EXPECT_EQ(Texel(8, 0), left);
  // Only the opaque neighbour gives the colour and nothing of the key leaks in: 0x00FF8041 becomes
  // 0xA0FE8040.
  EXPECT_EQ(Texel(8, 1), (left & 0x00FEFEFE) | 0xA0000000);
  EXPECT_EQ(Texel(8, 2), gamedev::TransparentTexel);
  EXPECT_EQ(Texel(8, 3), (right & 0x00FEFEFE) | 0xA0000000);
  EXPECT_EQ(Texel(8, 4), right);
  // Between the key and the plain pixel above it.
  EXPECT_EQ(Texel(7, 2), (0x00204060 & 0x00FEFEFE) | 0xA0000000);
  EXPECT_EQ(Texel(7, 0), Average(0x00204060, left));
}

TEST_F(TextureTest, TexelsAmidFourSourcePixelsGetTheirCoverageCode) {
  const uint32_t k = 0x00FF00FF;
  const uint32_t a = 0x00FF8040, b = 0x00C0C0C0, c = 0x00102030, d = 0x00FFFFFF;
  // Clears two bits per channel, enough for a later division by four without bits crossing between
  // channels.
  const uint32_t m = 0x00FCFCFC;
  struct Case {
    uint32_t topLeft, topRight, bottomLeft, bottomRight;
    uint32_t expected;
  };
  // The code counts the opaque pixels: 0x90 for one, 0xA0 for two, 0xB0 for three. With three the
  // colours are summed but not divided, so three times 0xFC is 0x2F4 per channel, and the channels
  // overlap to 0x02F6F6F4.
  const Case cases[] = {
      {k, k, k, k, gamedev::TransparentTexel},
      {a, k, k, k, (a & m) | 0x90000000},
      {k, k, k, d, (d & m) | 0x90000000},
      {a, b, k, k, (((a & m) + (b & m)) >> 1) | 0xA0000000},
      {a, b, c, k, ((a & m) + (b & m) + (c & m)) | 0xB0000000},
      {d, d, d, k, 0xB2F6F6F4},  // the red sum carries into the top byte
      {a, b, c, d, ((a & m) + (b & m) + (c & m) + (d & m)) >> 2},
  };
  for (const Case& e : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << e.topLeft << " " << e.topRight << " " << e.bottomLeft
                                    << " " << e.bottomRight);
    source.assign(128 * 128, k);
    Source(10, 20) = e.topLeft;
    Source(10, 21) = e.topRight;
    Source(11, 20) = e.bottomLeft;
    Source(11, 21) = e.bottomRight;
    Expand();
    // Row 21 is between source rows 10 and 11, column 41 between columns 20 and 21.
    EXPECT_EQ(Texel(21, 41), e.expected) << std::hex << Texel(21, 41);
  }
}

TEST_F(TextureTest, LoadReadsLittleEndianWordsAndForgivesShortFiles) {
  const fs::path folder = FreshTestFolder("txm");
  fs::create_directories(folder / "DAT");
  std::vector<uint8_t> bytes(65536, 0x10);
  bytes[0] = 0x33;
  bytes[1] = 0x22;
  bytes[2] = 0x11;
  bytes[3] = 0x00;
  {
    FILE* file = std::fopen((folder / "DAT" / "full.txm").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    file = std::fopen((folder / "DAT" / "short.txm").c_str(), "wb");
    std::fwrite(bytes.data(), 1, 512 + 2, file);  // the first row, and a piece of a pixel
    std::fclose(file);
  }
  // The folder on disk is DAT, so the loader has to cope with backslashes and with different
  // letter case.
  const std::string base = folder.string() + "\\dat\\";
  ASSERT_EQ(gamedev::LoadTexture(texture.get(), (base + "full.txm").c_str()), 1);
  EXPECT_EQ(Texel(0, 0), 0x00112233u);
  EXPECT_EQ(Texel(254, 254), 0x10101010u);

  // The same texture still holds the full picture, so the zeros below show that the missing part
  // is cleared and not left over.
  ASSERT_EQ(gamedev::LoadTexture(texture.get(), (base + "short.txm").c_str()), 1);
  EXPECT_EQ(Texel(0, 254), 0x10101010u);
  EXPECT_EQ(Texel(2, 0), 0x00001010u);  // half a pixel, the rest black
  EXPECT_EQ(Texel(2, 2), 0u);
  EXPECT_EQ(Texel(254, 254), 0u);

  EXPECT_EQ(gamedev::LoadTexture(texture.get(), (base + "missing.txm").c_str()), 0);
  fs::remove_all(folder);
}

}  // namespace

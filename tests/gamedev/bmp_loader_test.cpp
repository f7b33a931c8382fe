#include "gamedev/bmp_loader.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct BmpShape {
  int32_t width;
  int32_t height;
  uint16_t bitCount = 24;
  uint32_t compression = 0;
  uint16_t type = 0x4D42;
  uint32_t pixelOffset = 54;
};

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(v & 0xFF);
  out.push_back(v >> 8);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    out.push_back((v >> (8 * i)) & 0xFF);
  }
}

// The two headers of a BMP file of the given shape.
std::vector<uint8_t> Headers(const BmpShape& shape) {
  std::vector<uint8_t> out;
  Put16(out, shape.type);
  Put32(out, 0);  // file size: not looked at
  Put32(out, 0);
  Put32(out, shape.pixelOffset);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(shape.width));
  Put32(out, static_cast<uint32_t>(shape.height));
  Put16(out, 1);
  Put16(out, shape.bitCount);
  Put32(out, shape.compression);
  for (int i = 0; i < 5; ++i) {
    Put32(out, 0);
  }
  return out;
}

// A whole 24-bit file: rows[k] is the k-th stored row (the bottom one first),
// each pixel 0x00RRGGBB, with the row padding filled with `padByte`.
std::vector<uint8_t> Bmp24(const std::vector<std::vector<uint32_t>>& storedRows, uint8_t padByte = 0xEE) {
  const int width = storedRows.empty() ? 0 : static_cast<int>(storedRows[0].size());
  std::vector<uint8_t> out = Headers({width, static_cast<int32_t>(storedRows.size())});
  for (const auto& row : storedRows) {
    for (const uint32_t pixel : row) {
      out.push_back(pixel & 0xFF);
      out.push_back((pixel >> 8) & 0xFF);
      out.push_back((pixel >> 16) & 0xFF);
    }
    for (int i = 3 * width; i % 4 != 0; ++i) {
      out.push_back(padByte);
    }
  }
  return out;
}

class BmpLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshTestFolder("bmp");
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string Write(const std::vector<uint8_t>& bytes, const char* name = "picture.bmp") {
    const std::string path = (folder / name).string();
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
  }

  gamedev::GameImage* Load(const std::vector<uint8_t>& bytes) {
    image = gamedev::LoadBmpImage(Write(bytes).c_str());
    return image;
  }

  fs::path folder;
  gamedev::GameImage* image = nullptr;

 public:
  ~BmpLoaderTest() override { gamedev::FreeGameImage(image); }
};

TEST_F(BmpLoaderTest, RowPaddingOfEveryWidthIsSkipped) {
  for (int width = 1; width <= 5; ++width) {
    SCOPED_TRACE(width);
    std::vector<std::vector<uint32_t>> rows(2, std::vector<uint32_t>(width));
    for (int k = 0; k < 2; ++k) {
      for (int x = 0; x < width; ++x) {
        rows[k][x] = 0x00010203u * (k + 1) + 0x00100000u * x;
      }
    }
    gamedev::GameImage* loaded = gamedev::LoadBmpImage(Write(Bmp24(rows)).c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width, width);
    EXPECT_EQ(loaded->height, 2);
    for (int x = 0; x < width; ++x) {
      EXPECT_EQ(loaded->pixels[x], rows[1][x]) << x;          // top row: stored last
      EXPECT_EQ(loaded->pixels[width + x], rows[0][x]) << x;  // bottom row: stored first
    }
    gamedev::FreeGameImage(loaded);
  }
}

TEST_F(BmpLoaderTest, BottomUpRowsAndExactColours) {
  const uint32_t red = 0x00FF0000, green = 0x0000FF00, blue = 0x000000FF;
  ASSERT_NE(Load(Bmp24({{red, red, red}, {green, gamedev::ColorKey, green}, {blue, blue, 0x00123456}})),
            nullptr);
  EXPECT_EQ(image->pixels[0], blue);
  EXPECT_EQ(image->pixels[2], 0x00123456u);
  EXPECT_EQ(image->pixels[4], gamedev::ColorKey);  // stored bytes FF 00 FF
  EXPECT_EQ(image->pixels[6], red);
  EXPECT_EQ(image->pixels[8], red);
}

TEST_F(BmpLoaderTest, PixelsAreReadFromOffset54WhateverTheHeaderSays) {
  std::vector<uint8_t> bytes = Bmp24({{0x00ABCDEF}});
  bytes[10] = 200;  // offset to the pixels: ignored
  ASSERT_NE(Load(bytes), nullptr);
  EXPECT_EQ(image->pixels[0], 0x00ABCDEFu);
}

// A picture of no pixels is read no further than its headers: a zero width
// with the greatest height once cost two billion empty rows.
TEST_F(BmpLoaderTest, ZeroWidthOrHeightGivesAnEmptyImage) {
  const BmpShape shapes[] = {{7, 0}, {0, 5}, {0, 0x7FFFFFFF}};
  for (const BmpShape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    gamedev::FreeGameImage(image);
    ASSERT_NE(Load(Headers(shape)), nullptr);
    EXPECT_EQ(image->width, shape.width);
    EXPECT_EQ(image->height, shape.height);
  }
}

TEST_F(BmpLoaderTest, ShortFileLeavesTheMissingPixelsBlack) {
  // 3 x 3: one whole stored row, then the first pixel and a half of the next.
  std::vector<uint8_t> bytes = Bmp24({{0x00111111, 0x00222222, 0x00333333},
                                      {0x00444444, 0x00555555, 0x00666666},
                                      {0x00777777, 0x00888888, 0x00999999}});
  bytes.resize(54 + 12 + 5);
  ASSERT_NE(Load(bytes), nullptr);
  const uint32_t expected[9] = {0, 0, 0,
                                0x00444444, 0x00005555, 0, 
                                0x00111111, 0x00222222, 0x00333333};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(image->pixels[i], expected[i]) << i;
  }
}

TEST_F(BmpLoaderTest, RefusesWhatItCannotRead) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> shortHeader = Headers({1, 1});
  shortHeader.resize(40);
  const Case cases[] = {
      {"8-bit", Headers({1, 1, 8})},
      {"16-bit", Headers({1, 1, 16})},
      {"32-bit", Headers({1, 1, 32})},
      {"run-length compressed", Headers({1, 1, 24, 1})},
      {"not BM", Headers({1, 1, 24, 0, 0x4142})},
      {"top-down", Headers({2, -2})},
      {"negative width", Headers({-2, 2})},
      {"header cut short", shortHeader},
      {"empty file", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = c.bytes;
    if (bytes.size() >= 54) {
      bytes.resize(bytes.size() + 16, 0x40);  // enough pixels for any of them
    }
    gamedev::GameImage* loaded = gamedev::LoadBmpImage(Write(bytes).c_str());
    EXPECT_EQ(loaded, nullptr);
    gamedev::FreeGameImage(loaded);
  }
  EXPECT_EQ(gamedev::LoadBmpImage((folder / "missing.bmp").string().c_str()), nullptr);
  EXPECT_EQ(gamedev::LoadBmpImage(nullptr), nullptr);
}

TEST_F(BmpLoaderTest, RefusesSizesNoFileCouldHold) {
  // Each of these would need more pixel bytes than a BMP file can carry (or
  // wraps round in 32-bit arithmetic); the header alone must be enough to say no.
  const BmpShape shapes[] = {
      {0x7FFFFFFF, 0x7FFFFFFF},  // 3 * w * h overflows even 64 bits' worth of care
      {0x55555556, 1},           // 3 * w wraps round 32 bits to a tiny row
      {40000, 40000},            // 4.8 GB of rows
      {1, 0x7FFFFFFF},           // 8 GB of padded one-pixel rows
  };
  for (const BmpShape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    std::vector<uint8_t> bytes = Headers(shape);
    bytes.resize(bytes.size() + 64, 0x7F);
    gamedev::GameImage* loaded = gamedev::LoadBmpImage(Write(bytes).c_str());
    EXPECT_EQ(loaded, nullptr);
    gamedev::FreeGameImage(loaded);
  }
}

TEST_F(BmpLoaderTest, GamePathsWithBackslashesAndAnyCase) {
  fs::create_directories(folder / "Dat");
  Write(Bmp24({{0x00010203}}), "Dat/Worm.bmp");
  const std::string gamePath = folder.string() + "\\DAT\\worm.bmp";
  ASSERT_NE(image = gamedev::LoadBmpImage(gamePath.c_str()), nullptr);
  EXPECT_EQ(image->pixels[0], 0x00010203u);
}

TEST(GameImageTest, CreateGivesBlackPixelsAndRefusesImpossibleSizes) {
  gamedev::GameImage* image = gamedev::CreateGameImage(3, 2);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(image->pixels[i], 0u);
  }
  EXPECT_EQ(reinterpret_cast<uint8_t*>(image->pixels) - reinterpret_cast<uint8_t*>(image), 8);
  gamedev::FreeGameImage(image);
  gamedev::FreeGameImage(nullptr);

  EXPECT_EQ(gamedev::CreateGameImage(-1, 5), nullptr);
  EXPECT_EQ(gamedev::CreateGameImage(5, -1), nullptr);
  gamedev::GameImage* empty = gamedev::CreateGameImage(0, 0);
  EXPECT_NE(empty, nullptr);
  FreeGameImage(empty);
}

}  // namespace

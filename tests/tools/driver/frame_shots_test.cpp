// The driver's pictures of chosen frames: which ticks, and that the PNG holds
// the picture the game screen showed.

#include "driver_options.h"
#include "frame_shots.h"
#include "game_fixture.h"
#include "gamedev/draw.h"

#include <png.h>

#include <cstdio>

namespace {

TEST(FrameListTest, ListsAndPeriods) {
  struct Case {
    const char* text;
    bool valid;
    std::vector<uint64_t> in, out;
  };
  // Order and repeats in a list make no difference, and every:50 stands for the multiples of 50
  // without an upper end. Tick 0 can't be asked for, neither as a number nor as a period. The
  // `out` of every:1 is empty because that period leaves out no tick from 1 on.
  const Case cases[] = {
      {"100,200", true, {100, 200}, {99, 101, 150, 300}},
      {"200,100,100", true, {100, 200}, {0, 150}},
      {"7", true, {7}, {6, 8, 14}},
      {"every:50", true, {50, 100, 150, 5000}, {1, 49, 51, 125}},
      {"every:1", true, {1, 2, 3}, {}},
      {"", false, {}, {}},
      {"0", false, {}, {}},
      {"10,,20", false, {}, {}},
      {"10,", false, {}, {}},
      {"-5", false, {}, {}},
      {"every:", false, {}, {}},
      {"every:0", false, {}, {}},
      {"every:x", false, {}, {}},
      {"12a", false, {}, {}},
  };
  for (const Case& c : cases) {
    FrameList list;
    std::string error;
    EXPECT_EQ(ParseFrameList(c.text, list, error), c.valid) << '"' << c.text << '"';
    if (!c.valid) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    for (uint64_t tick : c.in) {
      EXPECT_TRUE(list.Contains(tick)) << c.text << " should hold " << tick;
    }
    for (uint64_t tick : c.out) {
      EXPECT_FALSE(list.Contains(tick)) << c.text << " should not hold " << tick;
    }
  }
}

TEST(FrameListTest, DriverTakesFramesOnlyWithAFolder) {
  struct Case {
    std::vector<const char*> arguments;
    bool valid;
  };
  // --frames and --out are accepted only together, in either order, and a bad list spoils the
  // command line even with a folder.
  const Case cases[] = {
      {{"--mode", "play", "--frames", "100,200", "--out", "shots"}, true},
      {{"--mode", "play", "--out", "shots", "--frames", "every:50"}, true},
      {{"--mode", "play"}, true},
      {{"--mode", "play", "--frames", "100"}, false},
      {{"--mode", "play", "--out", "shots"}, false},
      {{"--mode", "play", "--frames", "every:0", "--out", "shots"}, false},
  };
  for (const Case& c : cases) {
    DriverOptions options;
    std::string error;
    EXPECT_EQ(ParseDriverOptions(static_cast<int>(c.arguments.size()), c.arguments.data(),
                                 options, error),
              c.valid)
        << c.arguments.size() << " arguments: " << error;
    // The valid row with the mode alone has two arguments and asks for no pictures, so it has
    // nothing to compare.
    if (c.valid && c.arguments.size() > 2) {
      EXPECT_EQ(options.framesFolder, "shots");
      EXPECT_FALSE(options.frames.Empty());
    }
  }
}

// Six digits are the least, not the most: 100 is padded to 000100, while 1234567 keeps all seven.
TEST(FrameListTest, PathNamesTheTick) {
  EXPECT_EQ(FramePath("/tmp/shots", 100), "/tmp/shots/frame-000100.png");
  EXPECT_EQ(FramePath("out", 1234567), "out/frame-1234567.png");
}

// Reads an 8-bit RGB PNG back.
bool ReadRgbPng(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return false;
  }
  // Without an error handler of its own, libpng reports an error by a long jump to the setjmp
  // below.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error in a later libpng call arrives here, where the reader and the file are released. The
  // output arguments may be partly filled by then, so they count only when the result is true.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  // Worked out before png_destroy_read_struct frees `info`, and returned only after the clean-up.
  const bool rgb8 = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB &&
                    png_get_bit_depth(png, info) == 8;
  rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  for (int y = 0; y < height; ++y) {
    // Rows are packed without padding: row y starts at byte y * width * 3.
    png_read_row(png, rgb.data() + static_cast<size_t>(y) * width * 3, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return rgb8;
}

class FrameShotTest : public GameTest {};

TEST_F(FrameShotTest, PictureIsTheShownFrameAtTwiceItsSize) {
  OpenSession({"", "", "S.0.1.2.3.4", "", "#####"});
  StartWorm(gamedev::DIK_RIGHT);
  Ticks(20);
  const std::string path = (root / "shot.png").string();
  std::string error;
  // No picture is passed in: the call writes what was presented last. No tick may run between here
  // and the comparison, or DisplayPlane could hold a newer frame than the file.
  ASSERT_TRUE(WritePresentedPicture(path, error)) << error;

  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  ASSERT_TRUE(ReadRgbPng(path, rgb, width, height));
  ASSERT_EQ(width, 800);
  ASSERT_EQ(height, 600);
  // Every plane pixel is the even column of both its screen rows.
  int differing = 0;
  for (int y = 0; y < gamedev::PlaneHeight; ++y) {
    for (int x = 0; x < gamedev::PlaneWidth; ++x) {
      const uint32_t p = gamedev::DisplayPlane.pixels[y * gamedev::PlaneWidth + x];
      // Plane pixel (10, 7) is looked for at column 20 of rows 14 and 15. The odd columns are not
      // compared.
      for (int row = 2 * y; row <= 2 * y + 1; ++row) {
        const uint8_t* shown = &rgb[(static_cast<size_t>(row) * 800 + 2 * x) * 3];
        // Packs the three bytes as 0xRRGGBB. The plane's top byte has no counterpart in an RGB
        // file and is masked off, so 0xFF102030 matches the bytes 10 20 30.
        const uint32_t q = uint32_t{shown[0]} << 16 | uint32_t{shown[1]} << 8 | shown[2];
        differing += q != (p & 0x00FFFFFF) ? 1 : 0;
      }
    }
  }
  // One count for the whole picture gives a single failure with its extent, where a check per
  // pixel could print thousands.
  EXPECT_EQ(differing, 0);
}

TEST(FrameShotWriteTest, UnwritableFolderIsReported) {
  // A complete 4 x 4 picture of 48 bytes, so that only the path can be the reason for the failure.
  std::vector<uint8_t> rgb(4 * 4 * 3, 0x80);
  std::string error;
  EXPECT_FALSE(WriteRgbPng("/nonexistent-folder/x/shot.png", rgb.data(), 4, 4, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace

#include "media/display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/errors.h"
#include "platform/display_surface.h"

namespace {

// Valid for the 16-bit formats. It steps by the recorded picture's own pitch, which need not equal
// the canvas's, and copies the bytes because a byte buffer should not be read through a uint16_t
// pointer.
uint16_t Presented16(int col, int row) {
  const plat::PresentedPicture& picture = plat::LastPresentedPicture();
  uint16_t value;
  std::memcpy(&value, picture.bytes.data() + size_t(row) * picture.pitch + size_t(col) * 2, 2);
  return value;
}

// A canvas whose every pixel differs from its neighbours in all directions.
void FillPattern(media::Canvas* canvas) {
  for (int r = 0; r < canvas->height; ++r) {
    for (int c = 0; c < canvas->width; ++c) {
      canvas->pixels[r * canvas->pitch / 2 + c] = uint16_t(c * 37 + r * 1009 + 0x0841);
    }
  }
}

// Has to stay the same formula as FillPattern. Sums wrap at 16 bits: (799, 599) gives 636067,
// which is stored as 46243.
uint16_t PatternAt(int c, int r) {
  return uint16_t(c * 37 + r * 1009 + 0x0841);
}

class DisplayDoubleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::UseDisplayDouble(true);
    media::LastError = media::ErrorNone;
  }
  void TearDown() override {
    media::CloseDisplay();
    media::ReleaseCanvas(&canvas);
    plat::UseDisplayDouble(false);
    media::DisplayState = media::DisplayRecord{};
    media::LastError = media::ErrorNone;  // the next test starts without an error on record
  }
  media::Canvas canvas;
};

TEST_F(DisplayDoubleTest, WindowedPresentShowsTheCanvas) {
  ASSERT_TRUE(media::OpenDisplay(nullptr, 800, 600, true));
  EXPECT_TRUE(media::DisplayState.windowed);
  EXPECT_EQ(media::DisplayState.width, 800);
  EXPECT_EQ(media::DisplayState.height, 600);
  ASSERT_TRUE(media::CreateCanvas(&canvas, 800, 600));
  FillPattern(&canvas);
  media::PresentCanvas(&canvas);
  const plat::PresentedPicture& picture = plat::LastPresentedPicture();
  // Opening the display does not count as a present; just the PresentCanvas call does.
  EXPECT_EQ(picture.presentCount, 1);
  EXPECT_FALSE(picture.fullScreen);
  ASSERT_EQ(picture.width, 800);
  ASSERT_EQ(picture.height, 600);
  EXPECT_EQ(picture.format, plat::SurfaceFormat::Rgb565);
  // The four corners catch a wrong offset or row step, and the inner point a picture that is right
  // at its edges alone.
  for (const auto& [c, r] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {417, 233}}) {
    EXPECT_EQ(Presented16(c, r), PatternAt(c, r)) << c << "," << r;
  }
  EXPECT_EQ(media::LastError, media::ErrorNone);
}

// Widths that are not a multiple of four keep every row in its place.
TEST_F(DisplayDoubleTest, AnyCanvasWidthPresentsWithoutDrift) {
  for (const bool windowed : {true, false}) {
    for (const uint32_t formats : {plat::FormatBit(plat::SurfaceFormat::Rgb565),
                                   plat::FormatBit(plat::SurfaceFormat::Rgb555)}) {
      plat::SetDoubleOfferedFormats(formats);
      // The widths need 2, 12, 26 and 1606 bytes a row but have pitches of 8, 16, 32 and 1608.
      // Code that took width * 2 for the row step would slide further with each row.
      for (const int width : {1, 6, 13, 803}) {
        ASSERT_TRUE(media::OpenDisplay(nullptr, width, 5, windowed));
        ASSERT_TRUE(media::CreateCanvas(&canvas, width, 5));
        FillPattern(&canvas);
        media::PresentCanvas(&canvas);
        const bool is555 = formats == plat::FormatBit(plat::SurfaceFormat::Rgb555);
        for (int r = 0; r < 5; ++r) {
          for (int c = 0; c < width; ++c) {
            const uint16_t p = PatternAt(c, r);
            // Red and green move down one bit, which drops green's lowest, and blue stays in
            // place. For 0x8410 that is 0x4200 | 0x0010 = 0x4210.
            const uint16_t expected = is555 ? uint16_t(((p >> 1) & 0xFFE0) | (p & 0x1F)) : p;
            ASSERT_EQ(Presented16(c, r), expected) << "width " << width << " at " << c << "," << r
                                                   << (windowed ? " windowed" : " full") << (is555 ? " 555" : "");
          }
        }
        // The canvas is a fixture member that the next round creates again, so its buffer is
        // released here.
        media::ReleaseCanvas(&canvas);
      }
    }
  }
}

TEST_F(DisplayDoubleTest, FullScreenOn555ConvertsEveryPixel) {
  // The offered formats have to be set before OpenDisplay, which picks the surface format and the
  // matching converter.
  plat::SetDoubleOfferedFormats(plat::FormatBit(plat::SurfaceFormat::Rgb555));
  ASSERT_TRUE(media::OpenDisplay(nullptr, 8, 2, false));
  EXPECT_EQ(media::DisplayState.presentConverter, media::PresentTo555);
  ASSERT_TRUE(media::CreateCanvas(&canvas, 8, 2));
  // Pure and mixed channels. 0x0020 is green's lowest bit alone, which 555 cannot hold, so it
  // comes out as black.
  const uint16_t colours[] = {0x07E0, 0xF800, 0x001F, 0xFFFF, 0x0020, 0x0000, 0x8410, 0x07FF};
  for (int c = 0; c < 8; ++c) {
    canvas.pixels[c] = colours[c];
  }
  media::PresentCanvas(&canvas);
  EXPECT_TRUE(plat::LastPresentedPicture().fullScreen);
  EXPECT_EQ(plat::LastPresentedPicture().format, plat::SurfaceFormat::Rgb555);
  const uint16_t expected[] = {0x03E0, 0x7C00, 0x001F, 0x7FFF, 0x0000, 0x0000, 0x4210, 0x03FF};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(Presented16(c, 0), expected[c]) << std::hex << colours[c];
  }
}

// A still canvas is sent once; a change sends the rows it touched, in every
// mode and surface format, and the picture is the whole canvas all the same.
TEST_F(DisplayDoubleTest, OnlyTheRowsThatChangedAreSent) {
  const struct {
    bool windowed;
    uint32_t formats;
  } cases[] = {{true, plat::FormatBit(plat::SurfaceFormat::Rgb565)},
               {false, plat::FormatBit(plat::SurfaceFormat::Rgb565)},
               {true, plat::FormatBit(plat::SurfaceFormat::Rgb555)},
               {false, plat::FormatBit(plat::SurfaceFormat::Rgb555)}};
  ASSERT_TRUE(media::CreateCanvas(&canvas, 800, 600));
  for (const auto& c : cases) {
    plat::SetDoubleOfferedFormats(c.formats);
    ASSERT_TRUE(media::OpenDisplay(nullptr, 800, 600, c.windowed));
    // Restores the pixels that the previous case inverted, since the canvas is shared by all four
    // cases.
    FillPattern(&canvas);
    EXPECT_TRUE(media::PresentCanvas(&canvas));  // says when it sent something
    // Taken as the baseline, so the checks below do not depend on how many presents came before.
    const int sent = plat::LastPresentedPicture().presentCount;
    // A copy, because LastPresentedPicture returns a reference whose contents later presents
    // replace.
    const std::vector<uint8_t> first = plat::LastPresentedPicture().bytes;
    EXPECT_FALSE(media::PresentCanvas(&canvas));
    EXPECT_FALSE(media::PresentCanvas(&canvas));
    EXPECT_EQ(plat::LastPresentedPicture().presentCount, sent) << c.windowed;
    EXPECT_EQ(plat::LastPresentedPicture().bytes, first);

    // Inverting all 16 bits ensures that the change survives the conversion to 555, where a flip
    // of green's lowest bit would vanish.
    canvas.pixels[123 * canvas.pitch / 2 + 17] ^= 0xFFFF;
    canvas.pixels[130 * canvas.pitch / 2 + 799] ^= 0xFFFF;
    EXPECT_TRUE(media::PresentCanvas(&canvas));
    const plat::PresentedPicture& picture = plat::LastPresentedPicture();
    EXPECT_EQ(picture.presentCount, sent + 1);
    // The rows sent form one band from the first changed row to just past the last, so 123 and 130
    // give 123 to 131 with the unchanged rows between them included.
    EXPECT_EQ(picture.firstRow, 123);
    EXPECT_EQ(picture.endRow, 131);
    const bool to555 = c.formats == plat::FormatBit(plat::SurfaceFormat::Rgb555);
    // The last two points lie outside the band and show that the earlier picture is still there
    // around it.
    for (const auto& [col, row] : {std::pair{17, 123}, {799, 130}, {0, 0}, {799, 599}}) {
      const uint16_t p = canvas.pixels[row * canvas.pitch / 2 + col];
      EXPECT_EQ(Presented16(col, row), to555 ? uint16_t(((p >> 1) & 0xFFE0) | (p & 0x1F)) : p) << col << "," << row;
    }
  }
}

TEST_F(DisplayDoubleTest, RefusedFullScreenIsError9AndTheWindowStillWorks) {
  plat::FailNextDoubleFullScreen(plat::SurfaceError::FullScreen);
  EXPECT_FALSE(media::OpenDisplay(nullptr, 800, 600, false));
  EXPECT_EQ(media::LastError, media::ErrorSetDisplayMode);
  // The failed open still records the mode that was asked for. The fallback below relies on that:
  // flipping false gives the windowed mode to try next.
  EXPECT_FALSE(media::DisplayState.windowed);
  ASSERT_TRUE(media::CreateCanvas(&canvas, 800, 600));
  EXPECT_TRUE(
      media::PresentCanvas(&canvas));  // nothing open: nothing happens, nothing fails, nothing to tell
  EXPECT_EQ(plat::LastPresentedPicture().presentCount, 0);
  EXPECT_EQ(media::LastError, media::ErrorSetDisplayMode);

  // The callers' fallback: flip back and open again.
  media::DisplayState.windowed = !media::DisplayState.windowed;
  EXPECT_TRUE(media::OpenDisplay(nullptr, 800, 600, media::DisplayState.windowed));
  media::PresentCanvas(&canvas);
  EXPECT_EQ(plat::LastPresentedPicture().presentCount, 1);
  EXPECT_EQ(media::LastError, media::ErrorSetDisplayMode);  // still shown when the program ends
}

TEST_F(DisplayDoubleTest, SurfaceFailuresKeepTheirOwnCodes) {
  const struct {
    plat::SurfaceError failure;
    int32_t code;
  } cases[] = {{plat::SurfaceError::Framebuffer, media::ErrorCreateDirectDraw},
               {plat::SurfaceError::FullScreen, media::ErrorSetDisplayMode},
               {plat::SurfaceError::Texture, media::ErrorCreateSurface},
               {plat::SurfaceError::NoWindow, media::ErrorCreateDirectDraw}};
  for (const auto& c : cases) {
    plat::FailNextDoubleFullScreen(c.failure);
    // Cleared for each case, so that a code left by the previous one cannot satisfy the check. The
    // framebuffer and no-window failures share one code.
    media::LastError = media::ErrorNone;
    EXPECT_FALSE(media::OpenDisplay(nullptr, 800, 600, false));
    EXPECT_EQ(media::LastError, c.code);
    EXPECT_FALSE(media::DisplayState.surfaceOpen);
  }
}

TEST_F(DisplayDoubleTest, CloseLetsTheSurfaceGo) {
  ASSERT_TRUE(media::OpenDisplay(nullptr, 800, 600, true));
  EXPECT_TRUE(plat::DisplaySurfaceIsOpen());
  media::CloseDisplay();
  EXPECT_FALSE(plat::DisplaySurfaceIsOpen());
  // The window mode outlives closing, so a caller can open again in the same mode.
  EXPECT_TRUE(media::DisplayState.windowed);
  media::CloseDisplay();  // closing twice is harmless
  // Another stack can take the window in its own format.
  EXPECT_EQ(plat::OpenDisplaySurface(400, 300, false, plat::SurfaceFormat::Xrgb8888), plat::SurfaceError::None);
  // This surface was opened directly on the platform layer, so it is closed there too and not
  // through CloseDisplay.
  plat::CloseDisplaySurface();
}

TEST_F(DisplayDoubleTest, CanvasToDCCopiesRectanglesCutToBothSides) {
  ASSERT_TRUE(media::OpenDisplay(nullptr, 16, 8, true));
  ASSERT_TRUE(media::CreateCanvas(&canvas, 16, 8));
  FillPattern(&canvas);
  // The arguments follow the order of DrawCanvas: destination, source, size. With KeepField
  // throughout, the whole canvas is copied.
  ASSERT_TRUE(media::CanvasToDC(&canvas, media::KeepField, media::KeepField, media::KeepField,
                                media::KeepField, media::KeepField, media::KeepField));
  // CanvasToDC draws on the surface; the recorded picture shows it once the surface has been
  // presented.
  plat::PresentDisplaySurface();
  EXPECT_EQ(Presented16(15, 7), PatternAt(15, 7));
  EXPECT_EQ(Presented16(0, 0), PatternAt(0, 0));

  // A 3 x 2 piece from (1, 1) to (14, 6): cut at the right and bottom.
  ASSERT_TRUE(media::CanvasToDC(&canvas, 14, 7, 1, 1, 3, 2));
  plat::PresentDisplaySurface();
  EXPECT_EQ(Presented16(14, 7), PatternAt(1, 1));
  EXPECT_EQ(Presented16(15, 7), PatternAt(2, 1));
  EXPECT_EQ(Presented16(14, 6), PatternAt(14, 6));
}

TEST_F(DisplayDoubleTest, CanvasToDCWithoutASurfaceIsError19) {
  // The canvas is valid, so the failure can come just from there being no open surface.
  ASSERT_TRUE(media::CreateCanvas(&canvas, 8, 8));
  EXPECT_FALSE(media::CanvasToDC(&canvas, 0, 0, 0, 0, 8, 8));
  EXPECT_EQ(media::LastError, media::ErrorBlitToGdi);
}

}  // namespace

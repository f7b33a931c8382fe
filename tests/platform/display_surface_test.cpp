// The real display surfaces on the main window, under SDL's dummy video
// driver.
#include "platform/display_surface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/picture_scaler.h"
#include "platform/pixel_expand.h"
#include "platform/sdl_window.h"
#include "platform/window.h"

namespace {

// Answers each message with 0 and does nothing else; the tests look at the window and the surface,
// not at what the procedure receives.
intptr_t IgnoreMessages(plat::WindowHandle, uint32_t, uintptr_t, intptr_t) {
  return 0;
}

class DisplaySurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(plat::CreateMainWindow("Nibblestar", 800, 600, IgnoreMessages), nullptr); }
  void TearDown() override {
    plat::CloseDisplaySurface();
    plat::UseDisplayDouble(false);  // the surface's state as at start, the windowed size too
    plat::ResetWindows();
  }
  void PresentGrey(int width, int height, plat::SurfaceFormat format) {
    std::vector<uint8_t> picture(size_t(width) * height * size_t(plat::BytesPerPixel(format)), 0x84);
    plat::PresentDisplayPicture(picture.data(), width * plat::BytesPerPixel(format));
  }
};

TEST_F(DisplaySurfaceTest, WindowedIsAVisibleWindowOfThePicturesSize) {
  EXPECT_NE(plat::OfferedSurfaceFormats(), 0u);
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, false, plat::SurfaceFormat::Rgb565), plat::SurfaceError::None);
  SDL_Window* const window = plat::MainSdlWindow();
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  const uint32_t flags = SDL_GetWindowFlags(window);
  // The window must have been shown by the time the surface is open.
  EXPECT_EQ(flags & SDL_WINDOW_HIDDEN, 0u);
  // (That it can be dragged larger is seen under Xvfb: the dummy driver
  // keeps no resizable flag.)
  EXPECT_EQ(flags & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP), 0u);
  PresentGrey(800, 600, plat::SurfaceFormat::Rgb565);

  void* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(plat::LockDisplaySurface(&pixels, &pitch));
  // 800 pixels of 2 bytes make 1,600 bytes a row; padding may make the pitch larger, so callers
  // must step by the pitch and not by the width.
  EXPECT_GE(pitch, 1600);
  EXPECT_FALSE(plat::LockDisplaySurface(&pixels, &pitch));  // once at a time
  plat::UnlockDisplaySurface();
}

TEST_F(DisplaySurfaceTest, FullScreenAndBackAgain) {
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, true, plat::SurfaceFormat::Rgb565), plat::SurfaceError::None);
  SDL_Window* const window = plat::MainSdlWindow();
  // SDL_WINDOW_FULLSCREEN_DESKTOP has more than one bit and includes SDL_WINDOW_FULLSCREEN, so
  // this holds for either kind of full screen.
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  EXPECT_TRUE(plat::DisplaySurfaceIsFullScreen());
  PresentGrey(800, 600, plat::SurfaceFormat::Rgb565);

  // The game's stack takes the window in its own format, then gives it back.
  plat::CloseDisplaySurface();
  EXPECT_FALSE(plat::DisplaySurfaceIsOpen());
  ASSERT_EQ(plat::OpenDisplaySurface(400, 300, true, plat::SurfaceFormat::Xrgb8888), plat::SurfaceError::None);
  PresentGrey(400, 300, plat::SurfaceFormat::Xrgb8888);

  // Opened over the full-screen surface without closing it first. The window must come back at 800
  // x 600, not at the 400 x 300 of the last picture.
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, false, plat::SurfaceFormat::Rgb555), plat::SurfaceError::None);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_EQ(SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS), 0u);
  PresentGrey(800, 600, plat::SurfaceFormat::Rgb555);
}

TEST_F(DisplaySurfaceTest, NothingOpenNothingDone) {
  void* pixels = nullptr;
  int pitch = 0;
  EXPECT_FALSE(plat::LockDisplaySurface(&pixels, &pitch));
  // Presenting and closing with no surface open must simply return; there is no result to compare.
  plat::PresentDisplaySurface();
  plat::CloseDisplaySurface();
  // A width of zero is refused with an error, and the failed call leaves no surface open.
  EXPECT_EQ(plat::OpenDisplaySurface(0, 600, false, plat::SurfaceFormat::Rgb565), plat::SurfaceError::Texture);
  EXPECT_FALSE(plat::DisplaySurfaceIsOpen());
}

// What the window's framebuffer holds, row by row, as 32-bit pixels.
std::vector<uint32_t> FramePixels() {
  // SDL owns this surface and a resize invalidates it, so it is fetched anew at each call and not
  // freed here.
  SDL_Surface* const frame = SDL_GetWindowSurface(plat::MainSdlWindow());
  std::vector<uint32_t> pixels(size_t(frame->w) * size_t(frame->h));
  for (int row = 0; row < frame->h; ++row) {
    // The pitch counts bytes, so the row offset is added to a byte pointer before the cast to
    // 32-bit pixels.
    const uint32_t* const in =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) + size_t(row) * frame->pitch);
    for (int x = 0; x < frame->w; ++x) {
      // The top byte carries no colour and its content is not part of the comparison; the expected
      // pictures keep it at zero.
      pixels[size_t(row) * frame->w + x] = in[x] & 0x00FFFFFF;
    }
  }
  return pixels;
}

// Empties the message queue: peeking tells whether something waits, getting takes it out. The
// messages are not dispatched, so a repaint seen after this call did not come from the window
// procedure.
void PumpWindowEvents() {
  plat::Message message;
  while (plat::PeekMessage(message)) {
    plat::GetMessage(message);
  }
}

// The picture the window should show: the 32-bit picture scaled by the
// plain scaler into a window of black bars.
std::vector<uint32_t> Expected(const std::vector<uint32_t>& picture, int width, int height, int windowWidth,
                               int windowHeight) {
  // An 800 x 600 picture in a 1920 x 1080 window keeps its shape: it grows 1.8 times to 1440 x
  // 1080 and stands at x = 240, between two bars 240 pixels wide.
  const plat::PictureLayout layout = plat::LayOutPicture(width, height, windowWidth, windowHeight);
  std::vector<uint32_t> window(size_t(windowWidth) * size_t(windowHeight), 0);
  plat::ScaleJob job;
  job.source = picture.data();
  job.sourcePitch = width;
  job.sourceWidth = width;
  job.sourceHeight = height;
  // The first picture pixel inside the bars, at index 240 for a 1920 x 1080 window. Both pitches
  // of the job count pixels, whereas PresentDisplayPicture takes its pitch in bytes.
  job.target = window.data() + size_t(layout.y) * windowWidth + layout.x;
  job.targetPitch = windowWidth;
  job.targetWidth = layout.width;
  job.targetHeight = layout.height;
  plat::ScalePicturePlain(job);
  return window;
}

// Every path shows the picture's own bytes: written straight into the
// framebuffer, widened from 16 bits, or scaled when the window is dragged
// to another size (and the picture written straight before survives that).
TEST_F(DisplaySurfaceTest, EveryPathShowsThePicturesBytes) {
  // The fixed seed gives the same noise on each run, and noise shows up a shifted row or a swapped
  // channel that a flat colour would hide.
  std::mt19937 random(5);
  std::vector<uint32_t> picture32(800 * 600);
  std::vector<uint16_t> picture16(800 * 600);
  for (size_t i = 0; i < picture32.size(); ++i) {
    picture32[i] = random() & 0x00FFFFFF;
    picture16[i] = uint16_t(random());
  }
  std::vector<uint32_t> widened(800 * 600);
  // The rows are packed without gaps, so the whole picture can be widened as one row of 480,000
  // pixels.
  plat::ExpandRow565Plain(widened.data(), picture16.data(), 800 * 600);

  // Only the 32-bit format is offered here, yet Rgb565 can still be opened further down, where
  // presenting widens it.
  ASSERT_EQ(plat::OfferedSurfaceFormats(), plat::FormatBit(plat::SurfaceFormat::Xrgb8888));
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, false, plat::SurfaceFormat::Xrgb8888), plat::SurfaceError::None);
  void* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(plat::LockDisplaySurface(&pixels, &pitch));
  EXPECT_EQ(pixels, SDL_GetWindowSurface(plat::MainSdlWindow())->pixels);  // the framebuffer itself
  plat::UnlockDisplaySurface();
  plat::PresentDisplayPicture(picture32.data(), 800 * 4);
  EXPECT_EQ(plat::LastPresentPath(), plat::PresentPath::Direct);
  EXPECT_EQ(FramePixels(), picture32);

  // Bars at the sides, an exact doubling, an uneven ratio, and last the picture's own size, where
  // the path must go back from Scaled to Direct. Nothing is presented in the loop, so the picture
  // has to outlast all these resizes.
  for (const auto& [w, h] : {std::pair{1920, 1080}, {1600, 1200}, {1000, 700}, {800, 600}}) {
    SDL_SetWindowSize(plat::MainSdlWindow(), w, h);
    PumpWindowEvents();  // repainted from the picture, by the window alone
    EXPECT_EQ(plat::LastPresentPath(), w == 800 ? plat::PresentPath::Direct : plat::PresentPath::Scaled);
    EXPECT_EQ(FramePixels(), Expected(picture32, 800, 600, w, h)) << w << "x" << h;
  }

  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, false, plat::SurfaceFormat::Rgb565), plat::SurfaceError::None);
  plat::PresentDisplayPicture(picture16.data(), 800 * 2);
  EXPECT_EQ(plat::LastPresentPath(), plat::PresentPath::Widened);
  EXPECT_EQ(FramePixels(), widened);
  // 1440 x 900 holds the picture at 1.5 times, 1200 x 900. The expected result scales the widened
  // pixels, so the 16-bit picture must look as if it were widened first and scaled afterwards.
  SDL_SetWindowSize(plat::MainSdlWindow(), 1440, 900);
  PumpWindowEvents();
  EXPECT_EQ(plat::LastPresentPath(), plat::PresentPath::Scaled);
  EXPECT_EQ(FramePixels(), Expected(widened, 800, 600, 1440, 900));
}

// Mouse messages come in picture coordinates whatever the window's size.
TEST_F(DisplaySurfaceTest, MouseMessagesMapBackToThePicture) {
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, false, plat::SurfaceFormat::Rgb565), plat::SurfaceError::None);
  // Positions lose the bar, are divided by the scale and are rounded down. At 1600 x 1200, x =
  // 1599 gives 799.5 and so 799. At 1920 x 1080 the scale is 1.8 and the bar 240: (960 - 240) /
  // 1.8 = 400, and y = 1079 gives 599.4 and so 599.
  const struct {
    int windowWidth, windowHeight, x, y, wantX, wantY;
  } cases[] = {
      {800, 600, 10, 20, 10, 20}, {1600, 1200, 1599, 1, 799, 0}, {1920, 1080, 960, 540, 400, 300},
      {1920, 1080, 240, 1079, 0, 599}, {400, 300, 200, 150, 400, 300},
  };
  for (const auto& c : cases) {
    SDL_SetWindowSize(plat::MainSdlWindow(), c.windowWidth, c.windowHeight);
    // Takes out what the resize queued before a click is translated for the new size.
    PumpWindowEvents();
    // The event is built by hand and goes straight to the translator, so the driver's own mouse
    // state has no say in the coordinates.
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = c.x;
    event.button.y = c.y;
    plat::Message message;
    ASSERT_TRUE(plat::TranslateSdlEvent(event, message));
    EXPECT_EQ(message.message, plat::WM_LBUTTONDOWN);
    EXPECT_EQ(message.lParam, plat::MousePosition(c.wantX, c.wantY)) << c.windowWidth << "x" << c.windowHeight;
  }
}

// The windowed size set before opening is the window's; a size the player
// drags it to is what comes back, and full screen keeps it for the return.
// (The dummy video driver's screen is 1024 x 768.)
TEST_F(DisplaySurfaceTest, WindowedSizeIsSetAndReadBack) {
  int width = 0, height = 0;
  plat::SetWindowedSize(1000, 750);
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, false, plat::SurfaceFormat::Rgb565), plat::SurfaceError::None);
  SDL_GetWindowSize(plat::MainSdlWindow(), &width, &height);
  EXPECT_EQ(width, 1000);
  EXPECT_EQ(height, 750);
  SDL_SetWindowSize(plat::MainSdlWindow(), 1010, 700);
  PumpWindowEvents();
  ASSERT_TRUE(plat::WindowedSize(&width, &height));
  EXPECT_EQ(width, 1010);
  EXPECT_EQ(height, 700);
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, true, plat::SurfaceFormat::Rgb565), plat::SurfaceError::None);
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, false, plat::SurfaceFormat::Rgb565), plat::SurfaceError::None);
  SDL_GetWindowSize(plat::MainSdlWindow(), &width, &height);
  EXPECT_EQ(width, 1010);
  EXPECT_EQ(height, 700);
}

// A size the player gives the window is kept through every open, the other
// stack's and a closed spell between them included, not only the one made
// before going full screen.
TEST_F(DisplaySurfaceTest, TheWindowKeepsThePlayersSizeThroughEveryOpen) {
  plat::SetWindowedSize(800, 600);
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, false, plat::SurfaceFormat::Rgb565), plat::SurfaceError::None);
  SDL_Window* const window = plat::MainSdlWindow();
  int width = 0, height = 0;
  SDL_SetWindowSize(window, 900, 700);
  PumpWindowEvents();
  plat::CloseDisplaySurface();  // the front end hands the window over
  ASSERT_TRUE(plat::WindowedSize(&width, &height));
  EXPECT_EQ(width, 900);
  EXPECT_EQ(height, 700);
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, false, plat::SurfaceFormat::Xrgb8888), plat::SurfaceError::None);
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 900);
  EXPECT_EQ(height, 700);
  SDL_SetWindowSize(window, 640, 520);  // dragged during the game
  PumpWindowEvents();
  plat::CloseDisplaySurface();
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, false, plat::SurfaceFormat::Rgb565), plat::SurfaceError::None);
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 520);
  // Closing hides the window first: the size it had is still the one kept.
  SDL_SetWindowSize(window, 700, 500);
  PumpWindowEvents();
  SDL_HideWindow(window);
  ASSERT_TRUE(plat::WindowedSize(&width, &height));
  EXPECT_EQ(width, 700);
  EXPECT_EQ(height, 500);
}

// A window that would run off the usable area of its screen (1024 x 768 under
// the dummy driver) is the largest of the picture's shape that fits, centred
// there; one that fits keeps its size. Made the same way when it comes back
// from full screen.
TEST_F(DisplaySurfaceTest, ARestoredWindowIsFittedToItsScreenKeepingThePicturesShape) {
  SDL_Rect area;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &area), 0);
  ASSERT_EQ(area.w, 1024);
  ASSERT_EQ(area.h, 768);
  const struct {
    int storedWidth, storedHeight;
    int wantWidth, wantHeight;
  } cases[] = {
      {16384, 16384, 1024, 768},  // the largest a stored size may be
      {1920, 1080, 1024, 768},
      {800, 1000, 1024, 768},     // too tall only
      {1200, 400, 1024, 768},
      {1000, 750, 1000, 750},     // fits: kept
      {1024, 768, 1024, 768},
      {300, 600, 300, 600},
  };
  for (const auto& c : cases) {
    for (const bool throughFullScreen : {false, true}) {
      plat::SetWindowedSize(c.storedWidth, c.storedHeight);
      if (throughFullScreen) {
        ASSERT_EQ(plat::OpenDisplaySurface(800, 600, true, plat::SurfaceFormat::Rgb565), plat::SurfaceError::None);
      }
      ASSERT_EQ(plat::OpenDisplaySurface(800, 600, false, plat::SurfaceFormat::Rgb565), plat::SurfaceError::None);
      SDL_Window* const window = plat::MainSdlWindow();
      int width = 0, height = 0, x = 0, y = 0;
      SDL_GetWindowSize(window, &width, &height);
      SDL_GetWindowPosition(window, &x, &y);
      const std::string what = std::to_string(c.storedWidth) + "x" + std::to_string(c.storedHeight) +
                               (throughFullScreen ? " after full screen" : "");
      EXPECT_EQ(width, c.wantWidth) << what;
      EXPECT_EQ(height, c.wantHeight) << what;
      if (width <= 1024 && height <= 768 && (c.wantWidth != c.storedWidth || throughFullScreen)) {
        EXPECT_EQ(x, (1024 - width) / 2) << what;
        EXPECT_EQ(y, (768 - height) / 2) << what;
      }
      ASSERT_TRUE(plat::WindowedSize(&width, &height));
      EXPECT_EQ(width, c.wantWidth) << what << ": the size kept";
      EXPECT_EQ(height, c.wantHeight) << what << ": the size kept";
      // The next case opens on a window made afresh, as at start-up.
      plat::CloseDisplaySurface();
      plat::DestroyWindow(plat::MainWindow());
      ASSERT_NE(plat::CreateMainWindow("Nibblestar", 800, 600, IgnoreMessages), nullptr);
    }
  }
}

}  // namespace

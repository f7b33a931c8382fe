// The real display surfaces on the main window, under SDL's dummy video
// driver.
#include "platform/display_surface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl_window.h"
#include "platform/window.h"

namespace {

intptr_t IgnoreMessages(plat::WindowHandle, uint32_t, uintptr_t, intptr_t) {
  return 0;
}

class DisplaySurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(plat::CreateMainWindow("Nibblestar", 800, 600, IgnoreMessages), nullptr); }
  void TearDown() override {
    plat::CloseDisplaySurface();
    plat::DestroyWindow(plat::MainWindow());
  }
  void PresentGrey(int width, int height, plat::SurfaceFormat format) {
    std::vector<uint8_t> picture(size_t(width) * height * size_t(plat::BytesPerPixel(format)), 0x84);
    plat::PresentDisplayPicture(picture.data(), width * plat::BytesPerPixel(format));
  }
};

TEST_F(DisplaySurfaceTest, WindowedIsAFixedVisibleWindowOfThePicturesSize) {
  EXPECT_NE(plat::OfferedSurfaceFormats(), 0u);
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, false, plat::SurfaceFormat::Rgb565), plat::SurfaceError::None);
  SDL_Window* const window = plat::MainSdlWindow();
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  const uint32_t flags = SDL_GetWindowFlags(window);
  EXPECT_EQ(flags & SDL_WINDOW_HIDDEN, 0u);
  EXPECT_EQ(flags & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE | SDL_WINDOW_FULLSCREEN_DESKTOP), 0u);
  PresentGrey(800, 600, plat::SurfaceFormat::Rgb565);

  void* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(plat::LockDisplaySurface(&pixels, &pitch));
  EXPECT_GE(pitch, 1600);
  EXPECT_FALSE(plat::LockDisplaySurface(&pixels, &pitch));  // once at a time
  plat::UnlockDisplaySurface();
}

TEST_F(DisplaySurfaceTest, FullScreenAndBackAgain) {
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, true, plat::SurfaceFormat::Rgb565), plat::SurfaceError::None);
  SDL_Window* const window = plat::MainSdlWindow();
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  EXPECT_TRUE(plat::DisplaySurfaceIsFullScreen());
  PresentGrey(800, 600, plat::SurfaceFormat::Rgb565);

  // The game's stack takes the window in its own format, then gives it back.
  plat::CloseDisplaySurface();
  EXPECT_FALSE(plat::DisplaySurfaceIsOpen());
  ASSERT_EQ(plat::OpenDisplaySurface(400, 300, true, plat::SurfaceFormat::Xrgb8888), plat::SurfaceError::None);
  PresentGrey(400, 300, plat::SurfaceFormat::Xrgb8888);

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
  plat::PresentDisplaySurface();
  plat::CloseDisplaySurface();
  EXPECT_EQ(plat::OpenDisplaySurface(0, 600, false, plat::SurfaceFormat::Rgb565), plat::SurfaceError::Texture);
  EXPECT_FALSE(plat::DisplaySurfaceIsOpen());
}

}  // namespace

#pragma once
// What the files of the display surface share, and nothing outside them:
// the surface's state and the table of backend operations. The common
// operations are in display_surface.cpp, the window's own framebuffer in
// display_surface_sdl.cpp, the in-memory double in display_surface_double.cpp.

#include "platform/display_surface.h"
#include "platform/picture_scaler.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace plat::surface {

struct SurfaceState {
  bool open = false;
  int width = 0;
  int height = 0;
  SurfaceFormat format = SurfaceFormat::Rgb565;
  bool fullScreen = false;
  bool locked = false;
  // The picture in its own format; while `direct`, the framebuffer holds it
  // instead and this is out of date.
  std::vector<uint8_t> picture;

  int windowedWidth = 0;  // 0: the picture's size
  int windowedHeight = 0;
  PresentPath path = PresentPath::None;

  // The real backend: the window's framebuffer and where the picture lies in it.
  SDL_Surface* frame = nullptr;
  bool frameStale = true;  // the window changed size: ask for its framebuffer again
  bool repaint = true;     // the whole window must be drawn and sent
  bool direct = false;
  bool frame32 = false;  // the framebuffer is 0x00RRGGBB (or with alpha on top)
  PictureLayout layout;
  std::vector<uint32_t> wide;  // a 16-bit picture widened, for the scaler

  // The double.
  uint32_t doubleFormats = FormatBit(SurfaceFormat::Rgb565) | FormatBit(SurfaceFormat::Rgb555) |
                           FormatBit(SurfaceFormat::Xrgb8888);
  SurfaceError doubleFullScreenFailure = SurfaceError::None;
  PresentedPicture presented;
};

extern SurfaceState state;

size_t RowBytes();

// The operations that differ between the window's framebuffer and the
// double, chosen when the double is switched on or off.
struct SurfaceBackend {
  uint32_t (*offeredFormats)();
  // The surface's size, format and picture are set; makes the rest.
  SurfaceError (*open)(int width, int height, bool fullScreen);
  // Where the game writes when the picture lies straight in the window's
  // framebuffer; false: into state.picture.
  bool (*lockedPixels)(void** pixels, int* pitch);
  // Shows picture rows [first, end), already cut to the picture.
  void (*present)(int first, int end);
  // The window's size; false (and nothing written) without a window.
  bool (*windowSize)(int* width, int* height);
  // Takes the window's size as the windowed size while it is shown as a
  // window.
  void (*keepWindowedSize)();
  void (*resized)();
  void (*exposed)();
};

extern const SurfaceBackend SdlSurfaceBackend;
extern const SurfaceBackend DoubleSurfaceBackend;
extern const SurfaceBackend* Backend;

}  // namespace plat::surface

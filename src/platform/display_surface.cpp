/*
 * Keeps the one shared picture with its settings, and sends whatever depends on the window through
 * the Backend table. An open fills in the state first and then calls the backend, which reads it.
 * After that a caller locks, writes and presents; the present drops the lock and passes on a row
 * range cut to the picture.
 */
#include "platform/display_surface.h"

#include <algorithm>
#include <cstring>

#include "platform/display_surface_state.h"

namespace plat {

namespace surface {

SurfaceState state;
const SurfaceBackend* Backend = &SdlSurfaceBackend;

size_t RowBytes() {
  return size_t(state.width) * size_t(BytesPerPixel(state.format));
}

}  // namespace surface

using surface::state;
using surface::Backend;

int BytesPerPixel(SurfaceFormat format) {
  return format == SurfaceFormat::Xrgb8888 ? 4 : 2;
}

uint32_t OfferedSurfaceFormats() {
  return Backend->offeredFormats();
}

SurfaceError OpenDisplaySurface(int width, int height, bool fullScreen, SurfaceFormat format) {
  CloseDisplaySurface();
  if (width <= 0 || height <= 0) {
    return SurfaceError::Texture;
  }
  state.width = width;
  state.height = height;
  state.format = format;
  state.fullScreen = fullScreen;
  // RowBytes reads the width and format set just above. The black rows must exist before the
  // backend opens, since the SDL one may copy them into the framebuffer. 640 x 480 at 2 bytes a
  // pixel takes 480 * 1280 = 614400 bytes.
  state.picture.assign(size_t(height) * surface::RowBytes(), 0);
  state.direct = false;
  state.repaint = true;
  const SurfaceError error = Backend->open(width, height, fullScreen);
  state.open = error == SurfaceError::None;
  if (!state.open) {
    state.picture.clear();
  }
  return error;
}

void CloseDisplaySurface() {
  if (state.locked) {
    UnlockDisplaySurface();
  }
  state.picture.clear();
  state.picture.shrink_to_fit();
  state.wide.clear();
  state.wide.shrink_to_fit();
  state.direct = false;
  state.open = false;
}

bool DisplaySurfaceIsOpen() {
  return state.open;
}

int DisplaySurfaceWidth() {
  return state.width;
}

int DisplaySurfaceHeight() {
  return state.height;
}

SurfaceFormat DisplaySurfaceFormat() {
  return state.format;
}

bool DisplaySurfaceIsFullScreen() {
  return state.fullScreen;
}

bool LockDisplaySurface(void** pixels, int* pitch) {
  if (!state.open || state.locked) {
    return false;
  }
  if (!Backend->lockedPixels(pixels, pitch)) {
    *pixels = state.picture.data();
    *pitch = int(surface::RowBytes());
  }
  // While this is set, the SDL backend sends nothing on a resize or exposure, so a half-written
  // picture is not shown.
  state.locked = true;
  return true;
}

void UnlockDisplaySurface() {
  state.locked = false;
}

void PresentDisplaySurface() {
  PresentDisplayRows(0, state.height);
}

void PresentDisplayRows(int first, int end) {
  if (!state.open) {
    return;
  }
  UnlockDisplaySurface();
  // An empty range still goes to the backend, which may owe a full repaint. With 480 rows, (-5,
  // 500) becomes [0, 480).
  first = std::max(first, 0);
  end = std::min(end, state.height);
  Backend->present(first, end);
}

void PresentDisplayPicture(const void* pixels, int pitch) {
  void* surface = nullptr;
  int surfacePitch = 0;
  if (!LockDisplaySurface(&surface, &surfacePitch)) {
    return;
  }
  // Starts as an empty range, which equal pictures leave as it is. If only rows 10 and 20 differ,
  // it becomes [10, 21) and the equal rows between go along.
  int first = state.height;
  int end = 0;
  for (int row = 0; row < state.height; ++row) {
    uint8_t* const out = static_cast<uint8_t*>(surface) + size_t(row) * size_t(surfacePitch);
    const uint8_t* const in = static_cast<const uint8_t*>(pixels) + size_t(row) * size_t(pitch);
    if (std::memcmp(out, in, surface::RowBytes()) != 0) {
      std::memcpy(out, in, surface::RowBytes());
      first = std::min(first, row);
      end = row + 1;
    }
  }
  UnlockDisplaySurface();
  PresentDisplayRows(first, end);
}

void SetWindowedSize(int width, int height) {
  state.windowedWidth = std::max(0, width);
  state.windowedHeight = std::max(0, height);
}

bool WindowedSize(int* width, int* height) {
  // Picks up a size the window was dragged to before the stored one is read.
  Backend->keepWindowedSize();
  if (state.windowedWidth <= 0 || state.windowedHeight <= 0) {
    return false;
  }
  *width = state.windowedWidth;
  *height = state.windowedHeight;
  return true;
}

void MapWindowPosition(int x, int y, int* pictureX, int* pictureY) {
  // These stand when the backend has no window to measure, as with the double.
  int windowWidth = state.width;
  int windowHeight = state.height;
  Backend->windowSize(&windowWidth, &windowHeight);
  const PictureLayout layout = LayOutPicture(state.width, state.height, windowWidth, windowHeight);
  WindowToPicture(layout, state.width, state.height, x, y, pictureX, pictureY);
}

void DisplayWindowResized() {
  Backend->resized();
}

void DisplayWindowExposed() {
  Backend->exposed();
}

PresentPath LastPresentPath() {
  return state.path;
}

}  // namespace plat

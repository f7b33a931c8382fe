/*
 * Lets tests run without a window: presents copy the shared picture into a record that tests read
 * back. The window operations do nothing, so size and resize calls leave the state alone.
 * Switching the double on or off closes the surface, swaps the Backend table and starts a new
 * record.
 */
#include "platform/display_surface_state.h"

namespace plat {

namespace surface {

namespace {

SurfaceError OpenDouble(int, int, bool fullScreen) {
  // Fails once: a windowed open leaves the failure waiting for the next full-screen one.
  if (fullScreen && state.doubleFullScreenFailure != SurfaceError::None) {
    const SurfaceError error = state.doubleFullScreenFailure;
    state.doubleFullScreenFailure = SurfaceError::None;
    return error;
  }
  return SurfaceError::None;
}

void KeepPresented(int first, int end) {
  PresentedPicture& picture = state.presented;
  picture.width = state.width;
  picture.height = state.height;
  picture.pitch = int(RowBytes());
  picture.format = state.format;
  picture.fullScreen = state.fullScreen;
  picture.firstRow = first;
  picture.endRow = end;
  picture.bytes = state.picture;
  ++picture.presentCount;
}

uint32_t DoubleOfferedFormats() { return state.doubleFormats; }

bool DoubleLockedPixels(void**, int*) { return false; }

void DoublePresent(int first, int end) {
  ++state.presented.presentCalls;
  // The first present after an open covers the whole picture, even when asked for no rows. A
  // second (0, 0) then only raises presentCalls.
  if (state.repaint) {
    first = 0;
    end = state.height;
    state.repaint = false;
  }
  if (first < end) {
    KeepPresented(first, end);
  }
}

bool DoubleWindowSize(int*, int*) { return false; }
void DoubleKeepWindowedSize() {}
void DoubleResized() {}
void DoubleExposed() {}

}  // namespace

const SurfaceBackend DoubleSurfaceBackend = {
    DoubleOfferedFormats, OpenDouble, DoubleLockedPixels, DoublePresent, DoubleWindowSize,
    DoubleKeepWindowedSize, DoubleResized, DoubleExposed,
};

}  // namespace surface

void UseDisplayDouble(bool on) {
  CloseDisplaySurface();
  surface::Backend = on ? &surface::DoubleSurfaceBackend : &surface::SdlSurfaceBackend;
  surface::state.presented = PresentedPicture();
  // Switching on keeps the formats and a failure set beforehand; only switching off resets them.
  if (!on) {
    // The double's settings and the windowed size back for whoever comes next.
    surface::state = surface::SurfaceState{};
  }
}

void SetDoubleOfferedFormats(uint32_t formats) {
  surface::state.doubleFormats = formats;
}

void FailNextDoubleFullScreen(SurfaceError error) {
  surface::state.doubleFullScreenFailure = error;
}

const PresentedPicture& LastPresentedPicture() {
  return surface::state.presented;
}

}  // namespace plat

#include "gamedev/game_screen.h"

#include "settings/settings_store.h"
#include "gamedev/screen_rows.h"
#include "platform/display_surface.h"

#include <algorithm>
#include <cstring>

namespace gamedev {

uint32_t WindowedFlag = 1;
uint32_t ScreenBits = 0;
bool Is555 = false;
uint16_t RedTable[65536];
uint16_t GreenBlueTable[65536];

namespace {

// The screen's texture formats in the order they are tried: 32 bits, then
// 16 bits in either form the renderer has.
constexpr plat::SurfaceFormat ScreenFormats[] = {
    plat::SurfaceFormat::Xrgb8888,
    plat::SurfaceFormat::Rgb565,
    plat::SurfaceFormat::Rgb555,
};

void ClearSurface() {
  void* pixels = nullptr;
  int pitch = 0;
  if (plat::LockDisplaySurface(&pixels, &pitch)) {
    std::memset(pixels, 0, static_cast<size_t>(pitch) * ScreenHeight);
    plat::UnlockDisplaySurface();
  }
}

bool SetUpScreen(bool fullScreen) {
  ReleaseScreenObjects();
  const uint32_t offered = plat::OfferedSurfaceFormats();
  for (const plat::SurfaceFormat format : ScreenFormats) {
    if ((offered & plat::FormatBit(format)) == 0 ||
        plat::OpenDisplaySurface(ScreenWidth, ScreenHeight, fullScreen, format) != plat::SurfaceError::None) {
      continue;
    }
    ScreenBits = format == plat::SurfaceFormat::Xrgb8888 ? 32 : 16;
    if (ScreenBits == 16) {
      Is555 = format == plat::SurfaceFormat::Rgb555;
      BuildConversionTables(Is555, RedTable, GreenBlueTable);
    }
    ClearSurface();
    return true;
  }
  return false;
}

// The plane as it was last doubled onto the screen, row by row; a row that
// has not changed since is not doubled or sent again. Not valid until the
// first frame after the screen opened.
FramePlane ShownPlane;
bool ShownPlaneValid = false;

// The rows of DisplayPlane that differ from ShownPlane doubled into rows
// `pitch` bytes apart in the surface's format; [*first, *end) are the screen
// rows written.
void DoubleChangedRows(uint8_t* target, int pitch, int* first, int* end) {
  const ScreenRows& rows = CurrentScreenRows();
  constexpr size_t PlaneRowBytes = PlaneWidth * sizeof(uint32_t);
  *first = ScreenHeight;
  *end = 0;
  for (int y = 0; y < PlaneHeight; ++y) {
    const uint32_t* const source = DisplayPlane.pixels + y * PlaneWidth;
    uint32_t* const shown = ShownPlane.pixels + y * PlaneWidth;
    if (ShownPlaneValid && std::memcmp(source, shown, PlaneRowBytes) == 0) {
      continue;
    }
    std::memcpy(shown, source, PlaneRowBytes);
    uint8_t* const upper = target + static_cast<size_t>(2 * y) * pitch;
    uint8_t* const lower = target + static_cast<size_t>(2 * y + 1) * pitch;
    if (ScreenBits == 32) {
      rows.doubleRow32(reinterpret_cast<uint32_t*>(upper), source);
      std::memcpy(lower, upper, ScreenWidth * sizeof(uint32_t));
    } else {
      rows.doubleRow16(reinterpret_cast<uint16_t*>(upper), source, RedTable, GreenBlueTable, Is555);
      std::memcpy(lower, upper, ScreenWidth * sizeof(uint16_t));
    }
    *first = std::min(*first, 2 * y);
    *end = 2 * y + 2;
  }
  ShownPlaneValid = true;
}

}  // namespace

void ClearFramePlane(FramePlane* plane) { std::memset(plane->pixels, 0, sizeof(plane->pixels)); }

void ReleaseScreenObjects() { plat::CloseDisplaySurface(); }

bool OpenGameScreen() {
  if (!SetUpScreen(WindowedFlag == 0)) {
    return false;
  }
  ClearFramePlane(&DrawPlane);
  ClearFramePlane(&DisplayPlane);
  ShownPlaneValid = false;
  return true;
}

void BlendFrame() {
  // The afterglow moves on every frame, even one that cannot be drawn.
  CurrentScreenRows().afterglow(DisplayPlane.pixels, DrawPlane.pixels, PlaneWidth * PlaneHeight);
}

void ShowFrame() {
  // Window and full screen show the same 800 x 600 picture: it is doubled
  // straight into the surface in the surface's own format, only where it
  // changed; a frame that changed nothing (a paused game once the afterglow
  // has settled) sends nothing.
  void* pixels = nullptr;
  int pitch = 0;
  if (plat::LockDisplaySurface(&pixels, &pitch)) {
    int first = 0;
    int end = 0;
    DoubleChangedRows(static_cast<uint8_t*>(pixels), pitch, &first, &end);
    plat::UnlockDisplaySurface();
    plat::PresentDisplayRows(first, end);
  }
  Draw.target = &DrawPlane;
}

void PresentFrame() {
  BlendFrame();
  ShowFrame();
}

}  // namespace gamedev

#pragma once
// Display surfaces: the picture of the main window, for both display stacks
// (the front end's 16-bit canvas and the game's screen). One renderer and one
// streaming texture on the main window; only one stack holds them at a time,
// and closing hands the window over cleanly to the other.
//
// Windowed is a fixed client area of width x height with a title bar. Full
// screen is borderless full-desktop (the monitor's mode is not changed) with
// the picture scaled to fit and letterboxed; the renderer's logical size maps
// mouse positions back to picture coordinates.
//
// A test double keeps the last presented picture in memory instead.

#include <cstdint>
#include <vector>

namespace plat {

enum class SurfaceFormat : uint8_t {
  Rgb565,    // 16 bits: 5 red, 6 green, 5 blue
  Rgb555,    // 16 bits: 1 unused, 5 red, 5 green, 5 blue
  Xrgb8888,  // 32 bits: 0x00RRGGBB
};

// Bit (1 << format) of a format set.
constexpr uint32_t FormatBit(SurfaceFormat format) {
  return 1u << static_cast<uint32_t>(format);
}

int BytesPerPixel(SurfaceFormat format);

// Why an open failed; the callers turn it into their own error numbers.
enum class SurfaceError : uint8_t {
  None,
  NoWindow,    // there is no main window
  Renderer,    // no renderer could be made for the window
  FullScreen,  // the window could not be made full-desktop
  Texture,     // no streaming texture of that size and format
};

// The formats the renderer handles without converting (a set of FormatBit).
// Makes the renderer when the surface is closed; 0 when there is none.
uint32_t OfferedSurfaceFormats();

// Closes whatever is open, restyles the window and makes the streaming texture.
SurfaceError OpenDisplaySurface(int width, int height, bool fullScreen, SurfaceFormat format);

// Releases the texture and the renderer; the window's style stays. Nothing
// happens when nothing is open.
void CloseDisplaySurface();

bool DisplaySurfaceIsOpen();
int DisplaySurfaceWidth();
int DisplaySurfaceHeight();
SurfaceFormat DisplaySurfaceFormat();
bool DisplaySurfaceIsFullScreen();

// Writes straight into the surface: width x height pixels of its format, rows
// `pitch` bytes apart. False (and nothing to unlock) when it is not open.
bool LockDisplaySurface(void** pixels, int* pitch);
void UnlockDisplaySurface();

// Shows the surface's contents on the window.
void PresentDisplaySurface();

// Copies a whole picture (rows `pitch` bytes apart, in the surface's format)
// into the surface and shows it.
void PresentDisplayPicture(const void* pixels, int pitch);

// Test double: while on, no SDL is touched; the surface lives in memory and
// each present keeps a copy of the picture.
void UseDisplayDouble(bool on);
// What the double reports as offered formats (default: all three).
void SetDoubleOfferedFormats(uint32_t formats);
// The next open of the double in full screen fails with this error.
void FailNextDoubleFullScreen(SurfaceError error);

struct PresentedPicture {
  int width = 0;
  int height = 0;
  int pitch = 0;  // bytes per row of `bytes`: width x bytes per pixel
  SurfaceFormat format = SurfaceFormat::Rgb565;
  bool fullScreen = false;
  int presentCount = 0;  // presents since the double was switched on
  std::vector<uint8_t> bytes;
};
const PresentedPicture& LastPresentedPicture();

}  // namespace plat

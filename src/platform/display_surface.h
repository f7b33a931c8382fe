#pragma once
// Display surfaces: the picture of the main window, for both display stacks
// (the front end's 16-bit canvas and the game's screen); only one stack holds
// the surface at a time, and closing hands the window over to the other.
//
// The picture goes out through the window's own framebuffer (X shared
// memory), with no GL context and no threads of its own. Shown 1:1 in a
// framebuffer of its own format, the surface is that framebuffer: what the
// caller writes is what the window shows. Otherwise the surface is a picture
// in memory that each present widens to the framebuffer's 32 bits, or scales
// to fit the window with its shape kept between black bars (full screen, a
// window dragged larger or smaller). Mouse positions map back through the
// same layout (MapWindowPosition).
//
// Only what changed is sent: the caller says which rows it changed
// (PresentDisplayRows), and a present of none sends nothing. The framebuffer
// keeps the picture, so a window uncovered or resized is repainted from it
// without the caller.
//
// Windowed is a resizable window with a title bar, opened at the windowed
// size (SetWindowedSize; the picture's size until one is set), which then
// follows the size the window has whenever it is shown as a window. A window
// that would run off the usable area of its screen is made the largest of
// the picture's shape that fits. It is centred there when it first shows,
// when it comes back from full screen and when it had to shrink. Full screen
// is borderless full-desktop; the monitor's mode is not changed.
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
  NoWindow,     // there is no main window
  Framebuffer,  // the window has no framebuffer
  FullScreen,   // the window could not be made full-desktop
  Texture,      // no picture of that size
};

// The formats the window shows without converting (a set of FormatBit):
// the framebuffer's own; 32 bits where it has another of its own.
uint32_t OfferedSurfaceFormats();

// Closes whatever is open, restyles the window and makes the surface, all
// black.
SurfaceError OpenDisplaySurface(int width, int height, bool fullScreen, SurfaceFormat format);

// Lets the surface go; the window's style and picture stay. Nothing happens
// when nothing is open.
void CloseDisplaySurface();

bool DisplaySurfaceIsOpen();
int DisplaySurfaceWidth();
int DisplaySurfaceHeight();
SurfaceFormat DisplaySurfaceFormat();
bool DisplaySurfaceIsFullScreen();

// Writes straight into the surface: width x height pixels of its format, rows
// `pitch` bytes apart, holding the picture last presented. False (and
// nothing to unlock) when it is not open.
bool LockDisplaySurface(void** pixels, int* pitch);
void UnlockDisplaySurface();

// Shows the surface on the window: all of it, or only rows [first, end) of
// the picture, the ones the caller changed since the last present. No rows
// send nothing.
void PresentDisplaySurface();
void PresentDisplayRows(int first, int end);

// Copies a whole picture (rows `pitch` bytes apart, in the surface's format)
// into the surface and shows the rows that differ from what it held.
void PresentDisplayPicture(const void* pixels, int pitch);

// The window's size while windowed: set before opening windowed (the stored
// size), read back to store it (what the player dragged it to). False when
// neither a size was set nor a window opened.
void SetWindowedSize(int width, int height);
bool WindowedSize(int* width, int* height);

// A position in the window to the picture pixel under it (outside the
// picture over the bars), by the layout of the picture last opened.
void MapWindowPosition(int x, int y, int* pictureX, int* pictureY);

// For the window's event pump: the window was resized, or uncovered, and is
// repainted from the framebuffer or the picture.
void DisplayWindowResized();
void DisplayWindowExposed();

// How the last present reached the window, for the measurements.
enum class PresentPath : uint8_t {
  None,      // nothing presented yet
  Direct,    // written straight into the framebuffer
  Widened,   // 1:1, widened to the framebuffer's 32 bits
  Scaled,    // our scaler into the framebuffer
  Converted, // SDL's blitter, for a framebuffer of another format
};
PresentPath LastPresentPath();

// Test double: while on, no SDL is touched; the surface lives in memory and
// each present keeps a copy of the picture. Switching it off puts the
// surface's state back as at start: its settings and the windowed size.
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
  int presentCalls = 0;  // presents asked for, since the double was switched on
  int presentCount = 0;  // those of them that sent something
  int firstRow = 0;      // the rows the last of them sent
  int endRow = 0;
  std::vector<uint8_t> bytes;
};
const PresentedPicture& LastPresentedPicture();

}  // namespace plat

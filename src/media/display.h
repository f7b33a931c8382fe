#pragma once
// The display device: puts a canvas on the screen while the front end runs.
// Windowed, the canvas is shown in the window (scaled to fit when the player
// has dragged it to another size); full screen, the window covers the desktop
// with the picture scaled to fit. Switching is just another OpenDisplay; the
// game screen takes the window over between a CloseDisplay and the next
// OpenDisplay.
//
// Every present writes only the rows that differ from the picture on the
// screen and sends only those; a still menu sends nothing at all.

#include <cstdint>

#include "media/canvas.h"
#include "platform/window.h"

namespace media {

// Writes a whole canvas into surface memory, rows DisplayState.rowSkip bytes
// apart past the written ones; rows already holding those pixels are left,
// and the changed ones are noted in DisplayState.
using PresentConverter = void (*)(const Canvas* canvas, void* surface);

struct DisplayRecord {
  plat::WindowHandle window = nullptr;
  bool windowed = false;  // the mode of the last OpenDisplay, stored before it can fail
  int32_t width = 0;      // the size of the last OpenDisplay
  int32_t height = 0;
  bool surfaceOpen = false;  // the display surface exists, windowed or full screen
  int32_t rowSkip = 0;       // surface pitch minus the bytes written per row
  PresentConverter presentConverter = nullptr;
  int32_t firstChanged = 0;  // the surface rows [firstChanged, endChanged) written since the last present
  int32_t endChanged = 0;
};

extern DisplayRecord DisplayState;

// Closes, stores the arguments, then opens in the chosen mode. False with the
// reason in LastError: ErrorCreateDirectDraw no framebuffer for the window,
// ErrorSetDisplayMode the window cannot go full screen, ErrorCreateSurface
// no surface of that size.
bool OpenDisplay(plat::WindowHandle window, int32_t width, int32_t height, bool windowed);

// Lets the surface go; the window's style and DisplayState.windowed stay.
void CloseDisplay();

// Shows a canvas of the display's size; of a larger one the top-left part.
// False when the screen already showed exactly that picture and nothing was
// sent; true when rows were sent, or when nothing is open to tell.
bool PresentCanvas(const Canvas* canvas);

// Copies the w x h rectangle at (sx, sy) of the canvas to (dx, dy) of the
// window's picture. KeepField means 0 for dx and dy and the canvas's own
// position and size for the rest. False (ErrorBlitToGdi) when it cannot be done.
bool CanvasToDC(const Canvas* canvas, int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w, int32_t h);

// The present converters: RGB565 unchanged, or to RGB555.
void PresentCopy(const Canvas* canvas, void* surface);
void PresentTo555(const Canvas* canvas, void* surface);

}  // namespace media

/*
 * Moves a 16-bit canvas into a locked platform surface and hands on the range of rows that came
 * out different. PresentCanvas takes one of two paths: windowed through the clipping copy in
 * CanvasToDC, full screen through the converter that OpenDisplay picked for the surface format.
 * Both end in the same compare-and-copy step, which widens the changed range in DisplayState;
 * PresentChangedRows then passes that range on and empties it. OpenDisplay has to succeed before a
 * present does anything.
 */
#include "media/display.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "media/errors.h"
#include "platform/display_surface.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace media {

DisplayRecord DisplayState;

namespace {

// The surface's own format: RGB565 where the renderer takes it as it is,
// RGB555 where only that is native; otherwise RGB565 converted by the renderer.
plat::SurfaceFormat ChooseFormat() {
  const uint32_t offered = plat::OfferedSurfaceFormats();
  if ((offered & plat::FormatBit(plat::SurfaceFormat::Rgb565)) == 0 &&
      (offered & plat::FormatBit(plat::SurfaceFormat::Rgb555)) != 0) {
    return plat::SurfaceFormat::Rgb555;
  }
  return plat::SurfaceFormat::Rgb565;
}

int32_t ErrorOf(plat::SurfaceError error) {
  switch (error) {
    case plat::SurfaceError::None:
      return ErrorNone;
    case plat::SurfaceError::FullScreen:
      return ErrorSetDisplayMode;
    case plat::SurfaceError::Texture:
      return ErrorCreateSurface;
    case plat::SurfaceError::NoWindow:
    case plat::SurfaceError::Framebuffer:
      break;
  }
  return ErrorCreateDirectDraw;
}

// The shift moves red and green down one bit and the mask drops green's lowest bit, while blue
// stays in place: 0x07E0, full green, becomes 0x03E0, and 0xFFFF becomes 0x7FFF.
uint16_t To555(uint16_t p) {
  return uint16_t(((p >> 1) & 0xFFE0) | (p & 0x001F));
}

// The rows and columns of a canvas that fit the display.
void PresentedSize(const Canvas* canvas, int32_t* cols, int32_t* rows) {
  *cols = std::max(0, std::min(canvas->width, DisplayState.width));
  *rows = std::max(0, std::min(canvas->height, DisplayState.height));
}

// The rows are kept as one half-open range, empty when its first row is not below its end. Rows 5
// and 9 give [5, 10), so unchanged rows between them are included.
void NoteChangedRow(int64_t row) {
  if (DisplayState.firstChanged >= DisplayState.endChanged) {
    DisplayState.firstChanged = int32_t(row);
    DisplayState.endChanged = int32_t(row + 1);
    return;
  }
  DisplayState.firstChanged = std::min(DisplayState.firstChanged, int32_t(row));
  DisplayState.endChanged = std::max(DisplayState.endChanged, int32_t(row + 1));
}

// One surface row made to hold `bytes` bytes of `in`; noted when it changed.
void CopyRowIfChanged(uint8_t* out, const void* in, size_t bytes, int64_t surfaceRow) {
  if (bytes > 0 && std::memcmp(out, in, bytes) != 0) {
    std::memcpy(out, in, bytes);
    NoteChangedRow(surfaceRow);
  }
}

// Canvas pixels converted to 5-5-5, eight at a time where the processor can.
void ConvertRowTo555(uint16_t* q, const uint16_t* p, int64_t cols) {
  int64_t c = 0;
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(short(0xFFE0));
  const __m128i blue = _mm_set1_epi16(0x001F);
  for (; c + 8 <= cols; c += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + c));
    const __m128i w = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 1), high), _mm_and_si128(v, blue));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q + c), w);
  }
#endif
  // The rest of a row one pixel at a time, whatever the width.
  for (; c < cols; ++c) {
    q[c] = To555(p[c]);
  }
}

// A row converted aside first, so an unchanged one is not written.
void ConvertRowIfChanged(uint16_t* out, const uint16_t* in, int64_t cols, int64_t surfaceRow) {
  // Shared by all calls and resized each time, so its memory is reused from row to row; two calls
  // must not run at once.
  static std::vector<uint16_t> row;
  row.resize(size_t(std::max<int64_t>(cols, 0)));
  ConvertRowTo555(row.data(), in, cols);
  CopyRowIfChanged(reinterpret_cast<uint8_t*>(out), row.data(), row.size() * 2, surfaceRow);
}

// Sends what the writes since the last present changed; nothing when none
// did. True when something was sent.
bool PresentChangedRows() {
  const bool changed = DisplayState.firstChanged < DisplayState.endChanged;
  plat::PresentDisplayRows(DisplayState.firstChanged, DisplayState.endChanged);
  DisplayState.firstChanged = 0;
  DisplayState.endChanged = 0;
  return changed;
}

}  // namespace

bool OpenDisplay(plat::WindowHandle window, int32_t width, int32_t height, bool windowed) {
  // The old surface goes first and surfaceOpen becomes false, so a failed open leaves the display
  // closed and PresentCanvas returns without drawing.
  CloseDisplay();
  DisplayState.window = window;
  DisplayState.windowed = windowed;
  DisplayState.width = width;
  DisplayState.height = height;

  const plat::SurfaceFormat format = ChooseFormat();
  const plat::SurfaceError error = plat::OpenDisplaySurface(width, height, !windowed, format);
  if (error != plat::SurfaceError::None) {
    LastError = ErrorOf(error);
    return false;
  }
  DisplayState.surfaceOpen = true;
  DisplayState.presentConverter = format == plat::SurfaceFormat::Rgb555 ? PresentTo555 : PresentCopy;
  return true;
}

void CloseDisplay() {
  if (DisplayState.surfaceOpen) {
    plat::CloseDisplaySurface();
  }
  DisplayState.surfaceOpen = false;
}

bool PresentCanvas(const Canvas* canvas) {
  if (!DisplayState.surfaceOpen || canvas->pixels == nullptr) {
    return true;
  }
  if (DisplayState.windowed) {
    // The KeepField arguments select the canvas's own position and size. The result is dropped:
    // after a failure the code stays in LastError and rows noted earlier are still presented.
    CanvasToDC(canvas, 0, 0, KeepField, KeepField, KeepField, KeepField);
    return PresentChangedRows();
  }
  void* surface = nullptr;
  int pitch = 0;
  if (plat::LockDisplaySurface(&surface, &pitch)) {
    int32_t cols, rows;
    PresentedSize(canvas, &cols, &rows);
    // Must be set before the converter runs, which adds it to the bytes written to reach the next
    // row. With 640 columns and a pitch of 1536 it is 1536 - 1280 = 256.
    DisplayState.rowSkip = pitch - 2 * cols;
    DisplayState.presentConverter(canvas, surface);
    plat::UnlockDisplaySurface();
  }
  // Even when the lock failed: whatever changed before is shown.
  return PresentChangedRows();
}

bool CanvasToDC(const Canvas* canvas, int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w, int32_t h) {
  if (dx == KeepField) dx = 0;
  if (dy == KeepField) dy = 0;
  if (sx == KeepField) sx = canvas->x;
  if (sy == KeepField) sy = canvas->y;
  if (w == KeepField) w = canvas->width;
  if (h == KeepField) h = canvas->height;

  void* surface = nullptr;
  int pitch = 0;
  // The pixels are tested first, so a canvas without a picture never takes the lock and this exit
  // has nothing to unlock.
  if (canvas->pixels == nullptr || !plat::LockDisplaySurface(&surface, &pitch)) {
    LastError = ErrorBlitToGdi;
    return false;
  }
  // The rectangle, cut to both the canvas and the surface.
  int64_t x0 = sx, y0 = sy, x1 = int64_t(sx) + w, y1 = int64_t(sy) + h;
  int64_t tx = dx, ty = dy;
  // Cutting the start on one side moves the start on the other by the same amount. With sx = -10,
  // dx = 5 and w = 100, x0 becomes 0 and tx 15 while x1 stays 90, so 90 columns land at 15.
  if (x0 < 0) { tx -= x0; x0 = 0; }
  if (y0 < 0) { ty -= y0; y0 = 0; }
  if (tx < 0) { x0 -= tx; tx = 0; }
  if (ty < 0) { y0 -= ty; ty = 0; }
  // Uses the cut x0 and tx, so it has to follow the four lines above. An end at or before its
  // start means nothing is copied.
  x1 = std::min<int64_t>({x1, canvas->width, x0 + plat::DisplaySurfaceWidth() - tx});
  y1 = std::min<int64_t>({y1, canvas->height, y0 + plat::DisplaySurfaceHeight() - ty});

  const bool to555 = plat::DisplaySurfaceFormat() == plat::SurfaceFormat::Rgb555;
  for (int64_t row = y0; row < y1; ++row) {
    const uint16_t* const in = reinterpret_cast<const uint16_t*>(
        reinterpret_cast<const uint8_t*>(canvas->pixels) + row * canvas->pitch) + x0;
    uint16_t* const out = reinterpret_cast<uint16_t*>(
        static_cast<uint8_t*>(surface) + (ty + row - y0) * pitch) + tx;
    const int64_t surfaceRow = ty + row - y0;
    // The conversion takes a column count of zero or less as an empty row; the plain copy needs
    // its own test, since a negative count turned into size_t would be huge.
    if (to555) {
      ConvertRowIfChanged(out, in, x1 - x0, surfaceRow);
    } else if (x1 > x0) {
      CopyRowIfChanged(reinterpret_cast<uint8_t*>(out), in, size_t(x1 - x0) * 2, surfaceRow);
    }
  }
  plat::UnlockDisplaySurface();
  return true;
}

void PresentCopy(const Canvas* canvas, void* surface) {
  int32_t cols, rows;
  PresentedSize(canvas, &cols, &rows);
  const uint8_t* in = reinterpret_cast<const uint8_t*>(canvas->pixels);
  uint8_t* out = static_cast<uint8_t*>(surface);
  for (int32_t r = 0; r < rows; ++r) {
    CopyRowIfChanged(out, in, size_t(cols) * 2, r);
    in += canvas->pitch;
    // Written bytes plus rowSkip make one surface pitch, provided cols is the value PresentCanvas
    // used for rowSkip.
    out += size_t(cols) * 2 + DisplayState.rowSkip;
  }
}

void PresentTo555(const Canvas* canvas, void* surface) {
  int32_t cols, rows;
  PresentedSize(canvas, &cols, &rows);
  const uint8_t* in = reinterpret_cast<const uint8_t*>(canvas->pixels);
  uint8_t* out = static_cast<uint8_t*>(surface);
  for (int32_t r = 0; r < rows; ++r) {
    ConvertRowIfChanged(reinterpret_cast<uint16_t*>(out), reinterpret_cast<const uint16_t*>(in), cols, r);
    in += canvas->pitch;
    out += size_t(cols) * 2 + DisplayState.rowSkip;
  }
}

}  // namespace media

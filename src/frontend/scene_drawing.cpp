#include "frontend/scene_drawing.h"

#include "shell/shell_state.h"
#include "shell/front_end_screen.h"
#include "media/canvas.h"

#include <algorithm>

namespace frontend {

bool PointerWithin(const TextBox& box) {
  return box.x <= shell::InputState.mouseX && shell::InputState.mouseX < box.x + box.w &&
         box.y <= shell::InputState.mouseY && shell::InputState.mouseY < box.y + box.h;
}

void DrawOnWhite(media::Canvas* picture) {
  media::FillCanvas(&shell::ScreenCanvas, ColourWhite);
  DrawCanvas(picture, &shell::ScreenCanvas, media::KeepField, media::KeepField, media::KeepField,
             media::KeepField, media::KeepField, media::KeepField);
}

namespace {

// Fills [x0, x1) x [y0, y1), clipped to the canvas.
void FillBox(media::Canvas* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, canvas->width);
  y1 = std::min(y1, canvas->height);
  for (int32_t y = y0; y < y1; ++y) {
    uint16_t* const row = canvas->pixels + static_cast<size_t>(y) * (canvas->pitch / 2);
    std::fill(row + std::min(x0, x1), row + x1, colour);
  }
}

// How far a rounded corner of radius r pulls the edge in at row `row`
// (0 the outermost) of the corner.
int32_t CornerInset(int32_t r, int32_t row) {
  if (row >= r) {
    return 0;
  }
  // The circle's edge in the middle of the row, rounded to the pixel.
  const int32_t dy2 = (2 * (r - row) - 1) * (2 * (r - row) - 1);  // (2 dy)^2
  int32_t dx = r;
  while (dx > 0 && 4 * dx * dx + dy2 > 4 * r * r) {
    --dx;
  }
  return r - dx;
}

}  // namespace

void DrawBoxFrame(media::Canvas* canvas, int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness,
                  int32_t radius, uint32_t colour) {
  const uint16_t c = static_cast<uint16_t>(colour);
  const int32_t t = std::min({thickness, w / 2, h / 2});
  const int32_t r = std::clamp(radius, t, std::min(w, h) / 2);
  if (t <= 0) {
    return;
  }
  for (int32_t row = 0; row < h; ++row) {
    const int32_t fromEdge = std::min(row, h - 1 - row);
    const int32_t outer = CornerInset(r, fromEdge);
    if (fromEdge < t) {
      FillBox(canvas, x + outer, y + row, x + w - outer, y + row + 1, c);
      continue;
    }
    // The inside edge: the same corner shape, thickness pixels in.
    const int32_t inner = t + CornerInset(r - t, fromEdge - t);
    FillBox(canvas, x + outer, y + row, x + inner, y + row + 1, c);
    FillBox(canvas, x + w - inner, y + row, x + w - outer, y + row + 1, c);
  }
}

}  // namespace frontend

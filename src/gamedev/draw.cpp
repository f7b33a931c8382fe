/*
 * Draws points, lines and rectangles in one flat colour, straight into the target plane's pixel
 * array. Each shape is cut to the clip rectangle first, and y * PlaneWidth + x is then used with
 * no further test. SetClipRect keeps every nonempty clip inside the plane; code that sets
 * Draw.clip by hand must do the same, or writes leave the array.
 */
#include "gamedev/draw.h"

#include <algorithm>
#include <utility>

namespace gamedev {

FramePlane DrawPlane;
FramePlane ScenePlane;
FramePlane DisplayPlane;

DrawState Draw = {&DrawPlane, {0, 0, PlaneWidth - 1, PlaneHeight - 1}, 0x00FFFFFFu};

void SetClipRect(int x1, int y1, int x2, int y2) {
  if (x2 < x1) {
    std::swap(x1, x2);
  }
  if (y2 < y1) {
    std::swap(y1, y2);
  }
  // A rectangle off the plane ends with its sides crossed: x 450..500 gives left 450 and right
  // 399, so no x passes both tests.
  Draw.clip.left = std::max(x1, 0);
  Draw.clip.top = std::max(y1, 0);
  Draw.clip.right = std::min(x2, PlaneWidth - 1);
  Draw.clip.bottom = std::min(y2, PlaneHeight - 1);
}

void ResetClipRect() {
  SetClipRect(0, 0, PlaneWidth - 1, PlaneHeight - 1);
}

void PutPixel(int x, int y) {
  if (x < Draw.clip.left || x > Draw.clip.right || y < Draw.clip.top || y > Draw.clip.bottom) {
    return;
  }
  Draw.target->pixels[y * PlaneWidth + x] = Draw.color;
}

void DrawHLine(int x1, int x2, int y) {
  if (x2 < x1) {
    std::swap(x1, x2);
  }
  x1 = std::max(x1, Draw.clip.left);
  x2 = std::min(x2, Draw.clip.right);
  if (y < Draw.clip.top || y > Draw.clip.bottom || x1 > x2) {
    return;
  }
  uint32_t* const row = Draw.target->pixels + y * PlaneWidth;
  // std::fill stops before its end pointer, so the + 1 keeps x2 in.
  std::fill(row + x1, row + x2 + 1, Draw.color);
}

void DrawVLine(int y1, int y2, int x) {
  if (y2 < y1) {
    std::swap(y1, y2);
  }
  y1 = std::max(y1, Draw.clip.top);
  y2 = std::min(y2, Draw.clip.bottom);
  if (x < Draw.clip.left || x > Draw.clip.right || y1 > y2) {
    return;
  }
  uint32_t* pixel = Draw.target->pixels + y1 * PlaneWidth + x;
  for (int y = y1; y <= y2; ++y, pixel += PlaneWidth) {
    *pixel = Draw.color;
  }
}

void DrawRect(int x1, int y1, int x2, int y2) {
  DrawHLine(x1, x2, y1);
  DrawHLine(x1, x2, y2);
  DrawVLine(y1, y2, x1);
  DrawVLine(y1, y2, x2);
}

void FillRect(int x1, int y1, int x2, int y2) {
  if (y2 < y1) {
    std::swap(y1, y2);
  }
  // Only the rows inside the clip rectangle can draw anything.
  y1 = std::max(y1, Draw.clip.top);
  // With y2 at most 299 from here on, ++y cannot overflow, whatever height was asked for.
  y2 = std::min(y2, Draw.clip.bottom);
  for (int y = y1; y <= y2; ++y) {
    DrawHLine(x1, x2, y);
  }
}

}  // namespace gamedev

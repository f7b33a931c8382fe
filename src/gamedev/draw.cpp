#include "gamedev/draw.h"

#include <algorithm>
#include <utility>

FramePlane DrawPlane;
FramePlane ScenePlane;
FramePlane DisplayPlane;

FramePlane* DrawTarget = &DrawPlane;
int32_t ClipLeft = 0;
int32_t ClipTop = 0;
int32_t ClipRight = PlaneWidth - 1;
int32_t ClipBottom = PlaneHeight - 1;
uint32_t DrawColor = 0x00FFFFFFu;

void SetClipRect(int x1, int y1, int x2, int y2) {
  if (x2 < x1) {
    std::swap(x1, x2);
  }
  if (y2 < y1) {
    std::swap(y1, y2);
  }
  ClipLeft = std::max(x1, 0);
  ClipTop = std::max(y1, 0);
  ClipRight = std::min(x2, PlaneWidth - 1);
  ClipBottom = std::min(y2, PlaneHeight - 1);
}

void ResetClipRect() {
  SetClipRect(0, 0, PlaneWidth - 1, PlaneHeight - 1);
}

void PutPixel(int x, int y) {
  if (x < ClipLeft || x > ClipRight || y < ClipTop || y > ClipBottom) {
    return;
  }
  DrawTarget->pixels[y * PlaneWidth + x] = DrawColor;
}

void DrawHLine(int x1, int x2, int y) {
  if (x2 < x1) {
    std::swap(x1, x2);
  }
  x1 = std::max(x1, ClipLeft);
  x2 = std::min(x2, ClipRight);
  if (y < ClipTop || y > ClipBottom || x1 > x2) {
    return;
  }
  uint32_t* const row = DrawTarget->pixels + y * PlaneWidth;
  std::fill(row + x1, row + x2 + 1, DrawColor);
}

void DrawVLine(int y1, int y2, int x) {
  if (y2 < y1) {
    std::swap(y1, y2);
  }
  y1 = std::max(y1, ClipTop);
  y2 = std::min(y2, ClipBottom);
  if (x < ClipLeft || x > ClipRight || y1 > y2) {
    return;
  }
  uint32_t* pixel = DrawTarget->pixels + y1 * PlaneWidth + x;
  for (int y = y1; y <= y2; ++y, pixel += PlaneWidth) {
    *pixel = DrawColor;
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
  y1 = std::max(y1, ClipTop);
  y2 = std::min(y2, ClipBottom);
  for (int y = y1; y <= y2; ++y) {
    DrawHLine(x1, x2, y);
  }
}

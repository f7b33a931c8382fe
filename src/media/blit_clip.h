#pragma once
// The clipping shared by every drawing mode.

#include <cstdint>

#include "media/canvas.h"

namespace media {

struct BlitRegion {
  int32_t rows;
  int32_t cols;
  int32_t sourceRow;  // first source row and column drawn
  int32_t sourceCol;
  int32_t destRow;  // where they land
  int32_t destCol;
};

// The part of a source at (sx, sy) of sw x sh that lands on the destination.
// False when nothing does.
inline bool ClipBlit(const Canvas& destination, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                     BlitRegion* region) {
  // Positions may be anywhere in int32: work in 64 bits.
  int64_t rows = sh;
  const int64_t d = int64_t(destination.y) - sy;
  if (d < 0) {
    rows += d;
    if (rows <= 0) {
      return false;
    }
    region->sourceRow = int32_t(-d);
    region->destRow = 0;
  } else {
    if (d >= destination.height) {
      return false;
    }
    region->sourceRow = 0;
    region->destRow = int32_t(d);
  }
  if (region->destRow + rows > destination.height) {
    rows = destination.height - region->destRow;
  }

  int64_t cols = sw;
  const int64_t e = int64_t(destination.x) - sx;
  if (e < 0) {
    cols += e;
    if (cols <= 0) {
      return false;
    }
    region->sourceCol = int32_t(-e);
    region->destCol = 0;
  } else {
    if (e >= destination.width) {
      return false;
    }
    region->sourceCol = 0;
    region->destCol = int32_t(e);
  }
  if (region->destCol + cols > destination.width) {
    cols = destination.width - region->destCol;
  }
  if (rows <= 0 || cols <= 0) {
    return false;
  }
  region->rows = int32_t(rows);
  region->cols = int32_t(cols);
  return true;
}

}  // namespace media

// The nine ways of putting a GameImage onto the drawing target.

#include <climits>
#include <cstring>

#include "gamedev/draw.h"
#include "gamedev/pixel_rows.h"

namespace gamedev {

namespace {

// The part of an image at (x, y) that lies inside the clip rectangle, as
// matching rows of the plane and of the image.
struct ImageSpan {
  uint32_t* plane;        // first plane pixel drawn
  uint32_t* image;        // the image pixel that goes there
  int columns;
  int rows;
  int imageStride;
};

// Works out the visible part of the image; on false nothing is visible and span is left unfilled.
// Example: with clip.left 0 and the other edges far away, an image 10 wide at x = -3 gives left 0
// and right 6, so 7 columns are drawn, starting at image column 3.
bool ClipImage(int x, int y, const GameImage* image, ImageSpan& span) {
  // 64-bit sizes keep x + w and y + h from overflowing for positions near the ends of int.
  const int64_t w = image->width;
  const int64_t h = image->height;
  if (w <= 0 || h <= 0) {
    return false;
  }
  // The clip's right and bottom edges belong to it: an image at x == clip.right still shows one
  // column, while one with x + w == clip.left shows none.
  if (x > Draw.clip.right || y > Draw.clip.bottom || x + w <= Draw.clip.left || y + h <= Draw.clip.top) {
    return false;
  }
  const int64_t left = x > Draw.clip.left ? x : Draw.clip.left;
  const int64_t top = y > Draw.clip.top ? y : Draw.clip.top;
  const int64_t right = x + w - 1 < Draw.clip.right ? x + w - 1 : Draw.clip.right;
  const int64_t bottom = y + h - 1 < Draw.clip.bottom ? y + h - 1 : Draw.clip.bottom;
  // Catches an inside-out clip rectangle, which a large image can get past the tests above.
  if (left > right || top > bottom) {
    return false;
  }
  span.plane = Draw.target->pixels + top * PlaneWidth + left;
  // The const is dropped because GrabImage writes into the image through this same pointer.
  span.image = const_cast<uint32_t*>(image->pixels) + (top - y) * w + (left - x);
  span.columns = static_cast<int>(right - left + 1);
  span.rows = static_cast<int>(bottom - top + 1);
  span.imageStride = static_cast<int>(w);
  return true;
}

// Calls op once for each visible row, with count at least 1. A null image or one wholly outside
// the clip draws nothing.
template <typename RowOp>
void ForEachRow(int x, int y, const GameImage* image, RowOp op) {
  ImageSpan span;
  if (image == nullptr || !ClipImage(x, y, image, span)) {
    return;
  }
  uint32_t* plane = span.plane;
  uint32_t* pixels = span.image;
  for (int row = 0; row < span.rows; ++row) {
    op(plane, pixels, span.columns);
    plane += PlaneWidth;
    pixels += span.imageStride;
  }
}

void CopyRow(uint32_t* plane, const uint32_t* pixels, int count) {
  std::memcpy(plane, pixels, static_cast<size_t>(count) * sizeof(uint32_t));
}

int ClampToInt(int64_t value) {
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace

// Runs the copy the other way, from plane to image. Image pixels that fall outside the clip keep
// their old contents.
void GrabImage(int x, int y, GameImage* image) {
  ForEachRow(x, y, image, [](uint32_t* plane, uint32_t* pixels, int count) {
    std::memcpy(pixels, plane, static_cast<size_t>(count) * sizeof(uint32_t));
  });
}

void BlitImage(int x, int y, const GameImage* image) {
  ForEachRow(x, y, image, CopyRow);
}

void BlitImageKeyed(int x, int y, const GameImage* image) {
  ForEachRow(x, y, image, CurrentPixelRows().copyKeyed);
}

void BlitImageAdd(int x, int y, const GameImage* image) {
  ForEachRow(x, y, image, CurrentPixelRows().addKeyed);
}

// No key test here: pixels of the key colour are subtracted like the rest.
void BlitImageSubtract(int x, int y, const GameImage* image) {
  ForEachRow(x, y, image, CurrentPixelRows().subtract);
}

void BlitImageSubtractKeyed(int x, int y, const GameImage* image) {
  ForEachRow(x, y, image, CurrentPixelRows().subtractKeyed);
}

void BlitImageFade(int x, int y, const GameImage* image, int level) {
  if (image == nullptr || image->width <= 0 || image->height <= 0) {
    return;
  }
  // Level 0 is a black rectangle, so the image's pixels are not read. Draw.color is left at 0 for
  // whatever is drawn next.
  if (level <= 0) {
    Draw.color = 0;
    // The corners are inclusive, hence the - 1; the sum is made in 64 bits and clamped, so a
    // far-off x cannot wrap round.
    FillRect(x, y, ClampToInt(int64_t{x} + image->width - 1), ClampToInt(int64_t{y} + image->height - 1));
    return;
  }
  // At 256 the scaling would give back each byte unchanged, so a plain copy does the same.
  if (level >= 256) {
    BlitImage(x, y, image);
    return;
  }
  const auto fade = CurrentPixelRows().fade;
  ForEachRow(x, y, image, [fade, level](uint32_t* plane, const uint32_t* pixels, int count) {
    fade(plane, pixels, count, level);
  });
}

void BlitImageBlend(int x, int y, const GameImage* image, int alpha) {
  if (alpha <= 0) {
    return;
  }
  if (alpha >= 256) {
    BlitImage(x, y, image);
    return;
  }
  const auto blend = CurrentPixelRows().blend;
  ForEachRow(x, y, image, [blend, alpha](uint32_t* plane, const uint32_t* pixels, int count) {
    blend(plane, pixels, count, alpha);
  });
}

void BlitImageBlendKeyed(int x, int y, const GameImage* image, int alpha) {
  if (alpha <= 0) {
    return;
  }
  // Full weight leaves nothing of the plane, but key pixels must still be skipped, so this goes to
  // the keyed copy.
  if (alpha >= 256) {
    BlitImageKeyed(x, y, image);
    return;
  }
  const auto blend = CurrentPixelRows().blendKeyed;
  ForEachRow(x, y, image, [blend, alpha](uint32_t* plane, const uint32_t* pixels, int count) {
    blend(plane, pixels, count, alpha);
  });
}

}  // namespace gamedev

#pragma once
// The picture shown at another size than its own: scaled to fit the window
// with its shape kept, centred between black bars.
//
// Each window pixel takes the picture pixels it covers, weighted by how much
// of it each one covers. At whole-number factors every window pixel is one
// picture pixel exactly; at other factors only the window pixels that
// straddle the edge between two picture pixels are mixed, so edges stay as
// sharp as the factor allows (a linear filter blurs every pixel instead).
// Shrinking, which only a very small window asks for, mixes the two picture
// pixels nearest each window pixel's centre.
//
// Pixels are 32-bit 0x00RRGGBB in and out; the top byte of the result is 0.
// A mix of a and b with weight w (0..64, of b) is, per colour byte,
// (a * (64 - w) + b * w + 32) >> 6: rows first, then columns.

#include <cstdint>

namespace plat {

// Where the picture lands in the window: x, y, width, height.
struct PictureLayout {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The largest rectangle of the picture's shape that fits the window,
// centred. A window of the picture's own size gives the picture at (0, 0).
PictureLayout LayOutPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);

// A window position to the picture pixel under it; positions over the bars
// give coordinates outside the picture.
void WindowToPicture(const PictureLayout& layout, int pictureWidth, int pictureHeight, int x, int y,
                     int* pictureX, int* pictureY);

// One target pixel along one axis: the first source pixel it takes and the
// weight (0..64) of the one after it.
struct ScaleTap {
  int32_t first = 0;
  int32_t weight = 0;
};
// taps[0..targetSize).
void ComputeScaleTaps(int sourceSize, int targetSize, ScaleTap* taps);

struct ScaleJob {
  const uint32_t* source = nullptr;
  int sourcePitch = 0;  // in pixels
  int sourceWidth = 0;
  int sourceHeight = 0;
  uint32_t* target = nullptr;
  int targetPitch = 0;  // in pixels
  int targetWidth = 0;
  int targetHeight = 0;
};

// A job for a picture and a target each stored row after row without gaps.
inline ScaleJob WholePictureScaleJob(const uint32_t* source, int sourceWidth, int sourceHeight, uint32_t* target,
                                     int targetWidth, int targetHeight) {
  return {source, sourceWidth, sourceWidth, sourceHeight, target, targetWidth, targetWidth, targetHeight};
}

// Straight from the formula above, pixel by pixel: the reference.
void ScalePicturePlain(const ScaleJob& job);
// The same bytes, fast: each source row is scaled across once and kept
// while the target rows that need it are made. With the portable row steps
// (SSE2 where there is SSE2), or with AVX2 (false where the processor
// lacks it); ScalePicture takes the fastest there is.
void ScalePicturePortable(const ScaleJob& job);
bool ScalePictureAvx2(const ScaleJob& job);
void ScalePicture(const ScaleJob& job);

}  // namespace plat

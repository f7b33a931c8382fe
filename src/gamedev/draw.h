#pragma once
// Software drawing into the game's 400 x 300 frame planes.
//
// Everything of a game frame is drawn by the processor into plain planes of
// 0x00RRGGBB pixels. All operations write only to the drawing state's
// target and only inside its clip rectangle (inclusive on all four sides).
// Coordinates may lie anywhere, also off the plane.

#include <cstdint>

#include "gamedev/game_image.h"

namespace gamedev {

constexpr int PlaneWidth = 400;
constexpr int PlaneHeight = 300;

struct FramePlane {
  // Pixel (x, y) is pixels[y * PlaneWidth + x]; the top byte of a pixel
  // carries no colour.
  alignas(64) uint32_t pixels[PlaneWidth * PlaneHeight];
};

// The game's planes, kept for the whole run.
extern FramePlane DrawPlane;     // a frame is composed here
extern FramePlane ScenePlane;    // the arena, before the water bends it
extern FramePlane DisplayPlane;  // the afterglow-blended picture on show

// The clip rectangle, inclusive on all four sides.
struct ClipRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// The drawing state. Callers switch the target and set the colour directly;
// the clip goes through SetClipRect.
struct DrawState {
  FramePlane* target;  // DrawTarget: initially &DrawPlane
  ClipRect clip;       // initially the whole plane, (0, 0) to (399, 299)
  uint32_t color;      // DrawColor: initially 0x00FFFFFF
};
extern DrawState Draw;

// Keeps the whole drawing state and puts it back when the scope ends, so a
// drawing step may switch target, clip and colour freely.
class DrawStateSaver {
 public:
  DrawStateSaver() : saved(Draw) {}
  ~DrawStateSaver() { Draw = saved; }
  DrawStateSaver(const DrawStateSaver&) = delete;
  DrawStateSaver& operator=(const DrawStateSaver&) = delete;

 private:
  const DrawState saved;
};

// Clip rectangle. SetClipRect orders each pair and cuts the rectangle to the
// plane; one wholly outside the plane stays empty and then nothing is drawn.
void SetClipRect(int x1, int y1, int x2, int y2);
void ResetClipRect();

// Primitives in DrawColor. Lines and rectangles include both end points.
void PutPixel(int x, int y);
void DrawHLine(int x1, int x2, int y);
void DrawVLine(int y1, int y2, int x);
void DrawRect(int x1, int y1, int x2, int y2);
void FillRect(int x1, int y1, int x2, int y2);

// Image operations; (x, y) is where the image's top-left pixel goes. The
// arithmetic works on each of the four bytes of a pixel on its own, the top
// byte included. "Keyed" operations leave the plane alone wherever the image
// pixel is exactly ColorKey.
//
// GrabImage copies the plane into the image; BlitImage copies the image onto
// the plane; BlitImageAdd adds (saturating at 255) and BlitImageSubtract
// subtracts (saturating at 0). BlitImageFade scales the image towards black,
// floor(s * level / 256), and writes it opaquely (level <= 0: the image's
// rectangle becomes black through FillRect and DrawColor is left at 0).
// BlitImageBlend mixes floor((s * alpha + t * (256 - alpha)) / 256) (alpha
// <= 0: nothing; alpha >= 256: a plain copy). An image with no pixels (width
// or height 0) draws nothing in any of them, the fade to black included.
void GrabImage(int x, int y, GameImage* image);
void BlitImage(int x, int y, const GameImage* image);
void BlitImageKeyed(int x, int y, const GameImage* image);
void BlitImageAdd(int x, int y, const GameImage* image);
void BlitImageSubtract(int x, int y, const GameImage* image);
void BlitImageSubtractKeyed(int x, int y, const GameImage* image);
void BlitImageFade(int x, int y, const GameImage* image, int level);
void BlitImageBlend(int x, int y, const GameImage* image, int alpha);
void BlitImageBlendKeyed(int x, int y, const GameImage* image, int alpha);

}  // namespace gamedev

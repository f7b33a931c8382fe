#pragma once
// The illustrated pond shared by the menu pictures, the game-over picture
// and the icon: soft painted water, lily pads, beans and a glowing worm.

#include <cstdint>
#include <vector>

#include "picture.h"

// Fills the picture with the pond seen from above, at `scale` (1 for an
// 800 x 600 picture), in the light of `dusk` (0 day .. 1 night).
void PaintPond(Picture& p, float scale, float dusk, uint32_t seed);
// A lily pad with its notch facing `angle`.
void PaintLilyPad(Picture& p, float cx, float cy, float radius, float angle, uint32_t seed);
// A worm of glowing segments along the points, head at the front.
struct Point {
  float x, y;
};
void PaintWorm(Picture& p, const std::vector<Point>& spine, float segmentRadius);
// A bean of kind 0..5, `radius` pixels, with a soft shadow.
void PaintBean(Picture& p, int kind, float cx, float cy, float radius);
// A light parchment panel with a soft shadow and a painted rim.
void PaintPanel(Picture& p, float x0, float y0, float x1, float y1, float radius, Rgb paper, float alpha);

#pragma once
// Texture-mapped quadrilaterals: turned, stretched, blended or added as light.
//
// Corners (xi, yi) are plane pixels in order around the quadrilateral; (ui,
// vi) is the texture coordinate of corner i in pixels of the 128 x 128 source
// picture (0..127). Each row is filled between its leftmost and rightmost
// edge points, inside ClipRect, into Draw.target; the nearest texel is taken.
// A null texture draws nothing.

#include "gamedev/texture.h"

namespace gamedev {

void DrawTexturedQuad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                      int u0, int v0, int u1, int v1, int u2, int v2, int u3, int v3,
                      const Texture* texture);

// Texels added to the plane, each byte saturating at 255.
void DrawTexturedQuadAdd(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                         int u0, int v0, int u1, int v1, int u2, int v2, int u3, int v3,
                         const Texture* texture);

// Texels blended over the plane with alpha (clamped to 0..255):
// floor((s * alpha + d * (256 - alpha)) / 256) per byte, 255 included.
void DrawTexturedQuadBlend(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                           int u0, int v0, int u1, int v1, int u2, int v2, int u3, int v3,
                           const Texture* texture, int alpha);

// Rotates (x, y) about (0, 0) by angle * 360 / 256 degrees (only the low 8
// bits of angle count). The results are multiples of 4: each product with a
// table entry (sin or cos * 2^30) keeps only its upper 32 bits, times 4.
void RotatePoint(int& x, int& y, int angle);

// The rotation tables: sin and cos of i / 256 of a turn times 2^30, truncated
// toward zero.
int32_t RotationSine(int index);
int32_t RotationCosine(int index);

}  // namespace gamedev

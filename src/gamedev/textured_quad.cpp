// The quadrilateral rasteriser shared by the three texture modes.

#include "gamedev/textured_quad.h"

#include "gamedev/draw.h"
#include "gamedev/quad_spans.h"

namespace gamedev {

namespace {

struct EdgePoint {
  int x;
  uint32_t u;
  uint32_t v;
};

struct RowEnds {
  EdgePoint left;
  EdgePoint right;
};

// Scratch shared by the edge walk and the fill loop, indexed by plane row. The clip's rows must
// therefore lie within the plane, and two quads must not be drawn at the same time.
RowEnds rowEnds[PlaneHeight];

// Widens the row's span to take in the point. The comparisons are strict, so of several points at
// the same end x the first keeps its texture position.
void Record(int x, int y, uint32_t u, uint32_t v) {
  if (y < Draw.clip.top || y > Draw.clip.bottom) {
    return;
  }
  RowEnds& ends = rowEnds[y];
  if (x < ends.left.x) {
    ends.left = {x, u, v};
  }
  if (x > ends.right.x) {
    ends.right = {x, u, v};
  }
}

int Abs(int value) {
  return value < 0 ? -value : value;
}

// Steps from corner a to corner b one pixel at a time along the longer axis,
// recording every point with its texture position on its row.
void WalkEdge(int xa, int ya, uint32_t ua, uint32_t va, int xb, int yb, uint32_t ub, uint32_t vb) {
  // A level edge has its extremes at its corners. Returning here also keeps the divisions below
  // from dividing by zero: either dy > dx >= 0, or dx >= dy > 0.
  if (ya == yb) {
    Record(xa, ya, ua, va);
    Record(xb, yb, ub, vb);
    return;
  }
  const int dx = Abs(xb - xa);
  const int dy = Abs(yb - ya);
  const int sx = xb < xa ? -1 : 1;
  const int sy = yb < ya ? -1 : 1;
  int x = xa;
  int y = ya;
  uint32_t u = ua;
  uint32_t v = va;
  int e = 0;
  if (dx < dy) {
    const int32_t du = static_cast<int32_t>(ub - ua) / dy;
    const int32_t dv = static_cast<int32_t>(vb - va) / dy;
    for (int i = 0; i <= dy; ++i) {
      Record(x, y, u, v);
      e += dx;
      y += sy;
      u += du;
      v += dv;
      // x moves when the error passes half of dy. From (0, 0) to (2, 5) half is 2: e becomes 2,
      // then 4, which steps x and drops e to -1, and the six rows get x = 0, 0, 1, 1, 2, 2.
      if (e > dy >> 1) {
        e -= dy;
        x += sx;
      }
    }
  } else {
    const int32_t du = static_cast<int32_t>(ub - ua) / dx;
    const int32_t dv = static_cast<int32_t>(vb - va) / dx;
    for (int i = 0; i <= dx; ++i) {
      Record(x, y, u, v);
      x += sx;
      e += dy;
      u += du;
      v += dv;
      if (e > dx >> 1) {
        e -= dx;
        y += sy;
      }
    }
  }
}

// Source pixels with 24 fraction bits. Up to 127 the value fits a signed 32-bit number, which the
// signed differences rely on. The expanded texture is twice as wide, so a texel is 0x800000 and
// coordinate 3 falls on texel 6.
uint32_t Fixed(int coordinate) {
  return static_cast<uint32_t>(coordinate) << 24;
}

void DrawQuad(const int (&x)[4], const int (&y)[4], const int (&u)[4], const int (&v)[4],
              const Texture* texture, QuadSpanProc span, int alpha) {
  if (texture == nullptr) {
    return;
  }
  int yMin = y[0], yMax = y[0], xMin = x[0], xMax = x[0];
  for (int i = 1; i < 4; ++i) {
    yMin = y[i] < yMin ? y[i] : yMin;
    yMax = y[i] > yMax ? y[i] : yMax;
    xMin = x[i] < xMin ? x[i] : xMin;
    xMax = x[i] > xMax ? x[i] : xMax;
  }
  if (yMax < Draw.clip.top || yMin > Draw.clip.bottom) {
    return;
  }
  yMin = yMin < Draw.clip.top ? Draw.clip.top : yMin;
  yMax = yMax > Draw.clip.bottom ? Draw.clip.bottom : yMax;
  if (xMax < Draw.clip.left || xMin > Draw.clip.right) {
    return;
  }
  for (int row = yMin; row <= yMax; ++row) {
    // Impossible ends, so that the first point recorded on the row replaces both.
    rowEnds[row].left.x = 1000000000;
    rowEnds[row].right.x = -1000000000;
  }
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) & 3;
    WalkEdge(x[i], y[i], Fixed(u[i]), Fixed(v[i]), x[j], y[j], Fixed(u[j]), Fixed(v[j]));
  }

  for (int row = yMin; row <= yMax; ++row) {
    const RowEnds& ends = rowEnds[row];
    int left = ends.left.x;
    const int right = ends.right.x;
    if (left > Draw.clip.right || right < Draw.clip.left) {
      continue;
    }
    int n = right - left;
    uint32_t uLeft = ends.left.u;
    uint32_t vLeft = ends.left.v;
    int32_t du = 0;
    int32_t dv = 0;
    // A row of one pixel has no step to divide out and keeps its recorded texture position.
    if (n != 0) {
      // The steps come from the whole row before clipping, so cutting its ends does not stretch
      // the texture.
      du = static_cast<int32_t>(ends.right.u - uLeft) / n;
      dv = static_cast<int32_t>(ends.right.v - vLeft) / n;
      // Half a texel in, so that stepping picks the nearest texel.
      uLeft += 0x400000u;
      vLeft += 0x400000u;
    }
    // With left -3, right 6 and a clip from 0 to 4, n goes from 9 to 6 to 4, and the span gets 5
    // pixels. The product k * du wraps modulo 2^32, which is right for negative steps too.
    if (left < Draw.clip.left) {
      const uint32_t k = static_cast<uint32_t>(Draw.clip.left - left);
      left = Draw.clip.left;
      n -= static_cast<int>(k);
      uLeft += k * static_cast<uint32_t>(du);
      vLeft += k * static_cast<uint32_t>(dv);
    }
    if (right > Draw.clip.right) {
      n -= right - Draw.clip.right;
    }
    span(Draw.target->pixels + row * PlaneWidth + left, n + 1, uLeft, vLeft, du, dv,
         texture->texels, alpha);
  }
}

}  // namespace

void DrawTexturedQuad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                      int u0, int v0, int u1, int v1, int u2, int v2, int u3, int v3,
                      const Texture* texture) {
  DrawQuad({x0, x1, x2, x3}, {y0, y1, y2, y3}, {u0, u1, u2, u3}, {v0, v1, v2, v3}, texture,
           CurrentQuadSpans().copy, 255);
}

void DrawTexturedQuadAdd(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                         int u0, int v0, int u1, int v1, int u2, int v2, int u3, int v3,
                         const Texture* texture) {
  DrawQuad({x0, x1, x2, x3}, {y0, y1, y2, y3}, {u0, u1, u2, u3}, {v0, v1, v2, v3}, texture,
           CurrentQuadSpans().add, 255);
}

void DrawTexturedQuadBlend(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                           int u0, int v0, int u1, int v1, int u2, int v2, int u3, int v3,
                           const Texture* texture, int alpha) {
  // Keeps both blend weights, alpha and 256 - alpha, from going negative.
  alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
  DrawQuad({x0, x1, x2, x3}, {y0, y1, y2, y3}, {u0, u1, u2, u3}, {v0, v1, v2, v3}, texture,
           CurrentQuadSpans().blend, alpha);
}

}  // namespace gamedev

/*
 * Keeps the water's two height grids, drops disturbances into the newer one, and advances and
 * draws them row by row through a swappable set of row functions. RippleStep flips `current` and
 * then overwrites the older grid with heights computed from the newer, so RippleDrop, RippleRender
 * and RippleHeight find the latest state through `current`. Stepping and rendering stay one cell
 * inside Draw.clip, because each cell reads its four neighbours.
 */
#include "gamedev/ripple.h"

#include <cstring>

#include "gamedev/draw.h"
#include "platform/fast_path.h"
#include "gamedev/ripple_rows.h"

namespace gamedev {

namespace {

constexpr int CellCount = PlaneWidth * PlaneHeight;

// The two grids; `current` says which one holds the latest heights.
alignas(64) int16_t heights[2][CellCount];
int current = 0;

int16_t* Grid(int which) {
  return heights[which];
}

// Updating c in place works because p, up and down point into the other grid, so no cell reads a
// neighbour already rewritten.
void StepRow(int16_t* c, const int16_t* p, const int16_t* up, const int16_t* down, int x0,
             int x1) {
  for (int x = x0; x < x1; ++x) {
    c[x] = RippleStepCell(c[x], p[x - 1], p[x + 1], up[x], down[x]);
  }
}

void RenderRow(uint32_t* dst, const uint32_t* scene, const int16_t* h, const int16_t* up,
               const int16_t* down, int y, int x0, int x1, int left, int top, int right,
               int bottom) {
  for (int x = x0; x < x1; ++x) {
    dst[x] = RippleRenderCell(scene, h, up, down, x, y, left, top, right, bottom);
  }
}

}  // namespace

const RippleRows PortableRippleRows = {"portable", StepRow, RenderRow};

namespace {
plat::FastPath<RippleRows> Rows({Avx2RippleRows, Sse2RippleRows}, PortableRippleRows);
}  // namespace

const RippleRows& CurrentRippleRows() { return Rows.Current(); }
void UseRippleRows(const RippleRows& rows) { Rows.Use(rows); }

void ClearRipple() {
  std::memset(heights, 0, sizeof heights);
}

void RippleDrop(int x, int y, int radius, int height) {
  if (!(x + radius < Draw.clip.right && y + radius < Draw.clip.bottom && x - radius >= Draw.clip.left &&
        y - radius >= Draw.clip.top)) {
    return;
  }
  int16_t* grid = Grid(current);
  const int16_t value = static_cast<int16_t>(height);
  for (int cy = y - radius; cy < y + radius; ++cy) {
    for (int cx = x - radius; cx < x + radius; ++cx) {
      // Strict, so an offset of -radius fails and the rim cells stay untouched; radius 1 sets just
      // the centre, radius 2 a 3 x 3 block.
      if ((cx - x) * (cx - x) + (cy - y) * (cy - y) < radius * radius) {
        grid[cy * PlaneWidth + cx] = value;
      }
    }
  }
}

void RippleStep() {
  // After the flip, p is the latest grid and c the one before it, about to be replaced. A lone 64
  // in calm water gives each side neighbour (64 >> 1) - 0 = 32.
  current ^= 1;
  int16_t* c = Grid(current);
  const int16_t* p = Grid(current ^ 1);
  const auto step = CurrentRippleRows().step;
  for (int y = Draw.clip.top + 1; y < Draw.clip.bottom; ++y) {
    const int row = y * PlaneWidth;
    step(c + row, p + row, p + row - PlaneWidth, p + row + PlaneWidth, Draw.clip.left + 1, Draw.clip.right);
  }
}

void RippleRender() {
  const int16_t* h = Grid(current);
  uint32_t* target = Draw.target->pixels;
  const auto render = CurrentRippleRows().render;
  for (int y = Draw.clip.top + 1; y < Draw.clip.bottom; ++y) {
    const int row = y * PlaneWidth;
    render(target + row, ScenePlane.pixels, h + row, h + row - PlaneWidth, h + row + PlaneWidth, y,
           Draw.clip.left + 1, Draw.clip.right, Draw.clip.left, Draw.clip.top, Draw.clip.right, Draw.clip.bottom);
  }
}

int16_t RippleHeight(int x, int y) {
  if (x < 0 || x >= PlaneWidth || y < 0 || y >= PlaneHeight) {
    return 0;
  }
  return Grid(current)[y * PlaneWidth + x];
}

}  // namespace gamedev

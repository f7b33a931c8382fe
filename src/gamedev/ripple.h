#pragma once
// The sheet of water over the arena.
//
// Two 400 x 300 grids of signed 16-bit heights (current and previous, which
// swap at every step) carry the waves; rendering bends ScenePlane through
// them into Draw.target. The clip rectangle is the water's extent: its
// outermost rows and columns are a fixed rim that is never written.

#include <cstdint>

namespace gamedev {

// Calm water: both grids to 0.
void ClearRipple();

// Sets the cells of the open disc of `radius` around (x, y) in the current
// grid to `height`. Nothing happens unless the disc's square lies inside the
// clip rectangle with a free cell to its right and below.
void RippleDrop(int x, int y, int radius, int height);

// Advances the waves by one tick.
void RippleStep();

// Writes the refracted copy of ScenePlane into Draw.target (which must not be
// ScenePlane itself).
void RippleRender();

// The current grid's height at (x, y), 0 outside the plane.
int16_t RippleHeight(int x, int y);

}  // namespace gamedev

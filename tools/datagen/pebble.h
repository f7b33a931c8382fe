#pragma once
// A pebble lit from the upper left, shared by the backgrounds, the stone
// sprite and the menus.

#include <cstdint>

#include "picture.h"

// Paints a pebble centred on (cx, cy) with radii rx, ry turned by `angle`,
// speckled by `seed`. With `castShadow`, a soft shadow falls to the lower
// right first.
void PaintPebble(Picture& p, float cx, float cy, float rx, float ry, float angle, Rgb base, uint32_t seed,
                 bool castShadow);

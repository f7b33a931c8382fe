#pragma once
// Smooth value noise for textures of sand, stone, paper and water.

#include <cstdint>

// Value noise in about [-1, 1], smooth, lattice spacing 1, per seed.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of `octaves` layers, each twice as fine and half as strong.
float Fbm(float x, float y, uint32_t seed, int octaves);
// Cellular pattern: distance to the nearest and second-nearest feature point
// on a unit lattice (for caustics and cracked textures).
void Cells(float x, float y, uint32_t seed, float* nearest, float* second);

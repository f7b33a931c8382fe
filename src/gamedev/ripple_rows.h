#pragma once
// The per-row work of the water: one row of the height update and one row of
// the refraction, in interchangeable sets that give the same results.

#include <cstdint>

struct RippleRows {
  const char* name;
  // For x in [x0, x1): c[x] = d - (d >> 7), with d = ((up[x] + down[x] +
  // p[x - 1] + p[x + 1]) >> 1) - c[x], all in wrapping 16-bit arithmetic.
  void (*step)(int16_t* c, const int16_t* p, const int16_t* up, const int16_t* down, int x0,
               int x1);
  // For x in [x0, x1) of row y: the scene pixel displaced by the slope of
  // the heights h (rows above and below: up, down), or the undisplaced one
  // when the displaced one lies outside [left, right] x [top, bottom].
  void (*render)(uint32_t* dst, const uint32_t* scene, const int16_t* h, const int16_t* up,
                 const int16_t* down, int y, int x0, int x1, int left, int top, int right,
                 int bottom);
};

extern const RippleRows PortableRippleRows;
const RippleRows* Sse2RippleRows();  // null where not built
const RippleRows* Avx2RippleRows();  // null where not built or not supported

const RippleRows& CurrentRippleRows();
void UseRippleRows(const RippleRows& rows);

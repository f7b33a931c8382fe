#pragma once
// The per-row work of the water: one row of the height update and one row of
// the refraction, in interchangeable sets that give the same results.

#include <cstdint>

namespace gamedev {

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

// One cell of each, for the ends of rows the faster sets leave over.
inline int16_t RippleStepCell(int16_t c, int16_t left, int16_t right, int16_t up, int16_t down) {
  const int16_t sum = static_cast<int16_t>(left + up + right + down);
  const int16_t d = static_cast<int16_t>((sum >> 1) - c);
  return static_cast<int16_t>(d - (d >> 7));
}

inline uint32_t RippleRenderCell(const uint32_t* scene, const int16_t* h, const int16_t* up,
                                 const int16_t* down, int x, int y, int left, int top, int right,
                                 int bottom) {
  const int32_t dx = (int32_t{h[x - 1]} - int32_t{h[x + 1]}) >> 3;
  const int32_t dy = (int32_t{up[x]} - int32_t{down[x]}) >> 3;
  const int sx = x + dx;
  const int sy = y + dy;
  if (sx >= left && sx <= right && sy >= top && sy <= bottom) {
    return scene[sy * 400 + sx];
  }
  return scene[y * 400 + x];
}

extern const RippleRows PortableRippleRows;
const RippleRows* Sse2RippleRows();  // null where not built
const RippleRows* Avx2RippleRows();  // null where not built or not supported

const RippleRows& CurrentRippleRows();
void UseRippleRows(const RippleRows& rows);

}  // namespace gamedev

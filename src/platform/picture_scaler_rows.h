#pragma once
// For the scaler only: the two row steps of its fast form, in sets that give
// the same bytes (the portable one with SSE2 where there is SSE2, and one
// for processors with AVX2).

#include <cstdint>

namespace plat {

struct ScalerRows {
  // out[x] = the mix of in[firsts[x]] and in[firsts[x] + 1] by weights[x],
  // for x < count; the top byte of each result is 0. Reads no further than
  // in[sourceWidth - 1].
  void (*across)(uint32_t* out, const uint32_t* in, const int32_t* firsts, const int32_t* weights, int count,
                 int sourceWidth);
  // out[x] = the mix of upper[x] and lower[x] by one weight (1..64).
  void (*mix)(uint32_t* out, const uint32_t* upper, const uint32_t* lower, int32_t weight, int count);
};

extern const ScalerRows PortableScalerRows;
// Null where not built in or the processor lacks it.
const ScalerRows* Avx2ScalerRows();

// One pixel's mix, per colour byte, in three 16-bit lanes of a 64-bit word.
inline uint32_t MixPixel(uint32_t a, uint32_t b, int32_t weight) {
  const auto spread = [](uint32_t p) {
    return (p & 0xFF) | (uint64_t(p & 0xFF00) << 8) | (uint64_t(p & 0xFF0000) << 16);
  };
  // 255 * 64 + 32 fits a lane, so no lane spills into the next.
  const uint64_t m = (spread(a) * uint64_t(64 - weight) + spread(b) * uint64_t(weight) + 0x0000002000200020ull) >> 6;
  return uint32_t((m & 0xFF) | ((m >> 8) & 0xFF00) | ((m >> 16) & 0xFF0000));
}

}  // namespace plat

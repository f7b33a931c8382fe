#pragma once
// The generator's own random numbers: a fixed seed per picture or sound, so
// every run makes the same bytes. C++ leaves the order of two calls in one
// expression open (the arguments of a call, the operands of * or -), and the
// compilers for x86-64 and arm64 take them in different orders: every draw
// that another draw in the same expression could swap with is a statement
// of its own.

#include <cstdint>

struct Rng {
  uint64_t state;

  explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

  // splitmix64: fast, and good enough for art and noise.
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  // Uniform integer in [0, n).
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  // Symmetric in (-1, 1), triangular: sums of two uniforms.
  double Signed() {
    const double first = Uniform();
    return first - Uniform();
  }
};

/*
 * Checks float math functions against double-precision references. Spread lays a grid over a
 * range, and each grid point goes to both the function under test and its reference, with the gap
 * held to a tolerance. The sweeps compare sizes of error, while the last test pins exact or
 * near-exact results at zeros, infinities, NaN and quadrant boundaries.
 */
#include "portable_math.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "reference_math.h"

namespace {

// `count` floats spread evenly over [lo, hi].
std::vector<float> Spread(float lo, float hi, int count) {
  // Needs count of at least 2, since count - 1 divides. Spread(-40, 40, 161) steps by about 0.5
  // and hits 0 exactly at i = 80.
  std::vector<float> xs;
  for (int i = 0; i < count; ++i) {
    xs.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(count - 1));
  }
  return xs;
}

// Off the double-precision answer by at most `relative` of its size, or by
// `absolute` where the answer is near zero.
struct Tolerance {
  double relative;
  double absolute;
};

// With no absolute allowance, a reference of exactly 0 demands exactly 0 back.
constexpr Tolerance FewUlps{3.0 / (1 << 23), 0};
// The absolute part, 2^-23, takes over once the answer is smaller than 1/3 in size.
constexpr Tolerance Bounded{3.0 / (1 << 23), 2.0 / (1 << 24)};

struct OneArgumentCase {
  const char* name;
  std::function<float(float)> ours;
  std::function<double(double)> reference;
  float lo, hi;
  Tolerance tolerance;
};

TEST(PortableMath, OneArgumentFunctionsStayWithinAFewUnitsOfTheLastPlace) {
  const OneArgumentCase cases[] = {
      // The oscillators' phases run up to tens of thousands of radians.
      {"Sin", Sin, ReferenceSin, -60000, 60000, Bounded},
      {"Sin", Sin, ReferenceSin, -7, 7, Bounded},
      {"Cos", Cos, ReferenceCos, -60000, 60000, Bounded},
      {"Cos", Cos, ReferenceCos, -7, 7, Bounded},
      {"Exp", Exp, ReferenceExp, -87, 88, FewUlps},
      {"Exp", Exp, ReferenceExp, -1, 1, FewUlps},
      {"Log", Log, ReferenceLog, 1e-6f, 4, Bounded},
      {"Log", Log, ReferenceLog, 1, 1e30f, FewUlps},
      {"Tanh", Tanh, ReferenceTanh, -0.1f, 0.1f, FewUlps},
      {"Tanh", Tanh, ReferenceTanh, -25, 25, Bounded},
      {"Asin", Asin, ReferenceAsin, -1, 1, Bounded},
  };
  for (const OneArgumentCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " over " + std::to_string(c.lo) + ".." + std::to_string(c.hi));
    int checked = 0;
    for (const float x : Spread(c.lo, c.hi, 20001)) {
      const double want = c.reference(x);
      const double allowed = std::max(c.tolerance.absolute, c.tolerance.relative * (want < 0 ? -want : want));
      const double got = c.ours(x);
      // A NaN result fails here too, because its comparison with allowed is false.
      ASSERT_LE(got > want ? got - want : want - got, allowed) << "at " << x;
      ++checked;
    }
    EXPECT_EQ(checked, 20001);
  }
}

TEST(PortableMath, TwoArgumentFunctionsStayWithinAFewUnitsOfTheLastPlace) {
  for (const float y : Spread(-40, 40, 161)) {
    for (const float x : Spread(-40, 40, 161)) {
      // The grid includes the origin, where the length is 0 and so Hypot gets no leeway.
      const double angle = ReferenceAtan2(y, x), length = ReferenceHypot(x, y);
      ASSERT_NEAR(Atan2(y, x), angle, std::max(Bounded.absolute, Bounded.relative * (angle < 0 ? -angle : angle)))
          << y << ", " << x;
      ASSERT_NEAR(Hypot(x, y), length, FewUlps.relative * length) << x << ", " << y;
    }
  }
  for (const float base : Spread(0.001f, 30, 301)) {
    for (const float power : Spread(-8, 90, 99)) {
      const double want = ReferencePow(base, power);
      // Skips results near or beyond the limits of normal floats, where relative precision is
      // lost: 30^90 is about 1e133 and 0.001^90 is 1e-270.
      if (want > 1e38 || want < 1e-37) continue;
      ASSERT_NEAR(Pow(base, power), want, FewUlps.relative * want) << base << " ^ " << power;
    }
  }
}

TEST(PortableMath, EdgesGiveWhatTheCLibraryGives) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float pi = 3.14159265f, halfPi = 1.57079633f;
  EXPECT_EQ(Pow(-2, 3), -8);
  EXPECT_EQ(Pow(-2, 2), 4);
  // Only NaN differs from itself, so comparing two identical calls passes just for NaN.
  EXPECT_NE(Pow(-2, 0.5f), Pow(-2, 0.5f));  // NaN
  EXPECT_EQ(Pow(0, 2), 0);
  EXPECT_EQ(Pow(0, -1), inf);
  EXPECT_EQ(Pow(7, 0), 1);
  EXPECT_EQ(Pow(nan, 0), 1);
  EXPECT_EQ(Log(0), -inf);
  EXPECT_NE(Log(-1), Log(-1));
  EXPECT_EQ(Log(1), 0);
  EXPECT_EQ(Exp(0), 1);
  // e^-200 is about 1e-87, far below the smallest float, so it rounds to 0; e^100, about 3e43,
  // exceeds the largest.
  EXPECT_EQ(Exp(-200), 0);
  EXPECT_EQ(Exp(100), inf);
  EXPECT_EQ(Tanh(30), 1);
  EXPECT_EQ(Tanh(-30), -1);
  EXPECT_EQ(Tanh(0), 0);
  EXPECT_FLOAT_EQ(Asin(1), halfPi);
  EXPECT_FLOAT_EQ(Asin(-1), -halfPi);
  EXPECT_NE(Asin(1.5f), Asin(1.5f));
  EXPECT_EQ(Sin(0), 0);
  EXPECT_EQ(Cos(0), 1);
  EXPECT_NE(Sin(inf), Sin(inf));
  // atan2 on the axes and in each quadrant.
  EXPECT_EQ(Atan2(0, 1), 0);
  EXPECT_FLOAT_EQ(Atan2(0, -1), pi);
  // The sign of zero picks the side of the cut: -0 gives -pi where +0 gives pi.
  EXPECT_FLOAT_EQ(Atan2(-0.0f, -1), -pi);
  EXPECT_FLOAT_EQ(Atan2(1, 0), halfPi);
  EXPECT_FLOAT_EQ(Atan2(-1, 0), -halfPi);
  EXPECT_FLOAT_EQ(Atan2(1, 1), pi / 4);
  EXPECT_FLOAT_EQ(Atan2(1, -1), 3 * pi / 4);
  EXPECT_FLOAT_EQ(Atan2(-1, -1), -3 * pi / 4);
  EXPECT_FLOAT_EQ(Atan2(-1, 1), -pi / 4);
  EXPECT_EQ(Hypot(3, 4), 5);
  EXPECT_EQ(Hypot(0, 0), 0);
}

}  // namespace

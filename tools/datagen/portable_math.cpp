// Each function reduces its argument with exact steps, then sums a short
// series in double; the float result is the double one rounded.
#include "portable_math.h"

#include <limits>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double HalfPi = Pi / 2;
// pi/2 in two parts: the first has 33 significant bits, so k times it is
// exact for every k below 2^20.
constexpr double HalfPiHigh = 1.5707963267341256;
constexpr double HalfPiLow = HalfPi - HalfPiHigh;
constexpr double Ln2 = 0.69314718055994530942;
constexpr double Ln2High = 0.6931471803691238;  // 33 bits again
constexpr double Ln2Low = Ln2 - Ln2High;

// sin and cos of r, |r| <= pi/4, by their Taylor series to the 17th power
// (the first term left out is below 2^-60).
double SinSeries(double r) {
  const double r2 = r * r;
  double sum = 0;
  for (int n = 17; n >= 3; n -= 2) {
    sum = (sum + 1) * r2 / (n * (n - 1));
    sum = -sum;
  }
  return r * (1 + sum);
}

double CosSeries(double r) {
  const double r2 = r * r;
  double sum = 0;
  for (int n = 18; n >= 2; n -= 2) {
    sum = (sum + 1) * r2 / (n * (n - 1));
    sum = -sum;
  }
  return 1 + sum;
}

// sin (or cos, with `quarter` one more) of x in quarter turns: x = k pi/2 + r.
double SinQuarters(double x, long quarter) {
  const double k = std::floor(x / HalfPi + 0.5);
  const double r = (x - k * HalfPiHigh) - k * HalfPiLow;
  switch ((static_cast<long>(k) + quarter) & 3) {
    case 0: return SinSeries(r);
    case 1: return CosSeries(r);
    case 2: return -SinSeries(r);
    default: return -CosSeries(r);
  }
}

// e^x: x = k ln 2 + r with |r| <= ln2 / 2, e^r by its series to r^14.
double ExpDouble(double x) {
  if (x > 709) {
    return std::numeric_limits<double>::infinity();
  }
  if (x < -745) {
    return 0;
  }
  const double k = std::floor(x / Ln2 + 0.5);
  const double r = (x - k * Ln2High) - k * Ln2Low;
  double sum = 1;
  for (int n = 14; n >= 1; --n) {
    sum = 1 + sum * r / n;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

// ln x for x > 0: x = m 2^e with m in [sqrt(1/2), sqrt(2)), and
// ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172, to s^23.
double LogDouble(double x) {
  int e = 0;
  double m = std::frexp(x, &e);
  if (m < 0.70710678118654752) {
    m *= 2;
    --e;
  }
  const double s = (m - 1) / (m + 1), s2 = s * s;
  double sum = 0;
  for (int n = 23; n >= 3; n -= 2) {
    sum = (sum + 1.0 / n) * s2;
  }
  return e * Ln2 + 2 * s * (1 + sum);
}

// atan t: by atan t = pi/2 - atan(1/t) for |t| > 1 and by
// atan t = pi/6 + atan((t sqrt3 - 1) / (t + sqrt3)) above tan(pi/12),
// its series is needed only for |t| <= 0.268 (to t^31).
double AtanDouble(double t) {
  if (t < 0) {
    return -AtanDouble(-t);
  }
  if (t > 1) {
    return HalfPi - AtanDouble(1 / t);
  }
  constexpr double Sqrt3 = 1.73205080756887729353;
  if (t > 0.26794919243112270) {
    return Pi / 6 + AtanDouble((t * Sqrt3 - 1) / (t + Sqrt3));
  }
  const double t2 = t * t;
  double sum = 0;
  for (int n = 31; n >= 3; n -= 2) {
    sum = (1.0 / n - sum) * t2;
  }
  return t * (1 - sum);
}

}  // namespace

float Sin(float x) {
  if (!std::isfinite(x)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  return static_cast<float>(SinQuarters(x, 0));
}

float Cos(float x) {
  if (!std::isfinite(x)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  return static_cast<float>(SinQuarters(x, 1));
}

float Exp(float x) {
  if (std::isnan(x)) {
    return x;
  }
  return static_cast<float>(ExpDouble(x));
}

float Log(float x) {
  if (std::isnan(x) || x < 0) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  if (x == 0) {
    return -std::numeric_limits<float>::infinity();
  }
  if (std::isinf(x)) {
    return x;
  }
  return static_cast<float>(LogDouble(x));
}

float Pow(float x, float y) {
  if (y == 0 || x == 1) {
    return 1;
  }
  if (std::isnan(x) || std::isnan(y)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  if (x == 0) {
    return y > 0 ? 0.0f : std::numeric_limits<float>::infinity();
  }
  double sign = 1;
  if (x < 0) {
    // A negative base has a real power only for a whole exponent.
    if (std::floor(y) != y) {
      return std::numeric_limits<float>::quiet_NaN();
    }
    if (std::fmod(y, 2.0f) != 0) {
      sign = -1;
    }
  }
  return static_cast<float>(sign * ExpDouble(y * LogDouble(std::fabs(static_cast<double>(x)))));
}

float Tanh(float x) {
  if (std::isnan(x)) {
    return x;
  }
  if (std::fabs(x) > 20) {
    return x > 0 ? 1.0f : -1.0f;
  }
  const double d = x;
  if (std::fabs(d) < 0.02) {
    const double d2 = d * d;
    return static_cast<float>(d * (1 - d2 * (1.0 / 3 - d2 * (2.0 / 15 - d2 * 17.0 / 315))));
  }
  const double e = ExpDouble(2 * d);
  return static_cast<float>((e - 1) / (e + 1));
}

float Asin(float x) {
  if (!(std::fabs(x) <= 1)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  const double d = x;
  const double across = std::sqrt((1 - d) * (1 + d));
  if (across == 0) {
    return static_cast<float>(d > 0 ? HalfPi : -HalfPi);
  }
  return static_cast<float>(AtanDouble(d / across));
}

float Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  if (y == 0) {
    return std::signbit(x) ? static_cast<float>(std::copysign(Pi, y)) : y;
  }
  if (x == 0) {
    return static_cast<float>(y > 0 ? HalfPi : -HalfPi);
  }
  const double a = AtanDouble(static_cast<double>(y) / x);
  if (x > 0) {
    return static_cast<float>(a);
  }
  return static_cast<float>(y > 0 ? a + Pi : a - Pi);
}

float Hypot(float x, float y) {
  const double dx = x, dy = y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

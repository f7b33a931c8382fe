#pragma once
// The generator's mathematical functions, written here so that every
// machine computes the same bits: the C library's differ between
// processors, and even on one processor between its variants for processors
// with and without fused multiply-add. They use only the operations that are
// exact to the last bit on every IEEE machine (+, -, *, / and sqrt, in
// double, never contracted), and give float results within a few units of
// the last place.
//
// The C library's forms are poisoned below: a picture or sound that calls
// std::sin instead of Sin does not compile.

#include <cmath>

float Sin(float x);
float Cos(float x);
float Exp(float x);
float Log(float x);
float Pow(float x, float y);
float Tanh(float x);
float Asin(float x);
float Atan2(float y, float x);
float Hypot(float x, float y);

#pragma GCC poison sin sinf cos cosf tan tanf exp expf exp2 exp2f expm1 expm1f log logf log2 log2f log10 log10f
#pragma GCC poison log1p log1pf pow powf tanh tanhf sinh sinhf cosh coshf asin asinf acos acosf atan atanf
#pragma GCC poison atan2 atan2f hypot hypotf cbrt cbrtf erf erff

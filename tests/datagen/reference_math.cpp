/*
 * Forwards each call to its cmath namesake with double arguments, which selects the double
 * overloads, so the answers are much finer than the float results measured against them.
 */
#include "reference_math.h"

#include <cmath>

double ReferenceSin(double x) { return std::sin(x); }
double ReferenceCos(double x) { return std::cos(x); }
double ReferenceExp(double x) { return std::exp(x); }
double ReferenceLog(double x) { return std::log(x); }
double ReferencePow(double x, double y) { return std::pow(x, y); }
double ReferenceTanh(double x) { return std::tanh(x); }
double ReferenceAsin(double x) { return std::asin(x); }
double ReferenceAtan2(double y, double x) { return std::atan2(y, x); }
double ReferenceHypot(double x, double y) { return std::hypot(x, y); }

#pragma once
// The C library's functions in double precision, the yardstick for the
// generator's own (whose header poisons the C library's names, so they are
// called from a file of their own).

double ReferenceSin(double x);
double ReferenceCos(double x);
double ReferenceExp(double x);
double ReferenceLog(double x);
double ReferencePow(double x, double y);
double ReferenceTanh(double x);
double ReferenceAsin(double x);
double ReferenceAtan2(double y, double x);
double ReferenceHypot(double x, double y);

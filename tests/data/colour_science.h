#pragma once
// Colour differences as people see them, and as people with red-green colour
// blindness see them.

struct Lab {
  double l, a, b;
};

// sRGB (0..255 per channel) to CIELAB under D65.
Lab SrgbToLab(double r, double g, double b);
// CIEDE2000 colour difference (kL = kC = kH = 1).
double Ciede2000(const Lab& x, const Lab& y);

enum class Vision { Normal, Deuteranopia, Protanopia };
// The sRGB colour as seen with the given vision (full-severity simulation in
// linear light), each channel 0..255.
void SimulateVision(Vision vision, double rgb[3]);

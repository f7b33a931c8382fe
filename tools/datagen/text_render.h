#pragma once
// Lettering for the artwork (titles, the logo, "GAME OVER"), rasterised from
// the shipped font files.

#include <string>
#include <vector>

#include "picture.h"

struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<float> cover;  // 0..1
};

// The text in the font at `path`, `pixelSize` pixels per em, with `pad`
// empty pixels round it. An empty mask when the font cannot be read.
TextMask RenderText(const std::string& path, int pixelSize, const std::string& text, int pad);

// The width of a text as the game measures a menu label: the sum of its
// glyphs' hinted advances in a font whose cell (ascent and descent, shared
// out as the face's own are) is `cellHeight` pixels high. 0 when the font
// cannot be read.
int MeasureCellText(const std::string& path, int cellHeight, const std::string& text);

// Paints a mask centred on (cx, cy): a soft drop shadow, an outline of
// `outline` pixels and the letters filled with a vertical gradient.
void PaintLettering(Picture& p, const TextMask& mask, float cx, float cy, Rgb top, Rgb bottom, Rgb outlineColor,
                    float outline, float shadowAlpha);

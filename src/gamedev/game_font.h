#pragma once
// The built-in 6 x 8 font for numbers and short captions of the game.
//
// 91 glyphs for the character codes 32 to 122, 8 bytes each, row 0 (top)
// first; bit 7 of a byte is the leftmost of the six columns (bits 7..2; bits
// 1 and 0 are never drawn). Row 0 is empty in every glyph, the base line is
// row 5, descenders reach row 6 and row 7 is empty, so lines 7 pixels apart
// do not touch.

#include <cstdint>

namespace gamedev {

constexpr int GameFontFirst = 32;
constexpr int GameFontLast = 122;
extern const uint8_t GameFont[GameFontLast - GameFontFirst + 1][8];

// One glyph in Draw.color, one PutPixel per set bit. A code outside 32..122
// (the code taken as a signed 8-bit value) is drawn as "?".
void DrawGameGlyph(int x, int y, int ch);

// A zero-terminated text: 6 pixels per character, a line feed goes 7 pixels
// down and back to the starting x.
void DrawGameText(int x, int y, const char* text);

// A signed 32-bit number in decimal, "-" in front of negative values.
void DrawGameNumber(int x, int y, int32_t value);

}  // namespace gamedev

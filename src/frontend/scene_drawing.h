#pragma once
// What the front-end scenes draw with: their colours (16-bit RGB565), the
// test of the pointer against a drawn text's box and the frame that marks
// a box.

#include <cstdint>

namespace media {
struct Canvas;
}  // namespace media

namespace frontend {

inline constexpr uint32_t ColourWhite = 0xFFFF;
inline constexpr uint32_t ColourBlack = 0x0000;
inline constexpr uint32_t ColourYellow = 0xFFE0;
inline constexpr uint32_t ColourRed = 0xC800;
inline constexpr uint32_t ColourBlue = 0x0019;
inline constexpr uint32_t ColourPurple = 0xC819;

// Where a text is drawn: its line's top-left corner, its measured width and
// the font's line height. The same box answers the pointer.
struct TextBox {
  int32_t x, y, w, h;
};

// Whether the pointer's last position lies in [x, x + w) x [y, y + h).
bool PointerWithin(const TextBox& box);

// A frame's start: the screen picture white, then the scene's picture drawn
// with its own blit at the screen's top-left corner.
void DrawOnWhite(media::Canvas* picture);

// A frame `thickness` pixels wide just inside [x, x + w) x [y, y + h), in
// one colour, its corners rounded with `radius`; clipped to the canvas.
void DrawBoxFrame(media::Canvas* canvas, int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness,
                  int32_t radius, uint32_t colour);

}  // namespace frontend

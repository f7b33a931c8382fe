#pragma once
// Fonts: TrueType files added for the program's own use, fonts chosen by face
// name, their metrics and glyphs, on fontconfig and FreeType.
//
// A font asked for by a face name that no added or installed font has gets
// fontconfig's best substitute, as a missing font file would on the desktop.
// A "fonts.conf" beside the program is read first; it maps the face names the
// menus ask for to the fonts shipped with the game.
//
// Character codes are bytes of the Western code page (cp1252); codes above
// 255 (lead and trail byte pairs) have no glyph.

#include <cstdint>
#include <string>

namespace plat {

struct Font;
using FontHandle = Font*;

// Registers a font file (a game path) as one of the program's fonts; the
// number of faces added, 0 when it is not a font file.
int AddFontResource(const char* path);
// Takes it back; fonts already made from it keep working. False when it was
// not added.
bool RemoveFontResource(const char* path);

// The best match for the face name. `height` above 0 is the cell height
// (ascent + descent), below 0 the character height (the em size), 0 a
// default. `weight` 100..900, 0 for normal; bold is made up when the matched
// face has none. Null only when no font at all can be found.
FontHandle CreateFont(int32_t height, int32_t weight, const char* faceName);
void DeleteFont(FontHandle font);

// The family fontconfig chose.
std::string FontFamily(FontHandle font);

struct TextMetrics {
  int32_t tmHeight;  // tmAscent + tmDescent
  int32_t tmAscent;
  int32_t tmDescent;
  int32_t tmAveCharWidth;
  int32_t tmMaxCharWidth;
  int32_t tmWeight;
};
bool GetTextMetrics(FontHandle font, TextMetrics* metrics);

struct GlyphMetrics {
  uint32_t gmBlackBoxX;       // the inked box
  uint32_t gmBlackBoxY;
  int32_t gmptGlyphOriginX;   // its top-left corner from the pen on the baseline, y upwards
  int32_t gmptGlyphOriginY;
  int16_t gmCellIncX;         // how far the pen moves
  int16_t gmCellIncY;
};

constexpr uint32_t GdiError = 0xFFFFFFFFu;

// The glyph of `code` as coverage bytes 0..16, rows of gmBlackBoxX bytes
// brought up to a multiple of 4, top row first. Returns the bytes the
// bitmap takes (0 for a glyph without ink, such as a space); with a buffer of
// at least that size it is filled too. GdiError when there is no glyph or the
// buffer is too small.
uint32_t GetGlyphOutlineGray(FontHandle font, uint32_t code, GlyphMetrics* metrics, uint32_t bufferSize,
                             uint8_t* buffer);

// The size of a one-line text: the sum of the advances by tmHeight.
bool GetTextExtentPoint(FontHandle font, const char* text, int32_t length, int32_t* cx, int32_t* cy);

// Draws a one-line text in two levels from the top-left corner of an RGB565
// bitmap of width x height: the text's box (its extent) black, its pixels
// white, all cut to the bitmap. No prefix characters are interpreted.
void DrawTextMono(FontHandle font, const char* text, int32_t length, uint16_t* pixels, int32_t width,
                  int32_t height, int32_t pitchBytes);

}  // namespace plat

#pragma once
// TrueType text: each character is rendered once into coverage bytes (17
// levels, or two from the plain text path) and kept in a cache of glyph
// slots; the least recently used glyph makes room for a new one.
//
// Texts are byte strings: a byte above 0x80 starts a two-byte character.

#include <cstdint>

#include "media/canvas.h"
#include "media/glyph_sprite.h"
#include "platform/fonts.h"

namespace media {

struct GlyphIndexEntry {
  uint32_t code;   // a byte, or lead byte x 256 + trail byte
  int32_t stamp;   // the cache's clock at the last use
  uint16_t slot;
};

struct GlyphSlot {
  int32_t x;  // the anchor: the pen at the top of the line, in bitmap coordinates
  int32_t y;
  int32_t width;  // bytes per row, also the row stride
  int32_t height;
  int32_t advance;
  int32_t bufferSize;
  uint8_t* bits;  // coverage 0..16, owned; kept and only grown when reused
};

struct FontCache {
  int32_t capacity = 0;  // 0: not set up
  int32_t count = 0;
  GlyphIndexEntry* index = nullptr;  // 0..count-1, sorted by code
  GlyphSlot* slots = nullptr;
  plat::FontHandle font = nullptr;  // the caller's, or the cache's own default
  bool ownsFont = false;
  uint16_t* dibBits = nullptr;  // two-level path only: dibWidth x lineHeight
  int32_t ascent = 0;
  int32_t lineHeight = 0;
  int32_t clock = 0;
  int32_t smooth = 0;
  int32_t dibWidth = 0;
};

// Sets the cache up for a font (null: a default one), releasing it first
// when it is set up. False (ErrorCreateFont) without memory or with no usable
// capacity (1..65536).
bool CreateFontCache(FontCache* cache, plat::FontHandle font, int32_t smooth, int32_t capacity);
// Frees the glyphs; the font stays the caller's. Safe when not set up.
void ReleaseFontCache(FontCache* cache);

// The glyph of a code, rendered on a miss; null when it cannot be rendered
// (such a code is not kept in the cache).
const GlyphSlot* FindGlyph(FontCache* cache, uint32_t code);

// Fills the sprite from the glyph and sets its colour; false
// (ErrorCreateChar) when the glyph cannot be made. The sprite's blitProc is
// not changed.
bool PrepareGlyph(GlyphSprite* sprite, FontCache* cache, uint32_t code, uint32_t colour);

// Draws the sprite with its anchor on (x, y) of the canvas.
void DrawGlyphSprite(const GlyphSprite* sprite, Canvas* canvas, int32_t x, int32_t y);

// The sum of the advances of the characters that can be prepared.
int32_t MeasureText(FontCache* cache, const char* text);

// Draws a text with its line's top-left at (x, y); smooth unless the cache is
// two-level or `hard` is set.
void DrawFontText(FontCache* cache, Canvas* canvas, int32_t x, int32_t y, uint32_t colour, const char* text,
                  bool hard);

}  // namespace media

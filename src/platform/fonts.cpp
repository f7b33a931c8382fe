/*
 * Finds, measures and draws text behind GDI-style calls, with fontconfig choosing the font file
 * and FreeType making the glyphs. StartFonts sets both libraries up on the first add, remove or
 * create. CreateFont fixes the pixel size, ascent and descent that the measuring and drawing calls
 * then rely on. Glyphs pass through LoadGlyph into the single slot of the face, so each load
 * overwrites the last, and one font must not be used by two threads at once.
 */
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace plat {

// Owns its FreeType face until DeleteFont. Ascent and descent are whole pixels, and their sum is
// the line height.
struct Font {
  FT_Face face = nullptr;
  std::string family;
  std::string file;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t weight = 400;
  bool emboldened = false;  // bold asked for, none in the face
};

namespace {

struct FontSystem {
  bool started = false;
  bool usable = false;
  FcConfig* config = nullptr;
  FT_Library library = nullptr;
  std::vector<std::string> added;  // the program's font files, as host paths
};

FontSystem fonts;

bool StartFonts() {
  if (fonts.started) {
    return fonts.usable;
  }
  // Set before the work, so a failed start is remembered and not tried again.
  fonts.started = true;
  if (FT_Init_FreeType(&fonts.library) != 0) {
    return false;
  }
  // The desktop's configuration and, on top of it, ours beside the program.
  fonts.config = FcInitLoadConfig();
  if (fonts.config == nullptr) {
    return false;
  }
  const std::string ours = ProgramFolder() + "/fonts.conf";
  if (::access(ours.c_str(), R_OK) == 0) {
    FcConfigParseAndLoad(fonts.config, reinterpret_cast<const FcChar8*>(ours.c_str()), FcFalse);
  }
  // Built after both configurations are loaded, so that font folders named in ours are scanned
  // too.
  FcConfigBuildFonts(fonts.config);
  FcConfigSetCurrent(fonts.config);
  fonts.usable = true;
  return true;
}

std::string HostPath(const char* gamePath) {
  const std::string mapped = MapGamePath(gamePath);
  // Removal compares paths as strings, so one file must give one string however it was spelled.
  // realpath sees to that while the file exists; otherwise the mapped path is used.
  char* const resolved = ::realpath(mapped.c_str(), nullptr);
  if (resolved == nullptr) {
    return mapped;
  }
  std::string path(resolved);
  std::free(resolved);
  return path;
}

// cp1252 for the bytes 0x80..0x9F; the rest of the byte range is Latin-1.
uint32_t UnicodeOf(uint32_t code) {
  static const uint16_t high[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // 0x80 becomes 0x20AC, while 0x41 is outside the table and comes back as it is.
  if (code >= 0x80 && code < 0xA0) {
    return high[code - 0x80];
  }
  return code;
}

int32_t Round26(FT_Pos value) {
  // FreeType positions count 64ths of a pixel, rounded here to the nearest: 95 gives 127 >> 6 = 1,
  // and 100 gives 132 >> 6 = 2.
  return int32_t((value + 32) >> 6);
}

// Loads the glyph of a code into the face's slot, emboldened when the font
// asks for it. False when the code has no glyph.
bool LoadGlyph(const Font& font, uint32_t code, FT_Int32 flags) {
  if (code > 0xFF) {
    return false;
  }
  // A character the face lacks gets index 0, the face's missing-glyph shape, which loads like the
  // others.
  const FT_UInt index = FT_Get_Char_Index(font.face, UnicodeOf(code));
  if (FT_Load_Glyph(font.face, index, flags | FT_LOAD_NO_BITMAP) != 0) {
    return false;
  }
  FT_GlyphSlot slot = font.face->glyph;
  if (font.emboldened && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // The strength is a 24th of the em, in 64ths of a pixel: an em of 24 pixels is 1536, which
    // gives 64, one pixel. The advance grows by the same amount to leave room for the thicker
    // strokes.
    const FT_Pos strength = FT_MulFix(font.face->units_per_EM, font.face->size->metrics.y_scale) / 24;
    FT_Outline_Embolden(&slot->outline, strength);
    slot->advance.x += strength;
  }
  return true;
}

}  // namespace

int AddFontResource(const char* path) {
  if (!StartFonts()) {
    return 0;
  }
  const std::string file = HostPath(path);
  FT_Face face = nullptr;
  // FreeType opens the file first, both to count its faces for the result and to turn away what it
  // cannot read before fontconfig is told.
  if (FT_New_Face(fonts.library, file.c_str(), 0, &face) != 0) {
    return 0;
  }
  const int faces = int(face->num_faces);
  FT_Done_Face(face);
  if (!FcConfigAppFontAddFile(fonts.config, reinterpret_cast<const FcChar8*>(file.c_str()))) {
    return 0;
  }
  // RemoveFontResource needs this list to add the remaining files back. A file added twice is
  // listed twice and takes two removals.
  fonts.added.push_back(file);
  return faces;
}

bool RemoveFontResource(const char* path) {
  if (!StartFonts()) {
    return false;
  }
  const std::string file = HostPath(path);
  bool found = false;
  for (auto it = fonts.added.begin(); it != fonts.added.end(); ++it) {
    if (*it == file) {
      fonts.added.erase(it);
      found = true;
      break;
    }
  }
  if (!found) {
    return false;
  }
  // Fontconfig forgets application fonts only all at once.
  FcConfigAppFontClear(fonts.config);
  for (const std::string& other : fonts.added) {
    FcConfigAppFontAddFile(fonts.config, reinterpret_cast<const FcChar8*>(other.c_str()));
  }
  return true;
}

// Fontconfig returns its nearest match, so an unknown name still gives a font, and FontFamily
// tells which family was taken. The result is null when the libraries did not start, nothing
// matched, or the file could not be opened or sized.
FontHandle CreateFont(int32_t height, int32_t weight, const char* faceName) {
  if (!StartFonts()) {
    return nullptr;
  }
  if (weight <= 0) {
    weight = 400;
  }
  FcPattern* const pattern = FcPatternCreate();
  if (faceName != nullptr && faceName[0] != '\0') {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName));
  }
  FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Matching needs both substitutions first: one applies the configuration's rules, the other
  // fills in what the pattern leaves open.
  FcConfigSubstitute(fonts.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* const match = FcFontMatch(fonts.config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) {
    return nullptr;
  }
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  int index = 0;
  double matchedWeight = FC_WEIGHT_REGULAR;
  FcPatternGetString(match, FC_FILE, 0, &file);
  FcPatternGetString(match, FC_FAMILY, 0, &family);
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FcPatternGetDouble(match, FC_WEIGHT, 0, &matchedWeight);

  Font* const font = new Font;
  // The strings belong to the match, so they are copied before it is destroyed.
  font->file = file != nullptr ? reinterpret_cast<const char*>(file) : "";
  font->family = family != nullptr ? reinterpret_cast<const char*>(family) : "";
  FcPatternDestroy(match);
  if (font->file.empty() || FT_New_Face(fonts.library, font->file.c_str(), index, &font->face) != 0) {
    delete font;
    return nullptr;
  }
  font->weight = weight;
  // Asking for 700 and getting a face of 400 sets this; getting one of 700 does not, since its
  // strokes are already bold.
  font->emboldened = weight >= 600 && FcWeightToOpenTypeDouble(matchedWeight) < 600;

  FT_Face face = font->face;
  const int32_t unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  // These are the fallback; the Windows ascent and descent of the OS/2 table are preferred.
  // FreeType's descender is negative below the baseline, hence the sign change.
  int32_t winAscent = face->ascender;
  int32_t winDescent = -face->descender;
  if (const TT_OS2* const os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    winAscent = os2->usWinAscent;
    winDescent = os2->usWinDescent;
  }
  // The last resort also keeps the divisions below away from zero: 2048 units give 1638 above the
  // baseline and 409 below.
  if (winAscent + winDescent <= 0) {
    winAscent = unitsPerEm * 4 / 5;
    winDescent = unitsPerEm / 5;
  }
  if (height == 0) {
    height = 16;
  }
  double emPixels;
  // The sign picks the meaning: positive is the whole cell, negative the em alone. With 2048
  // units, ascent 1900 and descent 500, a height of 24 gives an em of 24 * 2048 / 2400 = 20.48
  // pixels, ascent 19 and descent 5; -24 gives an em of 24, ascent 22 and descent 6.
  if (height > 0) {
    // The cell is the height asked for, shared out as the face's own ascent
    // and descent are.
    emPixels = double(height) * unitsPerEm / (winAscent + winDescent);
    font->ascent = int32_t(std::lround(double(height) * winAscent / (winAscent + winDescent)));
    // Taken as the remainder, not rounded on its own, so that the two add up to the height
    // exactly.
    font->descent = height - font->ascent;
  } else {
    emPixels = -double(height);
    font->ascent = int32_t(std::lround(emPixels * winAscent / unitsPerEm));
    font->descent = int32_t(std::lround(emPixels * winDescent / unitsPerEm));
  }
  // At 72 dpi a point is a pixel, so the size is passed as pixels in 64ths: 20.48 becomes 1311.
  if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(emPixels * 64)), 72, 72) != 0) {
    DeleteFont(font);
    return nullptr;
  }
  return font;
}

void DeleteFont(FontHandle font) {
  if (font == nullptr) {
    return;
  }
  if (font->face != nullptr) {
    FT_Done_Face(font->face);
  }
  delete font;
}

std::string FontFamily(FontHandle font) {
  return font != nullptr ? font->family : std::string();
}

bool GetTextMetrics(FontHandle font, TextMetrics* metrics) {
  if (font == nullptr) {
    return false;
  }
  const FT_Face face = font->face;
  metrics->tmAscent = font->ascent;
  metrics->tmDescent = font->descent;
  metrics->tmHeight = font->ascent + font->descent;
  // Rounded up: 65 64ths of a pixel give 2.
  metrics->tmMaxCharWidth = int32_t((face->size->metrics.max_advance + 63) >> 6);
  // A rough value, replaced below when the OS/2 table gives an average.
  metrics->tmAveCharWidth = metrics->tmMaxCharWidth / 2;
  if (const TT_OS2* const os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 != nullptr && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) {
    metrics->tmAveCharWidth = Round26(FT_MulFix(os2->xAvgCharWidth, face->size->metrics.x_scale));
  }
  if (font->emboldened) {
    metrics->tmMaxCharWidth += 1;
  }
  metrics->tmWeight = font->weight;
  return true;
}

uint32_t GetGlyphOutlineGray(FontHandle font, uint32_t code, GlyphMetrics* metrics, uint32_t bufferSize,
                             uint8_t* buffer) {
  // Works in two steps: without a buffer it fills the metrics and returns the bytes needed, with
  // one it also writes the pixels. 0 means a blank glyph, GdiError a failure.
  if (font == nullptr || !LoadGlyph(*font, code, FT_LOAD_DEFAULT)) {
    return GdiError;
  }
  FT_GlyphSlot slot = font->face->glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
    return GdiError;
  }
  const FT_Bitmap& bitmap = slot->bitmap;
  const uint32_t width = bitmap.width;
  const uint32_t rows = bitmap.rows;
  metrics->gmCellIncX = int16_t(Round26(slot->advance.x));
  metrics->gmCellIncY = 0;
  if (width == 0 || rows == 0) {
    // Like a space: a one-pixel box at the pen and no bitmap at all.
    metrics->gmBlackBoxX = 1;
    metrics->gmBlackBoxY = 1;
    metrics->gmptGlyphOriginX = 0;
    metrics->gmptGlyphOriginY = 0;
    return 0;
  }
  metrics->gmBlackBoxX = width;
  metrics->gmBlackBoxY = rows;
  metrics->gmptGlyphOriginX = slot->bitmap_left;
  metrics->gmptGlyphOriginY = slot->bitmap_top;

  // Rows are padded to a multiple of 4 bytes: a width of 5 takes 8.
  const uint32_t stride = (width + 3) & ~3u;
  const uint32_t size = stride * rows;
  if (buffer == nullptr || bufferSize == 0) {
    return size;
  }
  // The metrics are already filled in when a short buffer is refused.
  if (bufferSize < size) {
    return GdiError;
  }
  for (uint32_t r = 0; r < rows; ++r) {
    // FreeType's pitch may be wider than the glyph, or negative, so the offset is worked out in
    // signed arithmetic.
    const uint8_t* const in = bitmap.buffer + int64_t(r) * bitmap.pitch;
    uint8_t* const out = buffer + size_t(r) * stride;
    // 0 stays 0, 128 becomes (2048 + 127) / 255 = 8, and 255 becomes 16.
    for (uint32_t c = 0; c < width; ++c) {
      // 256 grey levels down to 17.
      out[c] = uint8_t((in[c] * 16 + 127) / 255);
    }
    std::memset(out + width, 0, stride - width);
  }
  return size;
}

bool GetTextExtentPoint(FontHandle font, const char* text, int32_t length, int32_t* cx, int32_t* cy) {
  if (font == nullptr) {
    return false;
  }
  int32_t width = 0;
  for (int32_t i = 0; i < length; ++i) {
    // Loaded with the same mono target as DrawTextMono, so the advances measured are those drawn.
    // Without the cast, bytes from 0x80 up could turn negative and fail LoadGlyph's range check.
    if (LoadGlyph(*font, uint8_t(text[i]), FT_LOAD_TARGET_MONO)) {
      width += Round26(font->face->glyph->advance.x);
    }
  }
  *cx = width;
  *cy = font->ascent + font->descent;
  return true;
}

void DrawTextMono(FontHandle font, const char* text, int32_t length, uint16_t* pixels, int32_t width,
                  int32_t height, int32_t pitchBytes) {
  if (font == nullptr) {
    return;
  }
  const auto row = [&](int32_t y) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + int64_t(y) * pitchBytes);
  };
  // The text's box goes black first (an opaque background).
  int32_t cx = 0, cy = 0;
  GetTextExtentPoint(font, text, length, &cx, &cy);
  // Both sides are cut to the target, so long text cannot clear past its edge.
  for (int32_t y = 0; y < std::min(cy, height); ++y) {
    std::memset(row(y), 0, size_t(std::min(cx, width)) * 2);
  }
  int32_t pen = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (!LoadGlyph(*font, uint8_t(text[i]), FT_LOAD_TARGET_MONO)) {
      continue;
    }
    FT_GlyphSlot slot = font->face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
      const FT_Bitmap& bitmap = slot->bitmap;
      const int32_t left = pen + slot->bitmap_left;
      // bitmap_top counts up from the baseline, which lies `ascent` rows down: ascent 19 and top
      // 14 start the glyph at row 5.
      const int32_t top = font->ascent - slot->bitmap_top;
      for (uint32_t r = 0; r < bitmap.rows; ++r) {
        const int32_t y = top + int32_t(r);
        if (y < 0 || y >= height) {
          continue;
        }
        const uint8_t* const bits = bitmap.buffer + int64_t(r) * bitmap.pitch;
        for (uint32_t c = 0; c < bitmap.width; ++c) {
          const int32_t x = left + int32_t(c);
          // A mono bitmap packs eight pixels to a byte, the leftmost in the top bit: column 10 is
          // byte 1, mask 0x20.
          if (x >= 0 && x < width && (bits[c >> 3] & (0x80 >> (c & 7))) != 0) {
            row(y)[x] = 0xFFFF;
          }
        }
      }
    }
    // The pen moves on even when rendering fails, so later letters stay where GetTextExtentPoint
    // counted them.
    pen += Round26(slot->advance.x);
  }
}

}  // namespace plat

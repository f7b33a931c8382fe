/*
 * Turns text into coverage masks with FreeType, measures text widths, and paints masks into a
 * picture. RenderText boxes the glyphs tightly and adds `pad` on each side; PaintLettering grows
 * and blurs that mask without enlarging it, so `pad` must leave room for the outline and the
 * shadow's blur. RenderText and MeasureCellText each open and close their own FreeType library, so
 * no state passes between calls. Both look text up byte by byte, so a multi-byte character is not
 * seen as one glyph.
 */
#include "text_render.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "portable_math.h"

TextMask RenderText(const std::string& path, int pixelSize, const std::string& text, int pad) {
  TextMask mask;
  FT_Library library;
  if (FT_Init_FreeType(&library)) return mask;
  FT_Face face;
  if (FT_New_Face(library, path.c_str(), 0, &face)) {
    FT_Done_FreeType(library);
    return mask;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  struct Placed {
    int x, y, w, h;
    std::vector<uint8_t> bits;
  };
  std::vector<Placed> glyphs;
  // In 1/64 pixel, like FreeType's kerning and advances: 640 is 10 pixels.
  long penX = 0;
  FT_UInt previous = 0;
  // The bounds start inside out; if no glyph has pixels, as in a text of spaces, minX stays above
  // maxX and the mask returned is empty.
  int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
  for (unsigned char ch : text) {
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (previous && index && FT_HAS_KERNING(face)) {
      FT_Vector kern;
      FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
      penX += kern.x;
    }
    // A glyph that fails to load moves neither the pen nor `previous`, so the next one is kerned
    // against the last that loaded.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot g = face->glyph;
    // bitmap_top counts up from the baseline while rows count down, hence the minus: a glyph
    // rising 12 pixels starts at y = -12.
    Placed pl{static_cast<int>((penX >> 6) + g->bitmap_left), -g->bitmap_top, static_cast<int>(g->bitmap.width),
              static_cast<int>(g->bitmap.rows), {}};
    // The pixels are copied because the next load reuses the face's glyph slot.
    pl.bits.resize(static_cast<size_t>(pl.w) * pl.h);
    for (int r = 0; r < pl.h; ++r)
      for (int c = 0; c < pl.w; ++c) pl.bits[static_cast<size_t>(r) * pl.w + c] = g->bitmap.buffer[r * g->bitmap.pitch + c];
    if (pl.w > 0 && pl.h > 0) {
      minX = std::min(minX, pl.x);
      maxX = std::max(maxX, pl.x + pl.w);
      minY = std::min(minY, pl.y);
      maxY = std::max(maxY, pl.y + pl.h);
    }
    glyphs.push_back(std::move(pl));
    penX += g->advance.x;
    previous = index;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (minX > maxX) return mask;
  // Extents of -1 to 30 with a pad of 4 give 31 + 8 = 39 columns.
  mask.width = maxX - minX + 2 * pad;
  mask.height = maxY - minY + 2 * pad;
  mask.cover.assign(static_cast<size_t>(mask.width) * mask.height, 0.0f);
  for (const Placed& pl : glyphs)
    for (int r = 0; r < pl.h; ++r)
      for (int c = 0; c < pl.w; ++c) {
        const int x = pl.x - minX + pad + c, y = pl.y - minY + pad + r;
        float& v = mask.cover[static_cast<size_t>(y) * mask.width + x];
        // The maximum, not the sum, keeps overlapping glyphs within 0..1.
        v = std::max(v, pl.bits[static_cast<size_t>(r) * pl.w + c] / 255.0f);
      }
  return mask;
}

int MeasureCellText(const std::string& path, int cellHeight, const std::string& text) {
  FT_Library library;
  if (FT_Init_FreeType(&library)) return 0;
  FT_Face face;
  if (FT_New_Face(library, path.c_str(), 0, &face)) {
    FT_Done_FreeType(library);
    return 0;
  }
  // The em size that makes the face's Windows ascent and descent (else its
  // own) add up to the cell.
  const long unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  // FreeType's descender is normally negative, below the baseline; the sign is turned to get a
  // depth.
  long ascent = face->ascender, descent = -face->descender;
  const TT_OS2* const os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  }
  if (ascent + descent <= 0) {
    ascent = unitsPerEm * 4 / 5;
    descent = unitsPerEm / 5;
  }
  // With 2048 units per em and ascent plus descent of 2400, a 24 pixel cell gives an em of 20.48
  // pixels.
  const double emPixels = double(cellHeight) * unitsPerEm / double(ascent + descent);
  int width = 0;
  // At 72 dpi a point is a pixel, so the size in 1/64 points keeps the em's fraction.
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(emPixels * 64)), 72, 72) == 0) {
    for (unsigned char ch : text) {
      if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
        // Each advance is rounded to whole pixels before summing (671/64 gives 10, 672/64 gives
        // 11), and no kerning is applied.
        width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
      }
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return width;
}

// Grows a coverage mask by `radius` pixels (a round brush).
static std::vector<float> Dilate(const TextMask& m, float radius) {
  std::vector<float> out(m.cover.size(), 0.0f);
  const int r = static_cast<int>(std::ceil(radius));
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      float best = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= m.width || sy >= m.height) continue;
          // The brush has a one pixel soft rim: for radius 2 the weight is 1 up to distance 1.5,
          // 0.5 at 2 and 0 from 2.5.
          const float w = Clamp01(radius + 0.5f - Hypot(static_cast<float>(dx), static_cast<float>(dy)));
          best = std::max(best, m.cover[static_cast<size_t>(sy) * m.width + sx] * w);
        }
      out[static_cast<size_t>(y) * m.width + x] = best;
    }
  return out;
}

void PaintLettering(Picture& p, const TextMask& mask, float cx, float cy, Rgb top, Rgb bottom, Rgb outlineColor,
                    float outline, float shadowAlpha) {
  if (mask.width == 0) return;
  const int ox = static_cast<int>(std::lround(cx - mask.width / 2.0f));
  const int oy = static_cast<int>(std::lround(cy - mask.height / 2.0f));
  const std::vector<float> grown = outline > 0 ? Dilate(mask, outline) : mask.cover;
  std::vector<float> shadow = grown;
  BlurField(shadow, mask.width, mask.height, std::max(2, static_cast<int>(outline)));
  const int shift = std::max(2, static_cast<int>(outline * 1.2f));
  // The shadow gets a whole pass of its own first; in a shared loop its shifted pixels would fall
  // on letters already painted.
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      const float s = shadow[static_cast<size_t>(y) * mask.width + x];
      p.Blend(ox + x + shift, oy + y + shift, Rgb{0, 0.02f, 0.05f}, s * shadowAlpha);
    }
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      const size_t i = static_cast<size_t>(y) * mask.width + x;
      if (outline > 0) p.Blend(ox + x, oy + y, outlineColor, grown[i]);
      const float t = static_cast<float>(y) / mask.height;
      // A little shine on the upper part of the letters.
      Rgb c = Mix(top, bottom, t);
      // The white falls from 25% at the mask's top row to nothing at 45% of its height, padding
      // included.
      if (t < 0.45f) c = Mix(c, Rgb{1, 1, 1}, 0.25f * (1 - t / 0.45f));
      p.Blend(ox + x, oy + y, c, mask.cover[i]);
    }
}

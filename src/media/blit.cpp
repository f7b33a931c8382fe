// The drawing modes, eight pixels at a time in 16-bit SSE2 lanes. Every lane
// computes exactly the words of blit_pixel.h; the ends of rows that do not
// fill a whole step are done one pixel at a time with those same rules, so no
// byte outside the drawn rectangle is read or written.
#include "media/blit.h"

#include <cstring>

#include "media/blit_clip.h"
#include "media/blit_pixel.h"
#include "media/blit_reference.h"
#include "media/blit_rows.h"
#include "media/glyph_sprite.h"
#include "platform/fast_path.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace media {

namespace {

// The pitch counts bytes, so the row is found by byte address before the column is added in
// pixels. The 64-bit product keeps row times pitch from overflowing 32 bits.
uint16_t* PixelAt(const Canvas& canvas, int32_t row, int32_t col) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(canvas.pixels) +
                                     int64_t(row) * canvas.pitch) +
         col;
}

__m128i Load8(const uint16_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void Store8(uint16_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Reads 8 bytes and zeroes the upper four lanes, so a last group of four touches nothing past it.
__m128i Load4(const uint16_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

void Store4(uint16_t* p, __m128i v) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}

// Eight coverage or map bytes as 16-bit lanes; four of them in the low half.
__m128i LoadBytes8(const uint8_t* p) {
  return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}

// Reads exactly four bytes, at any alignment thanks to memcpy. The upper lanes become zero, and
// Store4 later drops what is computed there.
__m128i LoadBytes4(const uint8_t* p) {
  int32_t bytes;
  std::memcpy(&bytes, p, 4);
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), _mm_setzero_si128());
}

// Works bit by bit, so a mask lane must be all ones or all zeros, as the compare instructions
// leave it.
__m128i Select(__m128i mask, __m128i ifSet, __m128i ifClear) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// Each lane becomes the AND of the four lanes of its group of four.
__m128i AllOfGroup(__m128i mask) {
  // 0xB1 swaps neighbours, first the lanes within pairs, then the pairs within groups. A group of
  // 1, 1, 0, 1 becomes 1, 1, 0, 0 and then 0, 0, 0, 0.
  const __m128i pairs = _mm_and_si128(mask, _mm_shufflehi_epi16(_mm_shufflelo_epi16(mask, 0xB1), 0xB1));
  return _mm_and_si128(pairs, _mm_shuffle_epi32(pairs, 0xB1));
}

const __m128i kRed = _mm_set1_epi16(short(RedMask));
const __m128i kGreen = _mm_set1_epi16(short(GreenMask));
const __m128i kBlue = _mm_set1_epi16(short(BlueMask));

// s + (d - s) * w / 32 in every lane.
inline __m128i AlphaLanes(__m128i s, __m128i d, __m128i w) {
  // w runs from 0 (s alone) to 32 (d alone). Red is at the top of the word, so the division by 32
  // is taken from the operands beforehand and the product lands in place. The product may wrap,
  // but the sum comes out right: it equals (s >> 5) * (32 - w) + (d >> 5) * w plus the low five
  // bits of s, at most 65,535.
  const __m128i red = _mm_and_si128(
      _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_srli_epi16(d, 5), _mm_srli_epi16(s, 5)), w), s), kRed);
  const __m128i sg = _mm_and_si128(s, kGreen);
  const __m128i green = _mm_and_si128(
      _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_and_si128(d, kGreen), sg), w), 5), sg),
      kGreen);
  // A negative difference wraps, and the mask removes the excess left by the unsigned shift. With
  // blue s = 20, d = 4 and w = 8, the product -128 is stored as 65,408; shifted it is 2,044, plus
  // 20 makes 2,064, and the low five bits give 16.
  const __m128i sb = _mm_and_si128(s, kBlue);
  const __m128i blue = _mm_and_si128(
      _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_and_si128(d, kBlue), sb), w), 5), sb),
      kBlue);
  return _mm_or_si128(red, _mm_or_si128(green, blue));
}

// d + (s - d) * a / 32 in every lane: the alpha blend with the roles of
// source and destination exchanged.
inline __m128i AlphaMapLanes(__m128i s, __m128i d, __m128i a) {
  return AlphaLanes(d, s, a);
}

// C + (d - C) * v / 16 in every lane.
inline __m128i GlyphLanes(__m128i colour, __m128i d, __m128i v) {
  // The scheme of AlphaLanes in sixteenths: v weighs the background, 0 giving the plain colour and
  // 16 giving d unchanged, so red is shifted by 4 beforehand.
  const __m128i red = _mm_and_si128(
      _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_srli_epi16(d, 4), _mm_srli_epi16(colour, 4)), v), colour),
      kRed);
  const __m128i cg = _mm_and_si128(colour, kGreen);
  const __m128i green = _mm_and_si128(
      _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_and_si128(d, kGreen), cg), v), 4), cg),
      kGreen);
  const __m128i cb = _mm_and_si128(colour, kBlue);
  const __m128i blue = _mm_and_si128(
      _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_and_si128(d, kBlue), cb), v), 4), cb),
      kBlue);
  return _mm_or_si128(red, _mm_or_si128(green, blue));
}

// A mode whose pixels do not depend on their neighbours: eight lanes while
// eight remain, then the rest one at a time.
template <typename Lanes, typename Pixel>
void EachCanvasPixel(Canvas* destination, const Canvas& source, Lanes lanes, Pixel pixel) {
  BlitRegion region;
  if (!ClipBlit(*destination, source.x, source.y, source.width, source.height, &region)) {
    return;
  }
  for (int32_t r = 0; r < region.rows; ++r) {
    const uint16_t* const s = PixelAt(source, region.sourceRow + r, region.sourceCol);
    uint16_t* const d = PixelAt(*destination, region.destRow + r, region.destCol);
    int32_t c = 0;
    // `lanes` and `pixel` must state the same rule, since the distance from the clipped left edge
    // decides which one handles a pixel: 19 columns are two steps of eight and three single
    // pixels.
    for (; c + 8 <= region.cols; c += 8) {
      Store8(d + c, lanes(Load8(s + c), Load8(d + c)));
    }
    for (; c < region.cols; ++c) {
      d[c] = pixel(s[c], d[c]);
    }
  }
}

// Rows of groups of four with shortcuts for whole groups: `lanes(s, d, k,
// full)` gives the new pixels of up to eight lanes from the per-lane key k
// (map byte or coverage); with `full` false (the partial group) it applies no
// shortcut. The partial group at the end goes one pixel at a time.
template <typename Lanes, typename Pixel>
void GroupRows(uint16_t* d, const uint16_t* s, const uint8_t* keys, int32_t cols, Lanes lanes, Pixel pixel) {
  // Groups are counted from the clipped left edge, so clipping there can change which pixels share
  // one. 15 columns go as 8, 4 and 3. A null s, as glyphs pass, reads as zero pixels.
  int32_t c = 0;
  for (; c + 8 <= cols; c += 8) {
    Store8(d + c, lanes(s ? Load8(s + c) : _mm_setzero_si128(), Load8(d + c), LoadBytes8(keys + c)));
  }
  if (c + 4 <= cols) {
    Store4(d + c, lanes(s ? Load4(s + c) : _mm_setzero_si128(), Load4(d + c), LoadBytes4(keys + c)));
    c += 4;
  }
  for (; c < cols; ++c) {
    d[c] = pixel(s ? s[c] : 0, d[c], keys[c]);
  }
}

void AlphaMapBlit(Canvas* destination, const Canvas& source, bool scaled) {
  BlitRegion region;
  if (!ClipBlit(*destination, source.x, source.y, source.width, source.height, &region)) {
    return;
  }
  const uint16_t scale = AlphaScale(source.param);
  const __m128i scaleLanes = _mm_set1_epi16(short(scale));
  const __m128i opaque = _mm_set1_epi16(31);
  const __m128i zero = _mm_setzero_si128();
  // The map has one byte for each 16-bit pixel of a canvas row, padding included, so its stride is
  // half the pitch in bytes.
  const int32_t mapStride = source.pitch / 2;
  const auto lanes = [&](__m128i s, __m128i d, __m128i a) {
    // Tests the map's own values, before any scaling.
    const __m128i clear = AllOfGroup(_mm_cmpeq_epi16(a, zero));
    __m128i weight = a;
    if (scaled) {
      weight = _mm_srli_epi16(_mm_mullo_epi16(a, scaleLanes), 5);
    }
    __m128i result = AlphaMapLanes(s, d, weight);
    // A map value of 31 weighs 31/32, so the blend alone falls short of the source: blue 31 over 0
    // gives 31 * 31 >> 5 = 30. Four such values in a group copy s exactly instead, while a 31 in a
    // mixed group, or among the last one to three pixels, is still blended. With scaling the copy
    // would ignore the scale, so it is left out.
    if (!scaled) {
      result = Select(AllOfGroup(_mm_cmpeq_epi16(a, opaque)), s, result);
    }
    return Select(clear, d, result);
  };
  const auto pixel = [&](uint16_t s, uint16_t d, uint8_t a) {
    return AlphaMapPixel(s, d, scaled ? uint16_t(Word(a * scale) >> 5) : a);
  };
  for (int32_t r = 0; r < region.rows; ++r) {
    const int32_t sourceRow = region.sourceRow + r;
    GroupRows(PixelAt(*destination, region.destRow + r, region.destCol),
              PixelAt(source, sourceRow, region.sourceCol),
              source.alphaMap + int64_t(sourceRow) * mapStride + region.sourceCol, region.cols, lanes, pixel);
  }
}

template <typename Lanes, typename Pixel>
void GlyphBlit(Canvas* destination, const GlyphSprite& sprite, Lanes lanes, Pixel pixel) {
  if (sprite.height == 0) {
    return;
  }
  BlitRegion region;
  if (!ClipBlit(*destination, sprite.x, sprite.y, sprite.width, sprite.height, &region)) {
    return;
  }
  for (int32_t r = 0; r < region.rows; ++r) {
    // Coverage rows are packed at exactly the sprite's width, one byte per pixel. There are no
    // source pixels to pass; the lambdas carry the colour.
    GroupRows(PixelAt(*destination, region.destRow + r, region.destCol), nullptr,
              sprite.bits + int64_t(region.sourceRow + r) * sprite.width + region.sourceCol, region.cols,
              lanes, pixel);
  }
}

}  // namespace

int32_t BlitCopy(Canvas* destination, const void* source) {
  const Canvas& canvas = *static_cast<const Canvas*>(source);
  BlitRegion region;
  if (!ClipBlit(*destination, canvas.x, canvas.y, canvas.width, canvas.height, &region)) {
    return 0;
  }
  for (int32_t r = 0; r < region.rows; ++r) {
    // memmove lets the two rows overlap, as they can when a canvas is drawn onto itself.
    std::memmove(PixelAt(*destination, region.destRow + r, region.destCol),
                 PixelAt(canvas, region.sourceRow + r, region.sourceCol), size_t(region.cols) * 2);
  }
  return 0;
}

int32_t BlitKeyed(Canvas* destination, const void* source) {
  const __m128i key = _mm_set1_epi16(short(CanvasKey));
  EachCanvasPixel(
      destination, *static_cast<const Canvas*>(source),
      [key](__m128i s, __m128i d) { return Select(_mm_cmpeq_epi16(s, key), d, s); },
      [](uint16_t s, uint16_t d) { return s == CanvasKey ? d : s; });
  return 0;
}

int32_t BlitAdd(Canvas* destination, const void* source) {
  EachCanvasPixel(
      destination, *static_cast<const Canvas*>(source),
      [](__m128i s, __m128i d) {
        // Saturation caps a field at its maximum only if the field is at the top of the word,
        // hence the left shifts for green and blue. Blue 20 + 15 becomes 40,960 + 30,720, which
        // caps at 65,535, and >> 11 gives 31. Red and green are added with the lower fields still
        // beneath them, so a carry from there counts.
        const __m128i red = _mm_and_si128(_mm_adds_epu16(s, d), kRed);
        const __m128i green = _mm_and_si128(
            _mm_srli_epi16(_mm_adds_epu16(_mm_slli_epi16(s, 5), _mm_slli_epi16(d, 5)), 5), kGreen);
        const __m128i blue = _mm_srli_epi16(_mm_adds_epu16(_mm_slli_epi16(s, 11), _mm_slli_epi16(d, 11)), 11);
        return _mm_or_si128(red, _mm_or_si128(green, blue));
      },
      AddPixel);
  return 0;
}

int32_t BlitSubtract(Canvas* destination, const void* source) {
  EachCanvasPixel(
      destination, *static_cast<const Canvas*>(source),
      [](__m128i s, __m128i d) {
        // The shifts of BlitAdd, with the difference stopping at 0: blue 5 - 9 gives 0. A borrow
        // from the lower fields likewise reaches red and green.
        const __m128i red = _mm_and_si128(_mm_subs_epu16(d, s), kRed);
        const __m128i green = _mm_and_si128(
            _mm_srli_epi16(_mm_subs_epu16(_mm_slli_epi16(d, 5), _mm_slli_epi16(s, 5)), 5), kGreen);
        const __m128i blue = _mm_srli_epi16(_mm_subs_epu16(_mm_slli_epi16(d, 11), _mm_slli_epi16(s, 11)), 11);
        return _mm_or_si128(red, _mm_or_si128(green, blue));
      },
      SubtractPixel);
  return 0;
}

namespace {

void AlphaBlit(Canvas* destination, const Canvas& source, bool keyed) {
  // A param below 8 leaves the destination untouched.
  if (source.param < 8) {
    return;
  }
  BlitRegion region;
  if (!ClipBlit(*destination, source.x, source.y, source.width, source.height, &region)) {
    return;
  }
  const uint16_t w = AlphaWeight(source.param);
  // Fetched once per blit, so the rows of one picture go through the same routine.
  const auto row = CurrentAlphaRows().row;
  for (int32_t r = 0; r < region.rows; ++r) {
    row(PixelAt(*destination, region.destRow + r, region.destCol), PixelAt(source, region.sourceRow + r, region.sourceCol),
        region.cols, w, keyed);
  }
}

}  // namespace

void AlphaRowSse2(uint16_t* d, const uint16_t* s, int32_t cols, uint16_t w, bool keyed) {
  const __m128i weight = _mm_set1_epi16(short(w));
  // With weight 32 AlphaLanes returns d exactly, so a key pixel needs no separate selection of
  // results, just this weight in its lane.
  const __m128i whole = _mm_set1_epi16(32);
  const __m128i key = _mm_set1_epi16(short(CanvasKey));
  int32_t c = 0;
  if (keyed) {
    for (; c + 8 <= cols; c += 8) {
      const __m128i sv = Load8(s + c);
      Store8(d + c, AlphaLanes(sv, Load8(d + c), Select(_mm_cmpeq_epi16(sv, key), whole, weight)));
    }
  } else {
    for (; c + 8 <= cols; c += 8) {
      Store8(d + c, AlphaLanes(Load8(s + c), Load8(d + c), weight));
    }
  }
  for (; c < cols; ++c) {
    d[c] = AlphaPixel(s[c], d[c], keyed && s[c] == CanvasKey ? 32 : w);
  }
}

int32_t BlitAlpha(Canvas* destination, const void* source) {
  AlphaBlit(destination, *static_cast<const Canvas*>(source), false);
  return 0;
}

int32_t BlitAlphaKeyed(Canvas* destination, const void* source) {
  AlphaBlit(destination, *static_cast<const Canvas*>(source), true);
  return 0;
}

int32_t BlitAlphaMap(Canvas* destination, const void* source) {
  AlphaMapBlit(destination, *static_cast<const Canvas*>(source), false);
  return 0;
}

int32_t BlitAlphaMapScaled(Canvas* destination, const void* source) {
  AlphaMapBlit(destination, *static_cast<const Canvas*>(source), true);
  return 0;
}

int32_t BlitGlyphSmooth(Canvas* destination, const void* source) {
  const GlyphSprite& sprite = *static_cast<const GlyphSprite*>(source);
  const uint16_t colour = sprite.colour;
  const __m128i colourLanes = _mm_set1_epi16(short(colour));
  // Coverage runs from 0 to 16, and the blend wants the background's share, hence 16 - c. Blue 31
  // over 3 at coverage 4 has v = 12: (3 - 31) * 12 / 16 = -21, which leaves 10.
  const __m128i sixteen = _mm_set1_epi16(16);
  const __m128i zero = _mm_setzero_si128();
  GlyphBlit(
      destination, sprite,
      [=](__m128i, __m128i d, __m128i c) {
        // At coverage 0 and 16 the lane blend already gives d and the colour, so these shortcuts
        // agree with it.
        const __m128i clear = AllOfGroup(_mm_cmpeq_epi16(c, zero));
        const __m128i covered = AllOfGroup(_mm_cmpeq_epi16(c, sixteen));
        const __m128i blended = GlyphLanes(colourLanes, d, _mm_sub_epi16(sixteen, c));
        return Select(clear, d, Select(covered, colourLanes, blended));
      },
      [colour](uint16_t, uint16_t d, uint8_t c) { return GlyphSmoothPixel(colour, d, Word(16 - c)); });
  return 0;
}

int32_t BlitGlyphHard(Canvas* destination, const void* source) {
  const GlyphSprite& sprite = *static_cast<const GlyphSprite*>(source);
  const uint16_t colour = sprite.colour;
  const __m128i colourLanes = _mm_set1_epi16(short(colour));
  // The coverage bytes were widened with zeros to 0..255, so the signed compare with 3 means c >=
  // 4, as in the single-pixel rule.
  const __m128i three = _mm_set1_epi16(3);
  // Per lane the rule already leaves uncovered pixels and fills covered ones,
  // so the whole-group shortcuts change nothing here.
  GlyphBlit(
      destination, sprite,
      [=](__m128i, __m128i d, __m128i c) { return Select(_mm_cmpgt_epi16(c, three), colourLanes, d); },
      [colour](uint16_t, uint16_t d, uint8_t c) { return c >= 4 ? colour : d; });
  return 0;
}

namespace {
const AlphaRows Sse2Rows = {"sse2", AlphaRowSse2};
}  // namespace

const AlphaRows* Sse2AlphaRows() { return &Sse2Rows; }

}  // namespace media

#else  // no SSE2: the plain versions serve

namespace media {

// Keeps the name usable in a build without SSE2, with the portable rows doing the work.
void AlphaRowSse2(uint16_t* d, const uint16_t* s, int32_t cols, uint16_t w, bool keyed) {
  PortableAlphaRows.row(d, s, cols, w, keyed);
}

// Null marks the set as absent from this build, so a caller must test the result before using it.
const AlphaRows* Sse2AlphaRows() { return nullptr; }

int32_t BlitCopy(Canvas* d, const void* s) { return ReferenceBlitCopy(d, s); }
int32_t BlitKeyed(Canvas* d, const void* s) { return ReferenceBlitKeyed(d, s); }
int32_t BlitAdd(Canvas* d, const void* s) { return ReferenceBlitAdd(d, s); }
int32_t BlitSubtract(Canvas* d, const void* s) { return ReferenceBlitSubtract(d, s); }
int32_t BlitAlpha(Canvas* d, const void* s) { return ReferenceBlitAlpha(d, s); }
int32_t BlitAlphaKeyed(Canvas* d, const void* s) { return ReferenceBlitAlphaKeyed(d, s); }
int32_t BlitAlphaMap(Canvas* d, const void* s) { return ReferenceBlitAlphaMap(d, s); }
int32_t BlitAlphaMapScaled(Canvas* d, const void* s) { return ReferenceBlitAlphaMapScaled(d, s); }
int32_t BlitGlyphSmooth(Canvas* d, const void* s) { return ReferenceBlitGlyphSmooth(d, s); }
int32_t BlitGlyphHard(Canvas* d, const void* s) { return ReferenceBlitGlyphHard(d, s); }

}  // namespace media

#endif

namespace media {

namespace {
// The candidates run from the widest registers to the narrowest. They are passed as functions
// because a set can be absent, as Sse2AlphaRows shows by returning null without SSE2; the portable
// rows are passed directly.
plat::FastPath<AlphaRows> Rows({Avx512AlphaRows, Avx2AlphaRows, Sse2AlphaRows}, PortableAlphaRows);
}  // namespace

// AlphaBlit takes its row routine from here. In the SSE2 build the other modes above have their
// lanes fixed at compile time, so UseAlphaRows changes just BlitAlpha and BlitAlphaKeyed among
// them.
const AlphaRows& CurrentAlphaRows() { return Rows.Current(); }
void UseAlphaRows(const AlphaRows& rows) { Rows.Use(rows); }

}  // namespace media

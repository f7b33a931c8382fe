/*
 * Turns byte text into glyph bitmaps and draws or measures them, keeping a limited number of
 * rendered glyphs. DrawFontText and MeasureText walk the text code by code and go through
 * PrepareGlyph to FindGlyph, which searches a sorted index and, on a miss, renders into a slot by
 * the smooth or the two-level path. Index entries refer to slots by number, and slots 0 to count -
 * 1 are the ones in use. CreateFontCache must succeed first, and glyph bits are only borrowed
 * until a later lookup reuses their slot.
 */
#include "media/font_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "media/blit.h"
#include "media/errors.h"

namespace media {

namespace {

// Makes sure the slot's buffer holds `bytes`, growing it when it is smaller.
bool ReserveBits(GlyphSlot* slot, int64_t bytes) {
  if (bytes > INT32_MAX) {
    return false;
  }
  if (slot->bits != nullptr && slot->bufferSize >= bytes) {
    return true;
  }
  // The old content is not carried over, as the glyph is written afresh. If malloc fails, the slot
  // is left with null and size 0, which a later call or the release can handle.
  std::free(slot->bits);
  slot->bits = static_cast<uint8_t*>(std::malloc(size_t(bytes)));
  slot->bufferSize = slot->bits != nullptr ? int32_t(bytes) : 0;
  return slot->bits != nullptr;
}

bool RenderSmooth(FontCache* cache, GlyphSlot* slot, uint32_t code) {
  plat::GlyphMetrics metrics;
  // The first call, without a buffer, gives the byte count; the second fills the buffer. The 8
  // extra bytes are for the cleared tail below.
  const uint32_t size = plat::GetGlyphOutlineGray(cache->font, code, &metrics, 0, nullptr);
  if (size == plat::GdiError || !ReserveBits(slot, int64_t(size) + 8)) {
    return false;
  }
  if (size > 0 &&
      plat::GetGlyphOutlineGray(cache->font, code, &metrics, uint32_t(slot->bufferSize), slot->bits) ==
          plat::GdiError) {
    return false;
  }
  slot->width = int32_t((metrics.gmBlackBoxX + 3) & ~3u);
  slot->height = int32_t(metrics.gmBlackBoxY);
  slot->advance = metrics.gmCellIncX;
  slot->x = -metrics.gmptGlyphOriginX;
  // Places the line's top relative to the bitmap's top: with an ascent of 13 and an origin value
  // of 10 this is -3, so the glyph starts 3 rows below the pen.
  slot->y = metrics.gmptGlyphOriginY - cache->ascent;
  if (size == 0) {
    slot->width = 0;
    slot->height = 0;
  }
  // The spare bytes behind the last row read as no coverage.
  std::memset(slot->bits + size, 0, 8);
  return true;
}

bool RenderTwoLevel(FontCache* cache, GlyphSlot* slot, uint32_t code) {
  char text[2];
  int32_t length = 1;
  // Reverses the packing of WalkText: 0xB0A1 goes back to the bytes 0xB0 and 0xA1.
  if (code < 256) {
    text[0] = char(code);
  } else {
    text[0] = char(code >> 8);
    text[1] = char(code & 0xFF);
    length = 2;
  }
  const int32_t dibPitch = cache->dibWidth * 2;
  plat::DrawTextMono(cache->font, text, length, cache->dibBits, cache->dibWidth, cache->lineHeight, dibPitch);
  int32_t cx = 0, cy = 0;
  if (!plat::GetTextExtentPoint(cache->font, text, length, &cx, &cy)) {
    return false;
  }
  const int32_t columns = std::min(cx, cache->dibWidth);
  const int32_t lastRow = std::min(cy, cache->lineHeight);
  const auto dibRow = [&](int32_t r) { return cache->dibBits + int64_t(r) * cache->dibWidth; };

  // Starting at cy means no set pixel found yet; a blank therefore gets height 0 but keeps its
  // advance. Empty rows above the first set pixel are left out, and y = -top makes up for them.
  int32_t top = cy;
  for (int32_t r = 0; r < lastRow && top == cy; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      if (dibRow(r)[c] != 0) {
        top = r;
        break;
      }
    }
  }
  // The rows taken stay inside the bitmap.
  const int32_t h = std::max(0, std::min(cy - top, cache->lineHeight - top));
  const int32_t w = std::max(0, columns);
  if (!ReserveBits(slot, int64_t(w) * h + 8)) {
    return false;
  }
  slot->width = w;
  slot->height = h;
  slot->advance = w;
  slot->x = 0;
  slot->y = -top;
  for (int32_t j = 0; j < h; ++j) {
    const uint16_t* const in = dibRow(top + j);
    uint8_t* const out = slot->bits + int64_t(j) * w;
    for (int32_t c = 0; c < w; ++c) {
      out[c] = in[c] != 0 ? 16 : 0;
    }
  }
  std::memset(slot->bits + int64_t(w) * h, 0, 8);
  return true;
}

// Takes the entry at `position` out of the index.
void RemoveIndexEntry(FontCache* cache, int32_t position) {
  // The count is left as it is: the caller either refills the gap or lowers the count itself.
  const int32_t after = cache->count - 1 - position;
  if (after > 0) {
    std::memmove(cache->index + position, cache->index + position + 1, sizeof(GlyphIndexEntry) * size_t(after));
  }
}

}  // namespace

bool CreateFontCache(FontCache* cache, plat::FontHandle font, int32_t smooth, int32_t capacity) {
  if (cache->capacity != 0) {
    ReleaseFontCache(cache);
  }
  // Slot numbers are 16 bits wide, hence 65536 at most. A cache that was set up has already been
  // released here, even if the new capacity is refused.
  if (capacity <= 0 || capacity > 65536) {
    LastError = ErrorCreateFont;
    return false;
  }
  cache->ownsFont = false;
  if (font == nullptr) {
    font = plat::CreateFont(16, 400, "sans-serif");
    cache->ownsFont = font != nullptr;
  }
  plat::TextMetrics metrics;
  // Zeroed memory matters: ReserveBits and ReleaseFontCache pass a slot's bits to free, so a slot
  // never rendered must hold null.
  GlyphIndexEntry* const index = static_cast<GlyphIndexEntry*>(std::calloc(size_t(capacity), sizeof(GlyphIndexEntry)));
  GlyphSlot* const slots = static_cast<GlyphSlot*>(std::calloc(size_t(capacity), sizeof(GlyphSlot)));
  if (index == nullptr || slots == nullptr || !plat::GetTextMetrics(font, &metrics)) {
    std::free(index);
    std::free(slots);
    if (cache->ownsFont) {
      plat::DeleteFont(font);
    }
    cache->ownsFont = false;
    LastError = ErrorCreateFont;
    return false;
  }
  cache->font = font;
  cache->index = index;
  cache->slots = slots;
  cache->lineHeight = metrics.tmHeight;
  cache->ascent = metrics.tmAscent;
  cache->capacity = capacity;
  cache->count = 0;
  cache->clock = 0;
  cache->smooth = smooth;
  cache->dibWidth = 0;
  cache->dibBits = nullptr;
  if (smooth == 0) {
    cache->dibWidth = (metrics.tmMaxCharWidth + 3) & ~3;
    cache->dibBits = static_cast<uint16_t*>(
        std::calloc(size_t(std::max(cache->dibWidth, 1)) * size_t(std::max(cache->lineHeight, 1)), 2));
    if (cache->dibBits == nullptr) {
      // The capacity is already stored, so the release does its full work, including the font when
      // it is owned.
      ReleaseFontCache(cache);
      LastError = ErrorCreateFont;
      return false;
    }
  }
  return true;
}

void ReleaseFontCache(FontCache* cache) {
  if (cache->capacity == 0) {
    return;
  }
  // Every slot, also one left unused after a failed rendering, may hold a buffer.
  for (int32_t i = 0; i < cache->capacity; ++i) {
    std::free(cache->slots[i].bits);
  }
  std::free(cache->slots);
  std::free(cache->index);
  std::free(cache->dibBits);
  if (cache->ownsFont) {
    plat::DeleteFont(cache->font);
  }
  cache->slots = nullptr;
  cache->index = nullptr;
  cache->dibBits = nullptr;
  cache->font = nullptr;
  cache->ownsFont = false;
  cache->capacity = 0;
  cache->count = 0;
  cache->clock = 0;
}

const GlyphSlot* FindGlyph(FontCache* cache, uint32_t code) {
  if (cache->capacity == 0) {
    return nullptr;
  }
  ++cache->clock;
  int32_t lo = 0;
  int32_t hi = cache->count - 1;
  while (lo <= hi) {
    const int32_t mid = (lo + hi) / 2;
    const uint32_t midCode = cache->index[mid].code;
    if (midCode == code) {
      cache->index[mid].stamp = cache->clock;
      return &cache->slots[cache->index[mid].slot];
    }
    if (code < midCode) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }

  // After a miss lo is the place that keeps the codes sorted: for 25 among 10, 20, 30 it is 2.
  int32_t position = lo;
  uint16_t slotNumber;
  if (cache->count < cache->capacity) {
    // Slots below count are in use, so number count is the first free one.
    slotNumber = uint16_t(cache->count);
    if (cache->count > lo) {
      std::memmove(cache->index + lo + 1, cache->index + lo, sizeof(GlyphIndexEntry) * size_t(cache->count - lo));
    }
    cache->index[lo] = {code, cache->clock, slotNumber};
    ++cache->count;
  } else {
    // The least recently used entry; a stamp of 1 cannot be beaten.
    int32_t victim = 0;
    for (int32_t i = 0; i < cache->count; ++i) {
      if (cache->index[i].stamp == 1) {
        victim = i;
        break;
      }
      if (cache->index[i].stamp < cache->index[victim].stamp) {
        victim = i;
      }
    }
    const int32_t oldest = cache->index[victim].stamp;
    slotNumber = cache->index[victim].slot;
    RemoveIndexEntry(cache, victim);
    // Removing an entry before lo shifts the place down by one. With codes 10, 20, 30, stamps 5,
    // 3, 4 and code 25 arriving at clock 6, 20 goes, 25 lands at 1 and the index reads 10, 25, 30.
    position = victim < lo ? lo - 1 : lo;
    const int32_t after = cache->count - 1 - position;
    if (after > 0) {
      std::memmove(cache->index + position + 1, cache->index + position, sizeof(GlyphIndexEntry) * size_t(after));
    }
    cache->index[position] = {code, cache->clock, slotNumber};
    // Taking the oldest stamp off everything keeps the order and holds the numbers down: in that
    // example 5, 6, 4 become 2, 3, 1 and the clock 3.
    cache->clock -= oldest;
    for (int32_t i = 0; i < cache->count; ++i) {
      cache->index[i].stamp -= oldest;
    }
  }

  GlyphSlot* const slot = &cache->slots[slotNumber];
  const bool rendered = cache->smooth != 0 ? RenderSmooth(cache, slot, code) : RenderTwoLevel(cache, slot, code);
  if (rendered) {
    return slot;
  }

  // A glyph that could not be made is not kept: its entry goes, and its slot
  // becomes the last, unused one (the slot that was last takes its number).
  RemoveIndexEntry(cache, position);
  --cache->count;
  const uint16_t last = uint16_t(cache->count);
  if (slotNumber != last) {
    // Swapping whole slots keeps each buffer owned exactly once; the entry that used the last slot
    // is then pointed to its new number.
    std::swap(cache->slots[slotNumber], cache->slots[last]);
    for (int32_t i = 0; i < cache->count; ++i) {
      if (cache->index[i].slot == last) {
        cache->index[i].slot = slotNumber;
      }
    }
  }
  return nullptr;
}

bool PrepareGlyph(GlyphSprite* sprite, FontCache* cache, uint32_t code, uint32_t colour) {
  const GlyphSlot* const slot = FindGlyph(cache, code);
  if (slot == nullptr) {
    LastError = ErrorCreateChar;
    return false;
  }
  sprite->x = slot->x;
  sprite->y = slot->y;
  sprite->width = slot->width;
  sprite->height = slot->height;
  sprite->advance = slot->advance;
  // A later FindGlyph that misses may overwrite or free these bytes, so the sprite has to be drawn
  // before the next lookup.
  sprite->bits = slot->bits;
  sprite->colour = uint16_t(colour);
  return true;
}

void DrawGlyphSprite(const GlyphSprite* sprite, Canvas* canvas, int32_t x, int32_t y) {
  const int32_t keptX = canvas->x;
  const int32_t keptY = canvas->y;
  if (x != KeepField) canvas->x = x;
  if (y != KeepField) canvas->y = y;
  // The blit takes its target position from the canvas, so that is set for the call and put back
  // afterwards.
  sprite->blitProc(canvas, sprite);
  canvas->x = keptX;
  canvas->y = keptY;
}

namespace {

// Calls visit(code) for each character: a byte above 0x80 and the next one
// make one code; a lead byte without a trail byte ends the text.
template <typename Visit>
void WalkText(const char* text, Visit visit) {
  // Unsigned bytes are needed for the test against 0x80, as char may be signed. The bytes 0x41
  // 0xB0 0xA1 give the codes 0x41 and 0xB0A1.
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
  while (*p != 0) {
    const uint8_t b = *p++;
    if (b > 0x80) {
      const uint8_t t = *p;
      if (t == 0) {
        return;
      }
      ++p;
      visit(uint32_t(b) * 256 + t);
    } else {
      visit(uint32_t(b));
    }
  }
}

}  // namespace

int32_t MeasureText(FontCache* cache, const char* text) {
  int32_t total = 0;
  GlyphSprite sprite;
  WalkText(text, [&](uint32_t code) {
    // Measuring renders missing glyphs too, so it can push others out of the cache; a failed one
    // adds nothing but sets LastError.
    if (PrepareGlyph(&sprite, cache, code, 0)) {
      total += sprite.advance;
    }
  });
  return total;
}

void DrawFontText(FontCache* cache, Canvas* canvas, int32_t x, int32_t y, uint32_t colour, const char* text,
                  bool hard) {
  GlyphSprite sprite;
  sprite.blitProc = (cache->smooth != 0 && !hard) ? BlitGlyphSmooth : BlitGlyphHard;
  WalkText(text, [&](uint32_t code) {
    if (!PrepareGlyph(&sprite, cache, code, colour)) {
      return;
    }
    // Codes up to 32 are still prepared, since their advance moves the pen.
    if (code > 32) {
      DrawGlyphSprite(&sprite, canvas, x, y);
    }
    x += sprite.advance;
  });
}

}  // namespace media

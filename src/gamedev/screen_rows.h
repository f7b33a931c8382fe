#pragma once
// The per-frame pixel work of the game screen, in interchangeable sets: the
// portable one written straight from the formulas, and a faster one for
// processors that have it. Every set gives the same bytes.

#include <cstdint>

namespace gamedev {

inline constexpr int ScreenWidth = 800;
inline constexpr int ScreenHeight = 600;

struct ScreenRows {
  const char* name;
  // display = three quarters of draw and one quarter of display, per colour
  // byte, each taken to a multiple of 4 first; the top byte becomes 0.
  void (*afterglow)(uint32_t* display, const uint32_t* draw, int count);
  // One 400-pixel plane row to 800 pixels: P(x), then the average of P(x)
  // and P(x + 1); the last pixel fills the last two.
  void (*doubleRow32)(uint32_t* dst, const uint32_t* src);
  // The same, each pixel converted to 16 bits through the two tables (built
  // by BuildConversionTables for `is555`; a set may compute the tables'
  // values instead of looking them up).
  void (*doubleRow16)(uint16_t* dst, const uint32_t* src, const uint16_t* redTable,
                      const uint16_t* greenBlueTable, bool is555);
};

extern const ScreenRows PortableScreenRows;
// Null where not built in or the processor lacks it.
const ScreenRows* Sse2ScreenRows();
const ScreenRows* Avx2ScreenRows();

// The set the game screen uses: the fastest available unless a test or a
// benchmark chose another.
const ScreenRows& CurrentScreenRows();
void UseScreenRows(const ScreenRows& rows);

// The two conversion tables for 16-bit output (65,536 entries each).
void BuildConversionTables(bool is555, uint16_t* redTable, uint16_t* greenBlueTable);

}  // namespace gamedev

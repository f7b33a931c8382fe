#pragma once
// The grid codes of a scene file: after the header, one byte a cell, row by
// row, 40 to a row. LoadScene reads them, the data generator writes them.
// Any other byte leaves its cell empty.

#include <cstdint>

namespace game {

inline constexpr uint8_t SceneBeanFirst = 0;  // 0..4: a bean of that kind
inline constexpr uint8_t SceneBeanLast = 4;
inline constexpr uint8_t SceneStone = 5;
inline constexpr uint8_t SceneStart = 6;       // the worm's start point; the cell stays empty
inline constexpr uint8_t SceneRandomBean = 10;  // a bean of a kind drawn as the file is read
inline constexpr uint8_t SceneNothing = 255;   // what the generator writes for an empty cell

}  // namespace game

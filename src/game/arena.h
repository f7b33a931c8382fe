#pragma once
// The arena: 40 x 30 cells of 10 x 10 pixels under the water, one byte of
// code per cell, with the counters of dropping beans and of the effects shown
// at a cell, the queue of stones in the order they came into being, and the
// start point of every new worm. Cells are indexed column-major.

#include <cstdint>

namespace game {

inline constexpr int CellSize = 10;
inline constexpr int ArenaColumns = 40;
inline constexpr int ArenaRows = 30;
inline constexpr int ArenaCellCount = ArenaColumns * ArenaRows;
// The arena in pixels, the size of a frame plane.
inline constexpr int ArenaWidth = ArenaColumns * CellSize;
inline constexpr int ArenaHeight = ArenaRows * CellSize;

// Cell codes. Codes 0..4 are the bean kinds (kind 0 is the red bean).
inline constexpr uint8_t BeanKindCount = 5;
inline constexpr uint8_t CellGolden = 5;
inline constexpr uint8_t CellBody = 253;
inline constexpr uint8_t CellStone = 254;
inline constexpr uint8_t CellEmpty = 255;

// Effect codes kept per cell.
inline constexpr uint8_t EffectNone = 255;
inline constexpr uint8_t EffectAdd5 = 10;
inline constexpr uint8_t EffectAdd10 = 11;
inline constexpr uint8_t EffectAdd15 = 12;
inline constexpr uint8_t EffectAdd30 = 30;
inline constexpr uint8_t EffectLifeUp = 31;
inline constexpr uint8_t EffectPop = 201;

inline constexpr int StoneQueueSize = 12000;
inline constexpr uint8_t StoneFree = 255;

// The stones in the order they came into being; 255/255 marks an entry that
// is free or already revived.
struct StoneQueue {
  uint8_t column[StoneQueueSize];
  uint8_t row[StoneQueueSize];
  int32_t stoneHead;  // oldest entry not yet revived
  int32_t stoneTail;  // where the next stone is recorded
};

struct ArenaData {
  uint8_t cells[ArenaCellCount];
  int16_t dropCounter[ArenaCellCount];    // 63 when a bean is placed, down to 0
  uint8_t effectCode[ArenaCellCount];     // EffectNone when nothing is shown
  int16_t effectCounter[ArenaCellCount];  // age of the effect in ticks
  StoneQueue stoneQueue;
  int32_t startCol;
  int32_t startRow;
  // The chain: beans of chainKind eaten in a row, 0..4.
  int32_t chainKind;
  int32_t chainCount;
  // The background picture under the arena, 0..8, changing with the days
  // (the picture itself is among the game's pictures).
  int32_t backgroundIndex;
};

// The arena and its beans, one instance. Before any scene is read every
// field is zero; a test puts it back with Arena = {}.
extern ArenaData Arena;

constexpr int CellIndex(int column, int row) {
  return column * ArenaRows + row;
}

// The cell of a pixel position (division truncating toward zero, so the
// positions -9..-1 between the edges count as column or row 0).
constexpr int CellOfPixel(int x, int y) {
  return CellIndex(x / CellSize, y / CellSize);
}

// Records a stone at (column, row) at the tail of the stone queue.
void RecordStone(int column, int row);

// Reads "Scenes\" + name into the arena. False when the file cannot be
// opened; the arena is then left as it was.
bool LoadScene(const char* name);

// Frees the background picture and loads the one of backgroundIndex; an index
// outside 0..8 loads picture 0 and becomes 0.
void LoadBackground();

}  // namespace game

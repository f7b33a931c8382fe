#pragma once
// The arena's cells in a frame: under the water the shadows, the beans and
// stones and the effects at cells; above the water the rising score
// pictures and the beans still dropping in. Each walk runs row by row, and
// within a row column by column; the counters a walk advances belong to the
// arena and move once per composed frame.

// Pan of a sound made at a cell's column, hundredths of a decibel.
namespace game {

constexpr int PanOfColumn(int column) {
  return -1000 + 50 * column;
}

// The height a dropping bean has after one more frame in the air: from 63
// it reaches exactly 5 after 32 frames.
constexpr int NextDropHeight(int height) {
  return height - (63 - height) / 16 - 1;
}

// Onto ScenePlane: shadows of beans (also of those in the air), of stones and
// of popping segments.
void DrawShadows();
// Onto ScenePlane: beans at rest or sinking in (the landing sound, the rings
// on the water) and stones.
void DrawBeans();
// Onto DrawPlane: beans still in the air, large and faint, falling.
void DrawFallingBeans();
// Onto ScenePlane: revived beans fading in and popping segments.
void DrawEffectLayer();
// Onto DrawPlane: the score and spare-worm pictures rising from their cells.
void DrawPopups();

}  // namespace game

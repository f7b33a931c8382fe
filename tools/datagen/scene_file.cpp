// The arena "standard.scn": the start point, the five beans the tutorial's
// script is built around, and decoration beans on cells the tutorial never
// crosses.

#include <string>

#include "art.h"
#include "game/scene_codes.h"
#include "rng.h"

namespace {

// '.' marks a cell that may carry a decoration bean; '#' a cell the
// tutorial's worm passes over or next to.
const char* const Free[30] = {
    ".....#........#..#.#.......#.......#....", ".....#........#..#.#.......#.......#.#..",
    "...###############.#.......#.......#....", "...###........#..#.#.......#.......#....",
    "....##........#..#.#.......#.......#....", "....##....#######################..#....",
    "....##....#...#..#.#.......#....#..#....", "....##....#...#..#.#.......#....#..#....",
    "..#.##....#...#..#.#########...##..#....", "....##...##...#..#.#.......#..#.#..#....",
    "########################################", "..#.##############.#.......#....#.##....",
    "##############################..#.######", "..#.##....#..###.##################.....",
    "..#.##....#..###.#.#.......#.#..#.......", "..#.###########..#.#.......#.#..#.......",
    "..#..#....#..##..#.#.......#.#..#.......", "..#..#....#..#######.......#.#..#.......",
    "..#..#....#..###.#.#.......#.#..#.......", "..#..#....#..###.#.#.......#.#..#.......",
    "..#..#....#..###.#.#.......#.#..#.......", "..#..#....#..###.#.#.......#.#..#.......",
    "###..###################################", ".#...#....######.#.#.......#.#..#.......",
    ".....#.......###.#.#.......#.#..#.......", ".....#.......#######################....",
    ".....#.......##..#.#.......#.......#....", ".....#.......##..#.#.......#.......#....",
    ".....##########..#.#.......#.......#....", ".....#........#..#.#.......#.......#....",
};

}  // namespace

std::vector<uint8_t> MakeStandardScene() {
  uint8_t grid[30][40];
  for (auto& row : grid)
    for (uint8_t& cell : row) cell = game::SceneNothing;
  grid[15][19] = game::SceneStart;
  struct Bean {
    int col, row, kind;
  };
  const Bean tutorial[5] = {{4, 12, 2}, {19, 1, 0}, {27, 28, 2}, {11, 28, 3}, {34, 12, 1}};
  for (const Bean& b : tutorial) grid[b.row][b.col] = static_cast<uint8_t>(b.kind);

  // Decoration: beans of every kind and a few of a random kind, spread out so
  // that no two touch.
  Rng rng(2026);
  int placed = 0;
  for (int attempt = 0; attempt < 20000 && placed < 44; ++attempt) {
    const int col = rng.Below(40), row = rng.Below(30);
    if (Free[row][col] != '.') continue;
    bool crowded = false;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int r = (row + dr + 30) % 30, c = (col + dc + 40) % 40;
        crowded = crowded || grid[r][c] != game::SceneNothing;
      }
    if (crowded) continue;
    grid[row][col] = placed % 9 == 8 ? game::SceneRandomBean : static_cast<uint8_t>(placed % 5);
    ++placed;
  }

  std::vector<uint8_t> file;
  auto text = [&](const std::string& t) { file.insert(file.end(), t.begin(), t.end()); };
  text("Nibblestar standard arena\r\n");
  text("40 30 1 5 0\r\n");  // columns, rows, version, tutorial beans, stones
  file.push_back(0);        // end of the header
  file.push_back(1);
  text("standard");
  file.push_back(0);
  file.push_back(1);
  for (const auto& row : grid) file.insert(file.end(), row, row + 40);
  return file;
}

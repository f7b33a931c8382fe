// The arena "standard.scn": read back as the game reads a scene file, it
// holds the start point, exactly the five beans the tutorial is built
// around, no stones, and decoration only on cells the tutorial never crosses.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "data/data_files.h"
#include "game/arena.h"
#include "game/scene_codes.h"

namespace {

// The cells the tutorial's worm passes over or next to ('#').
const char* const TutorialMap[30] = {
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

// The grid as the game's reader sees it: text-mode bytes (CR LF as LF, 26
// ends the file), title line, five numbers, filler to the first zero, one
// byte, a zero-terminated name, one byte, then 1,200 codes. False when the
// file ends before the grid is complete.
bool ReadGrid(const std::vector<uint8_t>& raw, uint8_t grid[30][40]) {
  std::vector<uint8_t> b;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == 26) break;
    if (raw[i] == 13 && i + 1 < raw.size() && raw[i + 1] == 10) continue;
    b.push_back(raw[i]);
  }
  size_t at = 0;
  int titleLength = 0;
  while (at < b.size() && b[at] != 10 && titleLength < 254) {
    ++at;
    ++titleLength;
  }
  if (at < b.size() && b[at] == 10) ++at;
  const std::string rest(b.begin() + static_cast<long>(at), b.end());
  int numbers[5], consumed = 0;
  if (std::sscanf(rest.c_str(), "%d %d %d %d %d%n", &numbers[0], &numbers[1], &numbers[2], &numbers[3], &numbers[4],
                  &consumed) != 5)
    return false;
  at += static_cast<size_t>(consumed);
  while (at < b.size() && b[at] != 0) ++at;
  at += 2;  // the zero and one byte
  while (at < b.size() && b[at] != 0) ++at;
  at += 2;  // the name's zero and one byte
  if (at + 1200 > b.size()) return false;
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 40; ++c) grid[r][c] = b[at + static_cast<size_t>(r) * 40 + c];
  return true;
}

class ArenaFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> raw = ReadAll(BuildDir() + "/Scenes/standard.scn");
    ASSERT_FALSE(raw.empty());
    ASSERT_TRUE(ReadGrid(raw, grid));
  }
  uint8_t grid[30][40];
};

}  // namespace

TEST_F(ArenaFile, StartPointAndTutorialBeans) {
  int starts = 0;
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 40; ++c)
      if (grid[r][c] == game::SceneStart) {
        ++starts;
        EXPECT_EQ(c, 19);
        EXPECT_EQ(r, 15);
      }
  EXPECT_EQ(starts, 1);
  const struct {
    int col, row, kind;
  } beans[5] = {{4, 12, 2}, {19, 1, 0}, {27, 28, 2}, {11, 28, 3}, {34, 12, 1}};
  for (const auto& bean : beans) EXPECT_EQ(grid[bean.row][bean.col], bean.kind) << bean.col << "," << bean.row;
}

TEST_F(ArenaFile, NoStonesAndDecorationOnlyOffTheTutorialsPath) {
  int decoration = 0, randomKind = 0, kinds[5] = {};
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 40; ++c) {
      const uint8_t code = grid[r][c];
      EXPECT_NE(code, game::SceneStone) << "a stone at " << c << "," << r;
      const bool bean = code <= game::SceneBeanLast || code == game::SceneRandomBean;
      if (TutorialMap[r][c] == '#') {
        // Only the start point and the five tutorial beans lie on the path;
        // every other cell there is empty (any code the reader ignores).
        const bool tutorialCell = (c == 19 && r == 15) || (c == 4 && r == 12) || (c == 19 && r == 1) ||
                                  (c == 27 && r == 28) || (c == 11 && r == 28) || (c == 34 && r == 12);
        if (!tutorialCell) {
          EXPECT_FALSE(bean || code == game::SceneStart) << "code " << int(code) << " at " << c << "," << r;
        }
        continue;
      }
      EXPECT_NE(code, game::SceneStart);
      if (code <= game::SceneBeanLast) ++kinds[code];
      if (code == game::SceneRandomBean) ++randomKind;
      if (bean) ++decoration;
      // Bytes the text-mode reader would change may not appear as cells.
      EXPECT_NE(code, 13);
      EXPECT_NE(code, 26);
    }
  for (int k = 0; k < 5; ++k) EXPECT_GT(kinds[k], 0) << "no decoration bean of kind " << k;
  EXPECT_GT(randomKind, 0);
  EXPECT_GE(decoration, 20);
}

TEST(ArenaReader, ReadsAHandMadeFileTheWayTheGameDoes) {
  // Keeps the reader above honest: a header with CR LF line ends, a name,
  // and a grid whose first cell is the start point.
  std::vector<uint8_t> file;
  const std::string head = "title\r\n1 2 3 4 5 junk";
  file.assign(head.begin(), head.end());
  file.push_back(0);
  file.push_back(7);
  file.push_back('n');
  file.push_back(0);
  file.push_back(7);
  for (int i = 0; i < 1200; ++i)
    file.push_back(i == 0 ? game::SceneStart : (i == 41 ? 3 : game::SceneNothing));
  uint8_t grid[30][40];
  ASSERT_TRUE(ReadGrid(file, grid));
  EXPECT_EQ(grid[0][0], game::SceneStart);
  EXPECT_EQ(grid[1][1], 3);
  file.resize(file.size() - 1);
  EXPECT_FALSE(ReadGrid(file, grid));
}

TEST(ArenaLoading, TheGamesOwnReaderFindsTheSameLayout) {
  EnterBuildDir();
  game::LoadScene("standard.scn");
  EXPECT_EQ(game::Arena.startCol, 19);
  EXPECT_EQ(game::Arena.startRow, 15);
  EXPECT_EQ(game::Arena.stoneQueue.stoneHead, 0);
  EXPECT_EQ(game::Arena.stoneQueue.stoneTail, 0);
  const struct {
    int col, row, kind;
  } beans[5] = {{4, 12, 2}, {19, 1, 0}, {27, 28, 2}, {11, 28, 3}, {34, 12, 1}};
  for (const auto& bean : beans) EXPECT_EQ(game::Arena.cells[game::CellIndex(bean.col, bean.row)], bean.kind);
  int beansOnPath = 0, decoration = 0;
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 40; ++c) {
      const uint8_t code = game::Arena.cells[game::CellIndex(c, r)];
      EXPECT_NE(code, game::CellStone);
      EXPECT_TRUE(code < game::BeanKindCount || code == game::CellEmpty)
          << int(code) << " at " << c << "," << r;
      if (code == game::CellEmpty) continue;
      EXPECT_EQ(game::Arena.dropCounter[game::CellIndex(c, r)], 0);
      (TutorialMap[r][c] == '#' ? beansOnPath : decoration) += 1;
    }
  EXPECT_EQ(beansOnPath, 5);
  EXPECT_GE(decoration, 20);
}

/*
 * Each test builds a scene file byte by byte, writes it to Scenes/test.scn in a fresh folder,
 * loads it by its bare name and then checks the global game::Arena. A file is a title, numbers and
 * names closed by zero bytes, one more byte, and then the grid, one byte per cell in reading
 * order. Arena outlives a single load, so several tests load twice to see what a load replaces and
 * what it keeps.
 */
#include "game/arena.h"
#include "game/game_random.h"
#include "game/scene_codes.h"
#include "game_fixture.h"
#include "support/game_records.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

class SceneFileTest : public WorkingFolderTest {
 protected:
  // The fixed seed makes the random beans the same in each run, so checks on the drawn kinds
  // cannot fail now and then.
  void SetUp() override {
    ResetGameRecords();
    EnterFreshFolder("scene");
    fs::create_directories(root / "Scenes");
    game::SeedGameRandom(99);
  }
  // Binary mode keeps CR, LF and byte 26 exactly as given, which the text mode test depends on.
  // The stream is a temporary, so the file is closed before the next statement loads it, and a
  // second Write replaces the first file.
  void Write(const std::string& bytes) {
    std::ofstream(root / "Scenes" / "test.scn", std::ios::binary) << bytes;
  }
  // The header of a scene file as the editor writes it, grid not included.
  static std::string Header() {
    // The zero bytes are added as single characters, because a zero inside a string literal would
    // end the string there.
    std::string header = "A pond\r\n40 30 1 2 3";
    header += '\0';
    header += '\x01';
    header += "pond";
    header += '\0';
    header += '\x02';
    return header;
  }
};

TEST_F(SceneFileTest, ReadsBeansStonesAndTheStartPointRowByRow) {
  SceneRows rows(30, std::string(40, '.'));
  rows[0] = "0123" + std::string(35, '.') + "#";
  rows[7][3] = '#';
  rows[29][39] = 'S';
  Write(SceneFileBytes(rows));
  game::LoadScene("test.scn");

  for (int kind = 0; kind < 4; ++kind) {
    EXPECT_EQ(CellAt(kind, 0), kind);
  }
  EXPECT_EQ(CellAt(4, 0), game::CellEmpty);
  EXPECT_EQ(CellAt(39, 0), game::CellStone);
  EXPECT_EQ(CellAt(3, 7), game::CellStone);
  EXPECT_EQ(CellAt(39, 29), game::CellEmpty);  // the start point's cell stays empty
  EXPECT_EQ(game::Arena.startCol, 39);
  EXPECT_EQ(game::Arena.startRow, 29);
  // The file runs row by row but the cells are stored column by column: index = column * 30 + row,
  // so (39, 29) gives 39 * 30 + 29 = 1199.
  EXPECT_EQ(game::CellIndex(39, 29), 1199);
  EXPECT_EQ(game::CellIndex(1, 0), 30);

  // Stones queue in reading order: row 0 before row 7.
  const game::StoneQueue& queue = game::Arena.stoneQueue;
  EXPECT_EQ(queue.stoneHead, 0);
  // The tail is the index of the next free entry: two stones fill entries 0 and 1, and entry 2
  // still reads StoneFree.
  ASSERT_EQ(queue.stoneTail, 2);
  EXPECT_EQ(queue.column[0], 39);
  EXPECT_EQ(queue.row[0], 0);
  EXPECT_EQ(queue.column[1], 3);
  EXPECT_EQ(queue.row[1], 7);
  EXPECT_EQ(queue.column[2], game::StoneFree);
  for (int cell = 0; cell < game::ArenaCellCount; ++cell) {
    EXPECT_EQ(game::Arena.dropCounter[cell], 0);
    EXPECT_EQ(game::Arena.effectCode[cell], game::EffectNone);
    EXPECT_EQ(game::Arena.effectCounter[cell], 0);
  }
}

TEST_F(SceneFileTest, OtherGridCodesLeaveCellsEmptyAndTenGivesRandomKinds) {
  std::string grid;
  const int others[] = {7, 8, 9, 11, 12, 100, 200, 253, 254};
  for (const int code : others) {
    grid += static_cast<char>(code);
  }
  // The nine codes above take columns 0 to 8. Of the 40 bytes here, 31 fill columns 9 to 39 of row
  // 0 and the other 9 fill columns 0 to 8 of row 1.
  grid.append(40,
              static_cast<char>(game::SceneRandomBean));  // row 0 from column 9 on, and row 1: random beans
  Write(Header() + grid);
  game::LoadScene("test.scn");

  for (int column = 0; column < 9; ++column) {
    EXPECT_EQ(CellAt(column, 0), game::CellEmpty) << "code " << others[column];
  }
  std::set<int> kinds;
  for (int i = 0; i < 40; ++i) {
    // Counts on from cell 9 in reading order: i = 30 is (39, 0) and i = 31 is (0, 1).
    const int column = (9 + i) % 40;
    const int row = (9 + i) / 40;
    const uint8_t code = CellAt(column, row);
    ASSERT_LT(code, game::BeanKindCount);
    kinds.insert(code);
  }
  EXPECT_GT(kinds.size(), 2u);  // independent draws, not one kind for all
  EXPECT_EQ(CellAt(10, 1), game::CellEmpty);  // the file ended before this cell
}

TEST_F(SceneFileTest, TextModeReadingOfTheGrid) {
  // CR LF reads as one byte 10 (a random bean) and keeps the grid aligned; a
  // lone CR is a byte of its own; byte 26 ends the file.
  std::string grid = "\x01\r\n\x02\r\x03";
  grid += '\x1A';
  grid += "\x04\x04";
  Write(Header() + grid);
  // The grid is read as 1, 10, 2, 13, 3 and then the end of the file, so the two 4s behind byte 26
  // never reach a cell.
  game::LoadScene("test.scn");

  EXPECT_EQ(CellAt(0, 0), 1);
  EXPECT_LT(CellAt(1, 0), game::BeanKindCount);
  EXPECT_EQ(CellAt(2, 0), 2);
  EXPECT_EQ(CellAt(3, 0), game::CellEmpty);  // 13 is not a grid code
  EXPECT_EQ(CellAt(4, 0), 3);
  EXPECT_EQ(CellAt(5, 0), game::CellEmpty);
  EXPECT_EQ(CellAt(6, 0), game::CellEmpty);
}

TEST_F(SceneFileTest, TruncatedFilesLeaveTheRestEmpty) {
  // The first two files end before the grid: one has no zero byte after its numbers, the other
  // loses the last letter of the name, its zero and the byte after it.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"inside the filler", std::string("title\r\n1 2 3 4 5 \x01\x02")},
      {"inside the name", Header().substr(0, Header().size() - 3)},
      {"after three grid bytes", Header() + "\x01\x02\x03"},
  };
  for (const auto& c : cases) {
    // A bean left over from before the load. It must be gone afterwards, even when the file ends
    // inside its header.
    game::Arena.cells[game::CellIndex(20, 20)] = 3;
    Write(c.bytes);
    game::LoadScene("test.scn");
    int empty = 0;
    for (int cell = 0; cell < game::ArenaCellCount; ++cell) {
      empty += game::Arena.cells[cell] == game::CellEmpty ? 1 : 0;
    }
    const bool gridBegun = std::string(c.what) == "after three grid bytes";
    EXPECT_EQ(empty, gridBegun ? game::ArenaCellCount - 3 : game::ArenaCellCount) << c.what;
  }
}

TEST_F(SceneFileTest, HeaderVariantsDoNotDisturbTheGrid) {
  std::string longTitle(300, 'T');
  longTitle += "\r\n";
  // The title is longer than usual, the numbers are signed and spread over lines with text behind
  // them, or there are no numbers at all. In each case the grid starts one byte after the second
  // zero.
  const std::string cases[] = {
      longTitle + "1 2 3 4 5" + std::string(1, '\0') + "x" + std::string(1, '\0') + "y",
      "short\n  -7\n+8 9 10 11 junk junk" + std::string(1, '\0') + "x" + "name" +
          std::string(1, '\0') + "y",
      "no numbers\nat all" + std::string(1, '\0') + "x" + std::string(1, '\0') + "y",
  };
  for (const std::string& header : cases) {
    // Three different codes, so a grid read one byte too early or too late shows up in the first
    // cells.
    Write(header + "\x04\x03\x02");
    game::LoadScene("test.scn");
    EXPECT_EQ(CellAt(0, 0), 4);
    EXPECT_EQ(CellAt(1, 0), 3);
    EXPECT_EQ(CellAt(2, 0), 2);
  }
}

TEST_F(SceneFileTest, StartPointTheLastOfSeveralOrKeptWhenNone) {
  SceneRows rows(30, std::string(40, '.'));
  rows[2][5] = 'S';
  rows[9][30] = 'S';
  // Set last here but read before column 30 of the same row: the order in the file decides, so
  // (30, 9) wins.
  rows[9][1] = 'S';
  Write(SceneFileBytes(rows));
  game::LoadScene("test.scn");
  EXPECT_EQ(game::Arena.startCol, 30);
  EXPECT_EQ(game::Arena.startRow, 9);

  // This grid has no start point, so the one from the first load stays.
  Write(SceneFileBytes(SceneRows{"0"}));
  game::LoadScene("test.scn");
  EXPECT_EQ(game::Arena.startCol, 30);
  EXPECT_EQ(game::Arena.startRow, 9);
}

TEST_F(SceneFileTest, AMissingFileIsReportedAndLeavesTheArenaAsItWas) {
  Write(SceneFileBytes(SceneRows{"0#"}));
  EXPECT_TRUE(game::LoadScene("test.scn"));
  EXPECT_FALSE(game::LoadScene("missing.scn"));
  EXPECT_EQ(CellAt(0, 0), 0);
  EXPECT_EQ(CellAt(1, 0), game::CellStone);
  EXPECT_EQ(game::Arena.stoneQueue.stoneTail, 1);
}

}  // namespace

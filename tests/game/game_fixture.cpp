/*
 * Builds a complete data folder on disk, opens a driver session on it and moves the real game
 * along tick by tick. SetUp makes an empty root folder; OpenSession fills root/data and leaves the
 * session that Ticks, StartWorm and EventCount use, so it has to come before them. PlaceWorm
 * writes straight into the game's global Worm and Arena records, which the session's ticks then
 * work on. TearDown closes the session before it deletes the folder.
 */
#include "game_fixture.h"

#include "game/scene_codes.h"
#include "support/game_records.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Appends the low byte first, whatever the machine's own byte order: 22050 (0x5622) in 4 bytes
// becomes 22 56 00 00. `bytes` may be at most 4, since a shift by 32 is undefined.
void WriteLittle(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

void WriteBmp(const fs::path& path, int width, int height) {
  // BMP rows are padded to a multiple of four bytes: 10 pixels take 30 bytes, so (30 + 3) & ~3
  // gives 32, while 400 pixels take exactly 1200.
  const int rowBytes = (width * 3 + 3) & ~3;
  std::string bmp = "BM";
  // The pixels start after a 14-byte file header and a 40-byte info header, so a 10 x 10 picture
  // makes a file of 54 + 320 = 374 bytes.
  WriteLittle(bmp, 54 + rowBytes * height, 4);
  WriteLittle(bmp, 0, 4);
  WriteLittle(bmp, 54, 4);
  WriteLittle(bmp, 40, 4);
  WriteLittle(bmp, width, 4);
  WriteLittle(bmp, height, 4);
  WriteLittle(bmp, 1, 2);
  WriteLittle(bmp, 24, 2);
  WriteLittle(bmp, 0, 4);
  WriteLittle(bmp, rowBytes * height, 4);
  WriteLittle(bmp, 2835, 4);
  WriteLittle(bmp, 2835, 4);
  WriteLittle(bmp, 0, 4);
  WriteLittle(bmp, 0, 4);
  bmp.append(static_cast<size_t>(rowBytes * height), '\x40');
  std::ofstream(path, std::ios::binary) << bmp;
}

// A second of quiet 16-bit mono sound at 22,050 Hz.
void WriteWav(const fs::path& path) {
  const uint32_t dataBytes = 22050 * 2;
  std::string wav = "RIFF";
  // A RIFF size leaves out the first 8 bytes of the file, so of the 44 header bytes only 36 count:
  // 36 + 44100 = 44136.
  WriteLittle(wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  WriteLittle(wav, 16, 4);
  WriteLittle(wav, 1, 2);
  WriteLittle(wav, 1, 2);
  WriteLittle(wav, 22050, 4);
  WriteLittle(wav, 44100, 4);
  WriteLittle(wav, 2, 2);
  WriteLittle(wav, 16, 2);
  wav += "data";
  WriteLittle(wav, dataBytes, 4);
  wav.append(dataBytes, '\0');
  std::ofstream(path, std::ios::binary) << wav;
}

}  // namespace

SceneRows ArenaWithStart(int column, int row) {
  SceneRows rows(game::ArenaRows, std::string(game::ArenaColumns, '.'));
  // The row comes first here although the parameters run column, row. Neither is checked, so both
  // must lie inside the arena.
  rows[row][column] = 'S';
  return rows;
}

std::string SceneFileBytes(const SceneRows& rows) {
  std::string bytes = "test arena\r\n1 2 3 4 5";
  // The zero bytes are appended one at a time because a string literal with a zero inside would be
  // cut off there.
  bytes += '\0';  // end of the filler
  bytes += 'x';
  bytes += "name";
  bytes += '\0';
  bytes += 'x';
  for (int row = 0; row < game::ArenaRows; ++row) {
    for (int column = 0; column < game::ArenaColumns; ++column) {
      // Short or missing rows read as empty and anything beyond the arena is ignored, so the grid
      // part has exactly one byte per arena cell.
      const char c = row < static_cast<int>(rows.size()) &&
                             column < static_cast<int>(rows[row].size())
                         ? rows[row][column]
                         : '.';
      switch (c) {
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
          bytes += static_cast<char>(game::SceneBeanFirst + (c - '0'));
          break;
        case '#':
          bytes += static_cast<char>(game::SceneStone);
          break;
        case 'S':
          bytes += static_cast<char>(game::SceneStart);
          break;
        case '?':
          bytes += static_cast<char>(game::SceneRandomBean);
          break;
        default:
          bytes += static_cast<char>(game::SceneNothing);
          break;
      }
    }
  }
  return bytes;
}

void WriteGameData(const fs::path& folder, const std::string& sceneBytes) {
  fs::create_directories(folder / "Dat");
  fs::create_directories(folder / "Scenes");
  const char* pictures[] = {"gameover", "score", "up",    "down",  "left",  "right",
                            "shadow",   "stone", "add5",  "add10", "add15", "add30",
                            "lifeup",   "worm"};
  for (const char* name : pictures) {
    WriteBmp(folder / "Dat" / (std::string(name) + ".bmp"), 10, 10);
  }
  // These names count from 1, the backgrounds below from 0 (bg00 to bg08).
  for (int i = 1; i <= 8; ++i) {
    WriteBmp(folder / "Dat" / ("wormb" + std::to_string(i) + ".bmp"), 10, 10);
    WriteBmp(folder / "Dat" / ("wormd" + std::to_string(i) + ".bmp"), 10, 10);
  }
  for (int i = 0; i <= 8; ++i) {
    WriteBmp(folder / "Dat" / ("bg0" + std::to_string(i) + ".bmp"), 400, 300);
  }
  const std::string texture(65536, '\x20');
  std::ofstream(folder / "Dat" / "bean.txm", std::ios::binary) << texture;
  std::ofstream(folder / "Dat" / "bright.txm", std::ios::binary) << texture;
  const char* sounds[] = {"loop",  "drop",  "eat",    "freeze",  "popo",     "die",
                          "thunder1", "rainloop", "thunder2", "beat", "fade", "laser",
                          "warp",  "speedup", "speedown", "lifeup", "start"};
  for (const char* name : sounds) {
    WriteWav(folder / "Dat" / (std::string(name) + ".wav"));
  }
  for (int i = 1; i <= 14; ++i) {
    WriteWav(folder / "Dat" / ("env" + std::to_string(i) + ".wav"));
  }
  std::ofstream(folder / "Scenes" / "standard.scn", std::ios::binary) << sceneBytes;
}

void GameTest::SetUp() {
  ResetGameRecords();
  // The process id keeps test runs going on at the same time out of each other's folders.
  root = fs::temp_directory_path() /
         ("nibble_game_" + std::to_string(::getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // A run that was cut short may have left a folder of the same name, whose old files would
  // otherwise leak into this test.
  fs::remove_all(root);
  fs::create_directories(root);
}

void GameTest::TearDown() {
  // A test that never opened a session has nothing to close.
  if (session) {
    session->Close();
    session.reset();
  }
  fs::remove_all(root);
}

void GameTest::OpenSession(const SceneRows& rows, DriverOptions options) {
  WriteGameData(root / "data", SceneFileBytes(rows));
  // With a fixed seed the random beans and events come out the same on each run. `options` is a
  // copy, so the caller's stays as it was.
  if (!options.seed) {
    options.seed = 12345;
  }
  session = std::make_unique<DriverSession>(options, (root / "data").string());
  session->settingsFolder = (root / "config").string();
  std::string error;
  // A failed assertion returns from this helper only; the calling test carries on unless it checks
  // for the failure itself.
  ASSERT_TRUE(session->Open(error)) << error;
  ASSERT_EQ(game::Flow.GameState, game::StateStart);
  ASSERT_TRUE(session->Tick());
  ASSERT_EQ(game::Flow.GameState, game::StatePlay);
}

void GameTest::Ticks(int n) {
  // The first tick that fails ends the loop, and the message names the game's own tick count
  // rather than i.
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(session->Tick()) << "at tick " << game::Flow.tickCount;
  }
}

void GameTest::StartWorm(uint8_t arrow) {
  session->KeyDown(arrow);
  Ticks(1);
  // The key is released even when the tick fails, because the assertion inside Ticks leaves only
  // Ticks.
  session->KeyUp(arrow);
}

void GameTest::PlaceWorm(int column, int row, game::Direction dir, int length) {
  // Indexed by direction: 0 is up, 1 right, 2 down and 3 left, with y growing downwards.
  static constexpr int StepX[4] = {0, 1, 0, -1};
  static constexpr int StepY[4] = {-1, 0, 1, 0};
  for (int i = 0; i < game::WormMaxSegments; ++i) {
    // Slots past the worm's length are stacked on the tail, so none keeps an old position.
    const int segment = i < length ? i : length - 1;
    // The body wraps round the arena's edges. The added multiple keeps the left side of % from
    // going negative: head in column 1 heading right, segment 3 gives (1 - 3 + 160) % 40 = 38.
    const int c = (column - StepX[dir] * segment + game::ArenaColumns * 4) % game::ArenaColumns;
    const int r = (row - StepY[dir] * segment + game::ArenaRows * 4) % game::ArenaRows;
    game::Worm.x[i] = c * game::CellSize;
    game::Worm.y[i] = r * game::CellSize;
    game::Worm.dir[i] = dir;
    // The head's cell keeps what it held, such as a bean placed there, and the stacked slots mark
    // nothing.
    if (i >= 1 && i < length) {
      CellAt(c, r) = game::CellBody;
    }
  }
  // The direction array has one entry beyond the segments that the loop covers.
  game::Worm.dir[game::WormMaxSegments] = dir;
  game::Worm.length = length;
  game::Worm.pendingGrowth = 0;
  game::Worm.tailHold = 0;
  game::Worm.started = true;
  game::Worm.step = game::StepNormal;
  game::Worm.rushTimer = 0;
}

int GameTest::EventCount(const std::string& what) const {
  int count = 0;
  for (const DriverEvent& event : session->Events()) {
    // Counts exact matches only, over the whole list the session returns.
    count += event.what == what ? 1 : 0;
  }
  return count;
}

// The scene file reader. The file is read as a text stream: the pair CR LF
// arrives as one line feed and a byte 26 ends the file, so a grid written
// with line translation reads back unchanged.

#include "game/arena.h"
#include "game/game_random.h"
#include "game/scene_codes.h"
#include "platform/files.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace game {

namespace {

constexpr int EndOfFile = -1;
constexpr int ControlZ = 26;
constexpr int TitleLimit = 254;
constexpr int HeaderNumbers = 5;

class SceneReader {
 public:
  explicit SceneReader(FILE* file) : file(file) {}

  int Get() {
    if (pushedBack != EndOfFile) {
      const int c = pushedBack;
      pushedBack = EndOfFile;
      return c;
    }
    if (ended) {
      return EndOfFile;
    }
    int c = std::fgetc(file);
    if (c == '\r') {
      const int next = std::fgetc(file);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, file);
      }
    }
    if (c == EOF || c == ControlZ) {
      ended = true;
      return EndOfFile;
    }
    return c;
  }

  void PushBack(int c) { pushedBack = c; }

 private:
  FILE* file;
  int pushedBack = EndOfFile;
  bool ended = false;
};

// The title line: up to 254 characters, with its line end if that comes
// within them.
void SkipTitle(SceneReader& reader) {
  for (int i = 0; i < TitleLimit; ++i) {
    const int c = reader.Get();
    if (c == EndOfFile || c == '\n') {
      return;
    }
  }
}

// Five decimal numbers separated by white space; reading stops at the first
// one that does not match. Their values are not used.
void SkipNumbers(SceneReader& reader) {
  for (int n = 0; n < HeaderNumbers; ++n) {
    int c = reader.Get();
    while (c != EndOfFile && std::isspace(c)) {
      c = reader.Get();
    }
    if (c == '+' || c == '-') {
      c = reader.Get();
    }
    if (c == EndOfFile || !std::isdigit(c)) {
      if (c != EndOfFile) {
        reader.PushBack(c);
      }
      return;
    }
    while (c != EndOfFile && std::isdigit(c)) {
      c = reader.Get();
    }
    if (c != EndOfFile) {
      reader.PushBack(c);
    }
  }
}

void SkipThroughZero(SceneReader& reader) {
  int c = reader.Get();
  while (c != EndOfFile && c != 0) {
    c = reader.Get();
  }
}

void ApplyGridCode(int column, int row, int code) {
  const int cell = CellIndex(column, row);
  if (code >= SceneBeanFirst && code <= SceneBeanLast) {
    Arena.cells[cell] = static_cast<uint8_t>(code);
  } else if (code == SceneStone) {
    Arena.cells[cell] = CellStone;
    RecordStone(column, row);
  } else if (code == SceneStart) {
    Arena.startCol = column;
    Arena.startRow = row;
  } else if (code == SceneRandomBean) {
    Arena.cells[cell] = static_cast<uint8_t>(GameRandom() % BeanKindCount);
  }
}

}  // namespace

bool LoadScene(const char* name) {
  const std::string gamePath = std::string("Scenes\\") + name;
  FILE* file = std::fopen(plat::MapGamePath(gamePath).c_str(), "rb");
  if (file == nullptr) {
    return false;
  }
  SceneReader reader(file);

  SkipTitle(reader);
  SkipNumbers(reader);
  SkipThroughZero(reader);  // the filler
  reader.Get();
  SkipThroughZero(reader);  // the scene's name
  reader.Get();

  StoneQueue& queue = Arena.stoneQueue;
  std::memset(queue.column, StoneFree, sizeof queue.column);
  std::memset(queue.row, StoneFree, sizeof queue.row);
  queue.stoneHead = 0;
  queue.stoneTail = 0;

  for (int row = 0; row < ArenaRows; ++row) {
    for (int column = 0; column < ArenaColumns; ++column) {
      const int cell = CellIndex(column, row);
      Arena.cells[cell] = CellEmpty;
      Arena.dropCounter[cell] = 0;
      Arena.effectCounter[cell] = 0;
      Arena.effectCode[cell] = EffectNone;
      const int code = reader.Get();
      if (code != EndOfFile) {
        ApplyGridCode(column, row, code);
      }
    }
  }
  std::fclose(file);
  return true;
}

}  // namespace game

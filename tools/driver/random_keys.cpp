#include "random_keys.h"

#include "game/arena.h"
#include "game/game_flow.h"
#include "game/worm.h"
#include "gamedev/keyboard.h"

#include <algorithm>

namespace {

constexpr uint8_t Arrows[4] = {DIK_UP, DIK_RIGHT, DIK_DOWN, DIK_LEFT};
constexpr int StepColumn[4] = {0, 1, 0, -1};
constexpr int StepRow[4] = {-1, 0, 1, 0};

bool Deadly(int column, int row, int dir) {
  const int nextColumn = (column + StepColumn[dir] + ArenaColumns) % ArenaColumns;
  const int nextRow = (row + StepRow[dir] + ArenaRows) % ArenaRows;
  const uint8_t code = Arena.cells[CellIndex(nextColumn, nextRow)];
  return code == CellBody || code == CellStone;
}

}  // namespace

uint32_t RandomKeyPlayer::Next() {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

void RandomKeyPlayer::Hold(std::vector<KeyFeed>& keys, uint8_t code, int ticks) {
  for (const HeldKey& key : held) {
    if (key.code == code) {
      return;
    }
  }
  keys.push_back({code, KeyMotion::Down});
  held.push_back({code, ticks});
}

void RandomKeyPlayer::SteerAtCorner(std::vector<KeyFeed>& keys) {
  const int heading = Worm.dir[0] & 3;
  const int column = Worm.x[0] / CellSize;
  const int row = Worm.y[0] / CellSize;
  int dir = heading;
  if (Chance(4)) {
    dir = (heading + 3 + static_cast<int>(Next() % 3)) & 3;  // left, ahead or right
  }
  if (Deadly(column, row, dir)) {
    int safe[3];
    int count = 0;
    for (int turn = 3; turn <= 5; ++turn) {
      const int candidate = (heading + turn) & 3;
      if (!Deadly(column, row, candidate)) {
        safe[count++] = candidate;
      }
    }
    if (count > 0) {
      dir = safe[Next() % count];
    }
  }
  if (dir != heading) {
    keys.push_back({Arrows[dir], KeyMotion::Press});
  }
}

void RandomKeyPlayer::Choose(std::vector<KeyFeed>& keys) {
  for (HeldKey& key : held) {
    if (--key.ticksLeft <= 0) {
      keys.push_back({key.code, KeyMotion::Up});
    }
  }
  held.erase(std::remove_if(held.begin(), held.end(),
                            [](const HeldKey& key) { return key.ticksLeft <= 0; }),
             held.end());

  if (Chance(500)) {
    tabHeld = !tabHeld;
    keys.push_back({DIK_TAB, tabHeld ? KeyMotion::Down : KeyMotion::Up});
  }

  if (GameState == StatePlay) {
    if (!Worm.started) {
      if (Chance(3)) {
        Hold(keys, Arrows[Next() % 4], 1);
      }
      return;
    }
    if (Worm.x[0] % CellSize == 0 && Worm.y[0] % CellSize == 0) {
      SteerAtCorner(keys);
    } else if (Chance(4000)) {
      keys.push_back({Arrows[Next() % 4], KeyMotion::Press});  // a careless turn
    }
    if (Chance(3000)) {
      Hold(keys, DIK_SPACE, 1 + static_cast<int>(Next() % 3));
    }
    if (Chance(150000)) {
      Hold(keys, DIK_BACK, 2);
    }
  } else if (GameState == StatePause) {
    if (Chance(15)) {
      Hold(keys, DIK_SPACE, 1);
    }
  } else if (GameState == StateWormLost) {
    if (Chance(40)) {
      if (Chance(4)) {
        Hold(keys, DIK_LMENU, 2);
      }
      Hold(keys, Chance(2) ? DIK_RETURN : DIK_NUMPADENTER, 1);
    }
  } else if (GameState == StateGameOverFade || GameState == StateGameOverScreen) {
    if (Chance(30)) {
      keys.push_back({Chance(2) ? DIK_SPACE : DIK_RETURN, KeyMotion::Press});
    }
  }
}

/*
 * Plays the game by producing key events from its current state, with all chance drawn from one
 * seeded generator. Choose is to be called once a tick: it first releases keys whose time is up,
 * then acts by game state. When the worm's head sits exactly on a cell, SteerAtCorner picks a
 * direction by bean distance and open room. Keys held for a number of ticks live in `held`, which
 * Hold fills and Choose and SteerAtCorner empty.
 */
#include "random_keys.h"

#include "game/arena.h"
#include "game/game_flow.h"
#include "game/worm.h"
#include "gamedev/keyboard.h"

#include <algorithm>

namespace {

constexpr int RoomWanted = 80;

// Cells are numbered column by column, as column * ArenaRows + row. Adding the arena size before
// the remainder keeps a step off the low edge from going negative: column 0 stepping by -1 gives
// ArenaColumns - 1.
int Neighbour(int cell, int dir) {
  const int column = (cell / game::ArenaRows + game::DirStepX[dir] + game::ArenaColumns) % game::ArenaColumns;
  const int row = (cell % game::ArenaRows + game::DirStepY[dir] + game::ArenaRows) % game::ArenaRows;
  return game::CellIndex(column, row);
}

bool Solid(int cell) {
  const uint8_t code = game::Arena.cells[cell];
  return code == game::CellBody || code == game::CellStone;
}

// How many open cells can be reached from the cell in `dir` of the head,
// counted up to RoomWanted: 0 when that cell is solid.
int RoomAhead(int head, int dir) {
  const int first = Neighbour(head, dir);
  if (Solid(first)) {
    return 0;
  }
  bool seen[game::ArenaCellCount] = {};
  int queue[game::ArenaCellCount];
  int read = 0;
  int write = 0;
  // Marking the head stops the fill from leaking back through it and counting room on its other
  // side.
  seen[head] = true;
  seen[first] = true;
  queue[write++] = first;
  // A breadth-first fill that stops once enough room is proven. The last cell's neighbours are
  // added together, so the result can pass RoomWanted by up to two.
  while (read < write && write < RoomWanted) {
    const int cell = queue[read++];
    for (int d = 0; d < 4; ++d) {
      const int next = Neighbour(cell, d);
      if (!seen[next] && !Solid(next)) {
        seen[next] = true;
        queue[write++] = next;
      }
    }
  }
  return write;
}

// Wrapped distance along one axis.
int AxisDistance(int a, int b, int size) {
  // The shorter way round wins: on an axis of 40, cells 1 and 38 are 37 apart directly but 3
  // across the edge.
  const int d = a > b ? a - b : b - a;
  return d < size - d ? d : size - d;
}

// The turn (left, ahead or right of `heading`) that brings the head nearest
// to the nearest bean; `heading` when there is none.
int TowardsNearestBean(int head, int heading) {
  const int column = head / game::ArenaRows;
  const int row = head % game::ArenaRows;
  int target = -1;
  // Larger than any wrapped distance, so the first bean found is taken whatever its place.
  int nearest = game::ArenaColumns + game::ArenaRows;
  for (int cell = 0; cell < game::ArenaCellCount; ++cell) {
    // Depends on the order of the cell codes: those up to CellGolden count as beans.
    if (game::Arena.cells[cell] <= game::CellGolden) {
      const int d = AxisDistance(cell / game::ArenaRows, column, game::ArenaColumns) +
                    AxisDistance(cell % game::ArenaRows, row, game::ArenaRows);
      if (d < nearest) {
        nearest = d;
        target = cell;
      }
    }
  }
  if (target < 0) {
    return heading;
  }
  int best = heading;
  int bestDistance = game::ArenaColumns + game::ArenaRows + 1;
  // Adding 3, 4 or 5 and masking gives the two side turns and straight ahead; from heading 0 that
  // is 3, 0 and 1. Reversal, an offset of 2, is left out. Solid cells are not considered here;
  // SteerAtCorner does that afterwards.
  for (int turn = 3; turn <= 5; ++turn) {
    const int dir = (heading + turn) & 3;
    const int next = Neighbour(head, dir);
    const int d = AxisDistance(next / game::ArenaRows, target / game::ArenaRows, game::ArenaColumns) +
                  AxisDistance(next % game::ArenaRows, target % game::ArenaRows, game::ArenaRows);
    if (d < bestDistance) {
      bestDistance = d;
      best = dir;
    }
  }
  return best;
}

}  // namespace

// The low bits of a generator that wraps at 2^32 repeat soonest, so they are dropped, leaving 24
// bits. Each call moves the state on, so adding, removing or reordering a draw changes what a
// given seed plays.
uint32_t RandomKeyPlayer::Next() {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

void RandomKeyPlayer::Hold(std::vector<KeyFeed>& keys, uint8_t code, int ticks) {
  // A key already down keeps its first release time; a second Down is not sent and the hold is not
  // extended.
  for (const HeldKey& key : held) {
    if (key.code == code) {
      return;
    }
  }
  keys.push_back({code, KeyMotion::Down});
  held.push_back({code, ticks});
}

void RandomKeyPlayer::SteerAtCorner(std::vector<KeyFeed>& keys) {
  const int heading = game::Worm.dir[0] & 3;
  const int head = game::CellOfPixel(game::Worm.x[0], game::Worm.y[0]);
  int dir = heading;
  if (Chance(4)) {
    dir = (heading + 3 + static_cast<int>(Next() % 3)) & 3;  // left, ahead or right
  } else {
    dir = TowardsNearestBean(head, heading);
  }
  // Keep away from solid cells and from pockets too small to live in.
  if (RoomAhead(head, dir) < RoomWanted) {
    int best = RoomAhead(head, dir);
    // A random starting turn keeps equal rooms from favouring one side, since only a strictly
    // larger room replaces the best. With firstTurn 2 the offsets tried are 5, 3 and 4. If no turn
    // has more room, the first choice stands.
    const int firstTurn = static_cast<int>(Next() % 3);
    for (int i = 0; i < 3; ++i) {
      const int candidate = (heading + 3 + (firstTurn + i) % 3) & 3;
      const int room = RoomAhead(head, candidate);
      if (room > best) {
        best = room;
        dir = candidate;
      }
    }
  }
  if (dir != heading) {
    keys.push_back({game::DirArrowKey[dir], KeyMotion::Press});
    // A held Space or Backspace would take the arrow from the queue in this
    // step (the pause and the abandon take one key while held), so let go.
    for (HeldKey& key : held) {
      if (key.code == gamedev::DIK_SPACE || key.code == gamedev::DIK_BACK) {
        keys.push_back({key.code, KeyMotion::Up});
        key.ticksLeft = 0;
      }
    }
    held.erase(std::remove_if(held.begin(), held.end(),
                              [](const HeldKey& key) { return key.ticksLeft <= 0; }),
               held.end());
  }
}

void RandomKeyPlayer::Choose(std::vector<KeyFeed>& keys) {
  // Counted down before new holds are added, so a hold of 1 goes down before this tick and up
  // before the next.
  for (HeldKey& key : held) {
    if (--key.ticksLeft <= 0) {
      keys.push_back({key.code, KeyMotion::Up});
    }
  }
  held.erase(std::remove_if(held.begin(), held.end(),
                            [](const HeldKey& key) { return key.ticksLeft <= 0; }),
             held.end());

  // Tab is tracked by its own flag, not in `held`, so it stays down until a later draw toggles it.
  if (Chance(500)) {
    tabHeld = !tabHeld;
    keys.push_back({gamedev::DIK_TAB, tabHeld ? KeyMotion::Down : KeyMotion::Up});
  }

  if (game::Flow.GameState == game::StatePlay) {
    if (!game::Worm.started) {
      if (Chance(3)) {
        Hold(keys, game::DirArrowKey[Next() % 4], 1);
      }
      return;
    }
    // Both coordinates must lie on a cell boundary; between cells only the rare keys below are
    // drawn.
    if (game::Worm.x[0] % game::CellSize == 0 && game::Worm.y[0] % game::CellSize == 0) {
      SteerAtCorner(keys);
      return;
    }
    if (Chance(20000)) {
      keys.push_back({game::DirArrowKey[Next() % 4], KeyMotion::Press});  // a careless turn
    }
    if (Chance(3000)) {
      Hold(keys, gamedev::DIK_SPACE, 1 + static_cast<int>(Next() % 3));
    }
    if (Chance(1000000)) {
      Hold(keys, gamedev::DIK_BACK, 2);
    }
  } else if (game::Flow.GameState == game::StatePause) {
    if (Chance(15)) {
      Hold(keys, gamedev::DIK_SPACE, 1);
    }
  } else if (game::Flow.GameState == game::StateWormLost) {
    if (Chance(40)) {
      // Alt is queued before Enter and held one tick longer, so it is still down when Enter
      // arrives and when it is released.
      if (Chance(4)) {
        Hold(keys, gamedev::DIK_LMENU, 2);
      }
      Hold(keys, Chance(2) ? gamedev::DIK_RETURN : gamedev::DIK_NUMPADENTER, 1);
    }
  } else if (game::Flow.GameState == game::StateGameOverFade ||
             game::Flow.GameState == game::StateGameOverScreen) {
    if (Chance(30)) {
      keys.push_back({Chance(2) ? gamedev::DIK_SPACE : gamedev::DIK_RETURN, KeyMotion::Press});
    }
  }
}

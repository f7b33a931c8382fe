/*
 * Holds the single Arena and appends stones to its ring queue, whose tail wraps from 11999 to 0.
 */
#include "game/arena.h"

namespace game {

ArenaData Arena;

void RecordStone(int column, int row) {
  StoneQueue& queue = Arena.stoneQueue;
  queue.column[queue.stoneTail] = static_cast<uint8_t>(column);
  queue.row[queue.stoneTail] = static_cast<uint8_t>(row);
  queue.stoneTail = (queue.stoneTail + 1) % StoneQueueSize;
}

}  // namespace game

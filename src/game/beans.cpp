/*
 * Carries a bean from its placing to its being eaten: score, chain, replacement and worm growth,
 * with a chain of five leading into CastMagic. The magics mostly just set timers, counters and
 * effect codes in the shared Worm, Weather and Arena, which the drawing and step code then plays
 * out over later frames.
 */
#include "game/beans.h"

#include "game/arena.h"
#include "game/effects.h"
#include "game/game_flow.h"
#include "game/game_random.h"
#include "game/game_sound.h"
#include "game/golden_light.h"
#include "game/tutorial.h"
#include "game/worm.h"

namespace game {

void PlaceBean(int kind) {
  if (Flow.tutorialMode && TutorialBean()) {
    return;
  }
  // All empty cells are gathered first, so a single random draw picks among them and no retries
  // are needed on a crowded arena.
  int empty[ArenaCellCount];
  int count = 0;
  for (int row = 0; row < ArenaRows; ++row) {
    for (int column = 0; column < ArenaColumns; ++column) {
      const int cell = CellIndex(column, row);
      if (Arena.cells[cell] == CellEmpty) {
        empty[count++] = cell;
      }
    }
  }
  if (count == 0) {
    return;
  }
  const int cell = empty[GameRandom() % count];
  Arena.cells[cell] = static_cast<uint8_t>(kind);
  Arena.dropCounter[cell] = DropHeight;
}

void EatBean(int kind, int cell) {
  Flow.score += 5;
  if (Worm.step > StepNormal) {
    Flow.score += 5;
    Arena.effectCode[cell] = EffectAdd5;
    Arena.effectCounter[cell] = 0;
  }
  if (Arena.chainCount >= 1 && kind == Arena.chainKind) {
    Arena.chainCount += 1;
    // The count returns to 0 before the cast, so a sixth bean of the same kind starts a new chain
    // at 1.
    if (Arena.chainCount == ChainLength) {
      Arena.chainCount = 0;
      CastMagic(Arena.chainKind);
    }
  } else {
    Arena.chainKind = kind;
    Arena.chainCount = 1;
  }
  PlaySlot(SlotEat, PanOf(Worm.x[0]));
  // The replacement is placed before the eaten cell is emptied, so it can't land in a cell that
  // still holds the eaten bean's code.
  PlaceBean(GameRandom() % BeanKindCount);
  Arena.cells[cell] = CellEmpty;
  // A rain cast by this very bean stands at 500 and so gives no bonus yet. Under rain a fast worm
  // scores 5 + 5 + 10 = 20, and the picture chosen, Add15, covers the two bonuses.
  if (Weather.rainTimer > 0 && Weather.rainTimer < 450) {
    Flow.score += 10;
    Arena.effectCode[cell] = Worm.step > StepNormal ? EffectAdd15 : EffectAdd10;
    Arena.effectCounter[cell] = 0;
  }
  // Growth is counted here once per bean eaten.
  Worm.pendingGrowth += 1;
}

void EatGoldenBean(int cell) {
  Arena.effectCode[cell] = EffectAdd30;
  Arena.effectCounter[cell] = 0;
  Flow.score += 30;
  PlaySlot(SlotEat, PanOf(Worm.x[0]));
}

void CastMagic(int kind) {
  switch (kind) {
    case MagicRush:
      Worm.rushTimer = RushDelayTicks;
      PlaySlot(SlotSpeedUp, PanOf(Worm.x[0]));
      break;
    case MagicGoldenLight:
      LaunchGoldenLight();
      break;
    case MagicRevive:
      ReviveStones();
      break;
    case MagicRain:
      // Casting rain while it already rains doesn't prolong it.
      if (Weather.rainTimer == 0) {
        Weather.rainTimer = RainTicks;
      }
      break;
    case MagicShorten:
      ShortenWorm();
      break;
    default:
      break;
  }
}

void ReviveStones() {
  StoneQueue& queue = Arena.stoneQueue;
  int revived = 0;
  int i = queue.stoneHead;
  while (i != queue.stoneTail && revived < 5) {
    if (queue.column[i] != StoneFree && queue.row[i] != StoneFree) {
      const int cell = CellIndex(queue.column[i], queue.row[i]);
      Arena.effectCounter[cell] = 0;
      // Only the effect is set here; the cell keeps its code until DrawEffectLayer has faded the
      // bean in.
      Arena.effectCode[cell] = static_cast<uint8_t>(GameRandom() % BeanKindCount);
      if (revived == 0) {
        PlaySlot(SlotFade, (queue.column[i] - 20) * 50);
      }
      queue.column[i] = StoneFree;
      queue.row[i] = StoneFree;
      revived += 1;
    }
    i = (i + 1) % StoneQueueSize;
  }
  queue.stoneHead = i;
}

void ShortenWorm() {
  // With length 20 and 4 pending, the total is 12: eight segments are cut and no growth is left.
  // With length 6 and 10 pending, the total is 8: nothing is cut and 2 stay pending.
  const int total = (Worm.pendingGrowth + Worm.length) / 2;
  const int oldLength = Worm.length;
  int newLength = oldLength;
  if (total >= oldLength) {
    Worm.pendingGrowth = total - oldLength;
  } else {
    Worm.pendingGrowth = 0;
    newLength = total;
  }
  for (int i = newLength; i < oldLength; ++i) {
    const int cell = CellOfPixel(Worm.x[i], Worm.y[i]);
    Arena.cells[cell] = CellEmpty;
    Arena.effectCode[cell] = EffectPop;
    // Staggered ages make the tail end pop first: the first cut segment starts at 0, the next at
    // 2, and from the fifth on they pop at their first drawing.
    Arena.effectCounter[cell] = static_cast<int16_t>((i - newLength) * 2);
  }
  Worm.length = newLength;
  // A growth that holds the tail keeps holding it when nothing was cut:
  // letting go early would leave the tail short of the cell lattice.
  if (newLength < oldLength) {
    Worm.tailHold = 0;
  }
  StopAndRewindSlot(SlotBeat);
}

}  // namespace game

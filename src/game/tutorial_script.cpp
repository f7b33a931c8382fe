// The tutorial's script: the keys it presses and the beans it drops, keyed
// to tickCount. The script does not look at the game; it fits the arena of
// "standard.scn" for which it was made.

#include "game/arena.h"
#include "game/beans.h"
#include "game/effects.h"
#include "game/game_flow.h"
#include "game/tutorial.h"
#include "gamedev/keyboard.h"

#include <cstring>

namespace game {

namespace {

// A Hold sets only KeyState and lasts one tick, because TutorialInput clears the keys on each
// call; a longer hold needs a step per tick, as HoldTab has at 1056 and 1057. A Press also queues
// a key press. Freeze and Unfreeze set a flag that stays until the opposite step.
enum ScriptAction : uint8_t {
  HoldUp,
  HoldTab,
  Freeze,
  Unfreeze,
  PressUp,
  PressRight,
  PressDown,
  PressLeft,
};

struct ScriptStep {
  uint32_t tick;
  ScriptAction action;
};

// Grouped by action, not sorted by tick, since the whole table is scanned. Order counts only
// within one tick. Freezes go with the caption windows: Freeze at 315 and Unfreeze at 365 enclose
// the captions of ticks 315 to 364, so move them together. tickCount has to run on during a
// freeze, or the Unfreeze would not be reached.
const ScriptStep Script[] = {
    {170, HoldUp},
    {185, Freeze},
    {235, Unfreeze}, {235, PressLeft},
    {315, Freeze}, {395, Freeze}, {455, Freeze}, {545, Freeze}, {720, Freeze},
    {365, Unfreeze}, {445, Unfreeze}, {595, Unfreeze}, {770, Unfreeze},
    {505, Unfreeze}, {505, PressUp},
    {640, Unfreeze}, {640, PressLeft},
    {790, PressUp}, {850, PressUp}, {1383, PressUp}, {1748, PressUp}, {2168, PressUp},
    {2923, PressUp}, {3238, PressUp}, {3378, PressUp}, {3653, PressUp}, {3888, PressUp},
    {830, PressRight}, {1000, PressRight}, {1130, PressRight}, {1563, PressRight},
    {1858, PressRight}, {2598, PressRight}, {3013, PressRight}, {3523, PressRight},
    {3838, PressRight},
    {1016, PressDown}, {1253, PressDown}, {2068, PressDown}, {2593, PressDown},
    {2603, PressDown}, {2863, PressDown}, {3123, PressDown}, {3528, PressDown},
    {3878, PressDown},
    {1343, PressLeft}, {2083, PressLeft}, {2523, PressLeft}, {2903, PressLeft},
    {3223, PressLeft}, {3303, PressLeft}, {3533, PressLeft}, {3678, PressLeft},
    {3883, PressLeft},
    {1056, HoldTab}, {1057, HoldTab},
    {1058, Freeze}, {1138, Freeze}, {1778, Freeze}, {1993, Freeze}, {2623, Freeze},
    {2713, Freeze}, {2808, Freeze},
    {1108, Unfreeze}, {1188, Unfreeze}, {1828, Unfreeze}, {2043, Unfreeze},
    {2673, Unfreeze}, {2858, Unfreeze},
    {2763, Unfreeze}, {2763, PressRight},
};

// The kind is stored as the cell's code. RainBeans leaves tick at 0, as it is indexed by count
// instead.
struct ScriptedBean {
  uint32_t tick;
  uint8_t column;
  uint8_t row;
  uint8_t kind;
};

const ScriptedBean ScriptedBeans[] = {
    {310, 35, 5, 0},   {540, 20, 25, 0},  {715, 15, 20, 0},  {815, 19, 10, 0},
    {885, 25, 22, 3},  {930, 5, 5, 3},    {1056, 30, 10, 0}, {1136, 13, 23, 3},
    {1318, 28, 10, 4}, {1353, 30, 13, 1}, {1498, 2, 17, 3},  {1663, 17, 11, 1},
    {1773, 5, 2, 1},   {1988, 10, 21, 2}, {2078, 4, 6, 1},   {2103, 14, 23, 2},
    {2178, 4, 14, 2},  {2583, 13, 5, 2},  {2618, 14, 4, 4},  {2803, 29, 5, 2},
    {2903, 29, 15, 4}, {2933, 30, 9, 0},  {3028, 29, 25, 4}, {3108, 27, 17, 0},
    {3178, 37, 1, 3},  {3238, 1, 23, 1},  {3288, 5, 14, 0},  {3373, 2, 8, 2},
    {3418, 31, 8, 0},
};

// The beans that fall in the rain, by the count of rain beans so far; the
// count is not reset after the rain, so later placements keep the last one.
const ScriptedBean RainBeans[] = {
    {0, 9, 9, 1}, {0, 19, 19, 3}, {0, 12, 15, 2}, {0, 15, 12, 4}, {0, 32, 16, 4},
};

constexpr uint8_t Held = 0x80;

// TakeTurn reads the queue, while StartWormFromKeys reads KeyState, so both are set. The queue is
// emptied again on the next tick, so a scripted turn has to fall on a tick when the head stands on
// a corner.
void PressArrow(uint8_t code) {
  gamedev::PushKeyPress(code);
  gamedev::KeyState[code] = Held;
}

// Replaces whatever the cell held, so the tables must name cells that are free at that moment.
void Place(const ScriptedBean& bean) {
  const int cell = CellIndex(bean.column, bean.row);
  Arena.cells[cell] = bean.kind;
  Arena.dropCounter[cell] = DropHeight;
}

}  // namespace

void TutorialInput() {
  gamedev::ClearKeyPresses();
  std::memset(gamedev::KeyState, 0, sizeof gamedev::KeyState);
  const uint32_t t = Flow.tickCount;
  // Returns before the script is scanned, so a step with a tick from 1 to 59 would not run.
  if (t >= 1 && t <= 59) {
    gamedev::KeyState[gamedev::DIK_TAB] = Held;  // the status bar shown whole
    return;
  }
  for (const ScriptStep& step : Script) {
    if (step.tick != t) {
      continue;
    }
    switch (step.action) {
      case HoldUp:
        gamedev::KeyState[gamedev::DIK_UP] = Held;
        break;
      case HoldTab:
        gamedev::KeyState[gamedev::DIK_TAB] = Held;
        break;
      case Freeze:
        Flow.tutorialFreeze = true;
        break;
      case Unfreeze:
        Flow.tutorialFreeze = false;
        break;
      case PressUp:
        PressArrow(gamedev::DIK_UP);
        break;
      case PressRight:
        PressArrow(gamedev::DIK_RIGHT);
        break;
      case PressDown:
        PressArrow(gamedev::DIK_DOWN);
        break;
      case PressLeft:
        PressArrow(gamedev::DIK_LEFT);
        break;
    }
  }
}

// A bean scripted for this tick goes before a rain bean. When neither applies, the arena is left
// untouched and the caller gets false.
bool TutorialBean() {
  for (const ScriptedBean& bean : ScriptedBeans) {
    if (bean.tick == Flow.tickCount) {
      Place(bean);
      return true;
    }
  }
  // The count is one-based: 1 picks the first entry, column 9 and row 9. The test also keeps the
  // index inside the five entries.
  if (Weather.rainBeanCount >= 1 && Weather.rainBeanCount <= 5) {
    Place(RainBeans[Weather.rainBeanCount - 1]);
    return true;
  }
  return false;
}

}  // namespace game

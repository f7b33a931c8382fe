/*
 * Moves the worm tick by tick and settles what its head meets. WormStep updates the speed, lets
 * CellStep handle eating, death and turning when the head is on a cell corner, then moves the
 * segments, sheds a long tail and checks the score. Directions pass back one segment per cell,
 * which makes the body follow the head's path. Worm holds pixel positions and Arena the matching
 * cell marks, so both must change together.
 */
#include "game/worm.h"

#include "game/arena.h"
#include "game/beans.h"
#include "game/game_flow.h"
#include "game/game_random.h"
#include "game/game_sound.h"
#include "gamedev/keyboard.h"
#include "gamedev/ripple.h"

namespace game {

WormData Worm;

namespace {

// The step sizes must divide CellSize, or the head would pass over corners without eating or
// turning.
bool OnCorner(int32_t x, int32_t y) {
  return x % CellSize == 0 && y % CellSize == 0;
}

void MoveSegment(int i) {
  // The mask keeps the table index within 0 to 3.
  const int32_t d = Worm.dir[i] & 3;
  Worm.x[i] += DirStepX[d] * Worm.step;
  Worm.y[i] += DirStepY[d] * Worm.step;
  WrapSegment(Worm.x[i], Worm.y[i]);
}

// The speed change that rush and slow-down schedule, with the rings it
// leaves on the water.
void SpeedTimerStep() {
  // A negative timer counts up to normal speed, a positive one down to rush speed; 0 means no
  // change is pending. The step changes only when the timer reaches 0. The last slow-down ring has
  // strength -10 - r, while rush rings start at r and gain 20 a tick.
  if (Worm.rushTimer < 0) {
    const int r = GameRandom() % 32;
    gamedev::RippleDrop(Worm.x[0] + 4, Worm.y[0] + 5, 2, Worm.rushTimer * 10 - r);
    Worm.rushTimer += 1;
    SetSlotPan(SlotSlowDown, PanOf(Worm.x[0]));
    if (Worm.rushTimer == 0) {
      Worm.step = StepNormal;
    }
  } else if (Worm.rushTimer > 0) {
    const int r = GameRandom() % 32;
    gamedev::RippleDrop(Worm.x[1] + 4, Worm.y[1] + 5, 3, (RushDelayTicks - Worm.rushTimer) * 20 + r);
    Worm.rushTimer -= 1;
    SetSlotPan(SlotSpeedUp, PanOf(Worm.x[0]));
    if (Worm.rushTimer == 0) {
      Worm.step = StepRush;
    }
  }
}

// The earliest arrow pressed since the last corner turns the head, unless
// it points back; every other press of that interval is dropped.
void TakeTurn() {
  Direction turn = DirNone;
  for (int key = gamedev::NextKeyPress(); key != 0; key = gamedev::NextKeyPress()) {
    turn = DirectionOfKey(key);
    if (turn != DirNone) {
      break;
    }
  }
  // Heading up with Down then Left queued, Down is taken and refused, and Left is dropped too.
  gamedev::ClearKeyPresses();
  if (turn != DirNone && turn != OppositeOf(Worm.dir[0])) {
    Worm.dir[0] = turn;
  }
}

// The cell a segment that has just moved off a corner last stood on.
int LastCellOf(int i) {
  // Division rounds toward zero, so a segment moving left or up is one cell short: at x = 3 *
  // CellSize - step it gives column 2, corrected to 3. Moving right with a negative x means it has
  // just wrapped from the last column.
  const int32_t x = Worm.x[i];
  const int32_t y = Worm.y[i];
  int column = x / CellSize;
  int row = y / CellSize;
  if (x < 0 && Worm.dir[i] == DirRight) {
    column = ArenaColumns - 1;
  }
  if (y < 0 && Worm.dir[i] == DirDown) {
    row = ArenaRows - 1;
  }
  if (x > 0 && x % CellSize != 0 && Worm.dir[i] == DirLeft) {
    column += 1;
  }
  if (y > 0 && y % CellSize != 0 && Worm.dir[i] == DirUp) {
    row += 1;
  }
  return CellIndex(column, row);
}

}  // namespace

Direction DirectionOfKey(int key) {
  switch (key) {
    case gamedev::DIK_UP:
      return DirUp;
    case gamedev::DIK_RIGHT:
      return DirRight;
    case gamedev::DIK_DOWN:
      return DirDown;
    case gamedev::DIK_LEFT:
      return DirLeft;
    default:
      return DirNone;
  }
}

void ResetWorm() {
  for (int i = 0; i < WormMaxSegments; ++i) {
    Worm.x[i] = Arena.startCol * CellSize;
    Worm.y[i] = Arena.startRow * CellSize;
    Worm.dissolveFrame[i] = 0;
    Worm.dir[i] = DirUp;
  }
  Worm.length = 1;
  Worm.pendingGrowth = 4;
  Worm.tailHold = 0;
  Worm.step = StepNormal;
  Worm.rushTimer = 0;
  Worm.face = 0;
  Worm.started = false;
  Worm.dissolveClock = 0;
}

void StartWormFromKeys() {
  if (Worm.started) {
    return;
  }
  // With several arrows held, the first in Direction order wins.
  for (int d = DirUp; d <= DirLeft; ++d) {
    if (gamedev::KeyState[DirArrowKey[d]] != 0) {
      Worm.dir[0] = static_cast<Direction>(d);
      Worm.started = true;
      return;
    }
  }
}

// The low tests must come first. A segment partly over the left edge is lifted by ArenaWidth,
// found beyond WormLastX and brought back, so it keeps its negative x until it is fully across.
void WrapSegment(int32_t& x, int32_t& y) {
  if (x < 0) {
    x += ArenaWidth;
  }
  if (y < 0) {
    y += ArenaHeight;
  }
  if (x > WormLastX) {
    x -= ArenaWidth;
  }
  if (y > WormLastY) {
    y -= ArenaHeight;
  }
}

bool CellStep() {
  const int cell = CellOfPixel(Worm.x[0], Worm.y[0]);
  const uint8_t code = Arena.cells[cell];

  // Kind 0 ends a rush, whether still pending or already running; a slow-down in progress is not
  // restarted.
  if (code == 0 && (Worm.rushTimer > 0 || (Worm.rushTimer == 0 && Worm.step > StepNormal))) {
    Worm.rushTimer = -SlowDownTicks;
    StopSlot(SlotSpeedUp);
    PlaySlot(SlotSlowDown, PanOf(Worm.x[0]));
  }
  if (code == CellGolden) {
    EatGoldenBean(cell);
  } else if (code < BeanKindCount) {
    EatBean(code, cell);
  } else if (code == CellBody || code == CellStone) {
    KillWorm();
    return false;
  }

  // Marks: the head's cell becomes body, the last segment's cell is freed.
  Arena.cells[cell] = CellBody;
  // With a single segment this is the head's own cell, which therefore ends up empty.
  const int last = Worm.length - 1;
  Arena.cells[CellOfPixel(Worm.x[last], Worm.y[last])] = CellEmpty;

  // Runs from the tail so each segment takes the old direction of the one ahead. The turn comes
  // after, because the second segment must first reach this corner along the head's old direction.
  for (int i = Worm.length; i >= 1; --i) {
    Worm.dir[i] = Worm.dir[i - 1];
  }
  TakeTurn();
  return true;
}

bool WormStep() {
  SpeedTimerStep();
  // Death ends the tick here: nothing moves, sheds or scores.
  if (OnCorner(Worm.x[0], Worm.y[0]) && !CellStep()) {
    return false;
  }
  MoveSegment(0);
  if (Worm.length == WormBeatLength) {
    SetSlotPan(SlotBeat, PanOf(Worm.x[0]));
  }
  for (int i = 1; i < Worm.length; ++i) {
    if (i == Worm.length - 1 && Worm.tailHold > 0) {
      Worm.tailHold -= 1;
      continue;
    }
    MoveSegment(i);
  }
  ShedTail();
  ScoreChecks();
  return true;
}

// The new tail lies on the old one and waits CellSize / step ticks, the time the old one needs to
// get a cell ahead. Slot n is written, so length must be below WormMaxSegments.
void GrowWorm() {
  Worm.tailHold = CellSize / Worm.step;
  const int n = Worm.length;
  Worm.x[n] = Worm.x[n - 1];
  Worm.y[n] = Worm.y[n - 1];
  Worm.dir[n] = Worm.dir[n - 1];
  Worm.length = n + 1;
}

void ShedTail() {
  if (Worm.length == WormBeatLength) {
    SetSlotPan(SlotBeat, PanOf(Worm.x[0]));
    StartSlotLooping(SlotBeat);
  }
  if (Worm.length < WormShedLength) {
    return;
  }
  StopAndRewindSlot(SlotBeat);
  SetSlotPan(SlotFreeze, PanOf(Worm.x[5]));
  StartSlotOnce(SlotFreeze);
  if (Worm.tailHold > 0) {
    return;  // the growth to 25 is still running; shed once the tail arrives
  }
  // Goes from the tail forward because clearing the cell under one segment may hit the cell the
  // next one left, which is then written afterwards. The segment that becomes the new tail leaves
  // an empty cell, those behind it stones.
  for (int i = Worm.length - 1; i >= WormLengthAfterShedding - 1; --i) {
    Arena.cells[CellOfPixel(Worm.x[i], Worm.y[i])] = CellEmpty;
    const int cell = LastCellOf(i);
    if (i == WormLengthAfterShedding - 1) {
      Arena.cells[cell] = CellEmpty;
    } else {
      Arena.cells[cell] = CellStone;
      // Cells are numbered column by column: column 2, row 3 is 2 * ArenaRows + 3.
      RecordStone(cell / ArenaRows, cell % ArenaRows);
    }
  }
  Worm.length = WormLengthAfterShedding;
  Worm.tailHold = 0;
}

void KillWorm() {
  // Skips the head, whose cell is the obstacle it hit. The last cell still marked as body becomes
  // the start cell that ResetWorm uses; if there is none, the old start stays.
  for (int i = 1; i < Worm.length; ++i) {
    const int cell = CellOfPixel(Worm.x[i], Worm.y[i]);
    if (Arena.cells[cell] == CellBody) {
      Arena.cells[cell] = CellEmpty;
      Arena.startCol = cell / ArenaRows;
      Arena.startRow = cell % ArenaRows;
    }
  }
  Worm.face = FaceDead;
  Worm.tailHold = 15;
  Worm.dissolveClock = 0;
  Flow.fadeCounter = 1000;
  SetSlotPan(SlotDie, PanOf(Worm.x[0]));
  StartSlotOnce(SlotDie);
  StopAndRewindSlot(SlotBeat);
  // Lives are only read here, to choose between losing a worm and ending the game.
  Flow.GameState = Flow.lives > 0 ? StateWormLost : StateGameOverFade;
}

}  // namespace game

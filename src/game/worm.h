#pragma once
// The worm: a chain of up to 25 round segments, each one cell in size,
// crawling 2 pixels a tick (5 while rushing). Segment 0 is the head; turns
// happen only with the head on a cell corner, and the body follows the
// head's path cell by cell.

#include <cstdint>

#include "game/arena.h"
#include "gamedev/keyboard.h"

namespace game {

enum Direction : int32_t {
  DirNone = -1,  // a key that asks for no direction
  DirUp = 0,
  DirRight = 1,
  DirDown = 2,
  DirLeft = 3,
};

constexpr Direction OppositeOf(Direction dir) {
  return static_cast<Direction>((dir + 2) & 3);
}

// One step in each direction, in direction order (y grows downwards), and
// the arrow key that asks for it.
inline constexpr int32_t DirStepX[4] = {0, 1, 0, -1};
inline constexpr int32_t DirStepY[4] = {-1, 0, 1, 0};
inline constexpr uint8_t DirArrowKey[4] = {gamedev::DIK_UP, gamedev::DIK_RIGHT, gamedev::DIK_DOWN,
                                           gamedev::DIK_LEFT};

inline constexpr int WormMaxSegments = 30;
inline constexpr int WormShedLength = 25;
inline constexpr int WormBeatLength = 24;
inline constexpr int WormLengthAfterShedding = 5;
inline constexpr int StepNormal = 2;
inline constexpr int StepRush = 5;
inline constexpr int RushDelayTicks = 40;
inline constexpr int SlowDownTicks = 32;
inline constexpr int FaceDead = 6;

// The furthest a segment's top-left corner goes right and down before it
// wraps: the last column's and the last row's corner.
inline constexpr int32_t WormLastX = ArenaWidth - CellSize;
inline constexpr int32_t WormLastY = ArenaHeight - CellSize;

struct WormData {
  int32_t x[WormMaxSegments];
  int32_t y[WormMaxSegments];
  Direction dir[WormMaxSegments + 1];  // entry `length`: the direction of a segment grown next
  int32_t length;
  int32_t pendingGrowth;
  int32_t tailHold;   // growing: ticks the tail holds still; dead: ticks shown still
  int32_t step;       // pixels per tick
  int32_t rushTimer;  // > 0: ticks until rushing; < 0: ticks until slowed down
  int32_t face;
  bool started;
  int32_t dissolveFrame[WormMaxSegments];
  int32_t dissolveClock;
};

extern WormData Worm;

// The direction of an arrow key's scan code, DirNone for any other key.
Direction DirectionOfKey(int key);

// A new worm of one segment at the start point, about to grow to 5.
void ResetWorm();
// A waiting worm starts in the direction of the first arrow held (tested
// Up, Right, Down, Left).
void StartWormFromKeys();
// One tick of movement. False when the worm died on this tick.
bool WormStep();
// The head stands on a cell corner: eat, die or mark, follow and turn.
// False when the worm died.
bool CellStep();
// Keeps a moved segment within -9..390 x -9..290, wrapping across the edges.
void WrapSegment(int32_t& x, int32_t& y);
void GrowWorm();
// At 25 segments the last 20 turn to stones and 5 remain.
void ShedTail();
void KillWorm();

}  // namespace game

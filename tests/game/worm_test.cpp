#include "game_fixture.h"

#include <set>
#include <utility>

namespace {

SceneRows EmptyArenaWithStartAt(int column, int row) {
  SceneRows rows(30, std::string(40, '.'));
  rows[row][column] = 'S';
  return rows;
}

bool HeadOnCorner() {
  return game::Worm.x[0] % game::CellSize == 0 && game::Worm.y[0] % game::CellSize == 0;
}

class WormTest : public GameTest {
 public:
  // Runs ticks until the head is about to step on a cell corner.
  void RunToCorner() {
    for (int i = 0; i < 20 && !HeadOnCorner(); ++i) {
      Ticks(1);
    }
    ASSERT_TRUE(HeadOnCorner());
  }
  int BodyCells() const {
    int count = 0;
    for (int cell = 0; cell < game::ArenaCellCount; ++cell) {
      count += game::Arena.cells[cell] == game::CellBody ? 1 : 0;
    }
    return count;
  }
};

TEST(WormWrap, SegmentsCrossTheEdgesInTheWrittenOrder) {
  const struct {
    int x, y, wantX, wantY;
  } cases[] = {
      {392, 100, -8, 100},  {-2, 100, -2, 100}, {-10, 100, 390, 100},
      {100, 292, 100, -8},  {100, -10, 100, 290}, {395, 295, -5, -5},
      {-10, -10, 390, 290}, {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t x = c.x;
    int32_t y = c.y;
    game::WrapSegment(x, y);
    EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
  }
}

TEST_F(WormTest, TheHeadWrapsAcrossTheRightAndLeftEdges) {
  OpenSession(EmptyArenaWithStartAt(5, 5));
  PlaceWorm(39, 12, game::DirRight, 1);
  const int rightward[] = {-8, -6, -4, -2, 0, 2};
  for (const int x : rightward) {
    Ticks(1);
    EXPECT_EQ(game::Worm.x[0], x);
  }
  PlaceWorm(0, 12, game::DirLeft, 1);
  const int leftward[] = {-2, -4, -6, -8, 390, 388};
  for (const int x : leftward) {
    Ticks(1);
    EXPECT_EQ(game::Worm.x[0], x);
  }
}

TEST_F(WormTest, AWaitingWormStartsOnAHeldArrowAndTurnsOnlyOnCorners) {
  OpenSession(EmptyArenaWithStartAt(20, 15));
  Ticks(3);
  EXPECT_FALSE(game::Worm.started);
  EXPECT_EQ(game::Worm.x[0], 200);

  // A press that is released before the poll is not a held key. It stays
  // queued for the first corner, where reversing the start is ignored.
  session->KeyPress(gamedev::DIK_LEFT);
  Ticks(1);
  EXPECT_FALSE(game::Worm.started);

  StartWorm(gamedev::DIK_RIGHT);
  EXPECT_TRUE(game::Worm.started);
  EXPECT_EQ(game::Worm.dir[0], game::DirRight);
  EXPECT_EQ(game::Worm.x[0], 202);

  // Reversing is ignored at the next corner.
  session->KeyPress(gamedev::DIK_LEFT);
  RunToCorner();
  Ticks(1);
  EXPECT_EQ(game::Worm.dir[0], game::DirRight);
  EXPECT_EQ(game::Worm.x[0], 212);

  // Up then Left between two corners: up at the corner, the Left dropped.
  session->KeyPress(gamedev::DIK_UP);
  Ticks(1);
  session->KeyPress(gamedev::DIK_LEFT);
  Ticks(1);
  EXPECT_EQ(game::Worm.dir[0], game::DirRight);  // not before the corner
  RunToCorner();
  EXPECT_EQ(game::Worm.x[0], 220);
  Ticks(1);
  EXPECT_EQ(game::Worm.dir[0], game::DirUp);
  EXPECT_EQ(game::Worm.x[0], 220);
  EXPECT_EQ(game::Worm.y[0], 148);
  RunToCorner();
  Ticks(1);
  EXPECT_EQ(game::Worm.dir[0], game::DirUp);
  EXPECT_GE(EventCount("turn"), 1);
  EXPECT_EQ(EventCount("start"), 1);
}

TEST_F(WormTest, ANewWormGrowsToFiveOverItsFirstCells) {
  OpenSession(EmptyArenaWithStartAt(20, 15));
  StartWorm(gamedev::DIK_DOWN);
  Ticks(60);
  EXPECT_EQ(game::Worm.length, 5);
  EXPECT_EQ(game::Worm.pendingGrowth, 0);
  RunToCorner();
  // Every segment is on the lattice once the growth is over, and the marks
  // are those of segments 1..4 just before the head's corner step.
  for (int i = 0; i < game::Worm.length; ++i) {
    EXPECT_EQ(game::Worm.x[i] % game::CellSize, 0) << i;
    EXPECT_EQ(game::Worm.y[i] % game::CellSize, 0) << i;
  }
  EXPECT_EQ(BodyCells(), 4);
  for (int i = 1; i < game::Worm.length; ++i) {
    EXPECT_EQ(game::Arena.cells[game::CellOfPixel(game::Worm.x[i], game::Worm.y[i])], game::CellBody) << i;
  }
}

// Runs the head around the 2 x 2 square of cells (10..11, 10..11) clockwise
// for `corners` corner steps; true if the worm is still alive after them.
bool RunSquareLoop(WormTest& test, int corners) {
  for (int n = 0; n < corners; ++n) {
    for (int i = 0; i < 20 && !HeadOnCorner(); ++i) {
      if (!testing::Test::HasFatalFailure()) {
        test.session->Tick();
      }
    }
    const int column = game::Worm.x[0] / game::CellSize;
    const int row = game::Worm.y[0] / game::CellSize;
    uint8_t arrow = gamedev::DIK_RIGHT;
    if (column == 11 && row == 10) arrow = gamedev::DIK_DOWN;
    if (column == 11 && row == 11) arrow = gamedev::DIK_LEFT;
    if (column == 10 && row == 11) arrow = gamedev::DIK_UP;
    test.session->KeyPress(arrow);
    test.session->Tick();
    if (game::Worm.face == game::FaceDead) {
      return false;
    }
  }
  return true;
}

TEST_F(WormTest, InATwoByTwoLoopLengthFiveDiesOnItsTailAndFourDoesNot) {
  OpenSession(EmptyArenaWithStartAt(5, 5));
  PlaceWorm(10, 10, game::DirRight, 4);
  EXPECT_TRUE(RunSquareLoop(*this, 40));
  EXPECT_EQ(game::Flow.GameState, game::StatePlay);

  for (int cell = 0; cell < game::ArenaCellCount; ++cell) {
    if (game::Arena.cells[cell] == game::CellBody) {
      game::Arena.cells[cell] = game::CellEmpty;
    }
  }
  PlaceWorm(10, 10, game::DirRight, 5);
  EXPECT_FALSE(RunSquareLoop(*this, 40));
  EXPECT_EQ(game::Flow.GameState, game::StateWormLost);
  EXPECT_EQ(EventCount("die"), 1);
}

TEST_F(WormTest, ALengthOneWormLeavesNoMarkAndCannotDieOnItself) {
  OpenSession(EmptyArenaWithStartAt(10, 10));
  StartWorm(gamedev::DIK_RIGHT);
  game::Worm.pendingGrowth = 0;
  game::Worm.length = 1;
  game::Worm.tailHold = 0;
  EXPECT_TRUE(RunSquareLoop(*this, 60));
  EXPECT_EQ(game::Worm.length, 1);
  EXPECT_EQ(BodyCells(), 0);
}

TEST_F(WormTest, DyingMarksTheNextStartAtTheBodyCellNearestTheTail) {
  SceneRows rows = EmptyArenaWithStartAt(2, 2);
  rows[10][21] = '#';
  OpenSession(rows);
  PlaceWorm(20, 10, game::DirRight, 6);
  Ticks(5);
  EXPECT_NE(game::Worm.face, game::FaceDead);
  Ticks(1);  // the corner step onto the stone
  EXPECT_EQ(game::Worm.face, game::FaceDead);
  EXPECT_EQ(game::Flow.fadeCounter, 1000);
  EXPECT_EQ(game::Worm.tailHold, 15);
  EXPECT_EQ(game::Flow.GameState, game::StateWormLost);
  EXPECT_EQ(game::Arena.startCol, 16);  // the cell of segment 5
  EXPECT_EQ(game::Arena.startRow, 10);
  EXPECT_EQ(BodyCells(), 0);
  EXPECT_EQ(CellAt(21, 10), game::CellStone);

  // A worm of length 1 that dies leaves the start point where it was.
  for (int i = 0; i < 200 && game::Flow.GameState == game::StateWormLost; ++i) {
    Ticks(1);
  }
  EXPECT_EQ(game::Flow.GameState, game::StatePlay);
  EXPECT_EQ(game::Worm.x[0], 160);
  PlaceWorm(20, 10, game::DirRight, 1);
  Ticks(6);
  EXPECT_EQ(game::Worm.face, game::FaceDead);
  EXPECT_EQ(game::Arena.startCol, 16);
}

TEST_F(WormTest, AtTwentyFiveSegmentsTheLastTwentyTurnToStones) {
  // The shedding runs right after a move, with every segment 2 pixels past
  // the corner it left: the stones go where the segments last stood. The
  // tail moved on one cell before the growth began.
  const struct {
    const char* what;
    game::Direction dir;
    int headColumn, headRow;
    int tailColumn, tailRow;    // the first stone recorded (segment 24)
    int lastColumn, lastRow;    // the last one (segment 5)
    int freeColumn, freeRow;    // the new tail's cell
  } cases[] = {
      {"right", game::DirRight, 30, 10, 8, 10, 27, 10, 28, 10},
      {"left", game::DirLeft, 5, 10, 27, 10, 8, 10, 7, 10},
      {"up", game::DirUp, 20, 5, 20, 27, 20, 8, 20, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    static constexpr int StepX[4] = {0, 1, 0, -1};
    static constexpr int StepY[4] = {-1, 0, 1, 0};
    SceneRows rows = EmptyArenaWithStartAt(2, 2);
    rows[c.headRow + StepY[c.dir]][c.headColumn + StepX[c.dir]] = '3';
    OpenSession(rows);
    PlaceWorm(c.headColumn, c.headRow, c.dir, 24);
    const int queuedBefore = game::Arena.stoneQueue.stoneTail;

    Ticks(5);
    EXPECT_EQ(game::Worm.length, 24);
    Ticks(1);  // eats and starts the growth to 25
    EXPECT_EQ(game::Worm.length, 25);
    EXPECT_EQ(game::Worm.tailHold, 5);
    Ticks(4);
    EXPECT_EQ(game::Worm.length, 25);  // the shedding waits for the tail
    Ticks(1);
    ASSERT_EQ(game::Worm.length, 5);
    EXPECT_EQ(game::Worm.tailHold, 0);
    EXPECT_EQ(EventCount("ecdysis"), 1);

    // Twenty distinct stones, recorded tail first, in a line.
    const game::StoneQueue& queue = game::Arena.stoneQueue;
    ASSERT_EQ(queue.stoneTail - queuedBefore, 20);
    std::set<std::pair<int, int>> stones;
    for (int i = queuedBefore; i < queue.stoneTail; ++i) {
      EXPECT_EQ(CellAt(queue.column[i], queue.row[i]), game::CellStone);
      stones.insert({queue.column[i], queue.row[i]});
    }
    EXPECT_EQ(stones.size(), 20u);
    EXPECT_EQ(queue.column[queuedBefore], c.tailColumn);
    EXPECT_EQ(queue.row[queuedBefore], c.tailRow);
    EXPECT_EQ(queue.column[queue.stoneTail - 1], c.lastColumn);
    EXPECT_EQ(queue.row[queue.stoneTail - 1], c.lastRow);
    EXPECT_EQ(CellAt(c.freeColumn, c.freeRow), game::CellEmpty);

    // The worm crawls on without dying on its old body.
    Ticks(15);
    EXPECT_EQ(game::Flow.GameState, game::StatePlay);
    session->Close();
    session.reset();
  }
}

TEST_F(WormTest, RedBeansSlowARushingWorm) {
  const struct {
    const char* what;
    int32_t step;
    int32_t rushTimer;
    int32_t rushTimerAfterEating;
    int32_t stepLater;
  } cases[] = {
      {"rushing", game::StepRush, 0, -32, game::StepNormal},
      {"speed-up pending", game::StepNormal, 30, -32, game::StepNormal},
      {"already slowing", game::StepRush, -20, -20 + 3, game::StepNormal},  // three ticks to the bean
      {"normal speed", game::StepNormal, 0, 0, game::StepNormal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneRows rows = EmptyArenaWithStartAt(2, 2);
    rows[10][21] = '0';
    OpenSession(rows);
    PlaceWorm(20, 10, game::DirRight, 3);
    game::Worm.step = c.step;
    game::Worm.rushTimer = c.rushTimer;
    Ticks(1);  // the corner step at (20, 10), then a move
    for (int i = 0; i < 10 && CellAt(21, 10) == 0; ++i) {
      Ticks(1);
    }
    ASSERT_EQ(CellAt(21, 10), game::CellBody);
    EXPECT_EQ(game::Worm.rushTimer, c.rushTimerAfterEating);
    Ticks(40);
    EXPECT_EQ(game::Worm.step, c.stepLater);
    EXPECT_EQ(game::Worm.rushTimer, 0);
    session->Close();
    session.reset();
  }
}

}  // namespace

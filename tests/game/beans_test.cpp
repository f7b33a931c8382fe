#include "game_fixture.h"

#include <set>

namespace {

SceneRows EmptyArena() {
  SceneRows rows(30, std::string(40, '.'));
  rows[2][2] = 'S';
  return rows;
}

class BeansTest : public GameTest {
 public:
  // Puts the worm before a row of beans (kinds given as cell codes) and runs
  // it over all of them.
  void EatRow(const std::vector<uint8_t>& codes, int row = 10) {
    for (size_t i = 0; i < codes.size(); ++i) {
      CellAt(11 + static_cast<int>(i), row) = codes[i];
    }
    PlaceWorm(10, row, DirRight, 2);
    for (size_t i = 0; i <= codes.size() * 5; ++i) {
      Ticks(1);
    }
  }
};

TEST_F(BeansTest, ChainsOfFiveCastMagicAndStartAfresh) {
  const struct {
    const char* what;
    std::vector<uint8_t> codes;
    int32_t chainKind;
    int32_t chainCount;
    int magics;
  } cases[] = {
      {"four reds", {0, 0, 0, 0}, 0, 4, 0},
      {"five reds", {0, 0, 0, 0, 0}, 0, 0, 1},
      {"a golden bean inside", {0, 0, CellGolden, 0, 0, 0}, 0, 0, 1},
      {"the sixth starts anew", {2, 2, 2, 2, 2, 2}, 2, 1, 1},
      {"broken by another kind", {0, 0, 1, 0}, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenSession(EmptyArena());
    EatRow(c.codes);
    EXPECT_EQ(Arena.chainKind, c.chainKind);
    EXPECT_EQ(Arena.chainCount, c.chainCount);
    EXPECT_EQ(EventCount("magic"), c.magics);
    EXPECT_EQ(EventCount("eat") + EventCount("golden_eaten"), static_cast<int>(c.codes.size()));
    session->Close();
    session.reset();
  }
}

TEST_F(BeansTest, RushStartsFortyTicksAfterTheFifthRed) {
  OpenSession(EmptyArena());
  EatRow({0, 0, 0, 0, 0});
  // The fifth red was eaten on the last tick.
  EXPECT_EQ(Worm.rushTimer, 40);
  EXPECT_EQ(Worm.step, StepNormal);
  Ticks(39);
  EXPECT_EQ(Worm.step, StepNormal);
  Ticks(1);
  EXPECT_EQ(Worm.step, StepRush);
  EXPECT_EQ(Worm.rushTimer, 0);
  EXPECT_EQ(EventCount("step"), 1);
}

TEST_F(BeansTest, ScoresWithRushAndRain) {
  const struct {
    const char* what;
    int32_t step;
    int32_t rainTimer;
    uint32_t points;
    uint8_t effect;
  } cases[] = {
      {"plain", StepNormal, 0, 5, EffectNone},
      {"rushing", StepRush, 0, 10, EffectAdd5},
      {"raining", StepNormal, 300, 15, EffectAdd10},
      {"rushing in the rain", StepRush, 300, 20, EffectAdd15},
      {"the rain's first ticks", StepNormal, 450, 5, EffectNone},
      {"the rain's last tick", StepNormal, 1, 15, EffectAdd10},
  };
  OpenSession(EmptyArena());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int cell = CellIndex(30, 20);
    Arena.cells[cell] = 3;
    Arena.effectCode[cell] = EffectNone;
    Worm.step = c.step;
    Weather.rainTimer = c.rainTimer;
    const uint32_t before = Flow.score;
    const int32_t growth = Worm.pendingGrowth;
    EatBean(3, cell);
    EXPECT_EQ(Flow.score - before, c.points);
    EXPECT_EQ(Arena.effectCode[cell], c.effect);
    EXPECT_EQ(Arena.cells[cell], CellEmpty);
    EXPECT_EQ(Worm.pendingGrowth, growth + 1);  // once per bean
  }
  const int cell = CellIndex(31, 20);
  const uint32_t before = Flow.score;
  const int32_t growth = Worm.pendingGrowth;
  const int32_t count = Arena.chainCount;
  EatGoldenBean(cell);
  EXPECT_EQ(Flow.score - before, 30u);
  EXPECT_EQ(Arena.effectCode[cell], EffectAdd30);
  EXPECT_EQ(Worm.pendingGrowth, growth);
  EXPECT_EQ(Arena.chainCount, count);
}

TEST_F(BeansTest, AnEatenBeanIsReplacedInAnEmptyCellAndNoneWhenFull) {
  OpenSession(EmptyArena());
  int beans = 0;
  for (int cell = 0; cell < ArenaCellCount; ++cell) {
    beans += Arena.cells[cell] < BeanKindCount ? 1 : 0;
  }
  EXPECT_EQ(beans, 0);
  const int cell = CellIndex(5, 5);
  Arena.cells[cell] = 1;
  EatBean(1, cell);
  int placed = -1;
  for (int c = 0; c < ArenaCellCount; ++c) {
    if (Arena.cells[c] < BeanKindCount) {
      EXPECT_EQ(placed, -1);
      placed = c;
    }
  }
  ASSERT_NE(placed, -1);
  EXPECT_NE(placed, cell);
  EXPECT_EQ(Arena.dropCounter[placed], DropHeight);

  for (int c = 0; c < ArenaCellCount; ++c) {
    Arena.cells[c] = CellStone;
  }
  PlaceBean(2);
  for (int c = 0; c < ArenaCellCount; ++c) {
    ASSERT_EQ(Arena.cells[c], CellStone);
  }
}

TEST_F(BeansTest, ShortenHalvesTheLengthCountingPendingGrowth) {
  const struct {
    int32_t length;
    int32_t pending;
    int32_t tailHold;
    int32_t wantLength;
    int32_t wantPending;
    int32_t wantTailHold;
  } cases[] = {
      {10, 3, 0, 6, 0, 0},
      {5, 6, 0, 5, 0, 0},
      {8, 20, 0, 8, 6, 0},
      {10, 3, 2, 6, 0, 0},   // cut: the hold ends
      {5, 6, 3, 5, 0, 3},    // not cut: a growth that holds the tail goes on
  };
  OpenSession(EmptyArena());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " + " << c.pending);
    for (int cell = 0; cell < ArenaCellCount; ++cell) {
      Arena.cells[cell] = CellEmpty;
      Arena.effectCode[cell] = EffectNone;
    }
    PlaceWorm(30, 15, DirRight, c.length);
    Worm.pendingGrowth = c.pending;
    Worm.tailHold = c.tailHold;
    ShortenWorm();
    EXPECT_EQ(Worm.length, c.wantLength);
    EXPECT_EQ(Worm.pendingGrowth, c.wantPending);
    EXPECT_EQ(Worm.tailHold, c.wantTailHold);
    // Each removed segment pops, the far end first.
    for (int i = c.wantLength; i < c.length; ++i) {
      const int cell = CellOfPixel(Worm.x[i], Worm.y[i]);
      EXPECT_EQ(Arena.cells[cell], CellEmpty);
      EXPECT_EQ(Arena.effectCode[cell], EffectPop);
      EXPECT_EQ(Arena.effectCounter[cell], (i - c.wantLength) * 2);
    }
    int pops = 0;
    for (int cell = 0; cell < ArenaCellCount; ++cell) {
      pops += Arena.effectCode[cell] == EffectPop ? 1 : 0;
    }
    EXPECT_EQ(pops, c.length - c.wantLength);
  }
}

// At every head-corner step the moving segments stand on cell corners and
// the body marks are exactly the cells under segments 1..length-1.
void ExpectWormOnTheLattice() {
  const int last = Worm.length - 1;
  for (int i = 0; i < Worm.length; ++i) {
    if (i == last && Worm.tailHold > 0) {
      continue;
    }
    EXPECT_EQ(Worm.x[i] % CellSize, 0) << "segment " << i;
    EXPECT_EQ(Worm.y[i] % CellSize, 0) << "segment " << i;
  }
  if (Worm.tailHold > 0) {
    return;
  }
  std::set<int> segments;
  for (int i = 1; i < Worm.length; ++i) {
    segments.insert(CellOfPixel(Worm.x[i], Worm.y[i]));
  }
  std::set<int> marks;
  for (int cell = 0; cell < ArenaCellCount; ++cell) {
    if (Arena.cells[cell] == CellBody) {
      marks.insert(cell);
    }
  }
  EXPECT_EQ(marks, segments);
}

TEST_F(BeansTest, AShortenThatCutsNothingDuringAGrowthKeepsTheWormOnTheLattice) {
  OpenSession(EmptyArena());
  // Two shorten beans in a row after three: the first starts a growth, the
  // second casts the magic while the tail is still held, with more growth
  // pending than the body is long.
  CellAt(21, 10) = 4;
  CellAt(22, 10) = 4;
  PlaceWorm(20, 10, DirRight, 6);
  Worm.pendingGrowth = 10;
  Arena.chainKind = 4;
  Arena.chainCount = 3;
  for (int tick = 0; tick < 200; ++tick) {
    const bool corner = Worm.x[0] % CellSize == 0 && Worm.y[0] % CellSize == 0;
    if (corner) {
      ExpectWormOnTheLattice();
      if (HasFailure()) {
        FAIL() << "at tick " << Flow.tickCount;
      }
    }
    Ticks(1);
    ASSERT_EQ(Flow.GameState, StatePlay) << "died at tick " << Flow.tickCount;
  }
  EXPECT_EQ(EventCount("magic"), 1);
  EXPECT_EQ(Worm.pendingGrowth, 0);
}

TEST_F(BeansTest, ReviveTakesTheOldestStonesOnce) {
  SceneRows rows = EmptyArena();
  rows[3][4] = '#';
  rows[3][9] = '#';
  rows[8][1] = '#';
  OpenSession(rows);
  ASSERT_EQ(Arena.stoneQueue.stoneTail, 3);
  Arena.chainKind = 2;
  Arena.chainCount = 4;
  CellAt(21, 10) = 2;
  PlaceWorm(20, 10, DirRight, 2);
  Ticks(6);
  EXPECT_EQ(EventCount("magic"), 1);
  const int cells[] = {CellIndex(4, 3), CellIndex(9, 3), CellIndex(1, 8)};
  for (const int cell : cells) {
    EXPECT_LT(Arena.effectCode[cell], BeanKindCount);  // fading in as a bean
    EXPECT_EQ(Arena.cells[cell], CellStone);           // still a stone meanwhile
  }
  const StoneQueue& queue = Arena.stoneQueue;
  EXPECT_EQ(queue.stoneHead, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(queue.column[i], StoneFree);
    EXPECT_EQ(queue.row[i], StoneFree);
  }

  // A second revive finds nothing left.
  uint8_t effects[ArenaCellCount];
  std::copy(std::begin(Arena.effectCode), std::end(Arena.effectCode), effects);
  ReviveStones();
  EXPECT_EQ(queue.stoneHead, 3);
  EXPECT_TRUE(std::equal(std::begin(effects), std::end(effects), std::begin(Arena.effectCode)));
}

TEST_F(BeansTest, ReviveTakesFiveAtATimeInTheOrderTheStonesWereMade) {
  SceneRows rows = EmptyArena();
  rows[1] = "########" + std::string(32, '.');
  OpenSession(rows);
  ReviveStones();
  const StoneQueue& queue = Arena.stoneQueue;
  EXPECT_EQ(queue.stoneHead, 5);
  for (int column = 0; column < 8; ++column) {
    EXPECT_EQ(Arena.effectCode[CellIndex(column, 1)] < BeanKindCount, column < 5) << column;
  }
  ReviveStones();
  EXPECT_EQ(queue.stoneHead, 8);
}

TEST_F(BeansTest, TheGoldenLightPassesBodyAndEmptyCellsAndStopsAtTheFirstBean) {
  OpenSession(EmptyArena());
  PlaceWorm(10, 10, DirRight, 4);
  CellAt(14, 10) = CellBody;
  CellAt(15, 10) = CellGolden;
  CellAt(17, 10) = 3;
  CellAt(19, 10) = CellStone;
  LaunchGoldenLight();
  EXPECT_EQ(GoldenLight.phase, 1);
  EXPECT_EQ(GoldenLight.dx, 10);
  for (int i = 0; i < 6; ++i) {
    GoldenLightStep();
  }
  EXPECT_EQ(GoldenLight.x, 160);
  EXPECT_EQ(GoldenLight.dx, 10);
  EXPECT_EQ(CellAt(14, 10), CellBody);
  EXPECT_EQ(CellAt(15, 10), CellGolden);
  GoldenLightStep();
  EXPECT_EQ(CellAt(17, 10), CellGolden);
  EXPECT_EQ(GoldenLight.dx, 0);
  EXPECT_EQ(CellAt(19, 10), CellStone);

  // It swells after the hit and is gone 26 steps later.
  for (int i = 0; i < 24; ++i) {
    GoldenLightStep();
  }
  EXPECT_EQ(GoldenLight.phase, 49);
  GoldenLightStep();
  EXPECT_EQ(GoldenLight.phase, 0);
  EXPECT_EQ(CellAt(19, 10), CellStone);

  // Launched upwards from row 0 it leaves the arena on its first step.
  PlaceWorm(10, 0, DirUp, 1);
  CellAt(10, 29) = 2;
  LaunchGoldenLight();
  GoldenLightStep();
  EXPECT_EQ(GoldenLight.phase, 0);
  EXPECT_EQ(CellAt(10, 29), 2);
}

TEST_F(BeansTest, TheGoldenLightMagicTurnsAStoneGoldenInPlay) {
  SceneRows rows = EmptyArena();
  rows[10][30] = '#';
  OpenSession(rows);
  Arena.chainKind = 1;
  Arena.chainCount = 4;
  CellAt(21, 10) = 1;
  PlaceWorm(20, 10, DirRight, 3);
  Ticks(20);
  EXPECT_EQ(CellAt(30, 10), CellGolden);
  EXPECT_EQ(EventCount("golden_hit"), 1);
  EXPECT_EQ(Arena.stoneQueue.stoneTail, 1);  // its queue entry stays
}

}  // namespace

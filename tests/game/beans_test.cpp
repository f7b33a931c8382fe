/*
 * Checks what eating beans does: the chain of five and the magic it casts, points, growth,
 * replacement beans, and the rush, shorten, revive and golden light magics. The tests open a
 * session on a nearly empty arena and write straight into the game's global state (Arena, Worm,
 * Weather, Flow). They then either run ticks, so that the worm moves and eats by itself, or call
 * one game function directly. Because that state is global, tests that loop over cases either open
 * a new session for each case or reset the cells and fields the next case depends on.
 */
#include "game_fixture.h"

#include <set>

namespace {

// Rows are indexed row first and then column, while CellAt and CellIndex take the column first:
// rows[3][4] is CellIndex(4, 3). The start mark stands in a corner, away from the rows the tests
// lay out.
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
    PlaceWorm(10, row, game::DirRight, 2);
    // The worm needs five ticks a cell, and the bean in a cell is eaten one tick after that cell
    // is reached. Five beans therefore take 5 x 5 + 1 = 26 ticks, and the loop ends on the very
    // tick that eats the last one.
    for (size_t i = 0; i <= codes.size() * 5; ++i) {
      Ticks(1);
    }
  }
};

TEST_F(BeansTest, ChainsOfFiveCastMagicAndStartAfresh) {
  // A golden bean neither counts nor breaks the chain. Another kind starts it again at one: for 0,
  // 0, 1, 0 the count goes 1, 2, 1, 1. The fifth bean casts the magic and sets the count to 0 but
  // leaves the kind, so a sixth bean makes it 1.
  const struct {
    const char* what;
    std::vector<uint8_t> codes;
    int32_t chainKind;
    int32_t chainCount;
    int magics;
  } cases[] = {
      {"four reds", {0, 0, 0, 0}, 0, 4, 0},
      {"five reds", {0, 0, 0, 0, 0}, 0, 0, 1},
      {"a golden bean inside", {0, 0, game::CellGolden, 0, 0, 0}, 0, 0, 1},
      {"the sixth starts anew", {2, 2, 2, 2, 2, 2}, 2, 1, 1},
      {"broken by another kind", {0, 0, 1, 0}, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenSession(EmptyArena());
    EatRow(c.codes);
    EXPECT_EQ(game::Arena.chainKind, c.chainKind);
    EXPECT_EQ(game::Arena.chainCount, c.chainCount);
    EXPECT_EQ(EventCount("magic"), c.magics);
    // Shows that the worm really ate the whole row, so a low chain count cannot come from a bean
    // it never reached.
    EXPECT_EQ(EventCount("eat") + EventCount("golden_eaten"), static_cast<int>(c.codes.size()));
    // Each case expects its own number of events, so the session is closed and dropped before the
    // next one opens.
    session->Close();
    session.reset();
  }
}

TEST_F(BeansTest, RushStartsFortyTicksAfterTheFifthRed) {
  OpenSession(EmptyArena());
  EatRow({0, 0, 0, 0, 0});
  // The fifth red was eaten on the last tick.
  EXPECT_EQ(game::Worm.rushTimer, 40);
  EXPECT_EQ(game::Worm.step, game::StepNormal);
  // Stops one tick short: 40 - 39 leaves 1 on the timer, and the step may change only when it
  // reaches 0.
  Ticks(39);
  EXPECT_EQ(game::Worm.step, game::StepNormal);
  Ticks(1);
  EXPECT_EQ(game::Worm.step, game::StepRush);
  EXPECT_EQ(game::Worm.rushTimer, 0);
  EXPECT_EQ(EventCount("step"), 1);
}

TEST_F(BeansTest, ScoresWithRushAndRain) {
  // A bean is worth 5 points, rushing adds 5 and rain adds 10. The effect shows only the extra:
  // rushing in the rain gives 20 points but the picture for 15. Early in the rain, with 450 ticks
  // left, the extra is not yet given; with 300 left it is, down to the last tick.
  const struct {
    const char* what;
    int32_t step;
    int32_t rainTimer;
    uint32_t points;
    uint8_t effect;
  } cases[] = {
      {"plain", game::StepNormal, 0, 5, game::EffectNone},
      {"rushing", game::StepRush, 0, 10, game::EffectAdd5},
      {"raining", game::StepNormal, 300, 15, game::EffectAdd10},
      {"rushing in the rain", game::StepRush, 300, 20, game::EffectAdd15},
      {"the rain's first ticks", game::StepNormal, 450, 5, game::EffectNone},
      {"the rain's last tick", game::StepNormal, 1, 15, game::EffectAdd10},
  };
  OpenSession(EmptyArena());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int cell = game::CellIndex(30, 20);
    // The cases share one session, so the bean eaten by the previous case is put back and its
    // score picture cleared. Score and growth are compared as differences for the same reason.
    game::Arena.cells[cell] = 3;
    game::Arena.effectCode[cell] = game::EffectNone;
    game::Worm.step = c.step;
    game::Weather.rainTimer = c.rainTimer;
    const uint32_t before = game::Flow.score;
    const int32_t growth = game::Worm.pendingGrowth;
    game::EatBean(3, cell);
    EXPECT_EQ(game::Flow.score - before, c.points);
    EXPECT_EQ(game::Arena.effectCode[cell], c.effect);
    EXPECT_EQ(game::Arena.cells[cell], game::CellEmpty);
    EXPECT_EQ(game::Worm.pendingGrowth, growth + 1);  // once per bean
  }
  const int cell = game::CellIndex(31, 20);
  const uint32_t before = game::Flow.score;
  const int32_t growth = game::Worm.pendingGrowth;
  const int32_t count = game::Arena.chainCount;
  game::EatGoldenBean(cell);
  EXPECT_EQ(game::Flow.score - before, 30u);
  EXPECT_EQ(game::Arena.effectCode[cell], game::EffectAdd30);
  // A golden bean gives points only: the worm does not grow and the running chain stays as it was.
  EXPECT_EQ(game::Worm.pendingGrowth, growth);
  EXPECT_EQ(game::Arena.chainCount, count);
}

TEST_F(BeansTest, AnEatenBeanIsReplacedInAnEmptyCellAndNoneWhenFull) {
  OpenSession(EmptyArena());
  int beans = 0;
  for (int cell = 0; cell < game::ArenaCellCount; ++cell) {
    // Cell codes below BeanKindCount are the ordinary beans; golden beans, stones, body and empty
    // cells lie outside that range.
    beans += game::Arena.cells[cell] < game::BeanKindCount ? 1 : 0;
  }
  EXPECT_EQ(beans, 0);
  const int cell = game::CellIndex(5, 5);
  game::Arena.cells[cell] = 1;
  game::EatBean(1, cell);
  int placed = -1;
  for (int c = 0; c < game::ArenaCellCount; ++c) {
    if (game::Arena.cells[c] < game::BeanKindCount) {
      EXPECT_EQ(placed, -1);
      placed = c;
    }
  }
  // Fatal, because placed is used as an index below and -1 would read before the array.
  ASSERT_NE(placed, -1);
  EXPECT_NE(placed, cell);
  EXPECT_EQ(game::Arena.dropCounter[placed], game::DropHeight);

  // With no empty cell left, PlaceBean has to come back without placing anything instead of
  // searching on or overwriting a stone.
  for (int c = 0; c < game::ArenaCellCount; ++c) {
    game::Arena.cells[c] = game::CellStone;
  }
  game::PlaceBean(2);
  for (int c = 0; c < game::ArenaCellCount; ++c) {
    ASSERT_EQ(game::Arena.cells[c], game::CellStone);
  }
}

TEST_F(BeansTest, ShortenHalvesTheLengthCountingPendingGrowth) {
  // Length and pending growth are added and halved, rounding down. 10 + 3 gives 6, below the
  // length, so the worm is cut to 6 and no growth is left. 8 + 20 gives 14, so all 8 segments stay
  // and 14 - 8 = 6 remain pending.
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
    // Clears the body marks and pops of the previous case, since the pops are counted over the
    // whole arena below.
    for (int cell = 0; cell < game::ArenaCellCount; ++cell) {
      game::Arena.cells[cell] = game::CellEmpty;
      game::Arena.effectCode[cell] = game::EffectNone;
    }
    PlaceWorm(30, 15, game::DirRight, c.length);
    game::Worm.pendingGrowth = c.pending;
    game::Worm.tailHold = c.tailHold;
    game::ShortenWorm();
    EXPECT_EQ(game::Worm.length, c.wantLength);
    EXPECT_EQ(game::Worm.pendingGrowth, c.wantPending);
    EXPECT_EQ(game::Worm.tailHold, c.wantTailHold);
    // Each removed segment pops, the far end first.
    for (int i = c.wantLength; i < c.length; ++i) {
      // The coordinates of the removed segments are still in the arrays beyond the new length,
      // which is how their cells are found here.
      const int cell = game::CellOfPixel(game::Worm.x[i], game::Worm.y[i]);
      EXPECT_EQ(game::Arena.cells[cell], game::CellEmpty);
      EXPECT_EQ(game::Arena.effectCode[cell], game::EffectPop);
      // The counter runs upwards, so a higher start pops sooner. Cutting 10 to 6 gives segments 6
      // to 9 the counters 0, 2, 4 and 6.
      EXPECT_EQ(game::Arena.effectCounter[cell], (i - c.wantLength) * 2);
    }
    int pops = 0;
    for (int cell = 0; cell < game::ArenaCellCount; ++cell) {
      pops += game::Arena.effectCode[cell] == game::EffectPop ? 1 : 0;
    }
    EXPECT_EQ(pops, c.length - c.wantLength);
  }
}

// At every head-corner step the moving segments stand on cell corners and
// the body marks are exactly the cells under segments 1..length-1.
void ExpectWormOnTheLattice() {
  const int last = game::Worm.length - 1;
  for (int i = 0; i < game::Worm.length; ++i) {
    // A held tail may stand between corners while the worm grows, so it is left out here, and the
    // comparison of marks is skipped altogether.
    if (i == last && game::Worm.tailHold > 0) {
      continue;
    }
    EXPECT_EQ(game::Worm.x[i] % game::CellSize, 0) << "segment " << i;
    EXPECT_EQ(game::Worm.y[i] % game::CellSize, 0) << "segment " << i;
  }
  if (game::Worm.tailHold > 0) {
    return;
  }
  std::set<int> segments;
  // Starts at 1 because the head's own cell carries no body mark.
  for (int i = 1; i < game::Worm.length; ++i) {
    segments.insert(game::CellOfPixel(game::Worm.x[i], game::Worm.y[i]));
  }
  std::set<int> marks;
  for (int cell = 0; cell < game::ArenaCellCount; ++cell) {
    if (game::Arena.cells[cell] == game::CellBody) {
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
  PlaceWorm(20, 10, game::DirRight, 6);
  game::Worm.pendingGrowth = 10;
  game::Arena.chainKind = 4;
  game::Arena.chainCount = 3;
  // At five ticks a cell this is 40 cells, long enough for the pending growth to be used up, as
  // the last check expects.
  for (int tick = 0; tick < 200; ++tick) {
    const bool corner = game::Worm.x[0] % game::CellSize == 0 && game::Worm.y[0] % game::CellSize == 0;
    if (corner) {
      ExpectWormOnTheLattice();
      // The helper's EXPECTs do not leave this test, so it stops here at the first bad tick
      // instead of repeating the failure at each later corner.
      if (HasFailure()) {
        FAIL() << "at tick " << game::Flow.tickCount;
      }
    }
    Ticks(1);
    ASSERT_EQ(game::Flow.GameState, game::StatePlay) << "died at tick " << game::Flow.tickCount;
  }
  EXPECT_EQ(EventCount("magic"), 1);
  EXPECT_EQ(game::Worm.pendingGrowth, 0);
}

TEST_F(BeansTest, ReviveTakesTheOldestStonesOnce) {
  SceneRows rows = EmptyArena();
  rows[3][4] = '#';
  rows[3][9] = '#';
  rows[8][1] = '#';
  OpenSession(rows);
  ASSERT_EQ(game::Arena.stoneQueue.stoneTail, 3);
  // Four beans of this kind are already counted, so the single bean ahead is the fifth and casts
  // the magic on the sixth tick.
  game::Arena.chainKind = 2;
  game::Arena.chainCount = 4;
  CellAt(21, 10) = 2;
  PlaceWorm(20, 10, game::DirRight, 2);
  Ticks(6);
  EXPECT_EQ(EventCount("magic"), 1);
  const int cells[] = {game::CellIndex(4, 3), game::CellIndex(9, 3), game::CellIndex(1, 8)};
  for (const int cell : cells) {
    EXPECT_LT(game::Arena.effectCode[cell], game::BeanKindCount);  // fading in as a bean
    EXPECT_EQ(game::Arena.cells[cell], game::CellStone);           // still a stone meanwhile
  }
  const game::StoneQueue& queue = game::Arena.stoneQueue;
  // The head has caught up with the tail, so no queued stone is left, and the entries taken are
  // marked free.
  EXPECT_EQ(queue.stoneHead, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(queue.column[i], game::StoneFree);
    EXPECT_EQ(queue.row[i], game::StoneFree);
  }

  // A second revive finds nothing left.
  uint8_t effects[game::ArenaCellCount];
  std::copy(std::begin(game::Arena.effectCode), std::end(game::Arena.effectCode), effects);
  game::ReviveStones();
  EXPECT_EQ(queue.stoneHead, 3);
  EXPECT_TRUE(std::equal(std::begin(effects), std::end(effects), std::begin(game::Arena.effectCode)));
}

TEST_F(BeansTest, ReviveTakesFiveAtATimeInTheOrderTheStonesWereMade) {
  SceneRows rows = EmptyArena();
  // Eight stones in columns 0 to 7. The first revive takes columns 0 to 4 and moves the head to 5;
  // the second takes the remaining three and stops at 8.
  rows[1] = "########" + std::string(32, '.');
  OpenSession(rows);
  game::ReviveStones();
  const game::StoneQueue& queue = game::Arena.stoneQueue;
  EXPECT_EQ(queue.stoneHead, 5);
  for (int column = 0; column < 8; ++column) {
    EXPECT_EQ(game::Arena.effectCode[game::CellIndex(column, 1)] < game::BeanKindCount, column < 5) << column;
  }
  game::ReviveStones();
  EXPECT_EQ(queue.stoneHead, 8);
}

TEST_F(BeansTest, TheGoldenLightPassesBodyAndEmptyCellsAndStopsAtTheFirstBean) {
  OpenSession(EmptyArena());
  PlaceWorm(10, 10, game::DirRight, 4);
  CellAt(14, 10) = game::CellBody;
  CellAt(15, 10) = game::CellGolden;
  CellAt(17, 10) = 3;
  CellAt(19, 10) = game::CellStone;
  game::LaunchGoldenLight();
  EXPECT_EQ(game::GoldenLight.phase, 1);
  EXPECT_EQ(game::GoldenLight.dx, 10);
  // The light moves one cell, 10 pixels, a step: from x 100 six steps lead to 160, past the body
  // in column 14 and the golden bean in column 15. The seventh reaches the bean in column 17.
  for (int i = 0; i < 6; ++i) {
    game::GoldenLightStep();
  }
  EXPECT_EQ(game::GoldenLight.x, 160);
  EXPECT_EQ(game::GoldenLight.dx, 10);
  EXPECT_EQ(CellAt(14, 10), game::CellBody);
  EXPECT_EQ(CellAt(15, 10), game::CellGolden);
  game::GoldenLightStep();
  EXPECT_EQ(CellAt(17, 10), game::CellGolden);
  EXPECT_EQ(game::GoldenLight.dx, 0);
  EXPECT_EQ(CellAt(19, 10), game::CellStone);

  // It swells after the hit and is gone 26 steps later.
  for (int i = 0; i < 24; ++i) {
    game::GoldenLightStep();
  }
  EXPECT_EQ(game::GoldenLight.phase, 49);
  // Phase 49 is the last one; the next step sets 0, which means that no light is out.
  game::GoldenLightStep();
  EXPECT_EQ(game::GoldenLight.phase, 0);
  EXPECT_EQ(CellAt(19, 10), game::CellStone);

  // Launched upwards from row 0 it leaves the arena on its first step.
  PlaceWorm(10, 0, game::DirUp, 1);
  // This bean is at the other end of the same column and would turn golden if the light wrapped
  // round the edge.
  CellAt(10, 29) = 2;
  game::LaunchGoldenLight();
  game::GoldenLightStep();
  EXPECT_EQ(game::GoldenLight.phase, 0);
  EXPECT_EQ(CellAt(10, 29), 2);
}

TEST_F(BeansTest, TheGoldenLightMagicTurnsAStoneGoldenInPlay) {
  SceneRows rows = EmptyArena();
  rows[10][30] = '#';
  OpenSession(rows);
  game::Arena.chainKind = 1;
  game::Arena.chainCount = 4;
  CellAt(21, 10) = 1;
  PlaceWorm(20, 10, game::DirRight, 3);
  // Six ticks to eat the bean in column 21, and the rest for the light to cross the nine cells to
  // the stone.
  Ticks(20);
  EXPECT_EQ(CellAt(30, 10), game::CellGolden);
  EXPECT_EQ(EventCount("golden_hit"), 1);
  EXPECT_EQ(game::Arena.stoneQueue.stoneTail, 1);  // its queue entry stays
}

}  // namespace

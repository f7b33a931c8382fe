/*
 * Pins the game's random numbers to exact values, a range and its seeding rules. Seed and fixed
 * seed outlive a single test, so each test seeds before it reads, and the last one lifts its fixed
 * seed again.
 */
#include "game/game_random.h"

#include <gtest/gtest.h>

namespace {

TEST(GameRandom, FollowsTheLinearCongruentialRule) {
  game::SeedGameRandom(1);
  // The first value by hand: 1 x 214013 + 2531011 = 2745024, and shifted right by 16 bits that is
  // 41.
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (const int value : expected) {
    EXPECT_EQ(game::GameRandom(), value);
  }
}

TEST(GameRandom, StaysWithinItsRangeAndReplaysFromASeed) {
  game::SeedGameRandom(0xDEADBEEF);
  int first[64];
  bool sawHigh = false;
  for (int& value : first) {
    value = game::GameRandom();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, game::GameRandomMax);
    // Range checks alone would pass a generator stuck at small values.
    sawHigh = sawHigh || value > 16383;
  }
  EXPECT_TRUE(sawHigh);
  game::SeedGameRandom(0xDEADBEEF);
  for (const int value : first) {
    EXPECT_EQ(game::GameRandom(), value);
  }
}

TEST(GameRandom, AFixedSeedReplacesTheClockReading) {
  game::FixGameRandomSeed(7);
  game::SeedGameRandomFromClock(123456);
  const int fixed = game::GameRandom();
  game::UnfixGameRandomSeed();
  game::SeedGameRandomFromClock(7);
  EXPECT_EQ(game::GameRandom(), fixed);
  game::SeedGameRandomFromClock(123456);
  game::SeedGameRandom(123456);
  const int fromClock = game::GameRandom();
  game::SeedGameRandomFromClock(123456);
  EXPECT_EQ(game::GameRandom(), fromClock);
}

}  // namespace

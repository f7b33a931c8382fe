/*
 * Pins the game's random numbers to a known sequence and range, and checks that equal seeds replay
 * equally, whether given directly or as a clock reading.
 */
#include "game/game_random.h"

#include <gtest/gtest.h>

namespace {

TEST(GameRandom, FollowsTheLinearCongruentialRule) {
  SeedGameRandom(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (const int value : expected) {
    EXPECT_EQ(GameRandom(), value);
  }
}

TEST(GameRandom, StaysWithinItsRangeAndReplaysFromASeed) {
  SeedGameRandom(0xDEADBEEF);
  int first[64];
  bool sawHigh = false;
  for (int& value : first) {
    value = GameRandom();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, GameRandomMax);
    // A value above 16383 needs a fifteenth bit, so a generator yielding only 14 bits would fail
    // here.
    sawHigh = sawHigh || value > 16383;
  }
  EXPECT_TRUE(sawHigh);
  SeedGameRandom(0xDEADBEEF);
  for (const int value : first) {
    EXPECT_EQ(GameRandom(), value);
  }
}

TEST(GameRandom, AFixedSeedReplacesTheClockReading) {
  FixGameRandomSeed(7);
  SeedGameRandomFromClock(123456);
  const int fixed = GameRandom();
  // Once the fixed seed is lifted the clock reading counts again, so a reading of 7 repeats the
  // first value.
  UnfixGameRandomSeed();
  SeedGameRandomFromClock(7);
  EXPECT_EQ(GameRandom(), fixed);
  SeedGameRandomFromClock(123456);
  SeedGameRandom(123456);
  const int fromClock = GameRandom();
  SeedGameRandomFromClock(123456);
  EXPECT_EQ(GameRandom(), fromClock);
}

}  // namespace

/*
 * Checks the hand-driven clock, where moving one manual time forward shows up in the millisecond
 * clock, the performance counter and the time-stamp counter alike. The fixture switches the clock
 * on before a test and off afterwards, so no manual time leaks into the next one. Stepping mode
 * moves the time on at counter reads and first calls a hook that may change the cycle rate.
 */
#include "platform/clocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ManualClockTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::UseManualClock(true); }
  void TearDown() override { plat::UseManualClock(false); }
};

TEST_F(ManualClockTest, AllThreeReadingsShowTheManualTimeAndSwitchingOnStartsAgainAtZero) {
  // In nanoseconds: 1,234 whole milliseconds, 12,345,678 whole ticks of 100 ns, and one cycle a
  // nanosecond while no other rate is set.
  plat::AdvanceManualClock(1234567891);
  EXPECT_EQ(plat::TimeGetTime(), 1234u);
  EXPECT_EQ(plat::QueryPerformanceFrequency(), 10000000);
  EXPECT_EQ(plat::QueryPerformanceCounter(), 12345678);
  EXPECT_EQ(plat::ReadTimeStampCounter(), 1234567891u);
  EXPECT_FALSE(plat::HasTimeStampCounter());  // it stands still while measured

  // Putting the time elsewhere leaves the time-stamp counter where it was.
  plat::SetManualClock(5000000000);
  EXPECT_EQ(plat::TimeGetTime(), 5000u);
  EXPECT_EQ(plat::ReadTimeStampCounter(), 1234567891u);

  plat::UseManualClock(false);
  EXPECT_FALSE(plat::ManualClockActive());
  EXPECT_EQ(plat::QueryPerformanceFrequency(), 10000000);
  plat::UseManualClock(true);
  EXPECT_TRUE(plat::ManualClockActive());
  EXPECT_EQ(plat::TimeGetTime(), 0u);
  EXPECT_EQ(plat::QueryPerformanceCounter(), 0);
  EXPECT_EQ(plat::ReadTimeStampCounter(), 0u);
}

TEST_F(ManualClockTest, OnlyFrequenciesThatDivideASecondInPicosecondsAreTaken) {
  // 2,000,000,000 Hz makes a tick of exactly 500 ps; 3,000,000,000 Hz would need 333.33 ps and is
  // refused.
  const struct {
    int64_t frequency;
    bool taken;
  } cases[] = {
      {2000000000, true}, {1000, true}, {3000000000, false}, {7, false}, {0, false}, {-10000000, false},
  };
  for (const auto& c : cases) {
    // Switching on again restores the default frequency, so a refused value shows 10,000,000 and
    // not the previous case's.
    plat::UseManualClock(true);
    EXPECT_EQ(plat::SetManualCounterFrequency(c.frequency), c.taken) << c.frequency;
    EXPECT_EQ(plat::QueryPerformanceFrequency(), c.taken ? c.frequency : 10000000) << c.frequency;
  }
}

std::vector<int64_t> readsSeen;
void Note(int64_t earlierReads) {
  readsSeen.push_back(earlierReads);
  if (earlierReads == 2) {
    plat::SetManualCycleRate(2001000000);  // 200.1 cycles a tick from the third tick on
  }
}

TEST_F(ManualClockTest, SteppingMovesOneTickPerReadAndKeepsPartsOfACycle) {
  readsSeen.clear();
  plat::SetManualCycleRate(2000000000);
  plat::TrustManualTimeStampCounter(true);
  plat::StepManualClockOnCounterRead(true, Note);
  for (int64_t read = 1; read <= 12; ++read) {
    EXPECT_EQ(plat::QueryPerformanceCounter(), read);
  }
  EXPECT_EQ(readsSeen, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // 2 ticks at 200 cycles and 10 at 200.1: 400 + 2001.
  EXPECT_EQ(plat::ReadTimeStampCounter(), 2401u);
  EXPECT_TRUE(plat::HasTimeStampCounter());

  plat::StepManualClockOnCounterRead(false);
  EXPECT_EQ(plat::QueryPerformanceCounter(), 12);
  EXPECT_EQ(plat::QueryPerformanceCounter(), 12);
  // Reads are still counted with stepping off, 12 + 2, but the hook no longer runs.
  EXPECT_EQ(plat::ManualCounterReads(), 14);
  EXPECT_EQ(readsSeen.size(), 12u);
}

}  // namespace

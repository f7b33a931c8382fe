#include "media/timer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/clocks.h"

namespace {

// The stopwatch's measurement on the hand-driven clock, moving by itself:
// each read of the performance counter moves it one tick on. Each
// measurement of the calibration reads the counter 1,051 times (one start,
// 50 to align, 1,000 to measure), and the time-stamp counter runs at the
// processor speed the script gives for that measurement (the last one for
// every measurement after).
std::vector<uint64_t> mhzPerMeasurement;

void RateForThisMeasurement(int64_t earlierReads) {
  const size_t measurement = static_cast<size_t>(earlierReads / 1051);
  plat::SetManualCycleRate(mhzPerMeasurement[std::min(measurement, mhzPerMeasurement.size() - 1)] * 1000000);
}

void StartScript(const std::vector<uint64_t>& mhz, int64_t frequency = 10000000, bool cyclesTrusted = true) {
  plat::UseManualClock(true);
  ASSERT_TRUE(plat::SetManualCounterFrequency(frequency));
  plat::TrustManualTimeStampCounter(cyclesTrusted);
  mhzPerMeasurement = mhz;
  plat::StepManualClockOnCounterRead(true, RateForThisMeasurement);
  media::ForgetTimerCalibration();
}

// After the calibration the clock stands still where the test puts it.
void EndScript() {
  plat::StepManualClockOnCounterRead(false);
}

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { media::ForgetTimerCalibration(); }
  void TearDown() override {
    plat::UseManualClock(false);
    media::ForgetTimerCalibration();
  }
};

TEST_F(TimerTest, CalibrationStopsWhenTheLastThreeReadingsAgree) {
  const struct {
    const char* what;
    std::vector<uint64_t> mhz;
    int measurements;
    int32_t cyclesPerUnit;
  } cases[] = {
      {"steady", {2000}, 3, 200000},
      {"within one MHz of the mean", {2000, 2001, 2002}, 3, 200100},
      // A reading spoilt by a preemption (7 times too many cycles) does not
      // spoil the rate.
      {"only the last three count", {2000, 14000, 2005, 2001, 2001, 2001}, 6, 200100},
      // 600,100 cycles in 300 us: 2000.33 cycles a microsecond, kept in
      // double precision before the truncation.
      {"fraction kept", {2000, 2000, 2001}, 3, 200033},
  };
  for (const auto& c : cases) {
    StartScript(c.mhz);
    media::CalibrateClock();
    EXPECT_EQ(media::CalibrationMeasurements(), c.measurements) << c.what;
    EXPECT_EQ(plat::ManualCounterReads(), 1051 * c.measurements) << c.what;
    EXPECT_NEAR(media::cyclesPerUnit, c.cyclesPerUnit, 1) << c.what;
  }
}

TEST_F(TimerTest, ReadingsThatNeverSettleLeaveTheStopwatchOnTheCounter) {
  std::vector<uint64_t> mhz;
  for (int i = 0; i < 20; ++i) {
    mhz.push_back(i % 2 == 0 ? 2000 : 2010);
  }
  StartScript(mhz);
  media::CalibrateClock();
  EXPECT_EQ(media::CalibrationMeasurements(), 20);
  EXPECT_EQ(media::cyclesPerUnit, 0);

  EndScript();
  plat::SetManualClock(5000000000);  // the counter at 50,000,000
  media::Timer timer;
  media::RestartTimer(timer);
  plat::AdvanceManualClockMs(1000);  // 10,000,000 ticks
  EXPECT_EQ(media::TimerElapsed(timer), 10000u);
}

TEST_F(TimerTest, FirstTimerCalibratesAndCountsCyclesInUnitsAcrossTheWrap) {
  StartScript({2000});
  media::Timer first;
  media::CreateTimer(first);
  ASSERT_EQ(media::cyclesPerUnit, 200000);
  const int64_t readsAfterCalibration = plat::ManualCounterReads();

  media::Timer second;
  media::CreateTimer(second);  // no second calibration
  EXPECT_EQ(plat::ManualCounterReads(), readsAfterCalibration);

  // Just before "now" wraps at 2^32 units, then 1 s (10,000 units) later.
  EndScript();
  uint64_t cycles = (uint64_t{1} << 32) * 200000 - 5000 * 200000;
  plat::SetManualTimeStampCounter(cycles);
  media::RestartTimer(first);
  EXPECT_EQ(media::TimerElapsed(first), 0u);
  cycles += 10000 * 200000;
  plat::SetManualTimeStampCounter(cycles);
  EXPECT_EQ(media::TimerElapsed(first), 10000u);
  cycles += 199999;  // not yet a whole unit more
  plat::SetManualTimeStampCounter(cycles);
  EXPECT_EQ(media::TimerElapsed(first), 10000u);
}

TEST_F(TimerTest, WithoutAUsableCycleCounterTheCounterIsCountedDirectly) {
  const struct {
    const char* what;
    bool cyclesTrusted;
    int64_t frequency;
  } cases[] = {
      {"cycle counter not usable", false, 10000000},
      {"counter too fast to measure against", true, 2000000000},
  };
  for (const auto& c : cases) {
    StartScript({3000}, c.frequency, c.cyclesTrusted);
    media::Timer timer;
    media::CreateTimer(timer);
    EXPECT_EQ(media::cyclesPerUnit, 0) << c.what;
    EndScript();
    plat::SetManualClock(uint64_t{1200000000} * 1000000000 / c.frequency);  // the counter at 1,200,000,000: a whole unit
    media::RestartTimer(timer);
    plat::AdvanceManualClockMs(1000);
    EXPECT_EQ(media::TimerElapsed(timer), 10000u) << c.what;
    plat::AdvanceManualClock(50000);  // half a unit
    EXPECT_EQ(media::TimerElapsed(timer), 10000u) << c.what;
  }
}

TEST_F(TimerTest, HandDrivenClockGivesExactUnits) {
  plat::UseManualClock(true);
  media::Timer timer;
  media::CreateTimer(timer);
  EXPECT_EQ(media::TimerElapsed(timer), 0u);
  plat::AdvanceManualClockMs(1000);
  EXPECT_EQ(media::TimerElapsed(timer), 10000u);
  plat::AdvanceManualClock(99999);  // just short of one more unit
  EXPECT_EQ(media::TimerElapsed(timer), 10000u);
  plat::AdvanceManualClock(1);
  EXPECT_EQ(media::TimerElapsed(timer), 10001u);
}

// Reads the two counters together; a pair that a preemption split is read
// again.
void ReadTogether(uint64_t& cycles, int64_t& counter) {
  for (;;) {
    const int64_t before = plat::QueryPerformanceCounter();
    cycles = plat::ReadTimeStampCounter();
    counter = plat::QueryPerformanceCounter();
    if (counter - before < 200) {  // 20 us
      return;
    }
  }
}

TEST_F(TimerTest, SystemClockCalibratesToTheCycleRate) {
  media::Timer timer;
  media::CreateTimer(timer);
  if (media::cyclesPerUnit == 0) {
    GTEST_SKIP() << "no time-stamp counter to calibrate: the stopwatch counts the performance counter";
  }
  EXPECT_GE(media::CalibrationMeasurements(), 3);
  EXPECT_LT(media::CalibrationMeasurements(), 20);

  // The cycle rate over 50 ms, against the 100 us windows of the calibration.
  uint64_t cycles0, cycles1;
  int64_t counter0, counter1;
  ReadTogether(cycles0, counter0);
  ::usleep(50000);
  ReadTogether(cycles1, counter1);
  const double perUnit = static_cast<double>(cycles1 - cycles0) / (static_cast<double>(counter1 - counter0) / 1000.0);
  EXPECT_NEAR(media::cyclesPerUnit, perUnit, perUnit * 0.01);
}

}  // namespace

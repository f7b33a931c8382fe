#include "media/timer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <vector>

#include "platform/clocks.h"

namespace {

// A scripted pair of counters. The performance counter moves one tick per
// read; each measurement of the calibration reads it 1,051 times (one start,
// 50 to align, 1,000 to measure), and the time-stamp counter runs at the
// processor speed the script gives for that measurement. Once `scriptDone`,
// both counters stand still at values the test sets.
struct ScriptedCounters {
  int64_t frequency = 10000000;
  std::vector<double> mhzPerMeasurement;
  int64_t ticks = 0;
  double cycles = 0;
  int64_t counterReads = 0;
  bool scriptDone = false;
  int64_t heldCounter = 0;
  uint64_t heldCycles = 0;
};
ScriptedCounters script;

int64_t ScriptedFrequency() {
  return script.frequency;
}

int64_t ScriptedCounter() {
  ++script.counterReads;
  if (script.scriptDone) {
    return script.heldCounter;
  }
  const size_t measurement = static_cast<size_t>(script.ticks / 1051);
  const double mhz = script.mhzPerMeasurement[std::min(measurement, script.mhzPerMeasurement.size() - 1)];
  ++script.ticks;
  script.cycles += mhz * 1e6 / static_cast<double>(script.frequency);
  return script.ticks;
}

uint64_t ScriptedCycles() {
  return script.scriptDone ? script.heldCycles : static_cast<uint64_t>(std::floor(script.cycles));
}

const TimerClockSource scriptedSource = {ScriptedFrequency, ScriptedCounter, ScriptedCycles, true};
const TimerClockSource scriptedCounterOnly = {ScriptedFrequency, ScriptedCounter, ScriptedCycles, false};

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { script = ScriptedCounters{}; }
  void TearDown() override { UseTimerClockSource(nullptr); }
};

TEST_F(TimerTest, CalibrationStopsWhenTheLastThreeReadingsAgree) {
  const struct {
    const char* what;
    std::vector<double> mhz;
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
    script = ScriptedCounters{};
    script.mhzPerMeasurement = c.mhz;
    UseTimerClockSource(&scriptedSource);
    CalibrateClock();
    EXPECT_EQ(CalibrationMeasurements(), c.measurements) << c.what;
    EXPECT_EQ(script.counterReads, 1051 * c.measurements) << c.what;
    EXPECT_NEAR(cyclesPerUnit, c.cyclesPerUnit, 1) << c.what;
  }
}

TEST_F(TimerTest, ReadingsThatNeverSettleLeaveTheStopwatchOnTheCounter) {
  for (int i = 0; i < 20; ++i) {
    script.mhzPerMeasurement.push_back(i % 2 == 0 ? 2000 : 2010);
  }
  UseTimerClockSource(&scriptedSource);
  CalibrateClock();
  EXPECT_EQ(CalibrationMeasurements(), 20);
  EXPECT_EQ(cyclesPerUnit, 0);

  script.scriptDone = true;
  script.heldCounter = 50000000;
  Timer timer;
  RestartTimer(timer);
  script.heldCounter += 10000000;
  EXPECT_EQ(TimerElapsed(timer), 10000u);
}

TEST_F(TimerTest, FirstTimerCalibratesAndCountsCyclesInUnitsAcrossTheWrap) {
  script.mhzPerMeasurement = {2000};
  UseTimerClockSource(&scriptedSource);
  Timer first;
  CreateTimer(first);
  ASSERT_EQ(cyclesPerUnit, 200000);
  const int64_t readsAfterCalibration = script.counterReads;

  Timer second;
  CreateTimer(second);  // no second calibration
  EXPECT_EQ(script.counterReads, readsAfterCalibration);

  // Just before "now" wraps at 2^32 units, then 1 s (10,000 units) later.
  script.scriptDone = true;
  script.heldCycles = (uint64_t{1} << 32) * 200000 - 5000 * 200000;
  RestartTimer(first);
  EXPECT_EQ(TimerElapsed(first), 0u);
  script.heldCycles += 10000 * 200000;
  EXPECT_EQ(TimerElapsed(first), 10000u);
  script.heldCycles += 199999;  // not yet a whole unit more
  EXPECT_EQ(TimerElapsed(first), 10000u);
}

TEST_F(TimerTest, WithoutAUsableCycleCounterTheCounterIsCountedDirectly) {
  const struct {
    const char* what;
    const TimerClockSource* source;
    int64_t frequency;
    int64_t ticksPerSecond;
  } cases[] = {
      {"cycle counter not usable", &scriptedCounterOnly, 10000000, 10000000},
      {"counter too fast to measure against", &scriptedSource, 2000000000, 2000000000},
  };
  for (const auto& c : cases) {
    script = ScriptedCounters{};
    script.frequency = c.frequency;
    script.mhzPerMeasurement = {3000};
    UseTimerClockSource(c.source);
    Timer timer;
    CreateTimer(timer);
    EXPECT_EQ(cyclesPerUnit, 0) << c.what;
    script.scriptDone = true;
    script.heldCounter = 1200000000;  // on a whole unit
    RestartTimer(timer);
    script.heldCounter += c.ticksPerSecond;
    EXPECT_EQ(TimerElapsed(timer), 10000u) << c.what;
    script.heldCounter += c.ticksPerSecond / 20000;  // half a unit
    EXPECT_EQ(TimerElapsed(timer), 10000u) << c.what;
  }
}

TEST_F(TimerTest, HandDrivenClockGivesExactUnits) {
  plat::UseManualClock(true);
  Timer timer;
  CreateTimer(timer);
  EXPECT_EQ(TimerElapsed(timer), 0u);
  plat::AdvanceManualClockMs(1000);
  EXPECT_EQ(TimerElapsed(timer), 10000u);
  plat::AdvanceManualClock(99999);  // just short of one more unit
  EXPECT_EQ(TimerElapsed(timer), 10000u);
  plat::AdvanceManualClock(1);
  EXPECT_EQ(TimerElapsed(timer), 10001u);
  plat::UseManualClock(false);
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
  Timer timer;
  CreateTimer(timer);
  if (cyclesPerUnit == 0) {
    GTEST_SKIP() << "no time-stamp counter to calibrate: the stopwatch counts the performance counter";
  }
  EXPECT_GE(CalibrationMeasurements(), 3);
  EXPECT_LT(CalibrationMeasurements(), 20);

  // The cycle rate over 50 ms, against the 100 us windows of the calibration.
  uint64_t cycles0, cycles1;
  int64_t counter0, counter1;
  ReadTogether(cycles0, counter0);
  ::usleep(50000);
  ReadTogether(cycles1, counter1);
  const double perUnit = static_cast<double>(cycles1 - cycles0) / (static_cast<double>(counter1 - counter0) / 1000.0);
  EXPECT_NEAR(cyclesPerUnit, perUnit, perUnit * 0.01);
}

}  // namespace

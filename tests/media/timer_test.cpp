#include "media/timer.h"

#include <gtest/gtest.h>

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
      {"only the last three count", {2000, 2000, 2005, 2001, 2001, 2001}, 6, 200133},
      {"never agreeing", {2000, 2010}, 20, 200500},
      // 600,100 cycles in 300 us: 2000.33 cycles a microsecond, kept in
      // double precision before the truncation.
      {"fraction kept", {2000, 2000, 2001}, 3, 200033},
  };
  for (const auto& c : cases) {
    script = ScriptedCounters{};
    script.mhzPerMeasurement = c.mhz;
    // "never agreeing" alternates.
    if (c.mhz.size() == 2) {
      for (int i = 2; i < 20; ++i) script.mhzPerMeasurement.push_back(c.mhz[i % 2]);
    }
    UseTimerClockSource(&scriptedSource);
    CalibrateClock();
    EXPECT_EQ(CalibrationMeasurements(), c.measurements) << c.what;
    EXPECT_EQ(script.counterReads, 1051 * c.measurements) << c.what;
    EXPECT_NEAR(cyclesPerUnit, c.cyclesPerUnit, 1) << c.what;
  }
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

TEST_F(TimerTest, SystemClockCalibratesToAPlausibleRate) {
  Timer timer;
  CreateTimer(timer);
  if (plat::HasTimeStampCounter()) {
    EXPECT_GT(cyclesPerUnit, 0);
    EXPECT_GE(CalibrationMeasurements(), 3);
    EXPECT_LE(CalibrationMeasurements(), 20);
  }
  // Whichever way it counts, 1 ms of the system's clock is about 10 units.
  const uint32_t start = plat::TimeGetTime();
  const uint32_t before = TimerElapsed(timer);
  while (plat::TimeGetTime() - start < 50) {
  }
  const uint32_t units = TimerElapsed(timer) - before;
  EXPECT_GT(units, 400u);
  EXPECT_LT(units, 800u);
}

}  // namespace

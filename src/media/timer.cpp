#include "media/timer.h"

#include <cstdlib>

#include "platform/clocks.h"

namespace media {

int32_t cyclesPerUnit = 0;

namespace {

bool calibrated = false;
bool countFromCounter = false;  // the stopwatch reads the performance counter directly
int measurements = 0;

// The performance counter in units, for where the time-stamp counter
// cannot be used.
int64_t CounterUnits() {
  const int64_t frequency = plat::QueryPerformanceFrequency();
  if (frequency <= 0) {
    return 0;
  }
  const int64_t count = plat::QueryPerformanceCounter();
  return count / frequency * 10000 + count % frequency * 10000 / frequency;
}

uint32_t Now() {
  if (countFromCounter || cyclesPerUnit <= 0) {
    return static_cast<uint32_t>(CounterUnits());
  }
  return static_cast<uint32_t>(static_cast<int64_t>(plat::ReadTimeStampCounter()) / cyclesPerUnit);
}

}  // namespace

void CalibrateClock() {
  cyclesPerUnit = 0;
  measurements = 0;
  countFromCounter = !plat::HasTimeStampCounter();
  if (countFromCounter) {
    return;
  }
  const int64_t frequency = plat::QueryPerformanceFrequency();
  const uint32_t f = static_cast<uint32_t>(frequency);
  if (frequency <= 0 || f / 10 == 0) {
    countFromCounter = true;
    return;
  }

  // The last three measurements, newest first: readings in whole MHz, and
  // the microseconds and cycles they were made of.
  uint32_t r1 = 0, r2 = 0, r3 = 0;
  uint32_t micros1 = 0, micros2 = 0, micros3 = 0;
  uint32_t cycles1 = 0, cycles2 = 0, cycles3 = 0;
  int tries = 0;
  for (;;) {
    ++tries;
    r3 = r2;
    r2 = r1;
    micros3 = micros2;
    micros2 = micros1;
    cycles3 = cycles2;
    cycles2 = cycles1;
    uint32_t t0 = static_cast<uint32_t>(plat::QueryPerformanceCounter());
    uint32_t t = t0;
    const int priority = plat::GetThreadPriority();
    if (priority != plat::ThreadPriorityError) {
      plat::SetThreadPriority(plat::ThreadPriorityTimeCritical);
    }
    // Start on a fresh counter tick...
    uint32_t c0 = 0;
    while (t - t0 < 50) {
      t = static_cast<uint32_t>(plat::QueryPerformanceCounter());
      c0 = static_cast<uint32_t>(plat::ReadTimeStampCounter());
    }
    // ...and count the cycles of 1,000 ticks.
    t0 = t;
    uint32_t c1 = c0;
    while (t - t0 < 1000) {
      t = static_cast<uint32_t>(plat::QueryPerformanceCounter());
      c1 = static_cast<uint32_t>(plat::ReadTimeStampCounter());
    }
    if (priority != plat::ThreadPriorityError) {
      plat::SetThreadPriority(priority);
    }

    const uint32_t micros = ((t - t0) * 100000u) / (f / 10);
    if (micros == 0) {
      countFromCounter = true;  // a counter too fast to measure against
      measurements = tries;
      return;
    }
    const uint32_t cycles = c1 - c0;
    micros1 = micros;
    cycles1 = cycles;
    r1 = cycles / micros + (cycles % micros > micros / 2 ? 1 : 0);

    const int64_t sum = static_cast<int64_t>(r1) + r2 + r3;
    if (tries < 3) {
      continue;
    }
    if (tries >= 20) {
      // Readings that never settle: the counter cannot be trusted here (or
      // the thread kept being preempted mid-measurement). Count the
      // performance counter instead.
      measurements = tries;
      countFromCounter = true;
      return;
    }
    if (std::llabs(3 * static_cast<int64_t>(r1) - sum) <= 3 && std::llabs(3 * static_cast<int64_t>(r2) - sum) <= 3 &&
        std::llabs(3 * static_cast<int64_t>(r3) - sum) <= 3) {
      break;
    }
  }
  measurements = tries;
  // From the three measurements that agree only: one taken while the thread
  // was preempted between its two counter reads is far off and would spoil
  // an average over all of them.
  const double cycles = static_cast<double>(cycles1) + cycles2 + cycles3;
  const double micros = static_cast<double>(micros1) + micros2 + micros3;
  cyclesPerUnit = static_cast<int32_t>(cycles / micros * 100.0);
  if (cyclesPerUnit <= 0) {
    countFromCounter = true;  // a counter slower than 10 kHz gives no whole cycle per unit
  }
}

void CreateTimer(Timer& timer) {
  if (!calibrated) {
    CalibrateClock();
    calibrated = true;
  }
  RestartTimer(timer);
}

void RestartTimer(Timer& timer) {
  timer.start = Now();
}

uint32_t TimerElapsed(const Timer& timer) {
  return Now() - timer.start;
}

void ForgetTimerCalibration() {
  calibrated = false;
  countFromCounter = false;
  cyclesPerUnit = 0;
  measurements = 0;
}

int CalibrationMeasurements() {
  return measurements;
}

}  // namespace media

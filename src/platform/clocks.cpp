#include "platform/clocks.h"

#include <time.h>

namespace plat {

namespace {

bool manualClock = false;
uint64_t manualNanoseconds = 0;

uint64_t MonotonicNanoseconds() {
  if (manualClock) {
    return manualNanoseconds;
  }
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

}  // namespace

uint32_t TimeGetTime() {
  return static_cast<uint32_t>(MonotonicNanoseconds() / 1000000ull);
}

int64_t QueryPerformanceCounter() {
  return static_cast<int64_t>(MonotonicNanoseconds() / 100ull);
}

int64_t QueryPerformanceFrequency() {
  return 10000000;
}

uint64_t ReadTimeStampCounter() {
  if (manualClock) {
    return manualNanoseconds;
  }
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_ia32_rdtsc();
#else
  return MonotonicNanoseconds();
#endif
}

bool HasTimeStampCounter() {
#if defined(__x86_64__) || defined(__i386__)
  return true;
#else
  return manualClock;
#endif
}

void UseManualClock(bool on) {
  manualClock = on;
  manualNanoseconds = 0;
}

bool ManualClockActive() {
  return manualClock;
}

void AdvanceManualClock(uint64_t nanoseconds) {
  manualNanoseconds += nanoseconds;
}

void AdvanceManualClockMs(uint32_t milliseconds) {
  manualNanoseconds += static_cast<uint64_t>(milliseconds) * 1000000ull;
}

}  // namespace plat

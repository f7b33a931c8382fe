/*
 * Forwards each clock reading to whichever table of functions Backend points at, the system's
 * until UseManualClock changes it.
 */
#include "platform/clocks.h"

#include "platform/clock_backend.h"

namespace plat {

namespace {

const ClockBackend* Backend = &SystemClockBackend;

}  // namespace

uint32_t TimeGetTime() {
  return static_cast<uint32_t>(Backend->milliseconds());
}

int64_t QueryPerformanceCounter() {
  return Backend->counter();
}

int64_t QueryPerformanceFrequency() {
  return Backend->frequency();
}

uint64_t ReadTimeStampCounter() {
  return Backend->cycles();
}

bool HasTimeStampCounter() {
  return Backend->cyclesTrusted();
}

void UseManualClock(bool on) {
  // Runs on every call, so switching on a manual clock that is already on also puts it back to 0.
  ResetManualClock();
  Backend = on ? &ManualClockBackend : &SystemClockBackend;
}

bool ManualClockActive() {
  return Backend == &ManualClockBackend;
}

}  // namespace plat

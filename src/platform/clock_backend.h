#pragma once
// Where the clocks read their time, chosen once when the hand-driven clock is
// switched on or off: the system's clocks (clocks_system.cpp) or the
// hand-driven double that tests and the headless driver move
// (clocks_manual.cpp). The readings every caller sees are made from these
// in clocks.cpp. Only the clocks' own files include this.

#include <cstdint>

namespace plat {

struct ClockBackend {
  uint64_t (*milliseconds)();  // since an arbitrary start
  int64_t (*counter)();        // the performance counter
  int64_t (*frequency)();      // of the performance counter; 0: there is none
  uint64_t (*cycles)();        // the time-stamp counter
  bool (*cyclesTrusted)();     // false: count the performance counter instead
};

extern const ClockBackend SystemClockBackend;
extern const ClockBackend ManualClockBackend;

// The hand-driven clock's state goes back to its defaults (clocks_manual.cpp).
void ResetManualClock();

}  // namespace plat

#pragma once
// Clocks: the system's millisecond clock, the performance counter and the
// processor's time-stamp counter.
//
// Tests and the headless driver switch all three to a hand-driven clock that
// only moves when they advance it.

#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start, modulo 2^32 (timeGetTime).
uint32_t TimeGetTime();

// The performance counter and its frequency (10 MHz on this platform).
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();

// The processor's time-stamp counter; false from HasTimeStampCounter where
// there is none that can be trusted (then callers count from the
// performance counter instead): not an x86 processor, or one whose counter
// does not tick at a constant rate through sleep and frequency changes and
// that the system itself does not keep time with.
uint64_t ReadTimeStampCounter();
bool HasTimeStampCounter();

// The calling thread's scheduling priority, as its nice value (lower runs
// first); ThreadPriorityError when it cannot be read. Raising it needs
// privileges that a normal user lacks; then SetThreadPriority fails and
// nothing changes.
inline constexpr int ThreadPriorityError = 0x7FFFFFFF;
inline constexpr int ThreadPriorityTimeCritical = -20;
int GetThreadPriority();
bool SetThreadPriority(int priority);

// The hand-driven clock. While it is on, TimeGetTime, the performance
// counter and the time-stamp counter read the manual time, which starts at 0
// and moves only by AdvanceManualClock. The manual time-stamp counter runs at
// 1 GHz (one cycle a nanosecond).
void UseManualClock(bool on);
bool ManualClockActive();
void AdvanceManualClock(uint64_t nanoseconds);
void AdvanceManualClockMs(uint32_t milliseconds);

}  // namespace plat

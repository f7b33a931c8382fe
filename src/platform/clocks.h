#pragma once
// Clocks: the system's millisecond clock, the performance counter and the
// processor's time-stamp counter.
//
// Tests and the headless driver switch all three to a hand-driven clock that
// only moves when they move it; the two stand behind one table of operations
// (clock_backend.h).

#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start, modulo 2^32 (timeGetTime).
uint32_t TimeGetTime();

// The performance counter and its frequency (the system's runs at 10 MHz).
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

// The hand-driven clock, switched on and off as a whole. While it is on,
// TimeGetTime, the performance counter and the time-stamp counter read the
// manual time, which starts at 0 and moves only as the calls below move it
// (up to about 200 days). Switching it on puts back its defaults: a 10 MHz
// performance counter, and a time-stamp counter at 1 GHz (one cycle a
// nanosecond) that is not to be trusted, since a clock that stands still
// while the stopwatch measures it gives no rate.
void UseManualClock(bool on);
bool ManualClockActive();
void AdvanceManualClock(uint64_t nanoseconds);
void AdvanceManualClockMs(uint32_t milliseconds);
// Puts the manual time at `nanoseconds`; the time-stamp counter stays.
void SetManualClock(uint64_t nanoseconds);

// What a test of the stopwatch's measurement sets on the hand-driven clock.
// The frequency must divide 10^12 (a tick is a whole picosecond count);
// false, and nothing changes, where it does not.
bool SetManualCounterFrequency(int64_t ticksPerSecond);
// The time-stamp counter's reading now, and the rate it runs at from now on.
void SetManualTimeStampCounter(uint64_t cycles);
void SetManualCycleRate(uint64_t cyclesPerSecond);
void TrustManualTimeStampCounter(bool trusted);
// While on, each read of the performance counter moves the manual time on by
// one tick before it reads; `beforeStep`, when given, is called first with
// the number of earlier reads (to change the cycle rate as a script says).
void StepManualClockOnCounterRead(bool on, void (*beforeStep)(int64_t earlierReads) = nullptr);
// Reads of the performance counter since the hand-driven clock was switched on.
int64_t ManualCounterReads();

}  // namespace plat

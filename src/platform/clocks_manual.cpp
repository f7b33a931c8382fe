// The hand-driven clock: readings made from a manual time that moves only
// when a test or the headless driver moves it, kept in picoseconds so that a
// tick of any counter frequency that divides a second is a whole step.

#include "platform/clock_backend.h"
#include "platform/clocks.h"

namespace plat {

namespace {

constexpr uint64_t PicosecondsPerSecond = 1000000000000ull;

struct ManualClock {
  uint64_t picoseconds = 0;  // the manual time
  int64_t frequency = 10000000;
  uint64_t cyclesPerSecond = 1000000000;
  // The time-stamp counter in millionths of a millionth of a cycle, so a
  // change of rate loses no part of a cycle.
  unsigned __int128 cycleParts = 0;
  bool cyclesTrusted = false;
  bool stepOnCounterRead = false;
  void (*beforeStep)(int64_t earlierReads) = nullptr;
  int64_t counterReads = 0;
};
ManualClock Manual;

void MoveOn(uint64_t picoseconds) {
  Manual.picoseconds += picoseconds;
  Manual.cycleParts += static_cast<unsigned __int128>(picoseconds) * Manual.cyclesPerSecond;
}

uint64_t ManualMilliseconds() {
  return Manual.picoseconds / 1000000000ull;
}

int64_t ManualCounter() {
  if (Manual.stepOnCounterRead) {
    if (Manual.beforeStep != nullptr) {
      Manual.beforeStep(Manual.counterReads);
    }
    MoveOn(PicosecondsPerSecond / static_cast<uint64_t>(Manual.frequency));
  }
  ++Manual.counterReads;
  return static_cast<int64_t>(static_cast<unsigned __int128>(Manual.picoseconds) *
                              static_cast<uint64_t>(Manual.frequency) / PicosecondsPerSecond);
}

int64_t ManualFrequency() {
  return Manual.frequency;
}

uint64_t ManualCycles() {
  return static_cast<uint64_t>(Manual.cycleParts / PicosecondsPerSecond);
}

bool ManualCyclesTrusted() {
  return Manual.cyclesTrusted;
}

}  // namespace

const ClockBackend ManualClockBackend = {
    ManualMilliseconds, ManualCounter, ManualFrequency, ManualCycles, ManualCyclesTrusted,
};

void ResetManualClock() {
  Manual = ManualClock{};
}

void AdvanceManualClock(uint64_t nanoseconds) {
  MoveOn(nanoseconds * 1000ull);
}

void AdvanceManualClockMs(uint32_t milliseconds) {
  MoveOn(static_cast<uint64_t>(milliseconds) * 1000000000ull);
}

void SetManualClock(uint64_t nanoseconds) {
  Manual.picoseconds = nanoseconds * 1000ull;
}

bool SetManualCounterFrequency(int64_t ticksPerSecond) {
  if (ticksPerSecond <= 0 || PicosecondsPerSecond % static_cast<uint64_t>(ticksPerSecond) != 0) {
    return false;
  }
  Manual.frequency = ticksPerSecond;
  return true;
}

void SetManualTimeStampCounter(uint64_t cycles) {
  Manual.cycleParts = static_cast<unsigned __int128>(cycles) * PicosecondsPerSecond;
}

void SetManualCycleRate(uint64_t cyclesPerSecond) {
  Manual.cyclesPerSecond = cyclesPerSecond;
}

void TrustManualTimeStampCounter(bool trusted) {
  Manual.cyclesTrusted = trusted;
}

void StepManualClockOnCounterRead(bool on, void (*beforeStep)(int64_t earlierReads)) {
  Manual.stepOnCounterRead = on;
  Manual.beforeStep = on ? beforeStep : nullptr;
}

int64_t ManualCounterReads() {
  return Manual.counterReads;
}

}  // namespace plat

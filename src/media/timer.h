#pragma once
// The stopwatch, in units of 100 microseconds (10,000 a second).
//
// Time is read from the processor's time-stamp counter divided by
// `cyclesPerUnit`, which the first CreateTimer measures against the
// performance counter. Where the time-stamp counter cannot be trusted (or
// the measurement gives nothing), the stopwatch counts the performance
// counter directly instead; so it does under the hand-driven clock unless a
// test has it move by itself as the measurement reads it.

#include <cstdint>

namespace media {

struct Timer {
  uint32_t start = 0;  // the time at the last restart, low 32 bits
};

// Time-stamp-counter cycles per unit; 0 until calibrated, and 0 when the
// stopwatch counts the performance counter.
extern int32_t cyclesPerUnit;

void CreateTimer(Timer& timer);
void RestartTimer(Timer& timer);
// Units since the last restart, modulo 2^32.
uint32_t TimerElapsed(const Timer& timer);

// Measures `cyclesPerUnit`: a run of measurements of 1,000 performance
// counter ticks each, until the last three readings (in whole MHz) lie
// within one MHz of their mean, at least 3 and at most 20 of them. The rate
// is taken from those three; when 20 never agree, the stopwatch counts the
// performance counter instead.
void CalibrateClock();

// The next CreateTimer measures `cyclesPerUnit` again: for tests that
// change the clocks (the hand-driven one of the platform) between timers.
void ForgetTimerCalibration();

// How many measurements the last calibration took (0: none was made).
int CalibrationMeasurements();

}  // namespace media

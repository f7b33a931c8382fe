#pragma once
// Building blocks for the game's sounds: oscillators, filters, envelopes and
// the finishing steps (no DC, levels matched, loops that join).

#include <cstdint>
#include <vector>

#include "rng.h"

using Signal = std::vector<float>;

constexpr float Rate = 22050.0f;
constexpr float TwoPi = 6.28318530718f;

inline int Samples(float seconds) { return static_cast<int>(seconds * Rate + 0.5f); }

// A second-order filter (the usual cookbook shapes).
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad LowPass(float freq, float q);
  static Biquad HighPass(float freq, float q);
  static Biquad BandPass(float freq, float q);  // 0 dB at the centre
  static Biquad HighShelf(float freq, float gainDb);
  // Moves the centre without losing the state (for sweeps).
  void Retune(const Biquad& shape);
  float Step(float x);
};

// Adds `src` into `dst` from sample `at`, scaled, growing dst as needed.
void MixInto(Signal& dst, const Signal& src, int at, float gain = 1.0f);
// Linear fades of `inSeconds` and `outSeconds` at the ends.
void FadeEdges(Signal& s, float inSeconds, float outSeconds);
// The time-reversed signal.
Signal Reversed(const Signal& s);
// Filtered noise of `seconds`: white through a band pass.
Signal BandNoise(Rng& rng, float seconds, float freq, float q);
// A sine with a pitch glide (exponential from f0 to f1) and an exponential
// decay of time constant `decay` after a short attack.
Signal Tone(float seconds, float f0, float f1, float attack, float decay, float phase = 0);

// A 20 Hz high pass, then the mean taken away.
void RemoveDc(Signal& s);
// Finishing: removes DC (20 Hz high pass, then the mean), scales the loud
// part of the sound to `rmsDb` and keeps the peak at or below `peakDb`.
void Finish(Signal& s, float rmsDb, float peakDb);
// The same, with the level taken through the A weighting of sound level
// meters: for sounds that must carry on small speakers, whose lows they do
// not play.
void FinishHeard(Signal& s, float heardDb, float peakDb);
// The A-weighted loudness of the part of the sound that is heard (RMS of
// the 50 ms windows within 20 dB of the loudest).
float HeardRms(const Signal& s);
// An amplitude in decibels (20 log10).
float Decibels(float amplitude);
// For loops: `s` holds the loop and `overlap` more samples; the extra tail is
// cross-faded into the start so the end runs on into the beginning. DC is
// removed without breaking the join.
void CloseLoop(Signal& s, int overlap);
// Finishing for loops: the level steps of Finish, keeping the join.
void FinishLoop(Signal& s, float rmsDb, float peakDb);
void FinishLoopHeard(Signal& s, float heardDb, float peakDb);
// 16-bit samples with rounding.
std::vector<int16_t> ToPcm(const Signal& s);

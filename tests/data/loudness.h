#pragma once
// How a sound is heard, measured from its samples: the A weighting of sound
// level meters (the ear at moderate levels, and near enough what small
// speakers leave of the lows), applied in the frequency domain.

#include <cstdint>
#include <vector>

// A-weighted level in dB (full-scale sine -3 dB) of the part that is heard:
// the mean energy of the 50 ms windows within 20 dB of the loudest.
double HeardLevel(const std::vector<double>& samples, int rate);
// The share (0..1) of the whole sound's energy below and above `hz`.
double EnergyShareBelow(const std::vector<double>& samples, int rate, double hz);
// 16-bit samples as -1..1; for interleaved stereo, `channels` 2 gives the
// mean of the two sides.
std::vector<double> AsSignal(const std::vector<int16_t>& samples, int channels = 1);

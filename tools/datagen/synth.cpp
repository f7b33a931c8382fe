#include "synth.h"

#include <algorithm>
#include <cmath>

#include "portable_math.h"

static Biquad Cookbook(float freq, float q, int kind) {
  const float w = TwoPi * freq / Rate;
  const float cw = Cos(w), sw = Sin(w);
  const float alpha = sw / (2 * q);
  float b0, b1, b2;
  const float a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
  if (kind == 0) {
    b0 = (1 - cw) / 2;
    b1 = 1 - cw;
    b2 = (1 - cw) / 2;
  } else if (kind == 1) {
    b0 = (1 + cw) / 2;
    b1 = -(1 + cw);
    b2 = (1 + cw) / 2;
  } else {
    b0 = alpha;
    b1 = 0;
    b2 = -alpha;
  }
  Biquad f;
  f.b0 = b0 / a0;
  f.b1 = b1 / a0;
  f.b2 = b2 / a0;
  f.a1 = a1 / a0;
  f.a2 = a2 / a0;
  return f;
}

Biquad Biquad::HighShelf(float freq, float gainDb) {
  const float a = Pow(10.0f, gainDb / 40), w = TwoPi * freq / Rate;
  const float cw = Cos(w), sw = Sin(w), alpha = sw / 2 * std::sqrt(2.0f);
  const float sa = 2 * std::sqrt(a) * alpha;
  const float a0 = (a + 1) - (a - 1) * cw + sa;
  Biquad f;
  f.b0 = a * ((a + 1) + (a - 1) * cw + sa) / a0;
  f.b1 = -2 * a * ((a - 1) + (a + 1) * cw) / a0;
  f.b2 = a * ((a + 1) + (a - 1) * cw - sa) / a0;
  f.a1 = 2 * ((a - 1) - (a + 1) * cw) / a0;
  f.a2 = ((a + 1) - (a - 1) * cw - sa) / a0;
  return f;
}

Biquad Biquad::LowPass(float freq, float q) { return Cookbook(freq, q, 0); }
Biquad Biquad::HighPass(float freq, float q) { return Cookbook(freq, q, 1); }
Biquad Biquad::BandPass(float freq, float q) { return Cookbook(freq, q, 2); }

void Biquad::Retune(const Biquad& shape) {
  b0 = shape.b0;
  b1 = shape.b1;
  b2 = shape.b2;
  a1 = shape.a1;
  a2 = shape.a2;
}

float Biquad::Step(float x) {
  const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  // Older values move first; writing x1 or y1 earlier would lose the sample that x2 or y2 needs.
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

// A negative start drops the whole sound instead of cutting off its head.
void MixInto(Signal& dst, const Signal& src, int at, float gain) {
  if (at < 0) return;
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void FadeEdges(Signal& s, float inSeconds, float outSeconds) {
  const int n = static_cast<int>(s.size());
  const int fi = std::min(n, Samples(inSeconds)), fo = std::min(n, Samples(outSeconds));
  // The outermost sample is scaled to 0. When the two fades overlap in a short signal, both
  // factors apply; a zero-length fade skips its loop, so nothing is divided by 0.
  for (int i = 0; i < fi; ++i) s[i] *= static_cast<float>(i) / fi;
  for (int i = 0; i < fo; ++i) s[n - 1 - i] *= static_cast<float>(i) / fo;
}

Signal Reversed(const Signal& s) { return Signal(s.rbegin(), s.rend()); }

Signal BandNoise(Rng& rng, float seconds, float freq, float q) {
  Signal s(static_cast<size_t>(Samples(seconds)));
  Biquad f = Biquad::BandPass(freq, q);
  for (float& v : s) v = f.Step(static_cast<float>(rng.Signed()) * 1.7f);
  FadeEdges(s, std::min(0.002f, seconds / 4), std::min(0.004f, seconds / 4));
  return s;
}

Signal Tone(float seconds, float f0, float f1, float attack, float decay, float phase) {
  Signal s(static_cast<size_t>(Samples(seconds)));
  const float ratio = Log(f1 / f0);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / Rate;
    const float f = f0 * Exp(ratio * t / seconds);
    phase += TwoPi * f / Rate;
    const float env = std::min(1.0f, t / std::max(attack, 1e-4f)) * Exp(-t / decay);
    s[i] = Sin(phase) * env;
  }
  // Never stop while still sounding: a short release at the end.
  FadeEdges(s, 0, std::min(0.006f, seconds / 4));
  return s;
}

void RemoveDc(Signal& s) {
  Biquad hp = Biquad::HighPass(20.0f, 0.707f);
  for (float& v : s) v = hp.Step(v);
  double mean = 0;
  for (float v : s) mean += v;
  mean /= std::max<size_t>(1, s.size());
  for (float& v : s) v -= static_cast<float>(mean);
}

// The RMS of the 50 ms windows of a weighted signal within 20 dB of the
// loudest: the loudness of the part of the sound that is heard.
static float ActiveRmsOf(const Signal& weighted) {
  const Signal& s = weighted;
  const size_t win = static_cast<size_t>(Samples(0.05f));
  std::vector<double> energies;
  for (size_t at = 0; at < s.size(); at += win) {
    double e = 0;
    const size_t end = std::min(s.size(), at + win);
    for (size_t i = at; i < end; ++i) e += static_cast<double>(weighted[i]) * weighted[i];
    energies.push_back(e / std::max<size_t>(1, end - at));
  }
  const double top = *std::max_element(energies.begin(), energies.end());
  double sum = 0;
  int n = 0;
  for (double e : energies)
    if (e >= top * 0.01) {
      sum += e;
      ++n;
    }
  return static_cast<float>(std::sqrt(sum / std::max(1, n)));
}

// Through the ear's weighting of broadcast loudness meters (a +4 dB shelf
// above 1.7 kHz, nothing below 40 Hz).
static float ActiveRms(const Signal& s) {
  Signal weighted(s.size());
  Biquad shelf = Biquad::HighShelf(1681, 4.0f), low = Biquad::HighPass(38, 0.5f);
  for (size_t i = 0; i < s.size(); ++i) weighted[i] = low.Step(shelf.Step(s[i]));
  return ActiveRmsOf(weighted);
}

// A first-order high pass (bilinear).
struct OnePoleHighPass {
  float k, x1 = 0, y1 = 0;
  explicit OnePoleHighPass(float freq) : k(Sin(TwoPi / 2 * freq / Rate) / Cos(TwoPi / 2 * freq / Rate)) {}
  float Step(float x) {
    y1 = (x - x1 + (1 - k) * y1) / (1 + k);
    x1 = x;
    return y1;
  }
};

// Through the A weighting of sound level meters, as a small speaker and the
// ear hear it: the lows fall away below about 500 Hz (its poles at 20.6,
// 107.7 and 737.9 Hz; the one at 12.2 kHz lies above the band), 0 dB at
// 1 kHz.
float HeardRms(const Signal& s) {
  Signal weighted(s.size());
  Biquad lowest = Biquad::HighPass(20.6f, 0.5f);
  OnePoleHighPass low(107.7f), mid(737.9f);
  const float atOneKilohertz = 0.7997f;
  for (size_t i = 0; i < s.size(); ++i) weighted[i] = mid.Step(low.Step(lowest.Step(s[i]))) / atOneKilohertz;
  return ActiveRmsOf(weighted);
}

float Decibels(float amplitude) { return 20 * Log(amplitude) / Log(10.0f); }

static void Level(Signal& s, float rms, float rmsDb, float peakDb) {
  if (rms <= 0) return;
  float gain = Pow(10.0f, rmsDb / 20) / rms;
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  const float maxPeak = Pow(10.0f, peakDb / 20);
  if (peak * gain > maxPeak) gain = maxPeak / peak;
  for (float& v : s) v *= gain;
}

static void Level(Signal& s, float rmsDb, float peakDb) { Level(s, ActiveRms(s), rmsDb, peakDb); }

// No DC, silent edges.
static void Clean(Signal& s) {
  RemoveDc(s);
  FadeEdges(s, 0.002f, 0.01f);
  // The fades move the mean a little; take it out under a window that is
  // zero at both ends, so they stay silent.
  double mean = 0, weight = 0;
  const size_t n = s.size();
  for (float v : s) mean += v;
  mean /= std::max<size_t>(1, n);
  std::vector<float> window(n);
  for (size_t i = 0; i < n; ++i) {
    window[i] = Sin(3.14159265f * (i + 0.5f) / n);
    weight += window[i];
  }
  for (size_t i = 0; i < n; ++i) s[i] -= static_cast<float>(mean * n / weight) * window[i];
}

void Finish(Signal& s, float rmsDb, float peakDb) {
  Clean(s);
  Level(s, rmsDb, peakDb);
}

void FinishHeard(Signal& s, float heardDb, float peakDb) {
  Clean(s);
  Level(s, HeardRms(s), heardDb, peakDb);
}

void CloseLoop(Signal& s, int overlap) {
  const int n = static_cast<int>(s.size()) - overlap;
  // Equal-power cross-fade of the tail over the head: sample n + i would
  // have followed sample n + i - 1, and now sample i follows sample n - 1.
  for (int i = 0; i < overlap; ++i) {
    const float t = (i + 0.5f) / overlap;
    const float fadeIn = Sin(t * TwoPi / 4), fadeOut = Cos(t * TwoPi / 4);
    s[i] = s[i] * fadeIn + s[n + i] * fadeOut;
  }
  s.resize(static_cast<size_t>(n));
  double mean = 0;
  for (float v : s) mean += v;
  mean /= std::max(1, n);
  for (float& v : s) v -= static_cast<float>(mean);
}

// Gain alone, because fading the edges would put a dip to silence at every repeat.
void FinishLoop(Signal& s, float rmsDb, float peakDb) { Level(s, rmsDb, peakDb); }

void FinishLoopHeard(Signal& s, float heardDb, float peakDb) { Level(s, HeardRms(s), heardDb, peakDb); }

std::vector<int16_t> ToPcm(const Signal& s) {
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
  // Full scale is symmetric: -1 becomes -32767, and -32768 is never produced.
  return out;
}

/*
 * Sample energy is measured in the frequency domain: Spectrum copies a stretch into a zero-padded
 * buffer, Fft transforms it, and the callers sum squared bin magnitudes. HeardLevel does this per
 * window with A weighting, EnergyShareBelow once over the whole signal without it. Both skip bin
 * 0, so a constant offset adds nothing there.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

using Complex = std::complex<double>;

// Works in place and needs a power-of-two size. The result is unscaled, so absolute energies must
// be divided by the size.
void Fft(std::vector<Complex>& a) {
  const size_t n = a.size();
  // j runs through the bit-reversed i: with n = 8, i = 3 gives j = 6. Testing i < j swaps a pair
  // once, not back again.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const double angle = -2 * M_PI / static_cast<double>(length);
    const Complex turn(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += length) {
      Complex w(1);
      for (size_t j = 0; j < length / 2; ++j) {
        const Complex u = a[i + j], v = a[i + j + length / 2] * w;
        a[i + j] = u + v;
        a[i + j + length / 2] = u - v;
        w *= turn;
      }
    }
  }
}

// The A weighting's gain at `f` (IEC 61672), 1 at 1 kHz.
double AWeight(double f) {
  const double f2 = f * f;
  const double r = 12194.0 * 12194.0 * f2 * f2 /
                   ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) *
                    (f2 + 12194.0 * 12194.0));
  return r * std::pow(10.0, 2.0 / 20);
}

// `count` must not exceed `size`; the remainder stays zero.
std::vector<Complex> Spectrum(const std::vector<double>& samples, size_t from, size_t count, size_t size) {
  std::vector<Complex> a(size);
  for (size_t i = 0; i < count; ++i) a[i] = samples[from + i];
  Fft(a);
  return a;
}

}  // namespace

double HeardLevel(const std::vector<double>& samples, int rate) {
  const size_t window = static_cast<size_t>(rate / 20), size = 2048;
  std::vector<double> energy;
  for (size_t at = 0; at < samples.size(); at += window) {
    const size_t count = std::min(window, samples.size() - at);
    const std::vector<Complex> spectrum = Spectrum(samples, at, count, size);
    double e = 0;
    for (size_t i = 1; i < size / 2; ++i) {
      const double gain = AWeight(static_cast<double>(i) * rate / static_cast<double>(size));
      e += std::norm(spectrum[i]) * gain * gain;
    }
    // The 2 covers the mirrored upper bins. Dividing by `count` as well keeps padding from
    // diluting a short last window.
    energy.push_back(2 * e / (static_cast<double>(size) * static_cast<double>(count)));
  }
  const double top = *std::max_element(energy.begin(), energy.end());
  double sum = 0;
  int n = 0;
  for (double e : energy) {
    // A hundredth of the energy is 20 dB down. The loudest window passes, so n is at least 1.
    if (e >= top * 0.01) {
      sum += e;
      ++n;
    }
  }
  // Silence gives -300 dB, not minus infinity.
  return 10 * std::log10(sum / n + 1e-30);
}

double EnergyShareBelow(const std::vector<double>& samples, int rate, double hz) {
  size_t size = 1;
  while (size < samples.size()) size <<= 1;
  const std::vector<Complex> spectrum = Spectrum(samples, 0, samples.size(), size);
  double below = 0, total = 0;
  for (size_t i = 1; i < size / 2; ++i) {
    const double e = std::norm(spectrum[i]);
    total += e;
    if (static_cast<double>(i) * rate / static_cast<double>(size) < hz) below += e;
  }
  // Silent or empty input gives 0.
  return total > 0 ? below / total : 0;
}

std::vector<double> AsSignal(const std::vector<int16_t>& samples, int channels) {
  // An incomplete last frame is dropped.
  std::vector<double> out(samples.size() / static_cast<size_t>(channels));
  for (size_t i = 0; i < out.size(); ++i) {
    double sum = 0;
    for (int c = 0; c < channels; ++c) sum += samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    out[i] = sum / channels / 32768.0;
  }
  return out;
}

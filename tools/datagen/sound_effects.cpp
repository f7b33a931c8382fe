// Every sound of the game, synthesised: the worm, beans and magic, the
// weather, the ambient calls of the pond in daylight, and the menu click.

#include <algorithm>
#include <cmath>

#include "art.h"
#include "portable_math.h"
#include "synth.h"

namespace {

// Every sound is made this much quieter than its loudness alone would ask:
// room in the mix for several at once.
constexpr float Headroom = 4;

// A gentle release over the last fifth of a sound.
float Smooth(float t, float seconds) { return Smoothstep(seconds, seconds * 0.8f, t); }

// A bell-like note: a few inharmonic partials decaying at their own rates.
Signal Bell(float freq, float seconds, float decay) {
  Signal s(static_cast<size_t>(Samples(seconds)), 0.0f);
  // Each row is frequency ratio, mix level and decay factor. Bell(392, 1.7f, 0.6f) gives partials
  // near 392, 1082, 2117 and 3501 Hz with decays 0.6, 0.3, 0.18 and 0.12, so the high ones die
  // first.
  const float partials[4][3] = {{1.0f, 1.0f, 1.0f}, {2.76f, 0.45f, 0.5f}, {5.40f, 0.22f, 0.3f}, {8.93f, 0.1f, 0.2f}};
  for (const auto& pt : partials) MixInto(s, Tone(seconds, freq * pt[0], freq * pt[0], 0.002f, decay * pt[2]), 0, pt[1]);
  return s;
}

// Smoothed noise for slow random changes (rolling thunder, gusts).
Signal SlowNoise(Rng& rng, float seconds, float freq) {
  Signal s(static_cast<size_t>(Samples(seconds)));
  Biquad a = Biquad::LowPass(freq, 0.7f), b = Biquad::LowPass(freq, 0.7f);
  for (float& v : s) v = b.Step(a.Step(static_cast<float>(rng.Signed())));
  // The peak starts just above zero, so an empty or silent signal is not divided by zero. The
  // result lies in -1..1, and callers rely on that: 0.7 + 0.3 * value stays between 0.4 and 1.
  float peak = 1e-6f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  for (float& v : s) v /= peak;
  return s;
}

// Brown noise through a low pass: the body of thunder and wind.
Signal Rumble(Rng& rng, float seconds, float cutoff) {
  Signal s(static_cast<size_t>(Samples(seconds)));
  Biquad lp1 = Biquad::LowPass(cutoff, 0.7f), lp2 = Biquad::LowPass(cutoff, 0.7f);
  float brown = 0;
  for (float& v : s) {
    // The factor 0.995 makes the running sum leak, so it cannot wander off: with inputs inside 0.3
    // it stays within 0.3 / 0.005 = 60. The output is not normalised, which is why Thunder
    // measures its peak before mixing.
    brown = brown * 0.995f + static_cast<float>(rng.Signed()) * 0.3f;
    v = lp2.Step(lp1.Step(brown));
  }
  return s;
}

Signal Crawl() {
  // Soft squelches at each step of the worm, four per loop, over a slither.
  Rng rng(1);
  const int n = Samples(1.2f), overlap = Samples(0.1f);
  Signal s(static_cast<size_t>(n + overlap), 0.0f);
  Biquad body = Biquad::BandPass(520, 1.2f), wet = Biquad::BandPass(1400, 3.0f), low = Biquad::LowPass(260, 0.7f);
  for (int i = 0; i < n + overlap; ++i) {
    const float t = static_cast<float>(i % n) / n;  // loop phase
    const float step = std::fmod(t * 4, 1.0f);
    const float squelch = Pow(Sin(3.14159f * std::min(1.0f, step * 2.2f)), 2.0f);
    const float wobble = 0.75f + 0.25f * Sin(t * TwoPi * 2);
    const float w = static_cast<float>(rng.Signed());
    s[static_cast<size_t>(i)] = body.Step(w) * (0.25f + 0.75f * squelch) * wobble + wet.Step(w) * 0.5f * squelch * squelch +
                                low.Step(w) * 0.6f;
  }
  RemoveDc(s);
  CloseLoop(s, overlap);
  FinishLoop(s, -24 - Headroom, -1 - Headroom);
  return s;
}

Signal Plop() {
  Rng rng(2);
  Signal s;
  // A bubble: a sine whose pitch rises as the cavity closes.
  MixInto(s, Tone(0.2f, 420, 1650, 0.0015f, 0.035f), 0, 0.9f);
  MixInto(s, Tone(0.12f, 700, 1800, 0.005f, 0.02f), Samples(0.055f), 0.3f);
  Signal splash = BandNoise(rng, 0.03f, 3500, 1.0f);
  for (size_t i = 0; i < splash.size(); ++i) splash[i] *= Exp(-static_cast<float>(i) / Samples(0.006f));
  MixInto(s, splash, 0, 0.4f);
  s.resize(static_cast<size_t>(Samples(0.25f)), 0.0f);
  Finish(s, -17 - Headroom, -1 - Headroom);
  return s;
}

Signal Munch() {
  Rng rng(3);
  Signal s(static_cast<size_t>(Samples(0.34f)), 0.0f);
  for (int bite = 0; bite < 2; ++bite) {
    const int at = Samples(0.14f * bite);
    // Crunchy grains in two bands and a low chomp.
    Signal crunch(static_cast<size_t>(Samples(0.13f)), 0.0f);
    Biquad a = Biquad::BandPass(1300 - 200 * bite, 1.5f), b = Biquad::BandPass(2800, 2.0f);
    for (size_t i = 0; i < crunch.size(); ++i) {
      const float t = i / Rate;
      const float grain = rng.Uniform() < 0.08 ? static_cast<float>(rng.Signed()) * 4 : 0.0f;
      const float w = static_cast<float>(rng.Signed()) + grain;
      const float env = std::min(1.0f, t / 0.004f) * Exp(-t / 0.03f);
      crunch[i] = (a.Step(w) + 0.6f * b.Step(w)) * env;
    }
    FadeEdges(crunch, 0, 0.03f);
    MixInto(s, crunch, at, 1.0f - 0.25f * bite);
    MixInto(s, Tone(0.08f, 180, 90, 0.002f, 0.025f), at, 0.5f);
  }
  Finish(s, -17 - Headroom, -1 - Headroom);
  return s;
}

Signal Shimmer() {
  Rng rng(4);
  Signal s(static_cast<size_t>(Samples(1.5f)), 0.0f);
  for (int i = 0; i < 34; ++i) {
    const float f = static_cast<float>(rng.Range(2400, 7000));
    const float late = static_cast<float>(rng.Range(0, 0.7));
    const int at = Samples(late * static_cast<float>(rng.Uniform()));
    const float decay = static_cast<float>(rng.Range(0.1, 0.22)), level = static_cast<float>(rng.Range(0.2, 0.5));
    MixInto(s, Tone(0.8f, f, f * 1.01f, 0.004f, decay), at, level);
  }
  // A glassy falling sweep and a breath of frost.
  Signal sweep = Tone(1.2f, 5200, 2600, 0.05f, 0.4f);
  for (size_t i = 0; i < sweep.size(); ++i) sweep[i] *= 0.7f + 0.3f * Sin(TwoPi * 9 * i / Rate);
  MixInto(s, sweep, 0, 0.35f);
  Signal air = BandNoise(rng, 1.2f, 7000, 0.8f);
  for (size_t i = 0; i < air.size(); ++i) air[i] *= Exp(-(i / Rate) / 0.3f) * std::min(1.0f, i / Rate / 0.05f);
  MixInto(s, air, 0, 0.25f);
  Finish(s, -19 - Headroom, -1 - Headroom);
  return s;
}

Signal Pop() {
  Rng rng(5);
  Signal s = Tone(0.12f, 1100, 240, 0.0005f, 0.022f);
  Signal click = BandNoise(rng, 0.006f, 2500, 0.7f);
  MixInto(s, click, 0, 0.5f);
  Finish(s, -17 - Headroom, -1 - Headroom);
  return s;
}

Signal Groan() {
  // A voice-like buzz falling in pitch, through two vowel formants.
  Rng rng(6);
  const float seconds = 1.4f;
  Signal s(static_cast<size_t>(Samples(seconds)), 0.0f);
  Biquad f1 = Biquad::BandPass(650, 4), f2 = Biquad::BandPass(1100, 5), lp = Biquad::LowPass(2500, 0.7f);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / Rate;
    const float vib = 1 + (0.01f + 0.03f * t / seconds) * Sin(TwoPi * 5.5f * t);
    const float f = 240 * Exp(Log(55.0f / 240) * Pow(t / seconds, 0.8f)) * vib;
    phase += TwoPi * f / Rate;
    float buzz = 0;
    for (int h = 1; h <= 14; ++h) buzz += Sin(phase * h) / h;
    const float shape = 1 - 0.5f * t / seconds;
    f1.Retune(Biquad::BandPass(650 * shape, 4));
    f2.Retune(Biquad::BandPass(1100 * shape, 5));
    const float env = std::min(1.0f, t / 0.04f) * Smooth(t, seconds);
    s[i] = lp.Step(f1.Step(buzz) + 0.6f * f2.Step(buzz) + 0.15f * buzz) * env;
  }
  Finish(s, -17 - Headroom, -1 - Headroom);
  return s;
}

// Near: a crack and a roll. Far: a roll heard `heardDb` loud (A-weighted).
Signal Thunder(bool near, float heardDb = 0) {
  Rng rng(near ? 7 : 8);
  const float seconds = near ? 3.8f : 3.2f;
  Signal s = Rumble(rng, seconds, near ? 200.0f : 140.0f);
  // Some growl in the middle of the range, so that thunder is heard on small
  // speakers too.
  Signal growl = BandNoise(rng, seconds, near ? 320.0f : 260.0f, 1.2f);
  float rumblePeakBefore = 1e-6f, growlPeak = 1e-6f;
  for (float v : s) rumblePeakBefore = std::max(rumblePeakBefore, std::fabs(v));
  for (float v : growl) growlPeak = std::max(growlPeak, std::fabs(v));
  for (size_t i = 0; i < s.size(); ++i) s[i] += growl[i] * rumblePeakBefore / growlPeak * (near ? 0.35f : 0.25f);
  const Signal rolls = SlowNoise(rng, seconds, 3.5f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / Rate;
    const float attack = near ? 0.12f : 0.5f;
    const float env = std::min(1.0f, t / attack) * Exp(-t / (near ? 1.1f : 1.0f));
    s[i] *= env * (0.7f + 0.3f * rolls[i]);
  }
  if (near) {
    // The crack: broadband noise, then crackle over the first second.
    Signal crack = BandNoise(rng, 0.25f, 1800, 0.4f);
    for (size_t i = 0; i < crack.size(); ++i) crack[i] *= Exp(-(i / Rate) / 0.04f);
    Signal crackle(static_cast<size_t>(Samples(1.0f)), 0.0f);
    Biquad bp = Biquad::BandPass(700, 0.9f);
    for (size_t i = 0; i < crackle.size(); ++i) {
      const float t = i / Rate;
      const float burst = rng.Uniform() < 0.02 ? static_cast<float>(rng.Signed()) * 6 : 0.0f;
      crackle[i] = bp.Step(burst + 0.3f * static_cast<float>(rng.Signed())) * Exp(-t / 0.3f);
    }
    float rumblePeak = 1e-6f;
    for (float v : s) rumblePeak = std::max(rumblePeak, std::fabs(v));
    MixInto(s, crack, 0, rumblePeak * 0.9f);
    MixInto(s, crackle, Samples(0.03f), rumblePeak * 0.35f);
  }
  if (!near) {
    // Far away the air has taken the highs and the ground the deepest lows;
    // what carries is the growl and a muffled crackle along the roll.
    Signal crackle(s.size(), 0.0f);
    Biquad bp = Biquad::BandPass(520, 1.1f);
    for (size_t i = 0; i < crackle.size(); ++i) {
      const float t = i / Rate;
      const float burst = rng.Uniform() < 0.012 ? static_cast<float>(rng.Signed()) * 5 : 0.0f;
      const float swell = std::min(1.0f, t / 0.4f) * Exp(-t / 0.9f);
      crackle[i] = bp.Step(burst + 0.25f * static_cast<float>(rng.Signed())) * swell * (0.6f + 0.4f * rolls[i]);
    }
    float rumblePeak = 1e-6f, cracklePeak = 1e-6f;
    for (float v : s) rumblePeak = std::max(rumblePeak, std::fabs(v));
    for (float v : crackle) cracklePeak = std::max(cracklePeak, std::fabs(v));
    for (size_t i = 0; i < s.size(); ++i) s[i] += crackle[i] * rumblePeak / cracklePeak * 0.45f;
    Biquad lp1 = Biquad::LowPass(900, 0.7f), lp2 = Biquad::LowPass(900, 0.7f);
    Biquad hp1 = Biquad::HighPass(55, 0.6f), hp2 = Biquad::HighPass(55, 0.6f);
    for (float& v : s) v = hp2.Step(hp1.Step(lp2.Step(lp1.Step(v))));
    FadeEdges(s, 0.003f, 0.4f);
    FinishHeard(s, heardDb, -1 - Headroom);
    return s;
  }
  FadeEdges(s, 0.003f, 0.4f);
  Finish(s, -16 - Headroom, -1 - Headroom);
  return s;
}

Signal Rain() {
  Rng rng(9);
  const int n = Samples(2.6f), overlap = Samples(0.25f);
  Signal s(static_cast<size_t>(n + overlap), 0.0f);
  Biquad hp = Biquad::HighPass(500, 0.7f), lp = Biquad::LowPass(6500, 0.7f);
  for (float& v : s) v = lp.Step(hp.Step(static_cast<float>(rng.Signed()))) * 0.35f;
  // Drops on the water and the leaves.
  const int drops = static_cast<int>(2.85f * 70);
  for (int i = 0; i < drops; ++i) {
    const int at = rng.Below(n + overlap - Samples(0.03f));
    const float f = static_cast<float>(rng.Range(1800, 5200));
    const double loud = 0.5 * rng.Uniform();
    const float amp = static_cast<float>(0.1 + loud * rng.Uniform());
    MixInto(s, Tone(0.02f, f, f * 1.3f, 0.0005f, 0.004f), at, amp);
  }
  for (int i = 0; i < 14; ++i) {
    const int at = rng.Below(n + overlap - Samples(0.1f));
    MixInto(s, Tone(0.08f, static_cast<float>(rng.Range(600, 1100)), 1700, 0.001f, 0.015f), at, 0.25f);
  }
  s.resize(static_cast<size_t>(n + overlap));
  RemoveDc(s);
  CloseLoop(s, overlap);
  FinishLoop(s, -22 - Headroom, -1 - Headroom);
  return s;
}

// A short damped knock in the 150-800 Hz band: what small speakers play of a
// thump.
Signal Knock(Rng& rng, float freq, float seconds) {
  Signal s = Tone(seconds, freq * 1.25f, freq, 0.001f, 0.018f);
  MixInto(s, Tone(seconds, freq * 2.3f, freq * 2.1f, 0.0008f, 0.009f), 0, 0.45f);
  Signal tap = BandNoise(rng, 0.02f, freq * 1.6f, 1.5f);
  for (size_t i = 0; i < tap.size(); ++i) tap[i] *= Exp(-static_cast<float>(i) / Samples(0.004f));
  MixInto(s, tap, 0, 0.8f);
  return s;
}

Signal Heartbeat(float heardDb) {
  // Lub-dub at 80 beats a minute; the loop is exactly one beat, silent at
  // the join. Each thump is a low swell with a knock on it, so that it is
  // heard where the lows are not played.
  Rng rng(14);
  const int n = Samples(0.75f);
  Signal s(static_cast<size_t>(n), 0.0f);
  auto thump = [&rng](float f0, float f1, float seconds, float decay, float knock) {
    Signal t = Tone(seconds, f0, f1, 0.008f, decay);
    Signal upper = Tone(seconds, f0 * 2.9f, f1 * 2.6f, 0.006f, decay * 0.5f);
    MixInto(t, upper, 0, 0.35f);
    MixInto(t, Knock(rng, knock, 0.1f), Samples(0.004f), 1.3f);
    return t;
  };
  MixInto(s, thump(75, 52, 0.22f, 0.05f, 330), Samples(0.01f), 1.0f);
  MixInto(s, thump(90, 62, 0.18f, 0.04f, 400), Samples(0.29f), 0.7f);
  s.resize(static_cast<size_t>(n));
  // Nothing below 40 Hz: the lowest octave only shakes the cone.
  Biquad hp1 = Biquad::HighPass(45, 0.6f), hp2 = Biquad::HighPass(45, 0.6f);
  for (float& v : s) v = hp2.Step(hp1.Step(v));
  RemoveDc(s);
  // Nothing may be left sounding at the join.
  for (int i = 0; i < Samples(0.02f); ++i) s[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / Samples(0.02f);
  for (int i = 0; i < Samples(0.005f); ++i) s[static_cast<size_t>(i)] *= static_cast<float>(i) / Samples(0.005f);
  // Its knocks are short: measured over the windows that sound, it stands
  // 6 dB over the crawl to be as loud as the crawl over the whole beat.
  FinishLoopHeard(s, heardDb, -3);
  return s;
}

Signal Swell() {
  // A chord of bells and a wash of air, played backwards: it swells up and
  // breaks off.
  Rng rng(10);
  Signal s;
  MixInto(s, Bell(392, 1.7f, 0.6f), 0, 0.5f);
  MixInto(s, Bell(494, 1.7f, 0.55f), 0, 0.4f);
  MixInto(s, Bell(587, 1.7f, 0.5f), 0, 0.35f);
  Signal air = BandNoise(rng, 1.7f, 5000, 0.6f);
  for (size_t i = 0; i < air.size(); ++i) air[i] *= Exp(-(i / Rate) / 0.45f);
  MixInto(s, air, 0, 0.3f);
  s = Reversed(s);
  FadeEdges(s, 0.01f, 0.03f);
  Finish(s, -18 - Headroom, -1 - Headroom);
  return s;
}

Signal Laser() {
  Signal s(static_cast<size_t>(Samples(0.45f)), 0.0f);
  float phase = 0, mod = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / Rate;
    const float f = 2600 * Exp(Log(260.0f / 2600) * t / 0.45f);
    mod += TwoPi * 32 / Rate;
    phase += TwoPi * f * (1 + 0.04f * Sin(mod)) / Rate;
    const float env = std::min(1.0f, t / 0.003f) * Exp(-t / 0.16f);
    s[i] = Tanh(2.5f * Sin(phase)) * env * 0.6f;
  }
  Biquad lp = Biquad::LowPass(5000, 0.7f);
  for (float& v : s) v = lp.Step(v);
  Finish(s, -19 - Headroom, -1 - Headroom);
  return s;
}

Signal Warp() {
  Signal s(static_cast<size_t>(Samples(0.9f)), 0.0f);
  float phase = 0, lfo = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / Rate;
    const float arc = Sin(3.14159f * t / 0.9f);
    const float f = 220 + 1100 * arc;
    lfo += TwoPi * (8 + 14 * t) / Rate;
    phase += TwoPi * f * (1 + 0.12f * Sin(lfo)) / Rate;
    const float env = std::min(1.0f, t / 0.02f) * Smooth(t, 0.9f);
    s[i] = (Sin(phase) + 0.4f * Sin(phase * 1.5f) + 0.2f * Sin(phase * 3.01f)) * env;
  }
  // A sweeping comb for the "through the looking glass" colour.
  Signal out = s;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / Rate;
    // A smoothly moving delay, read between samples so it never jumps.
    const float d = (0.002f + 0.0015f * Sin(TwoPi * 1.3f * t)) * Rate;
    const float at = static_cast<float>(i) - d;
    if (at < 1) continue;
    const size_t k = static_cast<size_t>(at);
    const float frac = at - static_cast<float>(k);
    out[i] += 0.7f * (s[k] * (1 - frac) + s[k + 1] * frac);
  }
  Finish(out, -19 - Headroom, -1 - Headroom);
  return out;
}

Signal Sweep(bool up) {
  Rng rng(up ? 11 : 12);
  const float seconds = 0.7f;
  Signal s(static_cast<size_t>(Samples(seconds)), 0.0f);
  Biquad whoosh = Biquad::BandPass(500, 2.0f);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / Rate;
    const float x = up ? t / seconds : 1 - t / seconds;
    const float f = 180 * Exp(Log(1500.0f / 180) * x);
    phase += TwoPi * f / Rate;
    const float tri = Asin(Sin(phase)) * 0.64f;
    whoosh.Retune(Biquad::BandPass(f * 2.5f, 2.0f));
    const float env = std::min(1.0f, t / 0.03f) * Smooth(t, seconds);
    s[i] = (tri + 0.3f * Sin(phase * 2) + 0.8f * whoosh.Step(static_cast<float>(rng.Signed()))) * env;
  }
  Finish(s, -19 - Headroom, -1 - Headroom);
  return s;
}

Signal Jingle() {
  Signal s;
  const float notes[5] = {1047, 1319, 1568, 2093, 1568};
  const float times[5] = {0, 0.1f, 0.2f, 0.3f, 0.45f};
  for (int i = 0; i < 4; ++i) MixInto(s, Bell(notes[i], 0.7f, 0.3f), Samples(times[i]), 0.5f);
  MixInto(s, Bell(2093, 0.6f, 0.35f), Samples(0.45f), 0.35f);
  MixInto(s, Bell(2637, 0.5f, 0.3f), Samples(0.45f), 0.25f);
  Finish(s, -18 - Headroom, -1 - Headroom);
  return s;
}

Signal Chime() {
  Signal s;
  MixInto(s, Bell(784, 0.6f, 0.25f), 0, 0.5f);
  MixInto(s, Bell(1047, 0.55f, 0.25f), Samples(0.12f), 0.5f);
  Finish(s, -19 - Headroom, -1 - Headroom);
  return s;
}

Signal Click() {
  Rng rng(13);
  Signal s = Tone(0.04f, 1900, 1500, 0.0003f, 0.004f);
  MixInto(s, Tone(0.04f, 420, 380, 0.0005f, 0.008f), 0, 0.5f);
  MixInto(s, BandNoise(rng, 0.004f, 4000, 0.7f), 0, 0.3f);
  Finish(s, -20 - Headroom, -1 - Headroom);
  return s;
}

// ---- ambient calls -------------------------------------------------------

Signal Chirp(float f0, float f1, float seconds, float vibrato) {
  Signal s(static_cast<size_t>(Samples(seconds)), 0.0f);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / Rate, x = t / seconds;
    const float f = f0 + (f1 - f0) * x + vibrato * Sin(TwoPi * 35 * t);
    phase += TwoPi * f / Rate;
    const float env = Sin(3.14159f * x);
    s[i] = (Sin(phase) + 0.15f * Sin(2 * phase)) * env * env;
  }
  return s;
}

Signal BirdTrill() {
  Signal s;
  // Chirps of 45 ms every 70 ms leave 25 ms gaps. The span narrows and the level falls as it goes:
  // the first runs from 3000 to 4400 Hz at level 1, the ninth from 3480 to 4080 Hz at 0.6.
  for (int i = 0; i < 9; ++i) MixInto(s, Chirp(3000 + 60 * i, 4400 - 40 * i, 0.045f, 80), Samples(0.07f * i), 1 - 0.05f * i);
  FadeEdges(s, 0.005f, 0.05f);
  return s;
}

Signal BirdWhistle() {
  Signal s;
  MixInto(s, Chirp(3900, 3750, 0.32f, 20), 0, 1.0f);
  MixInto(s, Chirp(3250, 3150, 0.36f, 30), Samples(0.38f), 0.9f);
  return s;
}

Signal BirdWarble() {
  Rng rng(20);
  Signal s;
  float at = 0;
  for (int i = 0; i < 7; ++i) {
    const float f = static_cast<float>(rng.Range(2200, 3900));
    const float len = static_cast<float>(rng.Range(0.06, 0.14));
    MixInto(s, Chirp(f, f * static_cast<float>(rng.Range(0.8, 1.25)), len, 150), Samples(at), 0.8f);
    // Moves past the note just placed plus a gap of 20 to 60 ms, so notes do not overlap.
    at += len + static_cast<float>(rng.Range(0.02, 0.06));
  }
  return s;
}

Signal DoveCoo() {
  Signal s;
  const float parts[3][3] = {{520, 0.0f, 0.28f}, {600, 0.35f, 0.45f}, {500, 0.9f, 0.35f}};
  for (const auto& p : parts) {
    Signal coo(static_cast<size_t>(Samples(p[2])), 0.0f);
    float phase = 0;
    for (size_t i = 0; i < coo.size(); ++i) {
      const float t = i / Rate, x = t / p[2];
      phase += TwoPi * p[0] * (1 + 0.04f * Sin(3.14159f * x)) / Rate;
      const float env = Pow(Sin(3.14159f * x), 1.5f);
      coo[i] = (Sin(phase) + 0.3f * Sin(2 * phase) + 0.1f * Sin(3 * phase)) * env;
    }
    MixInto(s, coo, Samples(p[1]), 1.0f);
  }
  return s;
}

// A pulse train through formants: a frog's croak.
Signal Croak(float pulseRate, float seconds, float formant1, float formant2, uint64_t seed) {
  Rng rng(seed);
  Signal s(static_cast<size_t>(Samples(seconds)), 0.0f);
  Biquad a = Biquad::BandPass(formant1, 5), b = Biquad::BandPass(formant2, 6);
  float phase = 1;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / Rate, x = t / seconds;
    phase += pulseRate * (1 + 0.1f * Sin(3.14159f * x)) / Rate;
    float pulse = 0;
    if (phase >= 1) {
      phase -= 1;
      pulse = 1 + 0.2f * static_cast<float>(rng.Signed());
    }
    const float env = Pow(Sin(3.14159f * x), 0.6f);
    s[i] = (a.Step(pulse) + 0.5f * b.Step(pulse)) * env * 6;
  }
  return s;
}

Signal FrogRibbit() {
  Signal s;
  MixInto(s, Croak(38, 0.16f, 520, 1500, 21), 0, 1.0f);
  MixInto(s, Croak(44, 0.22f, 560, 1600, 22), Samples(0.22f), 1.0f);
  return s;
}

Signal Bullfrog() {
  // A deep croak: only the low part of the pulse train.
  Signal s = Croak(95, 0.7f, 230, 480, 23);
  Biquad lp1 = Biquad::LowPass(1100, 0.7f), lp2 = Biquad::LowPass(1100, 0.7f);
  for (float& v : s) v = lp2.Step(lp1.Step(v));
  return s;
}

Signal TreeFrogs() {
  Signal s;
  // Each call has its own seed, 24 to 27, so the pulse strengths differ from one call to the next.
  // At 0.09 s long and 0.16 s apart they stay separate.
  for (int i = 0; i < 4; ++i) MixInto(s, Croak(160, 0.09f, 2100, 3200, 24 + i), Samples(0.16f * i), 1 - 0.1f * i);
  Biquad lp = Biquad::LowPass(5000, 0.7f);
  for (float& v : s) v = lp.Step(v);
  return s;
}

Signal Crickets() {
  Signal s(static_cast<size_t>(Samples(1.5f)), 0.0f);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / Rate;
    phase += TwoPi * 4600 / Rate;
    const float group = std::fmod(t, 0.36f);
    const float pulse = group < 0.12f ? Pow(Sin(3.14159f * std::fmod(group, 0.04f) / 0.04f), 2.0f) : 0.0f;
    s[i] = Sin(phase) * pulse;
  }
  FadeEdges(s, 0.2f, 0.3f);
  return s;
}

Signal Insects() {
  Rng rng(30);
  Signal s(static_cast<size_t>(Samples(1.8f)), 0.0f);
  Biquad bp = Biquad::BandPass(6200, 6);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / Rate;
    const float am = 0.5f + 0.5f * Sin(TwoPi * 190 * t);
    const float env = Pow(Sin(3.14159f * t / 1.8f), 2.0f);
    s[i] = (bp.Step(static_cast<float>(rng.Signed())) * 3 + 0.3f * Sin(TwoPi * 6200 * t)) * am * env;
  }
  return s;
}

Signal Drip(float pitch, int echoes) {
  Signal s;
  Signal one = Tone(0.12f, pitch, pitch * 2.4f, 0.002f, 0.025f);
  for (int e = 0; e <= echoes; ++e) MixInto(s, one, Samples(0.19f * e), Pow(0.38f, static_cast<float>(e)));
  Biquad lp = Biquad::LowPass(4000, 0.7f);
  for (float& v : s) v = lp.Step(v);
  return s;
}

Signal Drips() {
  Signal s;
  MixInto(s, Drip(900, 2), 0, 1.0f);
  MixInto(s, Drip(1250, 1), Samples(0.42f), 0.8f);
  MixInto(s, Drip(760, 2), Samples(0.95f), 0.9f);
  return s;
}

Signal Wind(bool whistle) {
  Rng rng(whistle ? 41 : 40);
  const float seconds = whistle ? 2.2f : 2.8f;
  Signal s(static_cast<size_t>(Samples(seconds)), 0.0f);
  const Signal gust = SlowNoise(rng, seconds, 1.5f);
  Biquad bp = Biquad::BandPass(500, 1.5f);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / Rate, x = t / seconds;
    const float env = Pow(Sin(3.14159f * x), 1.6f) * (0.7f + 0.3f * gust[i]);
    bp.Retune(Biquad::BandPass(420 + 500 * Sin(3.14159f * x) + 120 * gust[i], whistle ? 6.0f : 1.5f));
    float v = bp.Step(static_cast<float>(rng.Signed()));
    if (whistle) {
      phase += TwoPi * (720 + 60 * gust[i]) / Rate;
      v = v * 1.5f + 0.12f * Sin(phase);
    }
    s[i] = v * env;
  }
  return s;
}

Signal Bubbles() {
  Rng rng(50);
  Signal s;
  float at = 0;
  for (int i = 0; i < 9; ++i) {
    // Later bubbles tend higher, by up to 32 percent for the ninth. Each tone then doubles its
    // pitch while it sounds.
    const float f = static_cast<float>(rng.Range(500, 1100)) * (1 + i * 0.04f);
    MixInto(s, Tone(0.07f, f, f * 2.0f, 0.002f, 0.018f), Samples(at), static_cast<float>(rng.Range(0.5, 1.0)));
    at += static_cast<float>(rng.Range(0.05, 0.13));
  }
  return s;
}

}  // namespace

std::vector<NamedSound> MakeSounds() {
  std::vector<NamedSound> out;
  auto add = [&](const char* name, Signal s, bool loops) { out.push_back({std::string("Dat/") + name, ToPcm(s), loops}); };
  // The warnings and the calls of the pond are made as loud, A-weighted, as
  // the beds they must be heard over: the heartbeat as the crawl,
  // the distant thunder a little under the rain, a call played at its
  // loudest well over the crawl.
  const Signal crawl = Crawl(), rain = Rain();
  const float crawlHeard = Decibels(HeardRms(crawl)), rainHeard = Decibels(HeardRms(rain));
  add("loop.wav", crawl, true);
  add("drop.wav", Plop(), false);
  add("eat.wav", Munch(), false);
  add("freeze.wav", Shimmer(), false);
  add("popo.wav", Pop(), false);
  add("die.wav", Groan(), false);
  add("thunder1.wav", Thunder(true), false);
  add("rainloop.wav", rain, true);
  add("thunder2.wav", Thunder(false, rainHeard - 2), false);
  add("beat.wav", Heartbeat(crawlHeard + 6), true);
  add("fade.wav", Swell(), false);
  add("laser.wav", Laser(), false);
  add("warp.wav", Warp(), false);
  add("speedup.wav", Sweep(true), false);
  add("speedown.wav", Sweep(false), false);
  add("lifeup.wav", Jingle(), false);
  add("start.wav", Chime(), false);
  // Calls of the pond in daylight; the game plays them at random volumes.
  Signal calls[14] = {BirdTrill(), BirdWhistle(), BirdWarble(), DoveCoo(), FrogRibbit(), Bullfrog(), TreeFrogs(),
                      Crickets(),  Insects(),     Drip(1000, 3), Drips(),  Wind(false), Wind(true),  Bubbles()};
  for (int i = 0; i < 14; ++i) {
    FinishHeard(calls[i], crawlHeard + 4, -1 - Headroom);
    add(("env" + std::to_string(i + 1) + ".wav").c_str(), calls[i], false);
  }
  add("select.wav", Click(), false);
  return out;
}

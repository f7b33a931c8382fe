// Every sound loads with the game's WAV reader as 22,050 Hz 16-bit PCM, has
// no DC offset, peaks at or below -1 dBFS, is about as loud as the others of
// its group, and the loops join without a jump. The warnings and the calls of
// the pond are heard over the sounds they play with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/loudness.h"
#include "platform/wave_reader.h"

namespace {

struct SoundFile {
  const char* name;
  bool loops;
  bool ambient;
};

const SoundFile Sounds[] = {
    {"loop", true, false},      {"drop", false, false},     {"eat", false, false},     {"freeze", false, false},
    {"popo", false, false},     {"die", false, false},      {"thunder1", false, false}, {"rainloop", true, false},
    {"thunder2", false, false}, {"beat", true, false},      {"fade", false, false},    {"laser", false, false},
    {"warp", false, false},     {"speedup", false, false},  {"speedown", false, false}, {"lifeup", false, false},
    {"start", false, false},    {"select", false, false},   {"env1", false, true},     {"env2", false, true},
    {"env3", false, true},      {"env4", false, true},      {"env5", false, true},     {"env6", false, true},
    {"env7", false, true},      {"env8", false, true},      {"env9", false, true},     {"env10", false, true},
    {"env11", false, true},     {"env12", false, true},     {"env13", false, true},    {"env14", false, true},
};

// Loads through the game's reader; empty on any failure.
std::vector<int16_t> LoadWave(const std::string& gamePath, plat::WaveFormat* formatOut) {
  plat::RiffFile* file = nullptr;
  plat::WaveFormat* format = nullptr;
  plat::RiffChunk riff{}, data{};
  if (plat::WaveOpen(gamePath.c_str(), &file, &format, &riff) != plat::WaveOk) return {};
  *formatOut = *format;
  std::vector<int16_t> samples;
  if (plat::WaveStartData(file, &riff, &data) == plat::WaveOk) {
    std::vector<uint8_t> bytes(data.size);
    uint32_t read = 0;
    if (plat::WaveRead(file, data.size, bytes.data(), &data, &read) == plat::WaveOk && read == bytes.size()) {
      samples.resize(bytes.size() / 2);
      for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
  }
  plat::WaveClose(&file, &format);
  return samples;
}

// A second-order filter section (the usual cookbook forms).
struct Section {
  double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

Section HighShelf(double freq, double gainDb) {
  const double a = std::pow(10.0, gainDb / 40), w = 2 * M_PI * freq / 22050;
  const double cw = std::cos(w), sa = 2 * std::sqrt(a) * std::sin(w) / 2 * std::sqrt(2.0);
  const double a0 = (a + 1) - (a - 1) * cw + sa;
  return {a * ((a + 1) + (a - 1) * cw + sa) / a0, -2 * a * ((a - 1) + (a + 1) * cw) / a0,
          a * ((a + 1) + (a - 1) * cw - sa) / a0, 2 * ((a - 1) - (a + 1) * cw) / a0, ((a + 1) - (a - 1) * cw - sa) / a0};
}

Section HighPass(double freq, double q) {
  const double w = 2 * M_PI * freq / 22050, cw = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
  return {(1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0};
}

// Loudness of the part that is heard, as a loudness meter weighs it (the
// K-weighting of broadcast meters: +4 dB above about 1.7 kHz, nothing below
// 40 Hz): RMS of the 50 ms windows within 20 dB of the loudest, in dB.
double ActiveLevel(const std::vector<int16_t>& s) {
  Section shelf = HighShelf(1681, 4), low = HighPass(38, 0.5);
  const size_t win = 1102;
  std::vector<double> energy;
  for (size_t at = 0; at < s.size(); at += win) {
    double e = 0;
    const size_t end = std::min(s.size(), at + win);
    for (size_t i = at; i < end; ++i) {
      const double v = low.Step(shelf.Step(s[i] / 32768.0));
      e += v * v;
    }
    energy.push_back(e / static_cast<double>(end - at));
  }
  const double top = *std::max_element(energy.begin(), energy.end());
  double sum = 0;
  int n = 0;
  for (double e : energy)
    if (e >= top * 0.01) {
      sum += e;
      ++n;
    }
  return 10 * std::log10(sum / n);
}

void PrintTo(const SoundFile& sf, std::ostream* os) { *os << sf.name; }

class SoundFiles : public ::testing::TestWithParam<SoundFile> {
 protected:
  void SetUp() override { EnterBuildDir(); }
};

}  // namespace

TEST_P(SoundFiles, LoadsCleanAndLevelled) {
  const SoundFile& sf = GetParam();
  plat::WaveFormat format{};
  const std::vector<int16_t> s = LoadWave(std::string("DAT\\") + sf.name + ".wav", &format);
  ASSERT_GT(s.size(), 200u) << sf.name;
  EXPECT_EQ(format.formatTag, plat::WaveFormatPcm);
  EXPECT_EQ(format.channels, 1);
  EXPECT_EQ(format.samplesPerSec, 22050u);
  EXPECT_EQ(format.bitsPerSample, 16);
  EXPECT_EQ(format.blockAlign, 2);

  int peak = 0;
  double sum = 0;
  for (int16_t v : s) {
    peak = std::max(peak, std::abs(static_cast<int>(v)));
    sum += v;
  }
  const double peakDb = 20 * std::log10(peak / 32768.0);
  const double dc = sum / static_cast<double>(s.size()) / 32768.0;
  const double level = ActiveLevel(s);
  std::printf("%-9s %6.2f s  peak %6.2f dBFS  loudness %6.2f dB  dc %+.6f\n", sf.name, s.size() / 22050.0, peakDb,
              level, dc);
  EXPECT_LE(peakDb, -1.0);
  EXPECT_LT(std::fabs(dc), 0.002);
  // Matched levels, so that none is startling, and 4 dB under what they
  // were alone, so that several at once still fit: effects and loops
  // between -29 and -19 (the crawl and the rain, heard for long, at the
  // quiet end). The ambient calls are levelled against the crawl (below).
  if (!sf.ambient) {
    EXPECT_GT(level, -29);
    EXPECT_LT(level, -19);
  }
  if (!sf.loops) {
    // One-shots start and end in silence: no click when they begin or stop.
    EXPECT_LT(std::abs(s.front()), 200);
    EXPECT_LT(std::abs(s.back()), 200);
    return;
  }
  // A loop runs from its last sample into its first: that step must look
  // like any other step of the sound, not a jump.
  double stepEnergy = 0;
  for (size_t i = 1; i < s.size(); ++i) stepEnergy += std::pow(s[i] - s[i - 1], 2.0);
  const double typicalStep = std::sqrt(stepEnergy / static_cast<double>(s.size() - 1));
  const double join = std::fabs(static_cast<double>(s.front()) - s.back());
  EXPECT_LE(join, 4 * typicalStep + 20) << "join " << join << " typical step " << typicalStep;
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundFiles, ::testing::ValuesIn(Sounds),
                         [](const ::testing::TestParamInfo<SoundFile>& info) { return std::string(info.param.name); });

TEST(SoundFiles, AmbientCallsAreFourteenDifferentSounds) {
  EnterBuildDir();
  std::vector<std::vector<int16_t>> calls;
  for (int i = 1; i <= 14; ++i) {
    plat::WaveFormat format{};
    calls.push_back(LoadWave("DAT\\env" + std::to_string(i) + ".wav", &format));
    ASSERT_FALSE(calls.back().empty());
  }
  for (size_t i = 0; i < calls.size(); ++i)
    for (size_t j = i + 1; j < calls.size(); ++j) EXPECT_NE(calls[i], calls[j]) << "env" << i + 1 << " and env" << j + 1;
}

namespace {

std::vector<double> Heard(const char* name) {
  plat::WaveFormat format{};
  return AsSignal(LoadWave(std::string("DAT\\") + name + ".wav", &format));
}

}  // namespace

// The heartbeat and the distant thunder are warnings: most of their energy
// must lie where laptop and phone speakers play (above 150 Hz), none of it
// in the lowest octave that only shakes the cone, at their old lengths.
TEST(SoundFiles, WarningsLieWhereSmallSpeakersPlay) {
  EnterBuildDir();
  const struct {
    const char* name;
    double seconds;
  } warnings[] = {{"beat", 0.75}, {"thunder2", 3.2}};
  for (const auto& warning : warnings) {
    const std::vector<double> s = Heard(warning.name);
    ASSERT_FALSE(s.empty()) << warning.name;
    const double above150 = 1 - EnergyShareBelow(s, 22050, 150);
    const double below40 = EnergyShareBelow(s, 22050, 40);
    std::printf("%-9s above 150 Hz %4.1f%%  below 40 Hz %4.1f%%\n", warning.name, 100 * above150, 100 * below40);
    EXPECT_GE(above150, 0.35) << warning.name;
    EXPECT_LE(below40, 0.02) << warning.name;
    EXPECT_NEAR(s.size() / 22050.0, warning.seconds, 0.001) << warning.name;
  }
}

// Heard A-weighted, the heartbeat stands up to the crawl loop it plays over
// and the distant thunder to the rain; each call of the pond, at the loudest
// of its random volumes (full), is heard over the crawl.
TEST(SoundFiles, WarningsAndCallsAreHeardOverTheirBeds) {
  EnterBuildDir();
  const double crawl = HeardLevel(Heard("loop"), 22050);
  const double rain = HeardLevel(Heard("rainloop"), 22050);
  const double beat = HeardLevel(Heard("beat"), 22050);
  const double thunder = HeardLevel(Heard("thunder2"), 22050);
  std::printf("heard: crawl %.2f  beat %.2f  rain %.2f  thunder2 %.2f dB\n", crawl, beat, rain, thunder);
  EXPECT_GE(beat, crawl - 1);
  EXPECT_GE(thunder, rain - 4);
  for (int i = 1; i <= 14; ++i) {
    const std::string name = "env" + std::to_string(i);
    const double call = HeardLevel(Heard(name.c_str()), 22050);
    std::printf("heard: %-5s %.2f dB (crawl %+.2f)\n", name.c_str(), call, call - crawl);
    EXPECT_GE(call, crawl + 2) << name;
  }
}

// The game screen's per-frame pixel work, portable, SSE2 and AVX2, beside a
// memcpy of the same bytes; and the sound mixer with eight sounds playing.

#include "gamedev/screen_rows.h"
#include "platform/sound_device.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int PlanePixels = 400 * 300;

// The fixed seed makes the pixels the same for every instruction set, so their times can be
// compared.
std::vector<uint32_t> RandomPixels(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> pixels(count);
  for (uint32_t& p : pixels) {
    p = random();
  }
  return pixels;
}

// One call handles the whole plane as a single run of pixels. A null table means that this
// instruction set is not available, and the benchmark is skipped instead of failing.
void Afterglow(benchmark::State& state, const gamedev::ScreenRows* rows) {
  if (rows == nullptr) {
    state.SkipWithError("not available");
    return;
  }
  const std::vector<uint32_t> draw = RandomPixels(PlanePixels, 1);
  std::vector<uint32_t> display = RandomPixels(PlanePixels, 2);
  for (auto _ : state) {
    // The display buffer is not refilled between rounds, so each round works on what the one
    // before left in it.
    rows->afterglow(display.data(), draw.data(), PlanePixels);
    benchmark::DoNotOptimize(display.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * PlanePixels * 4);
}

void DoubleFrame32(benchmark::State& state, const gamedev::ScreenRows* rows) {
  if (rows == nullptr) {
    state.SkipWithError("not available");
    return;
  }
  const std::vector<uint32_t> plane = RandomPixels(PlanePixels, 3);
  std::vector<uint32_t> screen(gamedev::ScreenWidth * gamedev::ScreenHeight);
  for (auto _ : state) {
    for (int y = 0; y < 300; ++y) {
      // Plane row y goes to screen rows 2y and 2y + 1, so row 299 ends in 598 and 599. The row
      // function doubles only across; the memcpy after it makes the lower row.
      uint32_t* upper = screen.data() + 2 * y * gamedev::ScreenWidth;
      rows->doubleRow32(upper, plane.data() + y * 400);
      std::memcpy(upper + gamedev::ScreenWidth, upper, gamedev::ScreenWidth * 4);
    }
    benchmark::DoNotOptimize(screen.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * gamedev::ScreenWidth * gamedev::ScreenHeight * 4);
}

void DoubleFrame16(benchmark::State& state, const gamedev::ScreenRows* rows) {
  if (rows == nullptr) {
    state.SkipWithError("not available");
    return;
  }
  // Static because the two tables take 256 KB together, which is a lot for a stack. They are built
  // before the loop and so are not timed.
  static uint16_t red[65536], greenBlue[65536];
  gamedev::BuildConversionTables(false, red, greenBlue);
  const std::vector<uint32_t> plane = RandomPixels(PlanePixels, 4);
  std::vector<uint16_t> screen(gamedev::ScreenWidth * gamedev::ScreenHeight);
  for (auto _ : state) {
    for (int y = 0; y < 300; ++y) {
      uint16_t* upper = screen.data() + 2 * y * gamedev::ScreenWidth;
      rows->doubleRow16(upper, plane.data() + y * 400, red, greenBlue, false);
      std::memcpy(upper + gamedev::ScreenWidth, upper, gamedev::ScreenWidth * 2);
    }
    benchmark::DoNotOptimize(screen.data());
  }
  // Counts the bytes written to the screen, two a pixel, which is also the size given to this
  // benchmark's memcpy below.
  state.SetBytesProcessed(int64_t(state.iterations()) * gamedev::ScreenWidth * gamedev::ScreenHeight * 2);
}

// The bandwidth limit: the same number of bytes written.
void MemcpyBytes(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// One second of 22,050 Hz stereo output with eight sounds of mixed formats:
// silent (range 0), or loud sines whose sum the limiter must hold under the
// ceiling all the time (range 1).
void MixEightSounds(benchmark::State& state) {
  const bool loud = state.range(0) != 0;
  plat::UseSoundDouble(true);
  plat::CreateSoundDevice();
  plat::SetSoundCooperativeLevel(plat::SoundLevelPriority);
  plat::CreatePrimarySoundBuffer();
  // The fields depend on each other: 2 channels of 16 bits make 4 bytes a frame, and 22,050 frames
  // make 88,200 bytes a second.
  plat::WaveFormat output{1, 2, 22050, 88200, 4, 16, 0};
  plat::SetPrimarySoundFormat(output);
  const int rates[] = {11025, 22050, 44100, 22050};
  // Mixes the formats: odd sounds are stereo, the first four 16-bit, the rest 8-bit. Sound 5, for
  // example, is 8-bit stereo at 22,050 Hz, so 2 bytes a frame and a buffer of 44,100 bytes. Each
  // buffer holds one second.
  for (int i = 0; i < 8; ++i) {
    const uint16_t channels = static_cast<uint16_t>(1 + i % 2);
    const uint16_t bits = static_cast<uint16_t>(i < 4 ? 16 : 8);
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    const uint32_t rate = static_cast<uint32_t>(rates[i % 4]);
    plat::WaveFormat format{1, channels, rate, rate * align, align, bits, 0};
    plat::SoundBuffer* buffer = plat::CreateSoundBuffer(format, rate * align, 0xC8);
    if (loud) {
      uint8_t* bytes = nullptr;
      uint32_t length = 0;
      buffer->Lock(&bytes, &length);
      for (uint32_t at = 0; at < length; at += bits / 8) {
        // The whole-number division gives the frame, so both channels of a frame get the same
        // value. The tones are 220 Hz, 440 Hz and so on up to 1,760 Hz; each fits a whole number
        // of waves into its one-second buffer, so the loop has no jump.
        const double wave = std::sin(at / align * 2 * 3.14159265 * 220 * (i + 1) / rate);
        if (bits == 8) {
          // 8-bit samples are unsigned around 128, here from 28 to 228; 16-bit ones are signed and
          // stored low byte first.
          bytes[at] = static_cast<uint8_t>(128 + 100 * wave);
        } else {
          const int16_t sample = static_cast<int16_t>(25000 * wave);
          bytes[at] = static_cast<uint8_t>(sample);
          bytes[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8);
        }
      }
      buffer->Unlock();
    }
    buffer->SetVolume(-300 * i);
    buffer->SetPan(-1000 + 250 * i);
    // Looping keeps all eight sounds playing however many rounds the library asks for.
    buffer->Play(plat::SoundPlayLooping);
  }
  std::vector<int16_t> out(22050 * 2);
  for (auto _ : state) {
    plat::MixSoundDouble(out.data(), 22050);
    benchmark::DoNotOptimize(out.data());
  }
  // An item is one output frame, so items per second divided by 22,050 tells how many times faster
  // than real time the mixer runs.
  state.SetItemsProcessed(int64_t(state.iterations()) * 22050);
  // Releases the device so that the next run, silent or loud, starts with a new one and its own
  // eight buffers.
  plat::ReleaseSoundDevice();
}

}  // namespace

BENCHMARK_CAPTURE(Afterglow, portable, &gamedev::PortableScreenRows);
BENCHMARK_CAPTURE(Afterglow, sse2, gamedev::Sse2ScreenRows());
BENCHMARK_CAPTURE(Afterglow, avx2, gamedev::Avx2ScreenRows());
// The same copy is registered under each group's name with the byte count that group handles, here
// 400 x 300 x 4 = 480,000, so that it is listed beside the group.
BENCHMARK(MemcpyBytes)->Name("Afterglow/memcpy")->Arg(PlanePixels * 4);
BENCHMARK_CAPTURE(DoubleFrame32, portable, &gamedev::PortableScreenRows);
BENCHMARK_CAPTURE(DoubleFrame32, sse2, gamedev::Sse2ScreenRows());
BENCHMARK_CAPTURE(DoubleFrame32, avx2, gamedev::Avx2ScreenRows());
BENCHMARK(MemcpyBytes)->Name("DoubleFrame32/memcpy")->Arg(gamedev::ScreenWidth * gamedev::ScreenHeight * 4);
BENCHMARK_CAPTURE(DoubleFrame16, portable, &gamedev::PortableScreenRows);
BENCHMARK_CAPTURE(DoubleFrame16, sse2, gamedev::Sse2ScreenRows());
BENCHMARK_CAPTURE(DoubleFrame16, avx2, gamedev::Avx2ScreenRows());
BENCHMARK(MemcpyBytes)->Name("DoubleFrame16/memcpy")->Arg(gamedev::ScreenWidth * gamedev::ScreenHeight * 2);
BENCHMARK(MixEightSounds)->Arg(0)->Arg(1);

BENCHMARK_MAIN();

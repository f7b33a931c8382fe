// The present of one 800 x 600 picture through each path, and the scaler at
// 1920 x 1080, each beside a memcpy of the bytes it writes.
//
// The pixel work alone runs anywhere. The real window's presents (the
// framebuffer's paths, and for comparison SDL's renderer, which is what the
// program used before) need a display: run under Xvfb, e.g.
//   Xvfb :123 -screen 0 1920x1080x24 & DISPLAY=:123 bench/run
// They count the processor time of the whole process, all threads, since a
// renderer on a software GL works in threads of its own.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/display_surface.h"
#include "platform/picture_scaler.h"
#include "platform/pixel_expand.h"
#include "platform/sdl_window.h"
#include "platform/window.h"

namespace {

constexpr int Width = 800;
constexpr int Height = 600;
constexpr int ScaledWidth = 1440;  // 800 x 600 fitted to 1920 x 1080
constexpr int ScaledHeight = 1080;

template <typename Pixel>
std::vector<Pixel> RandomPicture(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Pixel> picture(count);
  for (Pixel& p : picture) {
    p = Pixel(random() & 0x00FFFFFF);
  }
  return picture;
}

void MemcpyBytes(benchmark::State& state) {
  const size_t bytes = size_t(state.range(0));
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// The front end's 1:1 present: 16-bit picture widened into a 32-bit frame.
void Widen565(benchmark::State& state, void (*widen)(uint32_t*, const uint16_t*, int)) {
  const std::vector<uint16_t> picture = RandomPicture<uint16_t>(Width * Height, 1);
  std::vector<uint32_t> frame(Width * Height);
  for (auto _ : state) {
    for (int row = 0; row < Height; ++row) {
      widen(frame.data() + row * Width, picture.data() + row * Width, Width);
    }
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetLabel("vs MemcpyBytes/1920000");
}

// The change test of a still picture: every row compared, none written.
void CompareStill(benchmark::State& state) {
  const std::vector<uint16_t> picture = RandomPicture<uint16_t>(Width * Height, 2);
  const std::vector<uint16_t> shown = picture;
  for (auto _ : state) {
    int changed = 0;
    for (int row = 0; row < Height; ++row) {
      changed += std::memcmp(picture.data() + row * Width, shown.data() + row * Width, Width * 2) != 0;
    }
    benchmark::DoNotOptimize(changed);
  }
  state.SetLabel("vs MemcpyBytes/960000");
}

void Scale(benchmark::State& state, void (*scale)(const plat::ScaleJob&)) {
  const std::vector<uint32_t> picture = RandomPicture<uint32_t>(Width * Height, 3);
  std::vector<uint32_t> frame(size_t(ScaledWidth) * ScaledHeight);
  const plat::ScaleJob job = plat::WholePictureScaleJob(picture.data(), Width, Height, frame.data(), ScaledWidth, ScaledHeight);
  for (auto _ : state) {
    scale(job);
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetLabel("vs MemcpyBytes/6220800,Scale/sdl_linear");
}

// SDL's own linear stretch of the same picture to the same size: the plain
// library scaler beside ours.
void ScaleSdlLinear(benchmark::State& state) {
  std::vector<uint32_t> picture = RandomPicture<uint32_t>(Width * Height, 3);
  std::vector<uint32_t> frame(size_t(ScaledWidth) * ScaledHeight);
  SDL_Surface* const source = SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), Width, Height, 32, Width * 4,
                                                                 SDL_PIXELFORMAT_RGB888);
  SDL_Surface* const target = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), ScaledWidth, ScaledHeight, 32,
                                                                 ScaledWidth * 4, SDL_PIXELFORMAT_RGB888);
  for (auto _ : state) {
    SDL_SoftStretchLinear(source, nullptr, target, nullptr);
    benchmark::DoNotOptimize(frame.data());
  }
  SDL_FreeSurface(source);
  SDL_FreeSurface(target);
  state.SetLabel("vs MemcpyBytes/6220800");
}

// --- the real window ------------------------------------------------------

intptr_t IgnoreMessages(plat::WindowHandle, uint32_t, uintptr_t, intptr_t) {
  return 0;
}

bool OpenRealWindow(benchmark::State& state) {
  const char* const display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') {
    state.SkipWithError("no display (run under Xvfb)");
    return false;
  }
  if (plat::MainWindow() == nullptr && plat::CreateMainWindow("Nibblestar bench", Width, Height, IgnoreMessages) == nullptr) {
    state.SkipWithError("no window");
    return false;
  }
  return true;
}

void PumpEvents() {
  plat::Message message;
  while (plat::PeekMessage(message)) {
    plat::GetMessage(message);
  }
}

// One picture presented through the display surfaces into a window of the
// given size; two pictures alternate, so every present sends them whole.
void PresentReal(benchmark::State& state, plat::SurfaceFormat format, int windowWidth, int windowHeight,
                 plat::PresentPath wanted) {
  if (!OpenRealWindow(state)) {
    return;
  }
  plat::SetWindowedSize(windowWidth, windowHeight);
  if (plat::OpenDisplaySurface(Width, Height, false, format) != plat::SurfaceError::None) {
    state.SkipWithError("the surface did not open");
    return;
  }
  for (int i = 0; i < 20; ++i) {
    PumpEvents();
    SDL_Delay(10);
  }
  const size_t bytes = size_t(Width) * Height * size_t(plat::BytesPerPixel(format));
  std::vector<uint8_t> pictures[2];
  for (int i = 0; i < 2; ++i) {
    const std::vector<uint32_t> random = RandomPicture<uint32_t>(bytes / 4, uint32_t(10 + i));
    pictures[i].resize(bytes);
    std::memcpy(pictures[i].data(), random.data(), bytes);
  }
  const int pitch = Width * plat::BytesPerPixel(format);
  int which = 0;
  for (auto _ : state) {
    plat::PresentDisplayPicture(pictures[which].data(), pitch);
    which ^= 1;
  }
  if (plat::LastPresentPath() != wanted) {
    state.SkipWithError("the present took another path (window size not granted?)");
  }
  plat::CloseDisplaySurface();
  state.SetLabel(wanted == plat::PresentPath::Scaled ? "vs MemcpyBytes/6220800" : "vs MemcpyBytes/1920000");
}

// What the program did before: a streaming texture on SDL's renderer (the
// GL one under Xvfb, on a software GL), updated and presented.
void PresentRenderer(benchmark::State& state) {
  if (!OpenRealWindow(state)) {
    return;
  }
  SDL_Window* const window = plat::MainSdlWindow();
  SDL_SetWindowSize(window, Width, Height);
  SDL_ShowWindow(window);
  SDL_Renderer* const renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_Texture* const texture =
      renderer != nullptr
          ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, Width, Height)
          : nullptr;
  if (texture == nullptr) {
    state.SkipWithError("no renderer");
    return;
  }
  const std::vector<uint16_t> picture = RandomPicture<uint16_t>(Width * Height, 4);
  for (auto _ : state) {
    SDL_UpdateTexture(texture, nullptr, picture.data(), Width * 2);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  state.SetLabel("vs MemcpyBytes/1920000");
}

}  // namespace

BENCHMARK(MemcpyBytes)->Arg(960000)->Arg(Width * Height * 4)->Arg(ScaledWidth * ScaledHeight * 4);
BENCHMARK_CAPTURE(Widen565, plain, plat::ExpandRow565Plain);
BENCHMARK_CAPTURE(Widen565, fast, plat::ExpandRow565);
BENCHMARK(CompareStill);
BENCHMARK_CAPTURE(Scale, plain, plat::ScalePicturePlain);
BENCHMARK_CAPTURE(Scale, fast, plat::ScalePicture);
BENCHMARK(ScaleSdlLinear)->Name("Scale/sdl_linear");
BENCHMARK_CAPTURE(PresentReal, direct32, plat::SurfaceFormat::Xrgb8888, Width, Height, plat::PresentPath::Direct)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(PresentReal, widened565, plat::SurfaceFormat::Rgb565, Width, Height, plat::PresentPath::Widened)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(PresentReal, scaled565_1920x1080, plat::SurfaceFormat::Rgb565, 1920, 1080,
                  plat::PresentPath::Scaled)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(PresentRenderer)->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK_MAIN();

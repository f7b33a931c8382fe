// The game renderer's hot paths beside their baselines: memcpy of the same
// bytes, and pixman's composite of the same size for the blend and the add.
//
// Each benchmark is named operation/set, the set being the rows or spans it
// runs on (portable, sse2, avx2; words for the quad spans). Its label names
// its baselines ("vs a,b"); bench/run prints the ratios.

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gamedev/draw.h"
#include "gamedev/pixel_rows.h"
#include "gamedev/quad_spans.h"
#include "gamedev/ripple.h"
#include "gamedev/ripple_rows.h"
#include "gamedev/texture.h"
#include "gamedev/textured_quad.h"

#if defined(NIBBLE_HAVE_PIXMAN)
#include <pixman.h>
#endif

namespace {

constexpr int PlanePixels = gamedev::PlaneWidth * gamedev::PlaneHeight;
// This is the size in bytes of one whole plane at 4 bytes a pixel. It is both the argument Memcpy
// is registered with and the amount each whole-plane pass reports, so the rates can be compared
// directly.
constexpr int64_t PlaneBytes = PlanePixels * sizeof(uint32_t);
// 100 quads of 10 by 10 pixels at 4 bytes each make 40000 bytes. This must follow the loop and
// corners in RunBeans.
constexpr int64_t BeanBytes = 100 * 10 * 10 * sizeof(uint32_t);
constexpr int64_t GlowBytes = 192 * 192 * sizeof(uint32_t);

// Must give the name the library builds for Memcpy with an argument, such as "Memcpy/40000", since
// the labels refer to their baseline by it.
std::string MemcpyName(int64_t bytes) {
  return "Memcpy/" + std::to_string(bytes);
}

void Memcpy(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  // Both buffers are written before timing starts, so the loop does not pay for the first touch of
  // their pages.
  std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    // Letting the pointer escape and then clobbering memory makes the compiler treat the copied
    // bytes as read, so it cannot drop the copy.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
// Each byte count passed to MemcpyName in a label needs its argument here, or the label names a
// baseline that never ran.
BENCHMARK(Memcpy)->Arg(PlaneBytes)->Arg(BeanBytes)->Arg(GlowBytes);

// A full-plane picture with a tenth of its pixels the colour key.
gamedev::GameImage* PlanePicture() {
  // Built on the first call and kept for the whole run. The fixed seed gives every row set, and
  // the pixman planes, the same picture.
  static gamedev::GameImage* image = [] {
    gamedev::GameImage* made = gamedev::CreateGameImage(gamedev::PlaneWidth, gamedev::PlaneHeight);
    std::mt19937 random(1);
    for (int i = 0; i < PlanePixels; ++i) {
      made->pixels[i] = random() % 10 == 0 ? gamedev::ColorKey : random() & 0x00FFFFFF;
    }
    return made;
  }();
  return image;
}

// The seed and mask match those PixmanPlanes uses for its target, so both sides start from the
// same pixel sequence.
void FillPlaneRandomly(gamedev::FramePlane& plane) {
  std::mt19937 random(2);
  for (uint32_t& pixel : plane.pixels) {
    pixel = random() & 0x00FFFFFF;
  }
}

// --- The image operations over the whole plane ----------------------------

struct BlitCase {
  const char* name;
  std::function<void(const gamedev::GameImage*)> draw;
  // Must be spelled exactly like the registered pixman function, because it goes into the label as
  // it stands.
  const char* library;  // the pixman baseline, if any
};

// The unqualified calls find the gamedev functions through their argument's type. The array needs
// static lifetime, since the registered benchmarks keep pointers to its elements until they run.
const BlitCase BlitCases[] = {
    {"BlitImage", [](const gamedev::GameImage* i) { BlitImage(0, 0, i); }, nullptr},
    {"BlitImageKeyed", [](const gamedev::GameImage* i) { BlitImageKeyed(0, 0, i); }, nullptr},
    {"BlitImageAdd", [](const gamedev::GameImage* i) { BlitImageAdd(0, 0, i); }, "PixmanAdd"},
    {"BlitImageSubtractKeyed", [](const gamedev::GameImage* i) { BlitImageSubtractKeyed(0, 0, i); }, nullptr},
    {"BlitImageFade", [](const gamedev::GameImage* i) { BlitImageFade(0, 0, i, 100); }, nullptr},
    {"BlitImageBlend", [](const gamedev::GameImage* i) { BlitImageBlend(0, 0, i, 100); },
     "PixmanOverConstantMask"},
    {"BlitImageBlendKeyed", [](const gamedev::GameImage* i) { BlitImageBlendKeyed(0, 0, i, 100); }, nullptr},
};

// The chosen rows and the draw plane are shared state, so every run sets both again before timing.
// The plane is filled once per run, and each pass draws over what the last one left.
void RunBlit(benchmark::State& state, const BlitCase* blit, const gamedev::PixelRows* rows) {
  gamedev::UsePixelRows(*rows);
  FillPlaneRandomly(gamedev::DrawPlane);
  const gamedev::GameImage* image = PlanePicture();
  for (auto _ : state) {
    blit->draw(image);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * PlaneBytes);
  std::string label = "vs " + MemcpyName(PlaneBytes);
  if (blit->library != nullptr) {
    label += std::string(",") + blit->library;
  }
  state.SetLabel(label);
}

#if defined(NIBBLE_HAVE_PIXMAN)

// Pixman works directly on the two vectors without copying them, so they must keep their storage
// for as long as the images exist.
struct PixmanPlanes {
  std::vector<uint32_t> sourceBits;
  std::vector<uint32_t> targetBits;
  pixman_image_t* source;
  pixman_image_t* target;
  pixman_image_t* mask;

  PixmanPlanes() : sourceBits(PlanePixels), targetBits(PlanePixels) {
    std::memcpy(sourceBits.data(), PlanePicture()->pixels, PlaneBytes);
    std::mt19937 random(2);
    for (uint32_t& pixel : targetBits) {
      pixel = random() & 0x00FFFFFF;
    }
    source = pixman_image_create_bits(PIXMAN_x8r8g8b8, gamedev::PlaneWidth, gamedev::PlaneHeight,
                                      sourceBits.data(), gamedev::PlaneWidth * 4);
    target = pixman_image_create_bits(PIXMAN_x8r8g8b8, gamedev::PlaneWidth, gamedev::PlaneHeight,
                                      targetBits.data(), gamedev::PlaneWidth * 4);
    // Pixman's colour channels have 16 bits. Multiplying by 257 repeats the 8-bit value in both
    // bytes: 100 becomes 25700, or 0x6464, the same 100/255 of full strength.
    const pixman_color_t alpha = {0, 0, 0, 100 * 257};
    mask = pixman_image_create_solid_fill(&alpha);
  }
  // The body runs before the members are destroyed, so the images are released while their pixels
  // still exist.
  ~PixmanPlanes() {
    pixman_image_unref(source);
    pixman_image_unref(target);
    pixman_image_unref(mask);
  }
};

// The source format has no alpha, so the mask alone sets the weight: about 100/255 of the source
// plus 155/255 of the target.
void PixmanOverConstantMask(benchmark::State& state) {
  PixmanPlanes planes;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, planes.source, planes.mask, planes.target, 0, 0, 0, 0, 0, 0,
                             gamedev::PlaneWidth, gamedev::PlaneHeight);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * PlaneBytes);
  state.SetLabel("vs " + MemcpyName(PlaneBytes));
}
BENCHMARK(PixmanOverConstantMask);

void PixmanAdd(benchmark::State& state) {
  PixmanPlanes planes;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_ADD, planes.source, nullptr, planes.target, 0, 0, 0, 0, 0, 0,
                             gamedev::PlaneWidth, gamedev::PlaneHeight);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * PlaneBytes);
  state.SetLabel("vs " + MemcpyName(PlaneBytes));
}
BENCHMARK(PixmanAdd);

#endif

// --- Textured quadrilaterals ----------------------------------------------

// A bean texture: round shapes on a transparent ground, so that the spans
// meet every coverage code, and a glow that fades out to its edge.
gamedev::Texture* BeanTexture() {
  static gamedev::Texture* texture = [] {
    gamedev::Texture* made = new gamedev::Texture;
    for (int v = 0; v < 128; ++v) {
      for (int u = 0; u < 128; ++u) {
        // Doubled distances from the middle of a 10-texel cell, odd numbers from -9 to 9, which
        // avoid halves.
        const int du = u % 10 * 2 - 9, dv = v % 10 * 2 - 9;
        made->texels[v * 128 + u] =
            du * du + dv * dv < 80 ? 0x00101010u * (u % 10 + 3) + 0x00400000u : 0x00FF00FFu;
      }
    }
    gamedev::ExpandTexture(made);
    return made;
  }();
  return texture;
}

gamedev::Texture* GlowTexture() {
  static gamedev::Texture* texture = [] {
    gamedev::Texture* made = new gamedev::Texture;
    for (int v = 0; v < 128; ++v) {
      for (int u = 0; u < 128; ++u) {
        const int du = u - 32, dv = v - 32;
        // The light is 255 at texel (32, 32), 191 sixteen texels away (256 / 4 = 64), and is held
        // at 0 once the squared distance reaches 1020. The multiplication below copies it into all
        // three colour bytes.
        const int light = std::max(0, 255 - (du * du + dv * dv) / 4);
        made->texels[v * 128 + u] = static_cast<uint32_t>(light * 0x00010101);
      }
    }
    gamedev::ExpandTexture(made);
    return made;
  }();
  return texture;
}

void RunBeans(benchmark::State& state, const gamedev::QuadSpans* spans) {
  gamedev::UseQuadSpans(*spans);
  FillPlaneRandomly(gamedev::DrawPlane);
  gamedev::ResetClipRect();
  const gamedev::Texture* texture = BeanTexture();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      // Rows of 20 quads cycle through five texture cells. For i = 47 this gives x = 138, y = 120
      // and u = 20. Quad and cell are both 10 wide, so the texture is not scaled.
      const int x = i % 20 * 19 + 5, y = i / 20 * 50 + 20, u = i % 5 * 10;
      gamedev::DrawTexturedQuadBlend(x, y, x + 9, y, x + 9, y + 9, x, y + 9, u, 0, u + 9, 0, u + 9, 9, u, 9,
                                     texture, 200);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * BeanBytes);
  state.SetLabel("vs " + MemcpyName(BeanBytes));
}

void RunGlow(benchmark::State& state, const gamedev::QuadSpans* spans) {
  gamedev::UseQuadSpans(*spans);
  FillPlaneRandomly(gamedev::DrawPlane);
  gamedev::ResetClipRect();
  const gamedev::Texture* texture = GlowTexture();
  for (auto _ : state) {
    // Corners 100 to 291 and 50 to 241 span 192 pixels each way, as GlowBytes counts, and stretch
    // 64 texels about threefold.
    gamedev::DrawTexturedQuadAdd(100, 50, 291, 50, 291, 241, 100, 241, 0, 0, 63, 0, 63, 63, 0, 63, texture);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * GlowBytes);
  state.SetLabel("vs " + MemcpyName(GlowBytes));
}

// --- The water ---------------------------------------------------------------

// Busy water: waves everywhere after 200 drops, the hardest case for the
// refraction's scattered reads. Game water: a few rings, as while beans sink.
void RunRipple(benchmark::State& state, const gamedev::RippleRows* rows, bool busy) {
  gamedev::UseRippleRows(*rows);
  FillPlaneRandomly(gamedev::ScenePlane);
  gamedev::Draw.target = &gamedev::DrawPlane;
  gamedev::ResetClipRect();
  gamedev::ClearRipple();
  std::mt19937 random(3);
  for (int i = 0; i < 200; ++i) {
    // Without `busy`, drops fall only at steps 0, 40, 80, 120 and 160, and the last has 40 steps
    // to spread before timing.
    if (busy || i % 40 == 0) {
      // The cast comes before the subtraction because the generator's result is unsigned; the
      // strength then runs from -255 to -318.
      gamedev::RippleDrop(random() % 390 + 5, random() % 290 + 5, 3, -255 - static_cast<int>(random() % 64));
    }
    gamedev::RippleStep();
  }
  for (auto _ : state) {
    gamedev::RippleStep();
    gamedev::RippleRender();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * PlaneBytes);
  state.SetLabel("vs " + MemcpyName(PlaneBytes));
}

// Initialising this constant runs the registrations before main starts, so the library already
// knows them when it runs.
const bool registered = [] {
  const std::pair<const char*, const gamedev::PixelRows*> pixelSets[] = {
      {"portable", &gamedev::PortablePixelRows},
      {"sse2", gamedev::Sse2PixelRows()},
      {"avx2", gamedev::Avx2PixelRows()}};
  for (const BlitCase& blit : BlitCases) {
    for (const auto& [setName, rows] : pixelSets) {
      // A null set is skipped. Building a std::string compares the characters of the name, not the
      // addresses.
      if (rows == nullptr || (blit.name == std::string("BlitImage") && rows != &gamedev::PortablePixelRows)) {
        continue;  // the plain copy is a memcpy whatever the rows
      }
      const std::string name = std::string(blit.name) + "/" + setName;
      // `blit` is a reference into BlitCases, so its address stays valid after this loop; a copy
      // made by the loop would not.
      benchmark::RegisterBenchmark(name.c_str(), RunBlit, &blit, rows);
    }
  }
  const std::pair<const char*, const gamedev::QuadSpans*> spanSets[] = {
      {"portable", &gamedev::PortableQuadSpans},
      {"words", &gamedev::WordQuadSpans},
      {"avx2", gamedev::Avx2QuadSpans()}};
  for (const auto& [setName, spans] : spanSets) {
    if (spans != nullptr) {
      benchmark::RegisterBenchmark((std::string("BeanQuadsBlend100/") + setName).c_str(), RunBeans, spans);
      benchmark::RegisterBenchmark((std::string("GlowQuadAdd192/") + setName).c_str(), RunGlow, spans);
    }
  }
  const std::pair<const char*, const gamedev::RippleRows*> rippleSets[] = {
      {"portable", &gamedev::PortableRippleRows},
      {"sse2", gamedev::Sse2RippleRows()},
      {"avx2", gamedev::Avx2RippleRows()}};
  for (const bool busy : {false, true}) {
    for (const auto& [setName, rows] : rippleSets) {
      if (rows != nullptr) {
        const std::string name = std::string(busy ? "RippleStepRenderBusy/" : "RippleStepRender/") + setName;
        benchmark::RegisterBenchmark(name.c_str(), RunRipple, rows, busy);
      }
    }
  }
  return true;
}();

}  // namespace

// Stays outside the unnamed namespace because it defines the program's main.
BENCHMARK_MAIN();

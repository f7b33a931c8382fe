// The game renderer's hot paths beside their baselines: memcpy of the same
// bytes, and pixman's composite of the same size for the blend and the add.
//
// Every benchmark's label names its baselines ("vs a,b"); bench/run prints
// the ratios.

#include <benchmark/benchmark.h>

#include <cstring>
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

constexpr int PlanePixels = PlaneWidth * PlaneHeight;
constexpr size_t PlaneBytes = PlanePixels * sizeof(uint32_t);

std::string MemcpyName(size_t bytes) {
  return "memcpy/" + std::to_string(bytes);
}

void Memcpy(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(Memcpy)->Arg(PlaneBytes)->Arg(100 * 10 * 10 * 4)->Arg(192 * 192 * 4);

// A full-plane picture with a tenth of its pixels the colour key.
GameImage* PlanePicture() {
  static GameImage* image = [] {
    GameImage* made = CreateGameImage(PlaneWidth, PlaneHeight);
    std::mt19937 random(1);
    for (int i = 0; i < PlanePixels; ++i) {
      made->pixels[i] = random() % 10 == 0 ? ColorKey : random() & 0x00FFFFFF;
    }
    return made;
  }();
  return image;
}

void FillPlaneRandomly(FramePlane& plane) {
  std::mt19937 random(2);
  for (uint32_t& pixel : plane.pixels) {
    pixel = random() & 0x00FFFFFF;
  }
}

const PixelRows* RowsFor(int64_t which) {
  switch (which) {
    case 0: return &PortablePixelRows;
    case 1: return Sse2PixelRows();
    default: return Avx2PixelRows();
  }
}

enum Blit { Copy, Keyed, Add, Blend, Fade, SubtractKeyed };

void BlitFullPlane(benchmark::State& state) {
  const Blit blit = static_cast<Blit>(state.range(0));
  const PixelRows* rows = RowsFor(state.range(1));
  if (rows == nullptr) {
    state.SkipWithError("not available on this processor");
    return;
  }
  UsePixelRows(*rows);
  FillPlaneRandomly(DrawPlane);
  GameImage* image = PlanePicture();
  for (auto _ : state) {
    switch (blit) {
      case Copy: BlitImage(0, 0, image); break;
      case Keyed: BlitImageKeyed(0, 0, image); break;
      case Add: BlitImageAdd(0, 0, image); break;
      case Blend: BlitImageBlend(0, 0, image, 100); break;
      case Fade: BlitImageFade(0, 0, image, 100); break;
      case SubtractKeyed: BlitImageSubtractKeyed(0, 0, image); break;
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(PlaneBytes));
  std::string label = "vs " + MemcpyName(PlaneBytes);
  if (blit == Blend) {
    label += ",PixmanOverConstantMask";
  } else if (blit == Add) {
    label += ",PixmanAdd";
  }
  state.SetLabel(label);
}

void BlitArguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"op", "rows"});
  for (int op = Copy; op <= SubtractKeyed; ++op) {
    for (int rows = 0; rows <= 2; ++rows) {
      if (op == Copy && rows > 0) {
        continue;  // the plain copy is memcpy whatever the rows
      }
      b->Args({op, rows});
    }
  }
}
BENCHMARK(BlitFullPlane)->Apply(BlitArguments);

#if defined(NIBBLE_HAVE_PIXMAN)

struct PixmanPlanes {
  pixman_image_t* source;
  pixman_image_t* target;
  pixman_image_t* mask;
  std::vector<uint32_t> sourceBits;
  std::vector<uint32_t> targetBits;

  PixmanPlanes() : sourceBits(PlanePixels), targetBits(PlanePixels) {
    std::memcpy(sourceBits.data(), PlanePicture()->pixels, PlaneBytes);
    std::mt19937 random(2);
    for (uint32_t& pixel : targetBits) {
      pixel = random() & 0x00FFFFFF;
    }
    source = pixman_image_create_bits(PIXMAN_x8r8g8b8, PlaneWidth, PlaneHeight, sourceBits.data(),
                                      PlaneWidth * 4);
    target = pixman_image_create_bits(PIXMAN_x8r8g8b8, PlaneWidth, PlaneHeight, targetBits.data(),
                                      PlaneWidth * 4);
    const pixman_color_t alpha = {0, 0, 0, 100 * 257};
    mask = pixman_image_create_solid_fill(&alpha);
  }
  ~PixmanPlanes() {
    pixman_image_unref(source);
    pixman_image_unref(target);
    pixman_image_unref(mask);
  }
};

void PixmanOverConstantMask(benchmark::State& state) {
  PixmanPlanes planes;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, planes.source, planes.mask, planes.target, 0, 0, 0, 0,
                             0, 0, PlaneWidth, PlaneHeight);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(PlaneBytes));
  state.SetLabel("vs " + MemcpyName(PlaneBytes));
}
BENCHMARK(PixmanOverConstantMask);

void PixmanAdd(benchmark::State& state) {
  PixmanPlanes planes;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_ADD, planes.source, nullptr, planes.target, 0, 0, 0, 0, 0,
                             0, PlaneWidth, PlaneHeight);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(PlaneBytes));
  state.SetLabel("vs " + MemcpyName(PlaneBytes));
}
BENCHMARK(PixmanAdd);

#endif

// A bean texture: round shapes on a transparent ground, so the spans meet
// every coverage code.
Texture* BeanTexture() {
  static Texture* texture = [] {
    Texture* made = new Texture;
    for (int v = 0; v < 128; ++v) {
      for (int u = 0; u < 128; ++u) {
        const int du = u % 10 * 2 - 9, dv = v % 10 * 2 - 9;
        made->texels[v * 128 + u] =
            du * du + dv * dv < 80 ? 0x00101010u * (u % 10 + 3) + 0x00400000u : 0x00FF00FFu;
      }
    }
    ExpandTexture(made);
    return made;
  }();
  return texture;
}

const QuadSpans* SpansFor(int64_t which) {
  return which == 0 ? &PortableQuadSpans : FastQuadSpans();
}

void BeanQuadsBlend(benchmark::State& state) {
  const QuadSpans* spans = SpansFor(state.range(0));
  if (spans == nullptr) {
    state.SkipWithError("no faster spans");
    return;
  }
  UseQuadSpans(*spans);
  FillPlaneRandomly(DrawPlane);
  Texture* texture = BeanTexture();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      const int x = i % 20 * 19 + 5, y = i / 20 * 50 + 20, u = i % 5 * 10;
      DrawTexturedQuadBlend(x, y, x + 9, y, x + 9, y + 9, x, y + 9, u, 0, u + 9, 0, u + 9, 9, u, 9,
                            texture, 200);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 100 * 10 * 10 * 4);
  state.SetLabel("vs " + MemcpyName(100 * 10 * 10 * 4));
}
BENCHMARK(BeanQuadsBlend)->ArgName("spans")->Arg(0)->Arg(1);

void GlowQuadAdd(benchmark::State& state) {
  const QuadSpans* spans = SpansFor(state.range(0));
  if (spans == nullptr) {
    state.SkipWithError("no faster spans");
    return;
  }
  UseQuadSpans(*spans);
  FillPlaneRandomly(DrawPlane);
  Texture* texture = BeanTexture();
  for (auto _ : state) {
    DrawTexturedQuadAdd(100, 50, 291, 50, 291, 241, 100, 241, 0, 0, 63, 0, 63, 63, 0, 63, texture);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 192 * 192 * 4);
  state.SetLabel("vs " + MemcpyName(192 * 192 * 4));
}
BENCHMARK(GlowQuadAdd)->ArgName("spans")->Arg(0)->Arg(1);

const RippleRows* RippleRowsFor(int64_t which) {
  switch (which) {
    case 0: return &PortableRippleRows;
    case 1: return Sse2RippleRows();
    default: return Avx2RippleRows();
  }
}

void RippleStepAndRender(benchmark::State& state) {
  const RippleRows* rows = RippleRowsFor(state.range(0));
  if (rows == nullptr) {
    state.SkipWithError("not available on this processor");
    return;
  }
  UseRippleRows(*rows);
  FillPlaneRandomly(ScenePlane);
  DrawTarget = &DrawPlane;
  ResetClipRect();
  ClearRipple();
  std::mt19937 random(3);
  for (int i = 0; i < 200; ++i) {
    RippleDrop(random() % 390 + 5, random() % 290 + 5, 3, static_cast<int>(random() % 1100) - 300);
    RippleStep();
  }
  for (auto _ : state) {
    RippleStep();
    RippleRender();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(PlaneBytes));
  state.SetLabel("vs " + MemcpyName(PlaneBytes));
}
BENCHMARK(RippleStepAndRender)->ArgName("rows")->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();

// One whole game frame: the composition of a busy arena at night under rain
// (a 24-segment worm with its glow, 200 beans of which five are dropping in,
// 100 stones, 30 effects, the moon, the golden light, the water stirred)
// and its presentation at 800 x 600, beside a memcpy of the bytes the frame's
// planes hold.

#include "game/arena.h"
#include "game/cell_drawing.h"
#include "game/effects.h"
#include "game/game_assets.h"
#include "game/game_frame.h"
#include "game/golden_light.h"
#include "game/worm.h"
#include "gamedev/draw.h"
#include "gamedev/game_screen.h"
#include "gamedev/ripple.h"
#include "platform/display_surface.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int PlaneBytes = PlaneWidth * PlaneHeight * 4;
// Scene, draw and display planes, the two water grids and the doubled
// 800 x 600 picture.
constexpr int FrameBytes = 3 * PlaneBytes + 2 * PlaneWidth * PlaneHeight * 2 + 800 * 600 * 4;

struct ArenaCells {
  uint8_t cells[ArenaCellCount];
  int16_t dropCounter[ArenaCellCount];
  uint8_t effectCode[ArenaCellCount];
  int16_t effectCounter[ArenaCellCount];
};

std::vector<GameImage*> pictures;

// A round sprite: colour inside a circle, the colour key outside.
GameImage* Sprite(int width, int height, uint32_t color) {
  GameImage* image = CreateGameImage(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int dx = 2 * x + 1 - width, dy = 2 * y + 1 - height;
      image->pixels[y * width + x] = dx * dx + dy * dy <= width * width ? color : ColorKey;
    }
  }
  pictures.push_back(image);
  return image;
}

void FillTexture(Texture& texture, std::mt19937& random) {
  for (int v = 0; v < 128; ++v) {
    for (int u = 0; u < 128; ++u) {
      const int du = u % 10 - 5, dv = v % 10 - 5;
      texture.texels[v * 128 + u] =
          du * du + dv * dv < 20 ? (random() & 0x00FFFFFF) : ColorKey;
    }
  }
  ExpandTexture(&texture);
}

class BusyArena {
 public:
  BusyArena() {
    std::mt19937 random(7);
    Assets.ShadowImage = Sprite(10, 10, 0x00202020);
    Assets.StoneImage = Sprite(10, 10, 0x00706050);
    Assets.WormImage = Sprite(10, 10, 0x00408040);
    Assets.ScoreImage = Sprite(245, 11, 0x00C0B0A0);
    Assets.UpImage = Assets.DownImage = Assets.LeftImage = Assets.RightImage = Sprite(10, 10, 0x00F0F000);
    Assets.Add5Image = Sprite(14, 8, 0x0000F000);
    Assets.Add10Image = Assets.Add15Image = Assets.Add30Image = Assets.LifeUpImage = Sprite(18, 8, 0x0000F0F0);
    for (int i = 0; i < WormFrameCount; ++i) {
      Assets.WormGlowImages[i] = Sprite(10, 10, 0x00101010 * (i + 1));
      Assets.WormShadowImages[i] = Sprite(10, 10, 0x00080808 * (i + 1));
    }
    Assets.backgroundImage = CreateGameImage(PlaneWidth, PlaneHeight);
    for (int i = 0; i < PlaneWidth * PlaneHeight; ++i) {
      Assets.backgroundImage->pixels[i] = random() & 0x00FFFFFF;
    }
    FillTexture(Assets.BeanTexture, random);
    FillTexture(Assets.BrightTexture, random);

    for (int i = 0; i < ArenaCellCount; ++i) {
      Arena.cells[i] = CellEmpty;
      Arena.dropCounter[i] = 0;
      Arena.effectCode[i] = EffectNone;
      Arena.effectCounter[i] = 0;
    }
    // The worm across the middle rows; beans, stones and effects elsewhere.
    auto freeCell = [&random]() {
      for (;;) {
        const int cell = static_cast<int>(random() % ArenaCellCount);
        const int row = cell % ArenaRows;
        if (Arena.cells[cell] == CellEmpty && Arena.effectCode[cell] == EffectNone &&
            (row < 13 || row > 17)) {
          return cell;
        }
      }
    };
    for (int i = 0; i < 200; ++i) {
      const int cell = freeCell();
      Arena.cells[cell] = static_cast<uint8_t>(random() % 6);
      Arena.dropCounter[cell] = static_cast<int16_t>(i < 5 ? 6 + random() % 58 : 0);
    }
    for (int i = 0; i < 100; ++i) {
      Arena.cells[freeCell()] = CellStone;
    }
    const uint8_t effects[] = {EffectAdd5, EffectAdd10, EffectAdd15, EffectAdd30,
                               EffectLifeUp, EffectPop, 0, 1, 2, 3};
    for (int i = 0; i < 30; ++i) {
      const int cell = freeCell();
      Arena.effectCode[cell] = effects[i % 10];
      Arena.effectCounter[cell] = static_cast<int16_t>(random() % 8);
    }
    std::memcpy(saved.cells, Arena.cells, sizeof saved.cells);
    std::memcpy(saved.dropCounter, Arena.dropCounter, sizeof saved.dropCounter);
    std::memcpy(saved.effectCode, Arena.effectCode, sizeof saved.effectCode);
    std::memcpy(saved.effectCounter, Arena.effectCounter, sizeof saved.effectCounter);

    std::memset(&Worm, 0, sizeof Worm);
    Worm.length = 24;
    // Twelve segments along row 15 going right, the rest back along row 16.
    for (int i = 0; i < WormMaxSegments; ++i) {
      Worm.x[i] = i < 12 ? 330 - 10 * i : 220 + 10 * (i - 12);
      Worm.y[i] = i < 12 ? 150 : 160;
      Worm.dir[i] = i < 12 ? DirRight : DirLeft;
    }
    Worm.started = true;
    Worm.step = StepNormal;
    savedWorm = Worm;

    Weather.lightLevel = NightLight;  // the largest glow
    Weather.dayTimer = 2900;          // the moon at its brightest
    Weather.skySide = false;
    GoldenLight = {20, 100, 100, 0, 0, 0};
    savedLight = GoldenLight;

    plat::UseDisplayDouble(true);
    WindowedFlag = 1;
    opened = OpenGameScreen();
    ClearRipple();
  }

  ~BusyArena() {
    ReleaseScreenObjects();
    for (GameImage* image : pictures) {
      FreeGameImage(image);
    }
    pictures.clear();
    FreeGameImage(Assets.backgroundImage);
    Assets.backgroundImage = nullptr;
  }

  // Back to the busy arena, with the rain's two drops of a tick.
  void Restore(std::mt19937& random) {
    std::memcpy(Arena.cells, saved.cells, sizeof saved.cells);
    std::memcpy(Arena.dropCounter, saved.dropCounter, sizeof saved.dropCounter);
    std::memcpy(Arena.effectCode, saved.effectCode, sizeof saved.effectCode);
    std::memcpy(Arena.effectCounter, saved.effectCounter, sizeof saved.effectCounter);
    Worm = savedWorm;
    GoldenLight = savedLight;
    for (int drop = 0; drop < 2; ++drop) {
      RippleDrop(static_cast<int>(random() % 400), static_cast<int>(random() % 300), 3,
                 static_cast<int>(random() & 0xFF));
    }
  }

  bool opened = false;

 private:
  ArenaCells saved;
  WormData savedWorm;
  GoldenLightData savedLight;
};

void WholeFrame(benchmark::State& state) {
  BusyArena arena;
  if (!arena.opened) {
    state.SkipWithError("the game screen did not open");
    return;
  }
  std::mt19937 random(11);
  // Let the water fill with rings first.
  for (int i = 0; i < 50; ++i) {
    arena.Restore(random);
    DrawPlayFrame();
  }
  for (auto _ : state) {
    arena.Restore(random);
    DrawPlayFrame();
    PresentFrame();
    benchmark::DoNotOptimize(DisplayPlane.pixels);
  }
  state.SetLabel("vs Memcpy/" + std::to_string(FrameBytes) + ",Memcpy/" +
                 std::to_string(3 * PlaneBytes));
}
BENCHMARK(WholeFrame)->Unit(benchmark::kMicrosecond);

void ComposeOnly(benchmark::State& state) {
  BusyArena arena;
  std::mt19937 random(11);
  for (auto _ : state) {
    arena.Restore(random);
    DrawPlayFrame();
    benchmark::DoNotOptimize(DrawPlane.pixels);
  }
  state.SetLabel("vs Memcpy/" + std::to_string(3 * PlaneBytes));
}
BENCHMARK(ComposeOnly)->Unit(benchmark::kMicrosecond);

// The frame's largest pieces one by one, on the busy arena after the water
// has filled with rings (the same state WholeFrame runs in).
enum class Piece { Present, RippleRender, Beans, Shadows };

void FramePiece(benchmark::State& state, Piece piece) {
  BusyArena arena;
  if (!arena.opened) {
    state.SkipWithError("the game screen did not open");
    return;
  }
  std::mt19937 random(11);
  for (int i = 0; i < 50; ++i) {
    arena.Restore(random);
    DrawPlayFrame();
  }
  for (auto _ : state) {
    switch (piece) {
      case Piece::Present:
        PresentFrame();
        break;
      case Piece::RippleRender:
        Draw.target = &DrawPlane;
        RippleRender();
        break;
      case Piece::Beans:
        state.PauseTiming();
        arena.Restore(random);
        state.ResumeTiming();
        Draw.target = &ScenePlane;
        DrawBeans();
        break;
      case Piece::Shadows:
        Draw.target = &ScenePlane;
        DrawShadows();
        break;
    }
    benchmark::DoNotOptimize(DisplayPlane.pixels);
    benchmark::DoNotOptimize(DrawPlane.pixels);
    benchmark::DoNotOptimize(ScenePlane.pixels);
  }
  Draw.target = &DrawPlane;
}
BENCHMARK_CAPTURE(FramePiece, Present, Piece::Present)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FramePiece, RippleRender, Piece::RippleRender)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FramePiece, Beans, Piece::Beans)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FramePiece, Shadows, Piece::Shadows)->Unit(benchmark::kMicrosecond);

// The bandwidth limit: the same number of bytes copied.
void Memcpy(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(Memcpy)->Arg(FrameBytes)->Arg(3 * PlaneBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

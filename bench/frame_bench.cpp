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

// Four bytes a pixel. With planes of 400 x 300 this is 480,000 bytes, and FrameBytes comes to
// 1,440,000 for the three planes, 480,000 for two grids of 2-byte cells and 1,920,000 for the
// doubled picture: 3,840,000 in all.
constexpr int PlaneBytes = gamedev::PlaneWidth * gamedev::PlaneHeight * 4;
// Scene, draw and display planes, the two water grids and the doubled
// 800 x 600 picture.
constexpr int FrameBytes =
    3 * PlaneBytes + 2 * gamedev::PlaneWidth * gamedev::PlaneHeight * 2 + 800 * 600 * 4;

// A copy of the four arena arrays that a frame starts from. Restore copies sizeof of these members
// into game::Arena, so element types and lengths must stay equal to those of the arena.
struct ArenaCells {
  uint8_t cells[game::ArenaCellCount];
  int16_t dropCounter[game::ArenaCellCount];
  uint8_t effectCode[game::ArenaCellCount];
  int16_t effectCounter[game::ArenaCellCount];
};

// Owns what Sprite makes, one entry an image. Several asset pointers may share an image, so
// freeing goes through this list and not through game::Assets, and each sprite is freed once.
std::vector<gamedev::GameImage*> pictures;

// A round sprite: colour inside a circle, the colour key outside.
gamedev::GameImage* Sprite(int width, int height, uint32_t color) {
  gamedev::GameImage* image = gamedev::CreateGameImage(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Twice the distance from the centre, which keeps the half pixel in whole numbers: at width
      // 10, dx runs from -9 to 9. The radius comes from the width alone. In a 10 x 10 sprite the
      // corner gives 81 + 81 = 162 > 100 and is keyed out; in the 245 x 11 one even the corner
      // gives 59,536 + 100 <= 60,025, so that sprite is solid.
      const int dx = 2 * x + 1 - width, dy = 2 * y + 1 - height;
      image->pixels[y * width + x] = dx * dx + dy * dy <= width * width ? color : gamedev::ColorKey;
    }
  }
  pictures.push_back(image);
  return image;
}

// Covers the 128 x 128 texture with discs on a 10-texel grid, each texel inside a disc a random
// colour and the rest the colour key. As 128 is no multiple of 10, the last disc of each row and
// column is cut after 8 texels.
void FillTexture(gamedev::Texture& texture, std::mt19937& random) {
  for (int v = 0; v < 128; ++v) {
    for (int u = 0; u < 128; ++u) {
      const int du = u % 10 - 5, dv = v % 10 - 5;
      texture.texels[v * 128 + u] = du * du + dv * dv < 20 ? (random() & 0x00FFFFFF) : gamedev::ColorKey;
    }
  }
  ExpandTexture(&texture);
}

// Sets up the global game state for one benchmark run and takes it down again. The constructor
// fills the assets, the arena, the worm and the lights, keeps copies of what Restore puts back,
// and then opens the screen. As all of it lives in globals, only one BusyArena may exist at a
// time.
class BusyArena {
 public:
  BusyArena() {
    // The fixed seed gives the same arena in every run. Background, textures and cells draw from
    // this one generator in turn, so an added or removed draw, or another plane size, moves
    // everything placed after it.
    std::mt19937 random(7);
    game::Assets.ShadowImage = Sprite(10, 10, 0x00202020);
    game::Assets.StoneImage = Sprite(10, 10, 0x00706050);
    game::Assets.WormImage = Sprite(10, 10, 0x00408040);
    game::Assets.ScoreImage = Sprite(245, 11, 0x00C0B0A0);
    // One sprite behind four pointers; Sprite lists it once, so it is also freed once.
    game::Assets.UpImage = game::Assets.DownImage = game::Assets.LeftImage = game::Assets.RightImage =
        Sprite(10, 10, 0x00F0F000);
    game::Assets.Add5Image = Sprite(14, 8, 0x0000F000);
    game::Assets.Add10Image = game::Assets.Add15Image = game::Assets.Add30Image = game::Assets.LifeUpImage =
        Sprite(18, 8, 0x0000F0F0);
    for (int i = 0; i < game::WormFrameCount; ++i) {
      // The factor brightens all three channels alike: 0x101010, 0x202020, 0x303030 and so on.
      // They stay separate as long as i + 1 is below 16; from there a channel would carry into the
      // next.
      game::Assets.WormGlowImages[i] = Sprite(10, 10, 0x00101010 * (i + 1));
      game::Assets.WormShadowImages[i] = Sprite(10, 10, 0x00080808 * (i + 1));
    }
    // Made without Sprite and so not in the pictures list; the destructor frees it by itself.
    game::Assets.backgroundImage = gamedev::CreateGameImage(gamedev::PlaneWidth, gamedev::PlaneHeight);
    for (int i = 0; i < gamedev::PlaneWidth * gamedev::PlaneHeight; ++i) {
      game::Assets.backgroundImage->pixels[i] = random() & 0x00FFFFFF;
    }
    FillTexture(game::Assets.BeanTexture, random);
    FillTexture(game::Assets.BrightTexture, random);

    // All four arrays are cleared before anything is placed, because freeCell decides by what it
    // reads in cells and effectCode.
    for (int i = 0; i < game::ArenaCellCount; ++i) {
      game::Arena.cells[i] = game::CellEmpty;
      game::Arena.dropCounter[i] = 0;
      game::Arena.effectCode[i] = game::EffectNone;
      game::Arena.effectCounter[i] = 0;
    }
    // The worm across the middle rows; beans, stones and effects elsewhere.
    auto freeCell = [&random]() {
      // Tries random cells until one is free. It does not mark the cell, so the caller must fill
      // it before asking again, and the loop ends only while free cells are left outside the
      // worm's band.
      for (;;) {
        const int cell = static_cast<int>(random() % game::ArenaCellCount);
        const int row = cell % game::ArenaRows;
        // Cells are numbered down the columns, so the remainder by ArenaRows is the row. Rows 13
        // to 17 stay empty: the worm lies on 15 and 16, with a margin around it.
        if (game::Arena.cells[cell] == game::CellEmpty && game::Arena.effectCode[cell] == game::EffectNone &&
            (row < 13 || row > 17)) {
          return cell;
        }
      }
    };
    for (int i = 0; i < 200; ++i) {
      const int cell = freeCell();
      game::Arena.cells[cell] = static_cast<uint8_t>(random() % 6);
      // The first five beans get a counter from 6 to 63 and are the ones dropping in; the other
      // 195 get 0 and lie still.
      game::Arena.dropCounter[cell] = static_cast<int16_t>(i < 5 ? 6 + random() % 58 : 0);
    }
    for (int i = 0; i < 100; ++i) {
      game::Arena.cells[freeCell()] = game::CellStone;
    }
    // Ten codes for 30 effects, so each code appears three times.
    const uint8_t effects[] = {game::EffectAdd5, game::EffectAdd10, game::EffectAdd15, game::EffectAdd30,
                               game::EffectLifeUp, game::EffectPop, 0, 1, 2, 3};
    for (int i = 0; i < 30; ++i) {
      const int cell = freeCell();
      game::Arena.effectCode[cell] = effects[i % 10];
      game::Arena.effectCounter[cell] = static_cast<int16_t>(random() % 8);
    }
    // Taken once the arena is complete and before any frame is drawn, so that every Restore leads
    // back to exactly this state.
    std::memcpy(saved.cells, game::Arena.cells, sizeof saved.cells);
    std::memcpy(saved.dropCounter, game::Arena.dropCounter, sizeof saved.dropCounter);
    std::memcpy(saved.effectCode, game::Arena.effectCode, sizeof saved.effectCode);
    std::memcpy(saved.effectCounter, game::Arena.effectCounter, sizeof saved.effectCounter);

    std::memset(&game::Worm, 0, sizeof game::Worm);
    game::Worm.length = 24;
    // Twelve segments along row 15 going right, the rest back along row 16.
    for (int i = 0; i < game::WormMaxSegments; ++i) {
      // The worm is folded: segments 0 to 11 run from x = 330 down to 220, and 12 to 23 from 220
      // back to 330 one row lower, so 11 and 12 touch at the fold. The entries past length 24 are
      // filled by the same formula.
      game::Worm.x[i] = i < 12 ? 330 - 10 * i : 220 + 10 * (i - 12);
      game::Worm.y[i] = i < 12 ? 150 : 160;
      game::Worm.dir[i] = i < 12 ? game::DirRight : game::DirLeft;
    }
    game::Worm.started = true;
    game::Worm.step = game::StepNormal;
    savedWorm = game::Worm;

    // Weather is set once and is not among the things Restore puts back.
    game::Weather.lightLevel = game::NightLight;  // the largest glow
    game::Weather.dayTimer = 2900;                // the moon at its brightest
    game::Weather.skySide = false;
    game::GoldenLight = {20, 100, 100, 0, 0, 0};
    savedLight = game::GoldenLight;

    // The display double and the windowed flag are chosen before the screen is opened, since
    // opening is the step that needs them.
    plat::UseDisplayDouble(true);
    gamedev::WindowedFlag = 1;
    opened = gamedev::OpenGameScreen();
    gamedev::ClearRipple();
  }

  ~BusyArena() {
    gamedev::ReleaseScreenObjects();
    for (gamedev::GameImage* image : pictures) {
      FreeGameImage(image);
    }
    // The list outlives this object. Without the clear, the next BusyArena's destructor would free
    // these images a second time.
    pictures.clear();
    gamedev::FreeGameImage(game::Assets.backgroundImage);
    game::Assets.backgroundImage = nullptr;
  }

  // Back to the busy arena, with the rain's two drops of a tick.
  void Restore(std::mt19937& random) {
    std::memcpy(game::Arena.cells, saved.cells, sizeof saved.cells);
    std::memcpy(game::Arena.dropCounter, saved.dropCounter, sizeof saved.dropCounter);
    std::memcpy(game::Arena.effectCode, saved.effectCode, sizeof saved.effectCode);
    std::memcpy(game::Arena.effectCounter, saved.effectCounter, sizeof saved.effectCounter);
    game::Worm = savedWorm;
    game::GoldenLight = savedLight;
    // The water is the one thing not set back: each call adds two drops to the rings already
    // there, at random places within 400 x 300.
    for (int drop = 0; drop < 2; ++drop) {
      gamedev::RippleDrop(static_cast<int>(random() % 400), static_cast<int>(random() % 300), 3,
                          static_cast<int>(random() & 0xFF));
    }
  }

  // The constructor cannot report to the benchmark, so it leaves the result here for WholeFrame
  // and FramePiece to check before they draw.
  bool opened = false;

 private:
  ArenaCells saved;
  game::WormData savedWorm;
  game::GoldenLightData savedLight;
};

// Times composition and presentation together. Restore runs inside the timed loop, so its copies
// and two drops are part of the result. The library may call this function several times with
// growing iteration counts, and each call builds and frees its own arena.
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
    game::DrawPlayFrame();
  }
  for (auto _ : state) {
    arena.Restore(random);
    game::DrawPlayFrame();
    gamedev::PresentFrame();
    benchmark::DoNotOptimize(gamedev::DisplayPlane.pixels);
  }
  // The names must match those under which Memcpy is registered below, arguments included, for the
  // ratios to find their baselines.
  state.SetLabel("vs Memcpy/" + std::to_string(FrameBytes) + ",Memcpy/" +
                 std::to_string(3 * PlaneBytes));
}
BENCHMARK(WholeFrame)->Unit(benchmark::kMicrosecond);

// The composition without the present. There is no warm-up here: the water starts flat and fills
// with rings while the clock runs.
void ComposeOnly(benchmark::State& state) {
  BusyArena arena;
  std::mt19937 random(11);
  for (auto _ : state) {
    arena.Restore(random);
    game::DrawPlayFrame();
    benchmark::DoNotOptimize(gamedev::DrawPlane.pixels);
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
  // Same seed and same 50 rounds as in WholeFrame, so 100 drops have fallen in the same places
  // when the timing starts.
  for (int i = 0; i < 50; ++i) {
    arena.Restore(random);
    game::DrawPlayFrame();
  }
  for (auto _ : state) {
    switch (piece) {
      case Piece::Present:
        gamedev::PresentFrame();
        break;
      case Piece::RippleRender:
        // Draw.target is global and the pieces draw to different planes, so each case that draws
        // sets it first.
        gamedev::Draw.target = &gamedev::DrawPlane;
        gamedev::RippleRender();
        break;
      case Piece::Beans:
        // The arena is put back before each drawing of the beans, with the clock stopped so that
        // only DrawBeans counts. The other pieces work on the state the last warm-up frame left.
        state.PauseTiming();
        arena.Restore(random);
        state.ResumeTiming();
        gamedev::Draw.target = &gamedev::ScenePlane;
        game::DrawBeans();
        break;
      case Piece::Shadows:
        gamedev::Draw.target = &gamedev::ScenePlane;
        game::DrawShadows();
        break;
    }
    benchmark::DoNotOptimize(gamedev::DisplayPlane.pixels);
    benchmark::DoNotOptimize(gamedev::DrawPlane.pixels);
    benchmark::DoNotOptimize(gamedev::ScenePlane.pixels);
  }
  // The target outlives this function, so it is put back for the benchmarks that follow.
  gamedev::Draw.target = &gamedev::DrawPlane;
}
BENCHMARK_CAPTURE(FramePiece, Present, Piece::Present)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FramePiece, RippleRender, Piece::RippleRender)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FramePiece, Beans, Piece::Beans)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FramePiece, Shadows, Piece::Shadows)->Unit(benchmark::kMicrosecond);

// The bandwidth limit: the same number of bytes copied.
void Memcpy(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0));
  // Both vectors are written when they are made, so their memory is already mapped when the timing
  // starts.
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

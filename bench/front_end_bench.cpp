// One frame of the main menu as the program draws it (the white fill, the
// background picture, the copyright line, the four button labels, the
// Tutorial panel of eight lines) and its present conversion, beside memcpy
// of the screen's bytes: one 800 x 600 RGB565 canvas, and two of them.
//
// Runs on the generated data of the build folder, with settings of its own.
// The fonts are the shipped files, asked for by face name; the face mapping
// beside the program is not read here, so the faces may be substitutes of
// the same size.

#include <benchmark/benchmark.h>

#include "memcpy_baseline.h"
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "shell/front_end_screen.h"
#include "frontend/menu_scene.h"
#include "media/display.h"
#include "media/pack_archive.h"
#include "settings/settings_store.h"

namespace {

constexpr size_t ScreenBytes = size_t(800) * 600 * 2;

BENCHMARK(CopyBytes)->Name("memcpy")->Arg(int64_t(ScreenBytes))->Arg(int64_t(2 * ScreenBytes));

void MainMenuFrame(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path settings = fs::temp_directory_path() / ("nibble_bench_" + std::to_string(::getpid()));
  fs::create_directories(settings);
  ::setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
  // Full screen stored, as the display is recorded: entering opens nothing.
  settings::WriteSettingDword(settings::SettingWindowedMode, 0);
  settings::WriteSettingDword(settings::SettingSound, 0);
  fs::current_path(NIBBLE_BUILD_DIR);
  media::CreateCanvas(&shell::ScreenCanvas, 800, 600);
  media::OpenPack("Dat\\Image.xpf");  // as the logo leaves it for the menu
  if (!frontend::MenuScene.Enter()) {
    state.SkipWithError("the menu could not be entered (no game data in the build folder?)");
    return;
  }
  shell::InputState.mouseX = 150;  // on Tutorial: its panel has eight lines
  shell::InputState.mouseY = 375;
  std::vector<uint8_t> surface(ScreenBytes);
  media::DisplayState.width = 800;
  media::DisplayState.height = 600;
  media::DisplayState.rowSkip = 0;
  for (auto _ : state) {
    frontend::MenuScene.Frame();
    media::PresentCopy(&shell::ScreenCanvas, surface.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel("vs memcpy/" + std::to_string(ScreenBytes) + ",memcpy/" + std::to_string(2 * ScreenBytes));
  frontend::MenuScene.Leave();
  media::ReleaseCanvas(&shell::ScreenCanvas);
  fs::remove_all(settings);
}
BENCHMARK(MainMenuFrame);

}  // namespace

BENCHMARK_MAIN();

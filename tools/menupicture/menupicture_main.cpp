// menupicture OUT.png [play|tutorial|settings|exit|none]
// Runs the real program without a window system or a sound device, on the
// hand-driven clock, with its own private settings: the logo is skipped, the
// pointer goes onto the button named (Play by default; "none" leaves it on
// the water), and the 800 x 600 picture the main menu then shows is written
// as PNG. Exits 0 when written, 2 on a bad argument or a failure.

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "frame_shots.h"
#include "frontend/menu_scene.h"
#include "platform/clocks.h"
#include "platform/display_surface.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "platform/sound_device.h"
#include "platform/window.h"
#include "settings/settings_store.h"
#include "shell/scene_step.h"

namespace {

// The middle of a button's cell always lies inside its label.
struct Point {
  const char* name;
  int x, y;
};
constexpr Point Points[] = {{"play", 150, 295},     {"tutorial", 150, 375}, {"settings", 150, 455},
                            {"exit", 150, 535},     {"none", 600, 560}};

int Fail(const std::string& text) {
  std::fprintf(stderr, "menupicture: %s\n", text.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    return Fail("usage: menupicture OUT.png [play|tutorial|settings|exit|none]");
  }
  const Point* point = &Points[0];
  if (argc == 3) {
    point = nullptr;
    for (const Point& p : Points) {
      if (std::strcmp(argv[2], p.name) == 0) point = &p;
    }
    if (point == nullptr) return Fail(std::string("no button ") + argv[2]);
  }
  std::error_code failure;
  const std::filesystem::path out = std::filesystem::absolute(argv[1], failure);
  // A private folder for the settings and the single-instance lock.
  char folder[] = "/tmp/menupicture-XXXXXX";
  if (mkdtemp(folder) == nullptr) return Fail("cannot make a folder in /tmp");
  setenv("XDG_CONFIG_HOME", folder, 1);
  setenv("XDG_RUNTIME_DIR", folder, 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  plat::UseManualClock(true);
  plat::UseScriptedMessages(true);
  plat::RecordMessageBoxes(true);
  plat::UseDisplayDouble(true);
  plat::UseSoundDouble(true);
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);

  app::RequestFirstScene();
  int code = 0;
  if (!app::Application.Create(nullptr)) {
    code = Fail("the program did not start");
  } else {
    plat::ScriptKeyPress(100, plat::VK_SPACE);  // past the logo
    plat::ScriptMessage(200, plat::WM_MOUSEMOVE, 0, plat::MousePosition(point->x, point->y));
    int exitCode = 0;
    bool running = true;
    while (running && plat::TimeGetTime() < 400) {
      running = app::PumpMessages(&exitCode);
      app::Application.Tick();
      plat::WaitMessageTimeout(std::max<uint32_t>(1, app::Application.MillisecondsUntilDue()));
    }
    std::string error;
    if (!running || shell::ActiveScene != &frontend::MenuScene) {
      code = Fail("the main menu did not come up");
    } else if (!WritePresentedPicture(out.string(), error)) {
      code = Fail(error);
    }
  }
  app::Application.Shutdown();
  plat::ReleaseSingleInstance();
  std::filesystem::remove_all(folder, failure);
  return code;
}

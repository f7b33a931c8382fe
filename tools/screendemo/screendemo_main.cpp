// Shows a 400 x 300 test picture on the game screen, doubled to 800 x 600:
// colour bars, grey steps, a fine checker and lines (for the doubling and
// its averages), and a white block sliding over black that leaves the
// afterglow's trail. The last frame stays up until the window is closed or
// the time is over.
//
//   screendemo [--frames N] [--hold SECONDS] [--tutorial] [--full] [--keys]
//
// With --keys the keyboard is read every frame and each press is printed
// with its scan code.

#include "settings/settings_store.h"
#include "gamedev/draw.h"
#include "game/tutorial.h"
#include "gamedev/game_devices.h"
#include "gamedev/game_screen.h"
#include "gamedev/keyboard.h"
#include "platform/clocks.h"
#include "platform/window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

bool quit = false;

intptr_t DemoWindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == plat::WM_DESTROY) {
    quit = true;
    return 0;
  }
  return plat::DefWindowProc(window, message, wParam, lParam);
}

void PumpMessages() {
  plat::Message message{};
  while (plat::PeekMessage(message)) {
    if (!plat::GetMessage(message)) {
      quit = true;
      return;
    }
    plat::TranslateMessage(message);
    plat::DispatchMessage(message);
  }
}

void PrintKeyPresses() {
  gamedev::PollKeyboard();
  for (uint8_t code = gamedev::NextKeyPress(); code != 0; code = gamedev::NextKeyPress()) {
    std::printf("key 0x%02X pressed\n", code);
  }
  std::fflush(stdout);
}

void DrawTestPicture(int frame) {
  gamedev::Draw.target = &gamedev::DrawPlane;
  gamedev::Draw.color = 0;
  gamedev::FillRect(0, 0, 399, 299);
  // Colour bars.
  const uint32_t bars[] = {0x00FFFFFF, 0x00FFFF00, 0x0000FFFF, 0x0000FF00,
                           0x00FF00FF, 0x00FF0000, 0x000000FF, 0x00000000};
  for (int i = 0; i < 8; ++i) {
    gamedev::Draw.color = bars[i];
    gamedev::FillRect(i * 50, 0, i * 50 + 49, 79);
  }
  // Grey steps and a red-to-blue ramp.
  for (int x = 0; x < 400; ++x) {
    gamedev::Draw.color = ((x * 255 / 399) & 0xF0) * 0x010101u;
    gamedev::DrawVLine(80, 119, x);
    const uint32_t t = static_cast<uint32_t>(x * 255 / 399);
    gamedev::Draw.color = ((255 - t) << 16) | t;
    gamedev::DrawVLine(120, 139, x);
  }
  // Checker of single pixels, and one-pixel lines two apart.
  for (int y = 140; y < 180; ++y) {
    for (int x = 0; x < 200; ++x) {
      gamedev::Draw.color = ((x + y) % 2 == 0) ? 0x00FFFFFF : 0;
      gamedev::PutPixel(x, y);
    }
  }
  for (int x = 200; x < 400; x += 2) {
    gamedev::Draw.color = 0x00FFFFFF;
    gamedev::DrawVLine(140, 179, x);
  }
  gamedev::Draw.color = 0x00FFFF00;
  gamedev::DrawRect(0, 0, 399, 299);
  // The sliding block: its trail is the afterglow.
  const int x = 20 + (frame * 6) % 340;
  gamedev::Draw.color = 0x00FFFFFF;
  gamedev::FillRect(x, 200, x + 29, 259);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 40;
  int holdSeconds = 20;
  bool tutorial = false;
  bool full = false;
  bool keys = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--hold") == 0 && i + 1 < argc) {
      holdSeconds = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--tutorial") == 0) {
      tutorial = true;
    } else if (std::strcmp(argv[i], "--full") == 0) {
      full = true;
    } else if (std::strcmp(argv[i], "--keys") == 0) {
      keys = true;
    } else {
      std::fprintf(stderr, "usage: screendemo [--frames N] [--hold SECONDS] [--tutorial] [--full] [--keys]\n");
      return 2;
    }
  }
  // The demo keeps its settings apart from the player's.
  const std::string config = (std::filesystem::temp_directory_path() / "nibblestar-screendemo").string();
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  settings::WriteSettingDword(settings::SettingWindowedMode, full ? 0 : 1);

  plat::WindowHandle window = plat::CreateMainWindow("Nibblestar screen demo", 800, 600, DemoWindowProc);
  if (window == nullptr) {
    std::fprintf(stderr, "screendemo: no window\n");
    return 1;
  }
  plat::ShowWindow(window);
  gamedev::WindowedFlag = full ? 0 : 1;
  if (!gamedev::OpenGameDevices()) {
    std::fprintf(stderr, "screendemo: %s\n", gamedev::GameErrorText);
    gamedev::CloseGameDevices();
    return 1;
  }
  for (int frame = 0; frame < frames && !quit; ++frame) {
    PumpMessages();
    if (keys) {
      PrintKeyPresses();
    }
    DrawTestPicture(frame);
    gamedev::BlendFrame();
    if (tutorial) {
      game::DrawTutorialMark();
    }
    gamedev::ShowFrame();
    const uint32_t due = plat::TimeGetTime() + 40;
    while (!quit && static_cast<int32_t>(due - plat::TimeGetTime()) > 0) {
      plat::WaitMessageTimeout(due - plat::TimeGetTime());
      PumpMessages();
    }
  }
  std::printf("screendemo: %d frames shown, %u bits\n", frames, gamedev::ScreenBits);
  std::fflush(stdout);
  const uint32_t end = plat::TimeGetTime() + static_cast<uint32_t>(holdSeconds) * 1000;
  while (!quit && static_cast<int32_t>(end - plat::TimeGetTime()) > 0) {
    plat::WaitMessageTimeout(100);
    PumpMessages();
    if (keys) {
      PrintKeyPresses();
    }
  }
  gamedev::CloseGameDevices();
  plat::DestroyWindow(window);
  return 0;
}

// padplay: the whole program, as `nibblestar` runs it, with a virtual game
// controller that lines on standard input plug in and play:
//
//   plug                    a controller is plugged in ("plugged" on stdout)
//   unplug                  it is pulled out ("unplugged")
//   button NAME 1|0         press or let go: a, b, back, start, dpup, dpdown, dpleft, dpright
//   axis NAME VALUE         leftx or lefty, -32768..32767
//
// SDL's names of the controller's buttons and axes. The controller is SDL's
// virtual one, so it reaches the program through the same game-controller
// interface as a real pad.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "app/application.h"
#include "platform/single_instance.h"

namespace {

SDL_Joystick* Pad = nullptr;
int PadDevice = -1;

void Say(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

void Plug() {
  // The controller subsystem opens with the window's first look at its queue.
  while (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_Delay(10);
  PadDevice = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  Pad = PadDevice >= 0 ? SDL_JoystickOpen(PadDevice) : nullptr;
  Say(Pad != nullptr ? "plugged" : "cannot plug");
}

void Unplug() {
  if (Pad != nullptr) {
    SDL_JoystickClose(Pad);
    SDL_JoystickDetachVirtual(PadDevice);
    Pad = nullptr;
  }
  Say("unplugged");
}

void Play(const char* line) {
  char name[32] = {};
  int value = 0;
  if (std::sscanf(line, "button %31s %d", name, &value) == 2 && Pad != nullptr) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name);
    if (button != SDL_CONTROLLER_BUTTON_INVALID) SDL_JoystickSetVirtualButton(Pad, button, value != 0);
  } else if (std::sscanf(line, "axis %31s %d", name, &value) == 2 && Pad != nullptr) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name);
    if (axis != SDL_CONTROLLER_AXIS_INVALID) SDL_JoystickSetVirtualAxis(Pad, axis, static_cast<Sint16>(value));
  } else if (std::strncmp(line, "plug", 4) == 0) {
    Plug();
  } else if (std::strncmp(line, "unplug", 6) == 0) {
    Unplug();
  }
}

}  // namespace

int main() {
  app::RequestFirstScene();
  if (!app::Application.Create(nullptr)) {
    return 0;
  }
  std::thread([] {
    char line[128];
    while (std::fgets(line, sizeof line, stdin) != nullptr) Play(line);
  }).detach();
  const int exitCode = app::RunMessageLoop();
  plat::ReleaseSingleInstance();
  return exitCode;
}

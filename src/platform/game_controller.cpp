#include "platform/game_controller.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/clocks.h"
#include "platform/keyboard_device.h"
#include "platform/picture_scaler.h"
#include "platform/sdl_window.h"

namespace plat {

namespace {

struct Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
  PadState state;
  uint32_t stickDirection = 0;
};

// The stick's pointer while it leans: where it is, in window pixels, kept
// finer than a pixel so slow moves add up.
struct StickPointer {
  bool moving = false;
  double x = 0, y = 0;
  uint32_t lastMs = 0;
};

struct KeyOutput {
  uint32_t output;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
};

constexpr KeyOutput KeyOutputs[] = {
    {PadKeyUp, SDL_SCANCODE_UP, SDLK_UP},
    {PadKeyDown, SDL_SCANCODE_DOWN, SDLK_DOWN},
    {PadKeyLeft, SDL_SCANCODE_LEFT, SDLK_LEFT},
    {PadKeyRight, SDL_SCANCODE_RIGHT, SDLK_RIGHT},
    {PadKeyEnter, SDL_SCANCODE_RETURN, SDLK_RETURN},
    {PadMenuEnter, SDL_SCANCODE_RETURN, SDLK_RETURN},
    {PadKeySpace, SDL_SCANCODE_SPACE, SDLK_SPACE},
    {PadKeyBackspace, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE},
    {PadKeyEscape, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
};

// A stall longer than this (a slow frame, a suspended program) moves the
// pointer no further than this long a lean would.
constexpr uint32_t LongestPointerStepMs = 100;

bool SubsystemTried = false;
bool SubsystemOpen = false;
std::vector<Pad> Pads;
uint32_t SentOutputs = 0;     // what the controllers hold as far as the window knows
uint32_t LatchedOutputs = 0;  // new in a changed mode while held: silent until let go
PadMode CurrentMode = PadMode::Menus;
bool ModeKnown = false;
StickPointer Pointer;

Pad* FindPad(SDL_JoystickID id) {
  for (Pad& pad : Pads) {
    if (pad.id == id) {
      return &pad;
    }
  }
  return nullptr;
}

void PushKey(const KeyOutput& key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.timestamp = SDL_GetTicks();
  event.key.windowID = SDL_GetWindowID(MainSdlWindow());
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = key.scancode;
  event.key.keysym.sym = key.keycode;
  SDL_PushEvent(&event);
}

void PushOutput(uint32_t output, bool down) {
  for (const KeyOutput& key : KeyOutputs) {
    if (key.output == output) {
      PushKey(key, down);
    }
  }
}

// Brings the window's view of the controllers up to date: releases first,
// then presses, each as its own event.
void SendChanges() {
  const PadMode mode = KeyboardDeviceExists() ? PadMode::Game : PadMode::Menus;
  uint32_t wanted = 0;
  for (const Pad& pad : Pads) {
    wanted |= PadOutputs(pad.state, mode, pad.stickDirection);
  }
  if (ModeKnown && mode != CurrentMode) {
    LatchedOutputs = wanted & ~SentOutputs;  // what only the new mode makes of the held buttons
  }
  CurrentMode = mode;
  ModeKnown = true;
  LatchedOutputs &= wanted;
  wanted &= ~LatchedOutputs;

  const uint32_t released = SentOutputs & ~wanted;
  const uint32_t pressed = wanted & ~SentOutputs;
  for (uint32_t bit = 1; bit <= PadMenuEnter; bit <<= 1) {
    if ((released & bit) != 0) PushOutput(bit, false);
  }
  for (uint32_t bit = 1; bit <= PadMenuEnter; bit <<= 1) {
    if ((pressed & bit) != 0) PushOutput(bit, true);
  }
  SentOutputs = wanted;
}

void SetButton(PadState& state, uint8_t button, bool down) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: state.a = down; break;
    case SDL_CONTROLLER_BUTTON_B: state.b = down; break;
    case SDL_CONTROLLER_BUTTON_BACK: state.back = down; break;
    case SDL_CONTROLLER_BUTTON_START: state.start = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: state.padUp = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: state.padDown = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: state.padLeft = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: state.padRight = down; break;
    default: break;
  }
}

void OpenPad(int deviceIndex) {
  if (FindPad(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != nullptr) {
    return;  // SDL announces the controllers present at start-up once more
  }
  SDL_GameController* const controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    return;
  }
  Pad pad;
  pad.controller = controller;
  pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  Pads.push_back(pad);
}

void ClosePad(SDL_JoystickID id) {
  const auto pad = std::find_if(Pads.begin(), Pads.end(), [id](const Pad& p) { return p.id == id; });
  if (pad != Pads.end()) {
    SDL_GameControllerClose(pad->controller);
    Pads.erase(pad);
  }
}

void TakeControllerEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* const pad = FindPad(event.cbutton.which)) {
        SetButton(pad->state, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* const pad = FindPad(event.caxis.which)) {
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
          pad->state.leftX = event.caxis.value;
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
          pad->state.leftY = event.caxis.value;
        }
        pad->stickDirection = StickDirection(pad->state.leftX, pad->state.leftY, pad->stickDirection);
      }
      break;
    default:
      break;
  }
  SendChanges();
}

// In the menus: moves the pointer as far as the lean and the time since the
// last pump say. It starts from wherever the mouse left it.
void MovePointer() {
  SDL_Window* const window = MainSdlWindow();
  double speedX = 0, speedY = 0;
  if (CurrentMode == PadMode::Menus) {
    for (const Pad& pad : Pads) {
      speedX += PointerSpeed(pad.state.leftX);
      speedY += PointerSpeed(pad.state.leftY);
    }
  }
  if (window == nullptr || (speedX == 0 && speedY == 0)) {
    Pointer.moving = false;
    return;
  }
  const uint32_t now = TimeGetTime();
  if (!Pointer.moving) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    Pointer = StickPointer{true, static_cast<double>(x), static_cast<double>(y), now};
    return;
  }
  const uint32_t elapsed = std::min(now - Pointer.lastMs, LongestPointerStepMs);
  Pointer.lastMs = now;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  // The pointer keeps to the picture, and crosses it as fast at any size.
  const PictureLayout picture = LayOutPicture(800, 600, width, height);
  const double scale = picture.width / 800.0;
  const int oldX = static_cast<int>(std::lround(Pointer.x)), oldY = static_cast<int>(std::lround(Pointer.y));
  Pointer.x = std::clamp(Pointer.x + speedX * scale * elapsed / 1000.0, double(picture.x),
                         double(picture.x + std::max(0, picture.width - 1)));
  Pointer.y = std::clamp(Pointer.y + speedY * scale * elapsed / 1000.0, double(picture.y),
                         double(picture.y + std::max(0, picture.height - 1)));
  const int x = static_cast<int>(std::lround(Pointer.x)), y = static_cast<int>(std::lround(Pointer.y));
  if (x != oldX || y != oldY) {
    SDL_WarpMouseInWindow(window, x, y);  // the window system reports the move as mouse motion
  }
}

}  // namespace

uint32_t StickDirection(int16_t x, int16_t y, uint32_t heldBefore) {
  const int leanX = std::abs(static_cast<int>(x)), leanY = std::abs(static_cast<int>(y));
  const int lean = std::max(leanX, leanY);
  if (lean < (heldBefore != 0 ? StickReleaseThreshold : StickPressThreshold)) {
    return 0;
  }
  const uint32_t leaning =
      leanX >= leanY ? (x < 0 ? PadKeyLeft : PadKeyRight) : (y < 0 ? PadKeyUp : PadKeyDown);
  // A held direction gives way only to a decisive lean elsewhere.
  if (heldBefore != 0 && leaning != heldBefore && lean < StickPressThreshold) {
    return heldBefore;
  }
  return leaning;
}

uint32_t PadOutputs(const PadState& pad, PadMode mode, uint32_t stickDirection) {
  uint32_t outputs = 0;
  if (pad.padUp) outputs |= PadKeyUp;
  if (pad.padDown) outputs |= PadKeyDown;
  if (pad.padLeft) outputs |= PadKeyLeft;
  if (pad.padRight) outputs |= PadKeyRight;
  if (pad.start) outputs |= PadKeySpace;
  if (pad.back) outputs |= PadKeyBackspace;
  if (pad.b) outputs |= PadKeyEscape;
  if (pad.a) outputs |= mode == PadMode::Game ? PadKeyEnter : PadMenuEnter;
  if (mode == PadMode::Game) outputs |= stickDirection;
  return outputs;
}

double PointerSpeed(int16_t axis) {
  const int lean = std::abs(static_cast<int>(axis));
  if (lean <= StickDeadZone) {
    return 0;
  }
  const double share = std::min(1.0, (lean - StickDeadZone) / double(32767 - StickDeadZone));
  const double speed = PointerFullSpeed * share * share;
  return axis < 0 ? -speed : speed;
}

void PumpGameControllers() {
  if (MainSdlWindow() == nullptr) {
    return;
  }
  if (!SubsystemTried) {
    SubsystemTried = true;
    SubsystemOpen = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (SubsystemOpen) {
      SDL_PumpEvents();  // the controllers already plugged in announce themselves
    }
  }
  if (!SubsystemOpen) {
    return;
  }
  SDL_Event event;
  bool any = false;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) {
    TakeControllerEvent(event);
    any = true;
  }
  if (!any) {
    SendChanges();  // the game may have started or ended since
  }
  MovePointer();
}

int OpenGameControllerCount() {
  return static_cast<int>(Pads.size());
}

bool StickMovesPointer() {
  return Pointer.moving;
}

}  // namespace plat

#include "shell/shell_state.h"

#include <initializer_list>

InputRecord InputState;
bool AppActive = false;
plat::WindowHandle AppWindow = nullptr;

namespace {

struct ButtonFields {
  bool& down;
  bool& pressedSinceFrame;
  bool& releaseWaits;
};

ButtonFields Button(bool left) {
  if (left) {
    return {InputState.leftDown, InputState.leftPressedSinceFrame, InputState.leftReleaseWaits};
  }
  return {InputState.rightDown, InputState.rightPressedSinceFrame, InputState.rightReleaseWaits};
}

}  // namespace

void NoteButtonDown(bool left) {
  const ButtonFields button = Button(left);
  button.down = true;
  button.pressedSinceFrame = true;
  button.releaseWaits = false;
}

void NoteButtonUp(bool left) {
  const ButtonFields button = Button(left);
  if (button.pressedSinceFrame) {
    button.releaseWaits = true;  // no frame has seen this press yet
  } else {
    button.down = false;
  }
}

bool InputFrameDone() {
  bool released = false;
  for (const bool left : {true, false}) {
    const ButtonFields button = Button(left);
    if (button.releaseWaits && button.down) {
      button.down = false;
      released = true;
    }
    button.releaseWaits = false;
    button.pressedSinceFrame = false;
  }
  return released;
}

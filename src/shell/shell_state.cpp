/*
 * Button messages set flags in the shared InputState, a frame's Take calls use them up, and
 * InputFrameDone then applies the releases held back. Run before the scenes read the record, it
 * would drop a quick click unseen.
 */
#include "shell/shell_state.h"

#include <initializer_list>

namespace shell {

InputRecord InputState;
bool AppActive = false;
plat::WindowHandle AppWindow = nullptr;

namespace {

// References into InputState, so writes through a const ButtonFields still change the record.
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
  // Down, up, down before one frame must end as held, so the earlier release is dropped.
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
    // A click already taken reads as up, so its release is not reported as a change.
    if (button.releaseWaits && button.down) {
      button.down = false;
      released = true;
    }
    button.releaseWaits = false;
    button.pressedSinceFrame = false;
  }
  return released;
}

int32_t TakeKey() {
  const int32_t key = InputState.lastKeyDown;
  InputState.lastKeyDown = 0;
  InputState.lastKeyShifted = false;
  return key;
}

bool TakeKey(int32_t key) {
  // 0 stands for no key, so it must not match an empty record.
  if (key == 0 || InputState.lastKeyDown != key) {
    return false;
  }
  TakeKey();
  return true;
}

namespace {

bool TakeButton(bool left) {
  bool& down = Button(left).down;
  const bool wasDown = down;
  down = false;
  return wasDown;
}

}  // namespace

bool TakeLeftClick() {
  return TakeButton(true);
}

bool TakeRightClick() {
  return TakeButton(false);
}

}  // namespace shell

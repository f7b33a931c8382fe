/*
 * Turns the shell's input record into steps for a screen's mark: a key becomes a move, a changed
 * pointer position ends the mark's lead, and an index is stepped round a list.
 */
#include "frontend/key_focus.h"

#include "shell/shell_state.h"
#include "platform/window.h"

namespace frontend {

FocusMove PendingFocusMove() {
  switch (shell::InputState.lastKeyDown) {
    case plat::VK_UP: return FocusMove::Up;
    case plat::VK_DOWN: return FocusMove::Down;
    case plat::VK_LEFT: return FocusMove::Left;
    case plat::VK_RIGHT: return FocusMove::Right;
    case plat::VK_TAB:
      return shell::InputState.lastKeyShifted ? FocusMove::Previous : FocusMove::Next;
    default: return FocusMove::None;
  }
}

bool PointerMoved(PointerSpot* seen) {
  const bool moved = seen->x != shell::InputState.mouseX || seen->y != shell::InputState.mouseY;
  seen->x = shell::InputState.mouseX;
  seen->y = shell::InputState.mouseY;
  return moved;
}

int32_t StepThrough(int32_t from, int32_t count, bool forwards) {
  if (from < 0 || from >= count) {
    return forwards ? 0 : count - 1;
  }
  // Stepping back adds count - 1 rather than subtracting 1, so the value under % stays
  // non-negative: from 0 of 4, (0 + 3) % 4 gives 3.
  return (from + (forwards ? 1 : count - 1)) % count;
}

}  // namespace frontend

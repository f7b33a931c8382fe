#pragma once
// The keyboard's way through a front-end screen: the arrow keys and Tab move
// a mark over the screen's buttons, Enter chooses the marked one. The mouse
// stays in charge of its own: the pointer moving (or clicking) takes the
// mark away again, and the screen goes back to following the pointer.

#include <cstdint>

namespace frontend {

// What a key asks of the mark.
enum class FocusMove { None, Up, Down, Left, Right, Next, Previous };

// The move the last key-down asks for (Tab is Next, Shift+Tab Previous);
// None for any other key. The key is left in the input record.
FocusMove PendingFocusMove();

// Where the pointer was when a screen last looked.
struct PointerSpot {
  int32_t x = 0;
  int32_t y = 0;
};

// Whether the pointer has moved since `seen`, which then holds where it is.
bool PointerMoved(PointerSpot* seen);

// The mark moved one step along a list of `count` items, wrapping at the
// ends; from none, forwards lands on the first item and backwards on the
// last.
int32_t StepThrough(int32_t from, int32_t count, bool forwards);

}  // namespace frontend

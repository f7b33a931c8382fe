#pragma once
// For the other platform modules only: the SDL side of the main window.

#include <SDL.h>

#include "platform/window.h"

namespace plat {

// The main window's SDL window; null while there is none.
SDL_Window* MainSdlWindow();

// Turns one SDL event into the message the window procedure gets; false for
// events that make none (the window's own events: window closed, focus,
// keys, mouse).
bool TranslateSdlEvent(const SDL_Event& event, Message& message);

// Asks the main window, from any thread, to come to the front (a second
// copy of the program wants it seen). Wakes a waiting message loop; the
// window is raised when the queue is next read. WakeUpsReceived counts the
// wake-ups acted on.
void PostWakeUp();
int WakeUpsReceived();
// Only wakes a waiting message loop, from any thread, so that it looks at
// the queue again; nothing when SDL's events are not running.
void WakeWaitingLoop();

}  // namespace plat

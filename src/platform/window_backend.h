#pragma once
// Where the main window's input messages come from and how waiting for one
// works, chosen once when scripted messages are switched on or off: SDL's
// event stream (window_sdl.cpp) or the scripted double that tests write
// (window_double.cpp). The queue, the window and the resize and expose hooks
// of the display are the same for both (window.cpp). Only the window's own
// files include this.

#include <SDL.h>

#include <cstdint>

#include "platform/window.h"

namespace plat {

struct WindowBackend {
  // Before SDL's queue is read: what else feeds it (the game controllers).
  void (*feedWindowSystem)();
  // The message an event from the window system makes; false for none.
  bool (*translate)(const SDL_Event& event, Message& message);
  // After the window system: what else has become due.
  void (*deliverDue)();
  // WaitMessage and WaitMessageTimeout.
  void (*wait)();
  bool (*waitTimeout)(uint32_t milliseconds);
};

extern const WindowBackend SdlWindowBackend;
extern const WindowBackend DoubleWindowBackend;

// What a backend uses of the queue: the next message without removing it,
// false when there is none (`askWindowSystem` false takes only what SDL has
// already queued, right after a wait that fetched it), and a message put at
// the end of the input.
bool NextMessage(Message& message, bool askWindowSystem = true);
void AppendInput(const Message& message);
void ChooseWindowBackend(const WindowBackend& backend);

}  // namespace plat

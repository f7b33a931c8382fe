/*
 * Feeds the keyboard device from an SDL event watch, which sees events as they are added to the
 * queue and leaves them there for the window.
 */
#include "platform/keyboard_backend.h"
#include "platform/keyboard_device.h"

#include <SDL.h>

namespace plat {

namespace {

int WatchSdlEvents(void*, SDL_Event* event) {
  switch (event->type) {
    case SDL_KEYDOWN:
      if (!event->key.repeat) {
        // A key without a scan code comes out as 0, which AppendKeyEvent drops.
        AppendKeyEvent(DikFromScancode(event->key.keysym.scancode), true);
      }
      break;
    case SDL_KEYUP:
      AppendKeyEvent(DikFromScancode(event->key.keysym.scancode), false);
      break;
    case SDL_WINDOWEVENT:
      if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        LoseKeyboardFocus();
      } else if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        GainKeyboardFocus();
      }
      break;
    default:
      break;
  }
  // SDL ignores what an event watch returns.
  return 1;
}

bool StartSdl() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    return false;
  }
  SDL_AddEventWatch(WatchSdlEvents, nullptr);
  return true;
}

void StopSdl() { SDL_DelEventWatch(WatchSdlEvents, nullptr); }

}  // namespace

const KeyboardBackend SdlKeyboardBackend = {StartSdl, StopSdl};

}  // namespace plat

#include "platform/display_surface.h"
#include "platform/game_controller.h"
#include "platform/sdl_window.h"
#include "platform/window_backend.h"

#include <SDL.h>

namespace plat {

namespace {

// Windows' key message lParam: repeat count 1, the scan code, the Alt
// context bit and the key's previous state.
intptr_t KeyParam(const SDL_KeyboardEvent& key, bool alt, bool down) {
  uint32_t param = 1 | ((static_cast<uint32_t>(key.keysym.scancode) & 0xFF) << 16);
  if (alt) {
    param |= 1u << 29;
  }
  if (!down || key.repeat) {
    param |= 1u << 30;
  }
  if (!down) {
    param |= 1u << 31;
  }
  return static_cast<intptr_t>(param);
}

int VirtualKeyOf(const SDL_Keysym& keysym) {
  const SDL_Keycode code = keysym.sym;
  if (code >= SDLK_a && code <= SDLK_z) return 'A' + (code - SDLK_a);
  if (code >= SDLK_0 && code <= SDLK_9) return '0' + (code - SDLK_0);
  if (code >= SDLK_F1 && code <= SDLK_F12) return VK_F1 + (code - SDLK_F1);
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (code - SDLK_KP_1);
  switch (code) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    default: return 0;
  }
}

}  // namespace

bool TranslateSdlEvent(const SDL_Event& event, Message& message) {
  message = Message{};
  message.window = MainWindow();
  switch (event.type) {
    case SDL_QUIT:  // a signal to end, or the last window closed
      message.message = WM_CLOSE;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        message.message = WM_CLOSE;
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        message.message = WM_ACTIVATEAPP;
        message.wParam = 1;
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        message.message = WM_ACTIVATEAPP;
        message.wParam = 0;
      } else {
        return false;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int virtualKey = VirtualKeyOf(event.key.keysym);
      if (virtualKey == 0) {
        return false;
      }
      const bool down = event.type == SDL_KEYDOWN;
      const Uint16 mod = event.key.keysym.mod;
      // While Alt is held (and Ctrl is not: Ctrl+Alt is a plain key), keys
      // are system keys, so Alt+Enter never reaches anyone as Enter.
      const bool alt = ((mod & KMOD_ALT) != 0 && (mod & KMOD_CTRL) == 0) || virtualKey == VK_MENU;
      message.message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
      message.wParam = static_cast<uintptr_t>(virtualKey);
      message.lParam = KeyParam(event.key, alt, down);
      break;
    }
    case SDL_MOUSEMOTION: {
      int x = 0, y = 0;
      MapWindowPosition(event.motion.x, event.motion.y, &x, &y);
      message.message = WM_MOUSEMOVE;
      message.lParam = MousePosition(x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) {
        message.message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        message.message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      } else if (event.button.button == SDL_BUTTON_MIDDLE) {
        message.message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      } else {
        return false;
      }
      int x = 0, y = 0;
      MapWindowPosition(event.button.x, event.button.y, &x, &y);
      message.lParam = MousePosition(x, y);
      break;
    }
    default:
      return false;
  }
  return message.window != nullptr;
}

namespace {

void FeedSdl() {
  PumpGameControllers();  // a controller's input becomes key and mouse events
}

void DeliverNothing() {}

// How long a wait for messages sleeps before it asks again: SDL notices a
// pad plugged in only when asked, and a leaning stick moves the pointer
// only when pumped.
constexpr int PlugInCheckMs = 500;
constexpr int StickPumpMs = 10;

void WaitSdl() {
  Message message;
  while (!NextMessage(message)) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
      return;  // no window system: nothing could ever arrive
    }
    SDL_WaitEventTimeout(nullptr, StickMovesPointer() ? StickPumpMs : PlugInCheckMs);
  }
}

bool WaitSdlTimeout(uint32_t milliseconds) {
  // The caller has just looked at the queue; what is there now was posted
  // since, so the window system is not asked again before the wait.
  Message message;
  if (NextMessage(message, false)) {
    return true;
  }
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    SDL_Delay(milliseconds);
    return false;
  }
  const uint32_t start = SDL_GetTicks();
  for (;;) {
    const uint32_t spent = SDL_GetTicks() - start;
    if (spent >= milliseconds) {
      return false;
    }
    // Events that make no message (a window exposed, a text event) end the
    // wait too; they are dropped, and the wait goes on for the rest.
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds - spent)) == 0) {
      return NextMessage(message, false);
    }
    if (NextMessage(message, false)) {
      return true;
    }
  }
}

}  // namespace

const WindowBackend SdlWindowBackend = {FeedSdl, TranslateSdlEvent, DeliverNothing, WaitSdl, WaitSdlTimeout};

}  // namespace plat

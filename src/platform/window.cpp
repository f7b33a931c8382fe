#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <deque>
#include <string>

#include "platform/clocks.h"
#include "platform/display_surface.h"
#include "platform/files.h"
#include "platform/game_controller.h"
#include "platform/sdl_window.h"

namespace plat {

namespace {

struct WindowRecord {
  SDL_Window* sdl = nullptr;
  WindowProcFn windowProc = nullptr;
  bool destroying = false;
};

struct ScriptedMessage {
  uint32_t atMs;
  Message message;  // window filled in on delivery
};

WindowRecord mainWindow;

std::deque<Message> posted;   // PostMessage, in order
std::deque<Message> input;    // from the window system or the script
bool quitPosted = false;
int quitCode = 0;
int cursorCount = 0;

bool scripted = false;
std::deque<ScriptedMessage> script;

std::atomic<int> wakeUpsPending{0};
std::atomic<uint32_t> wakeUpEvent{0};
int wakeUpsReceived = 0;
bool windowSystemMissing = false;

WindowHandle HandleOf(const WindowRecord& record) {
  return record.sdl != nullptr ? const_cast<WindowRecord*>(&record) : nullptr;
}

bool IsMainWindow(WindowHandle window) {
  return window != nullptr && window == HandleOf(mainWindow);
}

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

// The picture follows the window: repainted when it is uncovered, laid out
// again when its size changed.
void NoteWindowEvent(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) {
    return;
  }
  if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    DisplayWindowResized();
  } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
    DisplayWindowExposed();
  }
}

// The offscreen and dummy video drivers make windows nobody sees: taken only
// when SDL_VIDEODRIVER names them, never as SDL's own last resort.
bool IsWindowlessDriver(const char* driver) {
  return driver != nullptr && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool DriverWasAskedFor(const char* driver) {
  const char* const wanted = SDL_getenv("SDL_VIDEODRIVER");
  return wanted != nullptr && driver != nullptr && SDL_strcasestr(wanted, driver) != nullptr;
}

// Acts on wake-ups posted from other threads.
void TakeWakeUps() {
  if (wakeUpsPending.exchange(0) > 0 && mainWindow.sdl != nullptr) {
    BringWindowToFront(HandleOf(mainWindow));
    ++wakeUpsReceived;
  }
}

// Moves what the window system has into the input queue. `askWindowSystem`
// false takes only what SDL has already queued (right after a wait that
// fetched it).
void PumpInput(bool askWindowSystem) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    if (askWindowSystem) {
      SDL_PumpEvents();
    }
    if (!scripted) {
      PumpGameControllers();  // a controller's input becomes key and mouse events
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      NoteWindowEvent(event);
      Message message;
      if (!scripted && TranslateSdlEvent(event, message)) {
        input.push_back(message);
      }
    }
  }
  TakeWakeUps();
  if (scripted) {
    const uint32_t now = TimeGetTime();
    while (!script.empty() && script.front().atMs <= now) {
      Message message = script.front().message;
      message.window = HandleOf(mainWindow);
      script.pop_front();
      if (message.window != nullptr) {
        input.push_back(message);
      }
    }
  }
}

// The next message without removing it; false when there is none.
bool NextMessage(Message& message, bool askWindowSystem = true) {
  if (!posted.empty()) {
    message = posted.front();
    return true;
  }
  if (quitPosted) {
    message = Message{nullptr, WM_QUIT, static_cast<uintptr_t>(quitCode), 0};
    return true;
  }
  if (input.empty()) {
    PumpInput(askWindowSystem);
  }
  if (!input.empty()) {
    message = input.front();
    return true;
  }
  return false;
}

void RemoveMessage(const Message& message) {
  if (!posted.empty()) {
    posted.pop_front();
  } else if (message.message == WM_QUIT && quitPosted) {
    quitPosted = false;
  } else if (!input.empty()) {
    input.pop_front();
  }
}

// In scripted mode: lets `milliseconds` pass, on the hand-driven clock when
// it runs, for real otherwise.
void LetTimePass(uint32_t milliseconds) {
  if (ManualClockActive()) {
    AdvanceManualClockMs(milliseconds);
  } else if (milliseconds > 0) {
    SDL_Delay(milliseconds);
  }
}

// Scripted waiting: up to `milliseconds`, stopping at the next scripted
// message. A wait without limit and without a script left returns at once,
// so a script that runs dry cannot hang the program.
bool WaitScripted(uint32_t milliseconds, bool unlimited) {
  Message message;
  if (NextMessage(message)) {
    return true;
  }
  if (script.empty()) {
    if (!unlimited) {
      LetTimePass(milliseconds);
    }
    return NextMessage(message);
  }
  const uint32_t now = TimeGetTime();
  const uint32_t untilNext = script.front().atMs - now;  // > 0, or it would have been delivered
  LetTimePass(unlimited ? untilNext : std::min(untilNext, milliseconds));
  return NextMessage(message);
}

}  // namespace

SDL_Window* MainSdlWindow() {
  return mainWindow.sdl;
}

bool TranslateSdlEvent(const SDL_Event& event, Message& message) {
  message = Message{};
  message.window = HandleOf(mainWindow);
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

// Opens SDL's video. A busy X server can refuse a connection for a moment (a
// copy that has just ended is still being taken down, say); where a display
// is named, a few more tries over half a second tell that from none at all.
bool OpenWindowSystem() {
  const bool displayNamed = SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
  const int tries = displayNamed ? 6 : 1;
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      return true;
    }
    if (attempt == tries) {
      return false;
    }
    SDL_Delay(100);
  }
}

}  // namespace

WindowHandle CreateMainWindow(const char* title, int width, int height, WindowProcFn windowProc) {
  if (mainWindow.sdl != nullptr || windowProc == nullptr) {
    return nullptr;
  }
  // A click that gives the window the focus is a click as well.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  windowSystemMissing = false;
  if (!OpenWindowSystem()) {
    std::fprintf(stderr, "Nibblestar: the window system did not open: %s\n", SDL_GetError());
    windowSystemMissing = true;
    return nullptr;
  }
  const char* const driver = SDL_GetCurrentVideoDriver();
  if (IsWindowlessDriver(driver) && !DriverWasAskedFor(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    windowSystemMissing = true;
    return nullptr;
  }
  // Under X the window's framebuffer is the X server's own, in shared memory,
  // never one emulated on a GL context with its rasteriser threads. A video
  // driver without a framebuffer of its own (Wayland) keeps SDL's stand-in.
  if (driver != nullptr && SDL_strcasecmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_Window* const window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                              SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    std::fprintf(stderr, "Nibblestar: the window could not be made: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_StopTextInput();  // only key presses are wanted, no composed text

  const std::string iconPath = ProgramFolder() + "/icon.bmp";
  if (SDL_Surface* const icon = SDL_LoadBMP(iconPath.c_str())) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  if (wakeUpEvent.load() == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type != static_cast<Uint32>(-1)) {
      wakeUpEvent.store(type);
    }
  }
  mainWindow = WindowRecord{window, windowProc, false};
  return HandleOf(mainWindow);
}

WindowHandle MainWindow() {
  return HandleOf(mainWindow);
}

bool WindowSystemMissing() {
  return windowSystemMissing;
}

void ShowWindow(WindowHandle window) {
  if (IsMainWindow(window)) {
    SDL_ShowWindow(mainWindow.sdl);
    if ((SDL_GetWindowFlags(mainWindow.sdl) & SDL_WINDOW_MINIMIZED) != 0) {
      SDL_RestoreWindow(mainWindow.sdl);
    }
  }
}

void BringWindowToFront(WindowHandle window) {
  if (IsMainWindow(window)) {
    ShowWindow(window);
    SDL_RaiseWindow(mainWindow.sdl);
  }
}

bool DestroyWindow(WindowHandle window) {
  if (!IsMainWindow(window)) {
    return false;
  }
  if (mainWindow.destroying) {
    return true;
  }
  mainWindow.destroying = true;
  SDL_HideWindow(mainWindow.sdl);
  mainWindow.windowProc(window, WM_DESTROY, 0, 0);
  SDL_DestroyWindow(mainWindow.sdl);
  mainWindow = WindowRecord{};
  // What was queued for the window goes with it.
  input.clear();
  std::erase_if(posted, [window](const Message& message) { return message.window == window; });
  return true;
}

intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
  if (message == WM_CLOSE) {
    DestroyWindow(window);
  } else if (message == WM_SYSKEYDOWN && wParam == static_cast<uintptr_t>(VK_F4)) {
    DestroyWindow(window);  // Alt+F4 closes, as everywhere
  }
  return 0;
}

bool PeekMessage(Message& message) {
  return NextMessage(message);
}

bool GetMessage(Message& message) {
  while (!NextMessage(message)) {
    WaitMessage();
  }
  RemoveMessage(message);
  return message.message != WM_QUIT;
}

void TranslateMessage(const Message& /*message*/) {
  // Nothing here composes characters from key presses: the program reads
  // key-down messages only.
}

intptr_t DispatchMessage(const Message& message) {
  if (!IsMainWindow(message.window)) {
    return 0;
  }
  return mainWindow.windowProc(message.window, message.message, message.wParam, message.lParam);
}

void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  posted.push_back(Message{window, message, wParam, lParam});
}

void PostQuitMessage(int exitCode) {
  quitPosted = true;
  quitCode = exitCode;
}

void WaitMessage() {
  if (scripted) {
    WaitScripted(0, true);
    return;
  }
  Message message;
  while (!NextMessage(message)) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
      return;  // no window system: nothing could ever arrive
    }
    SDL_WaitEvent(nullptr);
  }
}

bool WaitMessageTimeout(uint32_t milliseconds) {
  if (scripted) {
    return WaitScripted(milliseconds, false);
  }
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

int ShowCursor(bool show) {
  cursorCount += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    SDL_ShowCursor(cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  }
  return cursorCount;
}

void PostWakeUp() {
  wakeUpsPending.fetch_add(1);
  const uint32_t type = wakeUpEvent.load();
  if (type != 0 && SDL_WasInit(SDL_INIT_EVENTS) != 0) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
  }
}

int WakeUpsReceived() {
  return wakeUpsReceived;
}

void UseScriptedMessages(bool on) {
  scripted = on;
  script.clear();
}

void ScriptMessage(uint32_t atMs, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Kept in time order; messages of one time keep the order they came in.
  const auto place = std::upper_bound(script.begin(), script.end(), atMs,
                                      [](uint32_t at, const ScriptedMessage& entry) { return at < entry.atMs; });
  script.insert(place, ScriptedMessage{atMs, Message{nullptr, message, wParam, lParam}});
}

void ScriptKeyPress(uint32_t atMs, int virtualKey, bool alt) {
  const uint32_t context = alt ? (1u << 29) : 0;
  const uintptr_t key = static_cast<uintptr_t>(virtualKey);
  ScriptMessage(atMs, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, static_cast<intptr_t>(1 | context));
  ScriptMessage(atMs + ScriptedHoldMs, alt ? WM_SYSKEYUP : WM_KEYUP, key,
                static_cast<intptr_t>(1 | context | (3u << 30)));
}

void ScriptClick(uint32_t atMs, int x, int y, bool right) {
  // The button is held for a while, as a hand would, so frames see it down.
  ScriptMessage(atMs, WM_MOUSEMOVE, 0, MousePosition(x, y));
  ScriptMessage(atMs, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, MousePosition(x, y));
  ScriptMessage(atMs + ScriptedHoldMs, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MousePosition(x, y));
}

int ScriptedMessagesLeft() {
  return static_cast<int>(script.size());
}

}  // namespace plat

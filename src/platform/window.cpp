#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <deque>
#include <string>

#include "platform/close_signals.h"
#include "platform/display_surface.h"
#include "platform/files.h"
#include "platform/lost_display.h"
#include "platform/sdl_window.h"
#include "platform/window_backend.h"

namespace plat {

namespace {

struct WindowRecord {
  SDL_Window* sdl = nullptr;
  WindowProcFn windowProc = nullptr;
  bool destroying = false;
};

WindowRecord mainWindow;

std::deque<Message> posted;   // PostMessage, in order
std::deque<Message> input;    // from the window system or the script
bool quitPosted = false;
int quitCode = 0;
int cursorCount = 0;

const WindowBackend* Backend = &SdlWindowBackend;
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
// Moves what has arrived into the input queue. The display hears of the
// window's size and exposure whoever the messages come from.
void PumpInput(bool askWindowSystem) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    if (askWindowSystem) {
      SDL_PumpEvents();
    }
    Backend->feedWindowSystem();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      NoteWindowEvent(event);
      Message message;
      if (Backend->translate(event, message)) {
        input.push_back(message);
      }
    }
  }
  TakeWakeUps();
  // A signal that asks the program to close closes its window, once there is one.
  if (mainWindow.sdl != nullptr && TakeCloseSignal() != 0) {
    input.push_back(Message{HandleOf(mainWindow), WM_CLOSE, 0, 0});
  }
  Backend->deliverDue();
}

}  // namespace

bool NextMessage(Message& message, bool askWindowSystem) {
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

void AppendInput(const Message& message) {
  input.push_back(message);
}

void ChooseWindowBackend(const WindowBackend& backend) {
  Backend = &backend;
}

namespace {

void RemoveMessage(const Message& message) {
  if (!posted.empty()) {
    posted.pop_front();
  } else if (message.message == WM_QUIT && quitPosted) {
    quitPosted = false;
  } else if (!input.empty()) {
    input.pop_front();
  }
}

}  // namespace

SDL_Window* MainSdlWindow() {
  return mainWindow.sdl;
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
    WatchForLostDisplay();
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
  Backend->wait();
}

bool WaitMessageTimeout(uint32_t milliseconds) {
  return Backend->waitTimeout(milliseconds);
}

int ShowCursor(bool show) {
  cursorCount += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    SDL_ShowCursor(cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  }
  return cursorCount;
}

void ResetWindows() {
  DestroyWindow(HandleOf(mainWindow));
  posted.clear();
  input.clear();
  quitPosted = false;
  quitCode = 0;
  cursorCount = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    SDL_ShowCursor(SDL_ENABLE);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  wakeUpsPending.store(0);
  wakeUpsReceived = 0;
  windowSystemMissing = false;
}

void PostWakeUp() {
  wakeUpsPending.fetch_add(1);
  WakeWaitingLoop();
}

void WakeWaitingLoop() {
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

}  // namespace plat

#include "platform/keyboard_device.h"

#include "platform/clocks.h"

#include <SDL.h>

#include <mutex>
#include <vector>

namespace plat {

namespace {

struct KeyboardDevice {
  bool exists = false;
  bool acquired = false;
  bool inputLost = false;   // acquisition taken away by a focus loss
  bool overflowed = false;
  bool watching = false;    // the SDL event watch is registered
  int capacity = 0;         // events the buffer holds; 0 buffers nothing
  std::vector<KeyEvent> events;  // ring of `capacity` entries
  int head = 0;             // oldest event
  int count = 0;
  uint32_t sequence = 0;
};

KeyboardDevice Keyboard;
bool UseDouble = false;
bool DoubleFails = false;
bool WindowFocused = true;  // until the window system says otherwise
std::recursive_mutex KeyboardLock;

void EmptyBuffer() {
  Keyboard.head = 0;
  Keyboard.count = 0;
  Keyboard.overflowed = false;
}

void AppendEvent(uint8_t scanCode, bool down) {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  if (!Keyboard.exists || !Keyboard.acquired || scanCode == 0) {
    return;
  }
  if (Keyboard.count >= Keyboard.capacity) {
    Keyboard.overflowed = true;  // the newest events are the ones lost
    return;
  }
  KeyEvent& event = Keyboard.events[(Keyboard.head + Keyboard.count) % Keyboard.capacity];
  event.offset = scanCode;
  event.data = down ? 0x80u : 0u;
  event.timeStamp = TimeGetTime();
  event.sequence = Keyboard.sequence++;
  ++Keyboard.count;
}

void LoseFocus() {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  WindowFocused = false;
  if (Keyboard.exists && Keyboard.acquired) {
    Keyboard.acquired = false;
    Keyboard.inputLost = true;
    EmptyBuffer();
  }
}

void GainFocus() {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  WindowFocused = true;
}

int WatchSdlEvents(void*, SDL_Event* event) {
  switch (event->type) {
    case SDL_KEYDOWN:
      if (!event->key.repeat) {
        AppendEvent(DikFromScancode(event->key.keysym.scancode), true);
      }
      break;
    case SDL_KEYUP:
      AppendEvent(DikFromScancode(event->key.keysym.scancode), false);
      break;
    case SDL_WINDOWEVENT:
      if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        LoseFocus();
      } else if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        GainFocus();
      }
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace

bool CreateKeyboardDevice() {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  if (Keyboard.exists) {
    return true;
  }
  if (UseDouble) {
    if (DoubleFails) {
      return false;
    }
  } else {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
      return false;
    }
    SDL_AddEventWatch(WatchSdlEvents, nullptr);
    Keyboard.watching = true;
  }
  // A new device starts out with the focus (the game is started from the
  // window); a focus change seen while no device existed is not kept.
  WindowFocused = true;
  Keyboard.exists = true;
  Keyboard.acquired = false;
  Keyboard.inputLost = false;
  Keyboard.capacity = 0;
  Keyboard.events.clear();
  EmptyBuffer();
  return true;
}

bool KeyboardDeviceExists() {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  return Keyboard.exists;
}

bool SetKeyboardBufferSize(int events) {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  if (!Keyboard.exists || Keyboard.acquired || events < 1 || events > KeyboardBufferLimit) {
    return false;
  }
  Keyboard.capacity = events;
  Keyboard.events.assign(static_cast<size_t>(events), KeyEvent{});
  EmptyBuffer();
  return true;
}

bool AcquireKeyboard() {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  if (!Keyboard.exists || !WindowFocused) {
    return false;
  }
  if (!Keyboard.acquired) {
    Keyboard.acquired = true;
    Keyboard.inputLost = false;
    EmptyBuffer();
  }
  return true;
}

void UnacquireKeyboard() {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  Keyboard.acquired = false;
  Keyboard.inputLost = false;
  EmptyBuffer();
}

bool KeyboardAcquired() {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  return Keyboard.acquired;
}

void ReleaseKeyboardDevice() {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  if (Keyboard.watching) {
    SDL_DelEventWatch(WatchSdlEvents, nullptr);
  }
  Keyboard = KeyboardDevice{};
}

KeyFetchResult FetchKeyEvents(KeyEvent* events, int* count) {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  const int wanted = *count;
  *count = 0;
  if (!Keyboard.exists) {
    return KeyFetchResult::Failed;
  }
  if (Keyboard.inputLost) {
    return KeyFetchResult::InputLost;
  }
  if (!Keyboard.acquired) {
    return KeyFetchResult::NotAcquired;
  }
  int taken = 0;
  while (taken < wanted && Keyboard.count > 0) {
    events[taken++] = Keyboard.events[Keyboard.head];
    Keyboard.head = (Keyboard.head + 1) % Keyboard.capacity;
    --Keyboard.count;
  }
  *count = taken;
  if (Keyboard.overflowed) {
    Keyboard.overflowed = false;
    return KeyFetchResult::BufferOverflow;
  }
  return KeyFetchResult::Ok;
}

void UseKeyboardDouble(bool on) {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  UseDouble = on;
  WindowFocused = true;
}

void SetKeyboardDoubleFails(bool fails) {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  DoubleFails = fails;
}

void FeedKeyDown(uint8_t scanCode) { AppendEvent(scanCode, true); }
void FeedKeyUp(uint8_t scanCode) { AppendEvent(scanCode, false); }
void FeedFocusLost() { LoseFocus(); }
void FeedFocusGained() { GainFocus(); }

}  // namespace plat

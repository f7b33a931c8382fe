/*
 * Keeps the state of one keyboard device and a ring of key events between the backend that
 * delivers them and the code that fetches them. Creating the device starts the backend; then the
 * buffer size is set, the keyboard acquired and events fetched, in that order, since the size
 * cannot change while acquired. A focus loss ends the acquisition and empties the ring. Deliveries
 * and fetches take the same lock, so they may come from different threads.
 */
#include "platform/keyboard_device.h"

#include "platform/clocks.h"
#include "platform/keyboard_backend.h"

#include <mutex>
#include <vector>

namespace plat {

namespace {

struct KeyboardDevice {
  bool exists = false;
  bool acquired = false;
  bool inputLost = false;   // acquisition taken away by a focus loss
  bool overflowed = false;
  const KeyboardBackend* backend = nullptr;  // delivering since the device was made
  int capacity = 0;         // events the buffer holds; 0 buffers nothing
  std::vector<KeyEvent> events;  // ring of `capacity` entries
  int head = 0;             // oldest event
  int count = 0;
  uint32_t sequence = 0;
};

KeyboardDevice Keyboard;
const KeyboardBackend* Backend = &SdlKeyboardBackend;  // what the next device is made on
bool WindowFocused = true;  // until the window system says otherwise
// Recursive, since backend start and stop run with it held, and a delivery from the same thread
// inside them must not block on itself.
std::recursive_mutex KeyboardLock;

void EmptyBuffer() {
  Keyboard.head = 0;
  Keyboard.count = 0;
  Keyboard.overflowed = false;
}

}  // namespace

void AppendKeyEvent(uint8_t scanCode, bool down) {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  if (!Keyboard.exists || !Keyboard.acquired || scanCode == 0) {
    return;
  }
  // Also catches a capacity of 0, with which the modulo below would divide by zero.
  if (Keyboard.count >= Keyboard.capacity) {
    Keyboard.overflowed = true;  // the newest events are the ones lost
    return;
  }
  // The slot after the newest event: with capacity 4, head 3 and count 2 it is (3 + 2) % 4 = 1.
  KeyEvent& event = Keyboard.events[(Keyboard.head + Keyboard.count) % Keyboard.capacity];
  event.offset = scanCode;
  event.data = down ? 0x80u : 0u;
  event.timeStamp = TimeGetTime();
  event.sequence = Keyboard.sequence++;
  ++Keyboard.count;
}

void LoseKeyboardFocus() {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  WindowFocused = false;
  if (Keyboard.exists && Keyboard.acquired) {
    Keyboard.acquired = false;
    Keyboard.inputLost = true;
    EmptyBuffer();
  }
}

// Does not acquire again: the caller has to, through AcquireKeyboard, which also ends the
// lost-input state.
void GainKeyboardFocus() {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  WindowFocused = true;
}

bool CreateKeyboardDevice() {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  if (Keyboard.exists) {
    return true;
  }
  if (!Backend->start()) {
    return false;
  }
  Keyboard.backend = Backend;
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
  // Acquiring twice changes nothing, so events already buffered survive a repeated call.
  if (!Keyboard.acquired) {
    Keyboard.acquired = true;
    Keyboard.inputLost = false;
    EmptyBuffer();
  }
  return true;
}

// Clears inputLost too, so the next fetch reports NotAcquired even after a focus loss.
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
  // Stops the backend noted at creation, as Backend may have been switched since.
  if (Keyboard.backend != nullptr) {
    Keyboard.backend->stop();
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
  // Tested before acquired, which a focus loss clears as well; the other way round the loss would
  // look like NotAcquired.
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
  // Reported once, along with the events taken, even if some are still in the ring.
  if (Keyboard.overflowed) {
    Keyboard.overflowed = false;
    return KeyFetchResult::BufferOverflow;
  }
  return KeyFetchResult::Ok;
}

void UseKeyboardDouble(bool on) {
  std::lock_guard<std::recursive_mutex> guard(KeyboardLock);
  Backend = on ? &DoubleKeyboardBackend : &SdlKeyboardBackend;
  WindowFocused = true;
}

}  // namespace plat

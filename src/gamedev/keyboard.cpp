/*
 * Turns the keyboard device's buffered events into two shared records: KeyState for what is down
 * now, and KeyPressQueue for presses waiting to be read. PollKeyboard fills both and does nothing
 * without a device. PushKeyPress and NextKeyPress touch only the queue, so scripted presses need
 * no device.
 */
#include "gamedev/keyboard.h"

#include "platform/keyboard_device.h"

#include <cstring>

namespace gamedev {

uint8_t KeyState[256];
KeyPressRing KeyPressQueue;

namespace {

constexpr int KeyboardEventBuffer = 64;

int NextQueuePosition(int position) { return (position + 1) % KeyPressQueueSize; }

void ClearKeyboardState() {
  std::memset(KeyState, 0, sizeof(KeyState));
  KeyPressQueue.readPos = KeyPressQueue.writePos;
}

}  // namespace

bool OpenKeyboard() {
  if (!plat::CreateKeyboardDevice()) {
    return false;
  }
  if (!plat::SetKeyboardBufferSize(KeyboardEventBuffer)) {
    return false;
  }
  return plat::AcquireKeyboard();
}

void CloseKeyboard() {
  if (!plat::KeyboardDeviceExists()) {
    return;
  }
  plat::UnacquireKeyboard();
  plat::ReleaseKeyboardDevice();
}

void SetKeyboardActive(bool active) {
  if (plat::KeyboardDeviceExists()) {
    if (active) {
      plat::AcquireKeyboard();
    } else {
      plat::UnacquireKeyboard();
    }
  }
  // Without this, a key held during the switch would stay marked down until another event for it
  // arrived.
  ClearKeyboardState();
}

void PollKeyboard() {
  if (!plat::KeyboardDeviceExists()) {
    return;
  }
  plat::KeyEvent events[KeyboardEventBuffer];
  int count = KeyboardEventBuffer;
  plat::KeyFetchResult result = plat::FetchKeyEvents(events, &count);
  // Releases may have been missed, so held keys are forgotten; presses already queued stay. The
  // fetch is tried once more after acquiring again.
  if (result == plat::KeyFetchResult::InputLost) {
    std::memset(KeyState, 0, sizeof(KeyState));
    if (!plat::AcquireKeyboard()) {
      return;
    }
    // count carries the capacity in and the number of events out, so it must be set again.
    count = KeyboardEventBuffer;
    result = plat::FetchKeyEvents(events, &count);
  }
  // After an overflow the events that did arrive are still used.
  if (result != plat::KeyFetchResult::Ok && result != plat::KeyFetchResult::BufferOverflow) {
    return;
  }
  for (int i = 0; i < count; ++i) {
    const uint8_t scanCode = static_cast<uint8_t>(events[i].offset & 0xFF);
    // Only presses are queued: data 0x80 at offset 0x1C queues 0x1C and marks it down, and a later
    // 0x00 just clears the mark.
    if ((events[i].data & 0x80) != 0) {
      KeyPressQueue.codes[KeyPressQueue.writePos] = scanCode;
      KeyPressQueue.writePos = NextQueuePosition(KeyPressQueue.writePos);
    }
    KeyState[scanCode] = static_cast<uint8_t>(events[i].data & 0x80);
  }
}

uint8_t NextKeyPress() {
  if (KeyPressQueue.readPos == KeyPressQueue.writePos) {
    return 0;
  }
  const uint8_t code = KeyPressQueue.codes[KeyPressQueue.readPos];
  KeyPressQueue.readPos = NextQueuePosition(KeyPressQueue.readPos);
  return code;
}

void PushKeyPress(uint8_t code) {
  KeyPressQueue.codes[KeyPressQueue.writePos] = code;
  KeyPressQueue.writePos = NextQueuePosition(KeyPressQueue.writePos);
}

void ClearKeyPresses() {
  KeyPressQueue.readPos = 0;
  KeyPressQueue.writePos = 0;
}

}  // namespace gamedev

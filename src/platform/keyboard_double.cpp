/*
 * Keyboard backend without an event source of its own: the Feed functions pass keys and focus
 * changes straight to the device's delivery functions.
 */
#include "platform/keyboard_backend.h"
#include "platform/keyboard_device.h"

namespace plat {

namespace {

// Read when a device is created; an existing one is unaffected.
bool DoubleFails = false;

bool StartDouble() { return !DoubleFails; }
void StopDouble() {}

}  // namespace

const KeyboardBackend DoubleKeyboardBackend = {StartDouble, StopDouble};

void SetKeyboardDoubleFails(bool fails) { DoubleFails = fails; }

void FeedKeyDown(uint8_t scanCode) { AppendKeyEvent(scanCode, true); }
void FeedKeyUp(uint8_t scanCode) { AppendKeyEvent(scanCode, false); }
void FeedFocusLost() { LoseKeyboardFocus(); }
void FeedFocusGained() { GainKeyboardFocus(); }

}  // namespace plat

#include "platform/clocks.h"
#include "platform/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

namespace plat {

namespace {

struct ScriptedMessage {
  uint32_t atMs;
  Message message;  // window filled in on delivery
};

std::deque<ScriptedMessage> script;

void FeedNothing() {}

// The window system's own input is dropped: only the script speaks.
bool TranslateNothing(const SDL_Event&, Message&) { return false; }

void DeliverScripted() {
  const uint32_t now = TimeGetTime();
  while (!script.empty() && script.front().atMs <= now) {
    Message message = script.front().message;
    message.window = MainWindow();
    script.pop_front();
    if (message.window != nullptr) {
      AppendInput(message);
    }
  }
}

// Lets `milliseconds` pass, on the hand-driven clock when it runs, for real
// otherwise.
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

void WaitDouble() { WaitScripted(0, true); }
bool WaitDoubleTimeout(uint32_t milliseconds) { return WaitScripted(milliseconds, false); }

}  // namespace

const WindowBackend DoubleWindowBackend = {FeedNothing, TranslateNothing, DeliverScripted, WaitDouble,
                                           WaitDoubleTimeout};

void UseScriptedMessages(bool on) {
  ChooseWindowBackend(on ? DoubleWindowBackend : SdlWindowBackend);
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

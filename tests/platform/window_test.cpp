/*
 * These tests drive the window layer in three ways: they hand SDL events straight to
 * TranslateSdlEvent, push them through SDL's queue, or script messages against a hand-driven
 * clock. The WindowTest fixture opens one hidden main window per test with RecordingProc as its
 * window procedure, which notes what arrives in `received` and `destroyCalls`. SetUp empties both
 * before it creates the window, so a test sees only its own traffic. The last test needs SDL's
 * video start-up from scratch and therefore runs its cases in a separate process that answers
 * through its exit code.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/clocks.h"
#include "platform/sdl_window.h"

namespace {

// One call of the window procedure without the window handle, kept in order of arrival.
struct Received {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};
// Kept at namespace scope because RecordingProc is a free function and has no fixture to reach.
std::vector<Received> received;
int destroyCalls = 0;

// Records first and acts afterwards, so a message that the default procedure sends from inside
// this call lands behind the one that caused it: WM_CLOSE, then WM_DESTROY.
intptr_t RecordingProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  received.push_back({message, wParam, lParam});
  if (message == plat::WM_DESTROY) {
    ++destroyCalls;
    plat::DestroyWindow(window);  // a second destroy from inside the first does nothing
    // Without this quit message the queue would give no sign that the window is gone;
    // ClosingTheWindowDestroysItOnceThroughTheQueue reads it at its end.
    plat::PostQuitMessage(0);
  }
  return plat::DefWindowProc(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    received.clear();
    destroyCalls = 0;
    window = plat::CreateMainWindow("Nibblestar", 800, 600, RecordingProc);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `window`
    // without checking it again.
    ASSERT_NE(window, nullptr) << SDL_GetError();
  }
  // The next test finds no window, no message and the real clock and input.
  void TearDown() override {
    plat::ResetWindows();
    plat::UseScriptedMessages(false);
    plat::UseManualClock(false);
  }
  // Handles every pending message the way the program's loop does.
  void DispatchPending() {
    // PeekMessage only looks, and GetMessage then removes the same message. WM_QUIT is seen by the
    // peek and left in the queue, so the calling test can fetch it and check it.
    plat::Message message;
    while (plat::PeekMessage(message) && message.message != plat::WM_QUIT) {
      ASSERT_TRUE(plat::GetMessage(message));
      plat::TranslateMessage(message);
      plat::DispatchMessage(message);
    }
  }
  // Keeps its old value after the window is destroyed, which lets a test check that a stale handle
  // is refused.
  plat::WindowHandle window = nullptr;
};

TEST_F(WindowTest, StartsHiddenWithTitleAndClientSize) {
  SDL_Window* const sdl = plat::MainSdlWindow();
  ASSERT_NE(sdl, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Nibblestar");
  int width = 0, height = 0;
  SDL_GetWindowSize(sdl, &width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN, 0u);
  plat::ShowWindow(window);
  EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN, 0u);
  // The first window still exists here, and a second main window is refused while it does.
  EXPECT_EQ(plat::CreateMainWindow("Second", 10, 10, RecordingProc), nullptr);
}

// Fills in the parts of a key event that belong together: the pressed state follows from the type,
// and the scancode is looked up from the key symbol. `mod` holds the modifiers down at that
// moment, so Alt pressed by itself is passed with KMOD_LALT too.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod, bool repeat = false) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  event.key.keysym.mod = mod;
  return event;
}

// Leaves the window id at 0. A test that sends the event through SDL's queue sets the id itself.
SDL_Event WindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

TEST_F(WindowTest, TurnsWindowSystemEventsIntoMessages) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 123;
  motion.motion.y = 456;
  // Copied after both coordinates are set, so it keeps y = 456 and differs only in x.
  SDL_Event leftOfWindow = motion;
  // Positions travel as two 16-bit halves, x in the low one and y in the high one. In 16 bits -3
  // is 0xFFFD, and it must not spill its sign into the half that holds y.
  leftOfWindow.motion.x = -3;

  // Alt turns a key press into WM_SYSKEYDOWN, but Ctrl and Alt together give a plain WM_KEYDOWN.
  // Both Enter keys arrive as 13, and a letter arrives as its capital: SDLK_a is 97, the message
  // carries 'A', which is 65.
  const struct {
    const char* what;
    SDL_Event event;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;  // -1: not checked
  } cases[] = {
      {"close", WindowEvent(SDL_WINDOWEVENT_CLOSE), plat::WM_CLOSE, 0, 0},
      {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), plat::WM_ACTIVATEAPP, 1, 0},
      {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), plat::WM_ACTIVATEAPP, 0, 0},
      {"enter", KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE), plat::WM_KEYDOWN, 13, -1},
      {"alt+enter", KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), plat::WM_SYSKEYDOWN, 13, -1},
      {"right alt+enter", KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT), plat::WM_SYSKEYDOWN, 13, -1},
      {"alt itself", KeyEvent(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT), plat::WM_SYSKEYDOWN, plat::VK_MENU, -1},
      {"ctrl+alt+a", KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_LALT | KMOD_LCTRL), plat::WM_KEYDOWN, 'A', -1},
      {"esc", KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE), plat::WM_KEYDOWN, 27, -1},
      {"esc up", KeyEvent(SDL_KEYUP, SDLK_ESCAPE, KMOD_NONE), plat::WM_KEYUP, 27, -1},
      {"left arrow", KeyEvent(SDL_KEYDOWN, SDLK_LEFT, KMOD_NONE), plat::WM_KEYDOWN, plat::VK_LEFT, -1},
      {"down arrow", KeyEvent(SDL_KEYDOWN, SDLK_DOWN, KMOD_NONE), plat::WM_KEYDOWN, plat::VK_DOWN, -1},
      {"space", KeyEvent(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE), plat::WM_KEYDOWN, plat::VK_SPACE, -1},
      {"backspace", KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE), plat::WM_KEYDOWN, plat::VK_BACK, -1},
      {"tab", KeyEvent(SDL_KEYDOWN, SDLK_TAB, KMOD_NONE), plat::WM_KEYDOWN, plat::VK_TAB, -1},
      {"digit", KeyEvent(SDL_KEYDOWN, SDLK_7, KMOD_NONE), plat::WM_KEYDOWN, '7', -1},
      {"f4", KeyEvent(SDL_KEYDOWN, SDLK_F4, KMOD_NONE), plat::WM_KEYDOWN, plat::VK_F4, -1},
      {"motion", motion, plat::WM_MOUSEMOVE, 0, (456 << 16) | 123},
      {"motion left of the window", leftOfWindow, plat::WM_MOUSEMOVE, 0, (456 << 16) | 0xFFFD},
      {"left down", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), plat::WM_LBUTTONDOWN, 0, (20 << 16) | 10},
      {"left up", MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21), plat::WM_LBUTTONUP, 0, (21 << 16) | 11},
      {"right down", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 799, 599), plat::WM_RBUTTONDOWN, 0,
       (599 << 16) | 799},
      {"right up", MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0), plat::WM_RBUTTONUP, 0, 0},
  };
  for (const auto& c : cases) {
    plat::Message message;
    ASSERT_TRUE(plat::TranslateSdlEvent(c.event, message)) << c.what;
    EXPECT_EQ(message.window, window) << c.what;
    EXPECT_EQ(message.message, c.message) << c.what;
    EXPECT_EQ(message.wParam, c.wParam) << c.what;
    // The key cases leave lParam open; bit 30 of it has a test of its own in
    // KeyRepeatIsAKeyDownMarkedAsHeld.
    if (c.lParam != -1) {
      EXPECT_EQ(message.lParam, c.lParam) << c.what;
    }
  }
}

TEST_F(WindowTest, KeyRepeatIsAKeyDownMarkedAsHeld) {
  plat::Message first, repeated;
  ASSERT_TRUE(plat::TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_UP, KMOD_NONE, false), first));
  ASSERT_TRUE(plat::TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_UP, KMOD_NONE, true), repeated));
  EXPECT_EQ(repeated.message, plat::WM_KEYDOWN);
  EXPECT_EQ(repeated.wParam, static_cast<uintptr_t>(plat::VK_UP));
  // Bit 30 of lParam tells whether the key was already down: clear on the first press, set on a
  // repeat. The message and the key code are the same for both.
  EXPECT_EQ(first.lParam & (1 << 30), 0);
  EXPECT_NE(repeated.lParam & (1 << 30), 0);
}

// A false return means there is nothing to deliver. Text input, an extra mouse button, a moved
// window and a key without a code in this layer all end that way.
TEST_F(WindowTest, EventsWithoutAMessageAreDropped) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_Event middleOfNowhere = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1);
  plat::Message message;
  EXPECT_FALSE(plat::TranslateSdlEvent(text, message));
  EXPECT_FALSE(plat::TranslateSdlEvent(middleOfNowhere, message));
  EXPECT_FALSE(plat::TranslateSdlEvent(WindowEvent(SDL_WINDOWEVENT_MOVED), message));
  EXPECT_FALSE(plat::TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_APPLICATION, KMOD_NONE), message));
}

TEST_F(WindowTest, ClosingTheWindowDestroysItOnceThroughTheQueue) {
  SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
  // This event goes through SDL's queue like a real one, so it names the window it belongs to.
  close.window.windowID = SDL_GetWindowID(plat::MainSdlWindow());
  ASSERT_EQ(SDL_PushEvent(&close), 1);
  DispatchPending();

  // Exactly two entries: had the DestroyWindow call inside RecordingProc sent WM_DESTROY again,
  // there would be a third.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].message, plat::WM_CLOSE);
  EXPECT_EQ(received[1].message, plat::WM_DESTROY);
  EXPECT_EQ(destroyCalls, 1);
  EXPECT_EQ(plat::MainWindow(), nullptr);
  EXPECT_EQ(plat::MainSdlWindow(), nullptr);
  EXPECT_FALSE(plat::DestroyWindow(window));

  plat::Message quit;
  // GetMessage returns false for WM_QUIT but still fills in the message, which is how a loop ends
  // and can read the exit code.
  EXPECT_FALSE(plat::GetMessage(quit));
  EXPECT_EQ(quit.message, plat::WM_QUIT);
}

TEST_F(WindowTest, AltF4ClosesAndOtherSystemKeysDoNot) {
  // Calls the default procedure directly, without the queue. The destruction happens inside the
  // call, so `destroyCalls` can be checked right after it.
  plat::DefWindowProc(window, plat::WM_SYSKEYDOWN, plat::VK_RETURN, 0);
  EXPECT_EQ(destroyCalls, 0);
  plat::DefWindowProc(window, plat::WM_SYSKEYDOWN, plat::VK_F4, 0);
  EXPECT_EQ(destroyCalls, 1);
}

TEST_F(WindowTest, PostedMessagesComeFirstThenQuitThenInput) {
  plat::UseManualClock(true);
  plat::UseScriptedMessages(true);
  // Due at time 0, hence ready from the start, and still delivered last: posted messages and the
  // quit go ahead of it.
  plat::ScriptMessage(0, plat::WM_KEYDOWN, 'A', 0);
  plat::PostMessage(window, plat::WM_KEYDOWN, 'P', 0);
  plat::PostQuitMessage(7);

  plat::Message message;
  ASSERT_TRUE(plat::PeekMessage(message));
  EXPECT_EQ(message.wParam, static_cast<uintptr_t>('P'));
  ASSERT_TRUE(plat::PeekMessage(message));  // peeking does not remove
  EXPECT_EQ(message.wParam, static_cast<uintptr_t>('P'));
  ASSERT_TRUE(plat::GetMessage(message));
  // The quit is delivered once, with the 7 from PostQuitMessage in wParam. It does not close the
  // queue, and the scripted 'A' follows.
  EXPECT_FALSE(plat::GetMessage(message));
  EXPECT_EQ(message.message, plat::WM_QUIT);
  EXPECT_EQ(message.wParam, 7u);
  ASSERT_TRUE(plat::GetMessage(message));
  EXPECT_EQ(message.wParam, static_cast<uintptr_t>('A'));
  EXPECT_FALSE(plat::PeekMessage(message));
}

TEST_F(WindowTest, ScriptDeliversOnTimeAndWaitingMovesTheHandDrivenClock) {
  plat::UseManualClock(true);
  plat::UseScriptedMessages(true);
  // Scripted out of order on purpose: 'B' for 30 ms is entered before 'A' for 0 ms, and delivery
  // goes by time.
  plat::ScriptMessage(30, plat::WM_KEYDOWN, 'B', 0);
  plat::ScriptMessage(0, plat::WM_KEYDOWN, 'A', 0);
  plat::ScriptClick(40, 100, 200);

  plat::Message message;
  ASSERT_TRUE(plat::GetMessage(message));
  EXPECT_EQ(message.wParam, static_cast<uintptr_t>('A'));
  EXPECT_FALSE(plat::PeekMessage(message));

  // Nothing is due before 30, so the wait uses up its 10 ms, moves the clock from 0 to 10 and
  // reports false.
  EXPECT_FALSE(plat::WaitMessageTimeout(10));
  EXPECT_EQ(plat::TimeGetTime(), 10u);
  EXPECT_TRUE(plat::WaitMessageTimeout(100));  // stops at the scripted time
  EXPECT_EQ(plat::TimeGetTime(), 30u);
  ASSERT_TRUE(plat::GetMessage(message));
  EXPECT_EQ(message.wParam, static_cast<uintptr_t>('B'));
  // ScriptMessage takes no window; the message is addressed to the main one.
  EXPECT_EQ(message.window, window);

  // A wait without a limit jumps from 30 straight to the click at 40.
  plat::WaitMessage();
  EXPECT_EQ(plat::TimeGetTime(), 40u);
  const uint32_t expected[] = {plat::WM_MOUSEMOVE, plat::WM_LBUTTONDOWN, plat::WM_LBUTTONUP};
  // One click becomes a move, a press and a release at the same point. The first two are due at
  // 40, the release ScriptedHoldMs later, and GetMessage moves the clock there itself.
  for (const uint32_t want : expected) {
    ASSERT_TRUE(plat::GetMessage(message));  // the release waits for its time
    EXPECT_EQ(message.message, want);
    EXPECT_EQ(message.lParam, (200 << 16) | 100);
  }
  EXPECT_EQ(plat::TimeGetTime(), 40u + plat::ScriptedHoldMs);
  EXPECT_EQ(plat::ScriptedMessagesLeft(), 0);

  // A script run dry does not hang a wait.
  plat::WaitMessage();
  // Only this wait adds its 5 ms, 40 + 5 = 45 plus the hold time; the unlimited wait before it
  // left the clock alone.
  EXPECT_FALSE(plat::WaitMessageTimeout(5));
  EXPECT_EQ(plat::TimeGetTime(), 45u + plat::ScriptedHoldMs);
}

TEST_F(WindowTest, WakeUpFromAnotherThreadRaisesTheWindow) {
  std::thread([] { plat::PostWakeUp(); }).join();
  // The thread has been joined, so the wake-up is already posted. It counts only once this thread
  // looks at its messages, which the PeekMessage call below does.
  EXPECT_EQ(plat::WakeUpsReceived(), 0);
  plat::Message message;
  plat::PeekMessage(message);
  EXPECT_EQ(plat::WakeUpsReceived(), 1);
  // The fixture's window starts hidden, so a cleared flag shows that the wake-up brought it up.
  EXPECT_EQ(SDL_GetWindowFlags(plat::MainSdlWindow()) & SDL_WINDOW_HIDDEN, 0u);
}

// The counter starts at 0 and the cursor is visible while it is not negative. Two hides lead to
// -2, so the first show reaches only -1 and the cursor stays off until the second.
TEST_F(WindowTest, CursorCounterShowsFromZeroUp) {
  EXPECT_EQ(plat::ShowCursor(false), -1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(plat::ShowCursor(false), -2);
  EXPECT_EQ(plat::ShowCursor(true), -1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(plat::ShowCursor(true), 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace

namespace {

// No display, no window: SDL's windowless drivers are taken only when
// SDL_VIDEODRIVER asks for them, never as a fall-back of SDL's own. Each
// case opens the window system afresh, which SDL does only in a process that
// has not opened it yet (a failed opening also takes down what other tests
// opened beside it): the cases run in a fresh copy of this program, which
// ends with 0 when every case held.
void OpenEachWindowSystem() {
  const struct {
    const char* videoDriver;  // null: unset
    bool opens;
  } cases[] = {{nullptr, false}, {"dummy", true}, {"offscreen", true}, {"x11", false}};
  for (const auto& c : cases) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    if (c.videoDriver != nullptr) {
      ::setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
    } else {
      ::unsetenv("SDL_VIDEODRIVER");
    }
    const plat::WindowHandle window = plat::CreateMainWindow("Nibblestar", 800, 600, RecordingProc);
    const char* const name = c.videoDriver ? c.videoDriver : "unset";
    // Both answers have to fit the case: a window exactly when `opens` is true, and
    // WindowSystemMissing exactly when it is not.
    if ((window != nullptr) != c.opens || plat::WindowSystemMissing() != !c.opens) {
      std::fprintf(stderr, "case %s: window %s, missing %d\n", name, window ? "made" : "none",
                   plat::WindowSystemMissing());
      // Failures of test assertions in this child process would not reach the parent, so the exit
      // code carries the result.
      std::exit(1);
    }
    if (window != nullptr) {
      plat::DestroyWindow(window);
    }
    // Shuts video down so that the next case starts it again with its own SDL_VIDEODRIVER.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // The parent expects the process to end here; returning from the function would count as a
  // failed death test.
  std::exit(0);
}

TEST(WindowSystemTest, WindowlessDriversOnlyWhenAskedFor) {
  // A new process, not a fork of this one. An emulated build cannot start a
  // copy of itself by its own path: there a fork, which is as fresh under
  // ctest's process per test.
  GTEST_FLAG_SET(death_test_style, std::string(NIBBLE_EMULATOR).empty() ? "threadsafe" : "fast");
  EXPECT_EXIT(OpenEachWindowSystem(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

#pragma once
// The main window and its message queue.
//
// One top-level window with a window procedure. Input from the window system
// arrives as messages in the queue, the way the rest of the program expects
// them: key presses by virtual-key code, mouse positions in client
// coordinates of the 800 x 600 picture, WM_ACTIVATEAPP when the program gains
// or loses the focus. Closing the window sends WM_CLOSE, whose default
// processing destroys the window, so a close by the user takes the same path
// (WM_DESTROY) as the program's own DestroyWindow.
//
// Tests replace the window system's input with a scripted message source
// (UseScriptedMessages below); the program cannot tell the difference.

#include <cstdint>

namespace plat {

using WindowHandle = void*;
using WindowProcFn = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Message {
  WindowHandle window = nullptr;  // null for a message to the thread (WM_QUIT)
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// Messages.
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;

// Virtual-key codes (letters and digits are their upper-case characters).
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;  // Alt
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F4 = 0x73;

// The packed mouse position of a mouse message's lParam: x in the low 16
// bits, y in the high 16 bits.
inline intptr_t MousePosition(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

// Creates the main window, hidden, with a client area of width x height,
// the title and the icon "icon.bmp" beside the program when there is one.
// Null when the window system or the window cannot be made. There is one
// main window at a time.
WindowHandle CreateMainWindow(const char* title, int width, int height, WindowProcFn windowProc);
WindowHandle MainWindow();
// After CreateMainWindow failed: true when there was no display to open a
// window on. SDL's windowless video drivers (offscreen, dummy) count as none
// unless SDL_VIDEODRIVER asks for them.
bool WindowSystemMissing();

// Shows the window (restored, not minimised) / shows it and brings it to
// the front.
void ShowWindow(WindowHandle window);
void BringWindowToFront(WindowHandle window);

// Sends WM_DESTROY to the window procedure, then destroys the window. A
// DestroyWindow from inside the WM_DESTROY handling does nothing more.
bool DestroyWindow(WindowHandle window);

// The default processing of a message: WM_CLOSE destroys the window, every
// other message is ignored. Returns 0.
intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The queue. PeekMessage looks without removing; GetMessage removes the next
// message, waiting for one when the queue is empty, and returns false for
// WM_QUIT. The quit message is handed out once the posted messages before it
// are gone, ahead of new input.
bool PeekMessage(Message& message);
bool GetMessage(Message& message);
void TranslateMessage(const Message& message);
intptr_t DispatchMessage(const Message& message);
void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int exitCode);

// Waits until a message is pending (WaitMessage), or at most `milliseconds`
// (WaitMessageTimeout, true when a message is pending). Return at once when
// one already is.
void WaitMessage();
bool WaitMessageTimeout(uint32_t milliseconds);

// The cursor's display counter: shown while it is 0 or more. Returns the new
// count.
int ShowCursor(bool show);

// The module as it was at start, for a test that made windows: the main
// window destroyed (through WM_DESTROY, as DestroyWindow does), nothing
// posted or queued (in SDL's queue neither), no quit pending, the cursor
// counter at 0, no wake-up pending and the window system not marked missing.
// SDL itself stays open.
void ResetWindows();

// --- test double: the scripted message source ----------------------------
//
// While scripted, the window system's input is replaced by a script of
// messages, each delivered once the millisecond clock (TimeGetTime) has
// reached its time. A WM_CLOSE in the script stands for the user closing the
// window. With nothing due, WaitMessageTimeout moves the hand-driven clock
// (when it runs) forward to the next scripted message or by the timeout,
// whichever is sooner, and WaitMessage to the next scripted message; so a
// whole run under the hand-driven clock takes no real time. Turning the
// script on or off clears it.
void UseScriptedMessages(bool on);
void ScriptMessage(uint32_t atMs, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Key down (as the window system would send it, WM_SYSKEYDOWN while `alt`)
// and up again, or a mouse click at (x, y); the key or button is released
// ScriptedHoldMs later.
inline constexpr uint32_t ScriptedHoldMs = 50;
void ScriptKeyPress(uint32_t atMs, int virtualKey, bool alt = false);
void ScriptClick(uint32_t atMs, int x, int y, bool right = false);
int ScriptedMessagesLeft();

}  // namespace plat

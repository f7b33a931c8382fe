#include "platform/game_controller.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/clocks.h"
#include "platform/keyboard_device.h"
#include "platform/sdl_window.h"
#include "platform/window.h"

namespace {

using namespace plat;

TEST(PadMapping, ButtonsStandForTheGameKeysAndAIsEnterApartInTheMenus) {
  struct Case {
    const char* what;
    PadState pad;
    uint32_t inGame, inMenus;
  };
  auto with = [](auto set) {
    PadState pad;
    set(pad);
    return pad;
  };
  const Case cases[] = {
      {"nothing", PadState{}, 0, 0},
      {"A", with([](PadState& p) { p.a = true; }), PadKeyEnter, PadMenuEnter},
      {"B", with([](PadState& p) { p.b = true; }), PadKeyEscape, PadKeyEscape},
      {"Start", with([](PadState& p) { p.start = true; }), PadKeySpace, PadKeySpace},
      {"Back", with([](PadState& p) { p.back = true; }), PadKeyBackspace, PadKeyBackspace},
      {"pad up", with([](PadState& p) { p.padUp = true; }), PadKeyUp, PadKeyUp},
      {"pad down", with([](PadState& p) { p.padDown = true; }), PadKeyDown, PadKeyDown},
      {"pad left", with([](PadState& p) { p.padLeft = true; }), PadKeyLeft, PadKeyLeft},
      {"pad right", with([](PadState& p) { p.padRight = true; }), PadKeyRight, PadKeyRight},
      {"A and pad left", with([](PadState& p) { p.a = p.padLeft = true; }), PadKeyEnter | PadKeyLeft,
       PadMenuEnter | PadKeyLeft},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PadOutputs(c.pad, PadMode::Game, 0), c.inGame) << c.what;
    EXPECT_EQ(PadOutputs(c.pad, PadMode::Menus, 0), c.inMenus) << c.what;
  }
  // The stick is the arrow keys in the game only; in the menus it is the pointer.
  EXPECT_EQ(PadOutputs(PadState{}, PadMode::Game, PadKeyDown), PadKeyDown);
  EXPECT_EQ(PadOutputs(PadState{}, PadMode::Menus, PadKeyDown), 0u);
}

TEST(PadMapping, StickLeansToOneArrowAtATimeWithoutChatter) {
  struct Case {
    int16_t x, y;
    uint32_t heldBefore, want;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {15999, 0, 0, 0},                         // not yet past the press threshold
      {16000, 0, 0, PadKeyRight},
      {-32768, 0, 0, PadKeyLeft},
      {0, -20000, 0, PadKeyUp},                 // y grows downwards
      {0, 32767, 0, PadKeyDown},
      {20000, 25000, 0, PadKeyDown},            // the larger lean wins
      {-30000, 18000, 0, PadKeyLeft},
      {12000, 0, PadKeyRight, PadKeyRight},     // held until under the release threshold
      {9999, 0, PadKeyRight, 0},
      {9000, 14000, PadKeyRight, PadKeyRight},  // a weak lean elsewhere does not take over
      {9000, 17000, PadKeyRight, PadKeyDown},   // a decisive one does
      {-17000, 0, PadKeyRight, PadKeyLeft},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StickDirection(c.x, c.y, c.heldBefore), c.want) << c.x << "," << c.y << " held " << c.heldBefore;
  }
}

TEST(PadMapping, PointerSpeedGrowsWithTheSquareOfTheLeanPastTheDeadZone) {
  EXPECT_EQ(PointerSpeed(0), 0);
  EXPECT_EQ(PointerSpeed(StickDeadZone), 0);
  EXPECT_EQ(PointerSpeed(-StickDeadZone), 0);
  EXPECT_DOUBLE_EQ(PointerSpeed(32767), PointerFullSpeed);
  EXPECT_DOUBLE_EQ(PointerSpeed(-32768), -PointerFullSpeed);
  const int16_t half = static_cast<int16_t>(StickDeadZone + (32767 - StickDeadZone) / 2);
  EXPECT_NEAR(PointerSpeed(half), PointerFullSpeed / 4, 0.1);
  EXPECT_GT(PointerSpeed(StickDeadZone + 1), 0);
}

// The real path: SDL's virtual controller, plugged in while the window is
// open, read by the window's event pump.
struct Received {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};
std::vector<Received> received;

intptr_t RecordingProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  received.push_back({message, wParam, lParam});
  return DefWindowProc(window, message, wParam, lParam);
}

class VirtualPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dummy video driver never gives the window the focus, and SDL
    // ignores controllers while another program has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    received.clear();
    UseManualClock(true);
    window = CreateMainWindow("Nibblestar", 800, 600, RecordingProc);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Dispatch();  // the controller subsystem opens
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << SDL_GetError();
  }
  // The controller's removal is handled before the window goes, so the next
  // test hears nothing of this one's pad.
  void TearDown() override {
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    Dispatch();
    ResetWindows();
    UseManualClock(false);
  }
  void PlugIn() {
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    Dispatch();
    ASSERT_EQ(OpenGameControllerCount(), 1);
    joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    Dispatch();
  }
  void Axis(SDL_GameControllerAxis axis, int16_t value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
    Dispatch();
  }
  // Every pending message, handled the way the program's loop does.
  void Dispatch() {
    Message message;
    while (PeekMessage(message) && message.message != WM_QUIT) {
      ASSERT_TRUE(GetMessage(message));
      DispatchMessage(message);
    }
  }
  std::vector<Received> Take(uint32_t message) {
    std::vector<Received> taken;
    for (const Received& r : received) {
      if (r.message == message) taken.push_back(r);
    }
    return taken;
  }
  WindowHandle window = nullptr;
  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPadTest, InTheMenusTheButtonsAreKeyMessagesAndTheStickMovesThePointer) {
  PlugIn();
  Button(SDL_CONTROLLER_BUTTON_B, true);
  Button(SDL_CONTROLLER_BUTTON_B, false);
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  Button(SDL_CONTROLLER_BUTTON_START, true);
  Button(SDL_CONTROLLER_BUTTON_START, false);
  const auto downs = Take(WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 3u);
  EXPECT_EQ(downs[0].wParam, static_cast<uintptr_t>(VK_ESCAPE));
  EXPECT_EQ(downs[1].wParam, static_cast<uintptr_t>(VK_UP));
  EXPECT_EQ(downs[2].wParam, static_cast<uintptr_t>(VK_SPACE));
  EXPECT_EQ(Take(WM_KEYUP).size(), 3u);

  // Full tilt right and half-way down for 100 ms: 80 picture pixels right,
  // a quarter of that down, from where the mouse was.
  SDL_WarpMouseInWindow(MainSdlWindow(), 100, 200);
  Dispatch();
  const int16_t half = static_cast<int16_t>(StickDeadZone + (32767 - StickDeadZone) / 2);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, half);
  AdvanceManualClockMs(100);
  Dispatch();
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  AdvanceManualClockMs(100);
  Dispatch();  // back in the middle: the pointer stays
  const auto moves = Take(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().lParam, MousePosition(180, 220));
  EXPECT_TRUE(Take(WM_KEYDOWN).size() == 3u) << "the stick is no arrow key in the menus";

  // A is Enter: the menus choose with it what the keys lit, or else what
  // the pointer is on; it never clicks.
  Button(SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_EQ(Take(WM_KEYDOWN).size(), 4u);
  EXPECT_EQ(Take(WM_KEYDOWN)[3].wParam, static_cast<uintptr_t>(VK_RETURN));
  EXPECT_EQ(Take(WM_KEYUP).size(), 3u);
  Button(SDL_CONTROLLER_BUTTON_A, false);
  ASSERT_EQ(Take(WM_KEYUP).size(), 4u);
  EXPECT_EQ(Take(WM_KEYUP)[3].wParam, static_cast<uintptr_t>(VK_RETURN));
  EXPECT_TRUE(Take(WM_LBUTTONDOWN).empty());
  EXPECT_TRUE(Take(WM_LBUTTONUP).empty());
}

TEST_F(VirtualPadTest, ThePointerKeepsToThePictureBetweenTheBars) {
  // A window wider than the picture's shape: the picture stands between bars
  // of 100 pixels, 800 x 600 at (100, 0).
  SDL_SetWindowSize(MainSdlWindow(), 1000, 600);
  PlugIn();
  SDL_WarpMouseInWindow(MainSdlWindow(), 150, 300);
  Dispatch();
  Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  for (int i = 0; i < 10; ++i) {  // a second of full tilt: far further than the bar
    AdvanceManualClockMs(100);
    Dispatch();
  }
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 300);
  const auto moves = Take(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  // No display is open here to map window positions onto the picture, so
  // the message carries the window's.
  EXPECT_EQ(moves.back().lParam, MousePosition(100, 300));
}

TEST_F(VirtualPadTest, InTheGameThePadReachesTheKeyboardDeviceAsKeyEvents) {
  ASSERT_TRUE(CreateKeyboardDevice());
  ASSERT_TRUE(SetKeyboardBufferSize(64));
  ASSERT_TRUE(AcquireKeyboard());
  PlugIn();
  Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  for (const SDL_GameControllerButton button :
       {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_DPAD_RIGHT}) {
    Button(button, true);
    Button(button, false);
  }
  KeyEvent events[64];
  int count = 64;
  ASSERT_EQ(FetchKeyEvents(events, &count), KeyFetchResult::Ok);
  const uint32_t wanted[] = {0xCB, 0xD0, 0x1C, 0x39, 0x0E, 0x01, 0xCD};  // left, down, Enter, Space, Backspace, Esc, right
  ASSERT_EQ(count, 2 * 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(events[2 * i].offset, wanted[i]) << i;
    EXPECT_EQ(events[2 * i].data, 0x80u) << i;
    EXPECT_EQ(events[2 * i + 1].offset, wanted[i]) << i;
    EXPECT_EQ(events[2 * i + 1].data, 0u) << i;
  }
  // The window hears them as keys as well, and no click.
  EXPECT_EQ(Take(WM_KEYDOWN).size(), 7u);
  EXPECT_EQ(Take(WM_KEYDOWN)[2].wParam, static_cast<uintptr_t>(VK_RETURN));
  EXPECT_TRUE(Take(WM_LBUTTONDOWN).empty());
  EXPECT_TRUE(Take(WM_MOUSEMOVE).empty());
  ReleaseKeyboardDevice();
}

TEST_F(VirtualPadTest, WhatIsHeldWhenTheGameStartsIsSilentUntilLetGo) {
  PlugIn();
  Button(SDL_CONTROLLER_BUTTON_A, true);  // the Enter on Play
  Button(SDL_CONTROLLER_BUTTON_B, true);  // Esc, held through the change too
  ASSERT_EQ(Take(WM_KEYDOWN).size(), 2u);
  ASSERT_TRUE(CreateKeyboardDevice());
  ASSERT_TRUE(SetKeyboardBufferSize(64));
  ASSERT_TRUE(AcquireKeyboard());
  Dispatch();
  ASSERT_EQ(Take(WM_KEYUP).size(), 1u) << "the menus' Enter ends with the menus; Esc is still held";
  EXPECT_EQ(Take(WM_KEYUP)[0].wParam, static_cast<uintptr_t>(VK_RETURN));
  Button(SDL_CONTROLLER_BUTTON_A, false);
  Button(SDL_CONTROLLER_BUTTON_B, false);
  Button(SDL_CONTROLLER_BUTTON_A, true);
  KeyEvent events[64];
  int count = 64;
  ASSERT_EQ(FetchKeyEvents(events, &count), KeyFetchResult::Ok);
  // The menus' Enter let go as the game began (only an up, as a keyboard's
  // Enter let go in the game is), Esc let go, then the new A's Enter.
  ASSERT_EQ(count, 3);
  EXPECT_EQ(events[0].offset, 0x1Cu);
  EXPECT_EQ(events[0].data, 0u);
  EXPECT_EQ(events[1].offset, 0x01u);
  EXPECT_EQ(events[1].data, 0u);
  EXPECT_EQ(events[2].offset, 0x1Cu);
  EXPECT_EQ(events[2].data, 0x80u);
  ReleaseKeyboardDevice();
}

TEST_F(VirtualPadTest, PullingAControllerOutLetsGoOfWhatItHeldAndAnotherWorksAtOnce) {
  PlugIn();
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  ASSERT_EQ(Take(WM_KEYDOWN).size(), 1u);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  device = -1;
  Dispatch();
  EXPECT_EQ(OpenGameControllerCount(), 0);
  ASSERT_EQ(Take(WM_KEYUP).size(), 1u);
  EXPECT_EQ(Take(WM_KEYUP)[0].wParam, static_cast<uintptr_t>(VK_LEFT));

  PlugIn();
  Button(SDL_CONTROLLER_BUTTON_B, true);
  ASSERT_EQ(Take(WM_KEYDOWN).size(), 2u);
  EXPECT_EQ(Take(WM_KEYDOWN)[1].wParam, static_cast<uintptr_t>(VK_ESCAPE));
}

}  // namespace

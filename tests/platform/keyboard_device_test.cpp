/*
 * Translates SDL scancodes to one-byte key codes, then drives the buffered keyboard device with
 * made-up SDL events and reads back what it kept. The table tests need no SDL setup. The fixture
 * opens video and events, then creates, sizes and acquires the device in that order; its tests
 * push events into SDL's queue and fetch them. The device is reached through free functions
 * without a handle, so its state is shared by the whole process and each test has to release it.
 */
#include "platform/keyboard_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ScancodeTableTest, GameKeysMapToTheirScanCodes) {
  struct Case {
    SDL_Scancode sdl;
    uint8_t dik;
  };
  // The right-hand and keypad twins differ from the main key by the top bit: Return 0x1C and
  // keypad Enter 0x9C, left Alt 0x38 and right Alt 0xB8. A table that dropped that bit would merge
  // the two.
  const Case cases[] = {
      {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},   {SDL_SCANCODE_RETURN, 0x1C},
      {SDL_SCANCODE_LALT, 0x38},      {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_KP_ENTER, 0x9C},
      {SDL_SCANCODE_RALT, 0xB8},      {SDL_SCANCODE_UP, 0xC8},    {SDL_SCANCODE_LEFT, 0xCB},
      {SDL_SCANCODE_RIGHT, 0xCD},     {SDL_SCANCODE_DOWN, 0xD0},  {SDL_SCANCODE_ESCAPE, 0x01},
      {SDL_SCANCODE_A, 0x1E},         {SDL_SCANCODE_F12, 0x58},   {SDL_SCANCODE_KP_DIVIDE, 0xB5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::DikFromScancode(c.sdl), c.dik) << SDL_GetScancodeName(c.sdl);
  }
  // Zero stands for no key. The two numbers after it lie just outside the table on either side, so
  // the lookup has to check its range before indexing.
  EXPECT_EQ(plat::DikFromScancode(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(plat::DikFromScancode(-1), 0);
  EXPECT_EQ(plat::DikFromScancode(SDL_NUM_SCANCODES), 0);
}

// Every key of a full 105-key keyboard has a code, and no two keys share one.
TEST(ScancodeTableTest, WholeKeyboardHasDistinctCodes) {
  std::set<uint8_t> seen;
  auto expectKey = [&](int sdl) {
    const uint8_t dik = plat::DikFromScancode(sdl);
    EXPECT_NE(dik, 0) << SDL_GetScancodeName(static_cast<SDL_Scancode>(sdl));
    // insert() reports false in `second` when the code is already in the set, so a clash is named
    // after the later key of the pair.
    EXPECT_TRUE(seen.insert(dik).second) << "shared code for "
                                         << SDL_GetScancodeName(static_cast<SDL_Scancode>(sdl));
  };
  // Relies on SDL numbering these keys without gaps. A to keypad period is 96 scancodes, 95
  // without NONUSHASH; the two single keys and the eight modifiers below bring it to 105.
  for (int sdl = SDL_SCANCODE_A; sdl <= SDL_SCANCODE_KP_PERIOD; ++sdl) {
    if (sdl == SDL_SCANCODE_NONUSHASH) {
      continue;  // the same key position as the backslash
    }
    expectKey(sdl);
  }
  expectKey(SDL_SCANCODE_NONUSBACKSLASH);
  expectKey(SDL_SCANCODE_APPLICATION);
  for (int sdl = SDL_SCANCODE_LCTRL; sdl <= SDL_SCANCODE_RGUI; ++sdl) {
    expectKey(sdl);
  }
}

class SdlKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    ASSERT_TRUE(plat::CreateKeyboardDevice());
    // This capacity is what the overflow test fills; its numbers change with it.
    ASSERT_TRUE(plat::SetKeyboardBufferSize(64));
    ASSERT_TRUE(plat::AcquireKeyboard());
  }
  void TearDown() override {
    plat::ReleaseKeyboardDevice();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);  // what SetUp opened, and no more
  }
  static void PushKey(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
    // Zeroed first, so that fields not set here hold nothing random. SDL copies the event into its
    // queue, so the local may go out of scope.
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
  }
  static void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
  }
};

TEST_F(SdlKeyboardTest, KeyEventsReachTheBufferWithoutRepeats) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true);
  PushKey(SDL_KEYUP, SDL_SCANCODE_SPACE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER);
  plat::KeyEvent events[64];
  int count = 64;
  ASSERT_EQ(plat::FetchKeyEvents(events, &count), plat::KeyFetchResult::Ok);
  // Five events went in and the two marked as repeats were dropped: Space down, Space up, keypad
  // Enter down.
  ASSERT_EQ(count, 3);
  EXPECT_EQ(events[0].offset, 0x39u);
  EXPECT_EQ(events[0].data, 0x80u);
  EXPECT_EQ(events[1].offset, 0x39u);
  EXPECT_EQ(events[1].data, 0u);
  EXPECT_EQ(events[2].offset, 0x9Cu);
  EXPECT_LT(events[0].sequence, events[1].sequence);
  // The count is capacity on the way in and events stored on the way out, so it is set again
  // before each fetch.
  count = 64;
  EXPECT_EQ(plat::FetchKeyEvents(events, &count), plat::KeyFetchResult::Ok);
  EXPECT_EQ(count, 0);
}

TEST_F(SdlKeyboardTest, FocusLossLosesTheDeviceUntilTheFocusReturns) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushKey(SDL_KEYUP, SDL_SCANCODE_LEFT);
  plat::KeyEvent events[64];
  int count = 64;
  EXPECT_EQ(plat::FetchKeyEvents(events, &count), plat::KeyFetchResult::InputLost);
  // The press came before the focus loss, yet it is not delivered either.
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(plat::AcquireKeyboard());

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(plat::AcquireKeyboard());
  count = 64;
  EXPECT_EQ(plat::FetchKeyEvents(events, &count), plat::KeyFetchResult::Ok);
  EXPECT_EQ(count, 0);  // what happened before acquiring is gone
}

TEST_F(SdlKeyboardTest, FullBufferKeepsTheOldestAndReportsOverflow) {
  for (int i = 0; i < 40; ++i) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
  }
  plat::KeyEvent events[64];
  int count = 64;
  // 40 presses and releases make 80 events for 64 places: sequences 0 to 63 stay and the last 16
  // are lost.
  EXPECT_EQ(plat::FetchKeyEvents(events, &count), plat::KeyFetchResult::BufferOverflow);
  EXPECT_EQ(count, 64);
  EXPECT_EQ(events[0].sequence, 0u);
  EXPECT_EQ(events[63].sequence, 63u);
  count = 64;
  // The overflow is reported once; the fetch after it is ordinary again.
  EXPECT_EQ(plat::FetchKeyEvents(events, &count), plat::KeyFetchResult::Ok);
}

TEST_F(SdlKeyboardTest, UnacquiredDeviceBuffersNothing) {
  plat::UnacquireKeyboard();
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
  plat::KeyEvent events[64];
  int count = 64;
  EXPECT_EQ(plat::FetchKeyEvents(events, &count), plat::KeyFetchResult::NotAcquired);
  ASSERT_TRUE(plat::AcquireKeyboard());
  count = 64;
  EXPECT_EQ(plat::FetchKeyEvents(events, &count), plat::KeyFetchResult::Ok);
  EXPECT_EQ(count, 0);
}

// The focus went while a device was open and came back while none was (the
// front end had the window): the next device must still be acquired.
TEST_F(SdlKeyboardTest, NewDeviceIsNotHeldBackByAnOldFocusLoss) {
  // No gained event follows in this test, so a device that waited for one would never be acquired.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  plat::ReleaseKeyboardDevice();
  ASSERT_TRUE(plat::CreateKeyboardDevice());
  ASSERT_TRUE(plat::SetKeyboardBufferSize(64));
  EXPECT_TRUE(plat::AcquireKeyboard());
}

TEST(KeyboardDeviceTest, RealDeviceNeedsTheVideoSubsystem) {
  // However often the tests before opened it.
  while (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    // SDL counts how often a subsystem was opened and each call takes back one, hence the loop.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  EXPECT_FALSE(plat::CreateKeyboardDevice());
  EXPECT_FALSE(plat::KeyboardDeviceExists());
}

}  // namespace

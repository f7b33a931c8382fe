#include "gamedev/keyboard.h"

#include "platform/keyboard_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "device_doubles.h"

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDeviceDoubles();
    plat::UseKeyboardDouble(true);
    ASSERT_TRUE(OpenKeyboard());
    SetKeyboardActive(true);
  }
  void TearDown() override { CloseKeyboard(); }

  static std::vector<uint8_t> DrainQueue() {
    std::vector<uint8_t> codes;
    for (uint8_t code = NextKeyPress(); code != 0; code = NextKeyPress()) {
      codes.push_back(code);
    }
    return codes;
  }
  static int KeysDown() {
    int down = 0;
    for (uint8_t state : KeyState) {
      down += state != 0;
    }
    return down;
  }
};

TEST_F(KeyboardTest, TapBetweenPollsQueuesOnceAndLeavesKeyUp) {
  PollKeyboard();
  plat::FeedKeyDown(DIK_SPACE);
  plat::FeedKeyUp(DIK_SPACE);
  PollKeyboard();
  EXPECT_EQ(KeyState[DIK_SPACE], 0);
  EXPECT_EQ(DrainQueue(), std::vector<uint8_t>{DIK_SPACE});
}

TEST_F(KeyboardTest, HeldKeyIsDownEveryFrameButQueuedOnce) {
  plat::FeedKeyDown(DIK_SPACE);
  for (int frame = 0; frame < 5; ++frame) {
    PollKeyboard();
    EXPECT_EQ(KeyState[DIK_SPACE], KeyDown) << "frame " << frame;
  }
  EXPECT_EQ(DrainQueue(), std::vector<uint8_t>{DIK_SPACE});
  plat::FeedKeyUp(DIK_SPACE);
  PollKeyboard();
  EXPECT_EQ(KeyState[DIK_SPACE], 0);
  EXPECT_EQ(NextKeyPress(), 0);
}

TEST_F(KeyboardTest, PressesQueueInOrderAcrossKeys) {
  plat::FeedKeyDown(DIK_LEFT);
  plat::FeedKeyDown(DIK_UP);
  plat::FeedKeyUp(DIK_LEFT);
  plat::FeedKeyDown(DIK_RETURN);
  PollKeyboard();
  EXPECT_EQ(DrainQueue(), (std::vector<uint8_t>{DIK_LEFT, DIK_UP, DIK_RETURN}));
  EXPECT_EQ(KeyState[DIK_LEFT], 0);
  EXPECT_EQ(KeyState[DIK_UP], KeyDown);
  EXPECT_EQ(KeyState[DIK_RETURN], KeyDown);
}

// The scene's frame: focus goes, the keyboard is turned off; focus comes
// back, it is turned on again. Keys still held do not show as down.
TEST_F(KeyboardTest, FocusLossAndReturnClearEverything) {
  plat::FeedKeyDown(DIK_SPACE);
  plat::FeedKeyDown(DIK_LEFT);
  PollKeyboard();
  ASSERT_EQ(KeyState[DIK_SPACE], KeyDown);
  plat::FeedKeyDown(DIK_UP);  // pressed, but never read before the focus goes

  plat::FeedFocusLost();
  PollKeyboard();  // input lost: the state is cleared, re-acquiring fails
  EXPECT_EQ(KeysDown(), 0);
  SetKeyboardActive(false);
  EXPECT_FALSE(plat::KeyboardAcquired());

  plat::FeedFocusGained();
  SetKeyboardActive(true);
  EXPECT_TRUE(plat::KeyboardAcquired());
  PollKeyboard();
  EXPECT_EQ(KeysDown(), 0);
  EXPECT_EQ(NextKeyPress(), 0);

  plat::FeedKeyDown(DIK_DOWN);  // the next press shows again
  PollKeyboard();
  EXPECT_EQ(KeyState[DIK_DOWN], KeyDown);
  EXPECT_EQ(DrainQueue(), std::vector<uint8_t>{DIK_DOWN});
}

// Without the scene turning it off and on, the poll itself re-acquires the
// device once the focus is back.
TEST_F(KeyboardTest, PollReacquiresAfterLostInput) {
  plat::FeedKeyDown(DIK_SPACE);
  PollKeyboard();
  plat::FeedFocusLost();
  plat::FeedFocusGained();
  PollKeyboard();
  EXPECT_TRUE(plat::KeyboardAcquired());
  EXPECT_EQ(KeyState[DIK_SPACE], 0);
  plat::FeedKeyDown(DIK_TAB);
  PollKeyboard();
  EXPECT_EQ(KeyState[DIK_TAB], KeyDown);
}

TEST_F(KeyboardTest, QueueHoldsSixtyThreePressesAndASixtyFourthEmptiesIt) {
  struct Case {
    int presses;
    size_t readable;
  };
  for (const Case c : {Case{63, 63}, Case{64, 0}, Case{65, 1}}) {
    ClearKeyPresses();
    for (int i = 0; i < c.presses; ++i) {
      // Alternate two keys, each press a real transition to down.
      const uint8_t code = (i % 2 == 0) ? DIK_LEFT : DIK_RIGHT;
      plat::FeedKeyDown(code);
      plat::FeedKeyUp(code);
      PollKeyboard();  // the device buffer holds 64 events: read every press
    }
    const std::vector<uint8_t> codes = DrainQueue();
    EXPECT_EQ(codes.size(), c.readable) << c.presses << " presses";
    if (!codes.empty()) {
      EXPECT_EQ(codes.back(), (c.presses - 1) % 2 == 0 ? DIK_LEFT : DIK_RIGHT);
    }
  }
}

TEST_F(KeyboardTest, PushedPressesReadBackAndClearEmpties) {
  EXPECT_EQ(NextKeyPress(), 0);
  PushKeyPress(DIK_RIGHT);
  PushKeyPress(DIK_SPACE);
  EXPECT_EQ(NextKeyPress(), DIK_RIGHT);
  PushKeyPress(DIK_UP);
  ClearKeyPresses();
  EXPECT_EQ(KeyPressQueue.readPos, 0);
  EXPECT_EQ(KeyPressQueue.writePos, 0);
  EXPECT_EQ(NextKeyPress(), 0);
}

TEST_F(KeyboardTest, TurningOnOrOffClearsStateAndQueue) {
  for (bool active : {false, true}) {
    plat::FeedKeyDown(DIK_SPACE);
    PollKeyboard();
    PushKeyPress(DIK_TAB);
    SetKeyboardActive(active);
    EXPECT_EQ(KeysDown(), 0) << "active " << active;
    EXPECT_EQ(NextKeyPress(), 0) << "active " << active;
    plat::FeedKeyUp(DIK_SPACE);
  }
}

TEST(KeyboardOpenTest, FailsWhenTheDeviceCannotBeMadeAndPollsSafely) {
  plat::UseKeyboardDouble(true);
  plat::SetKeyboardDoubleFails(true);
  EXPECT_FALSE(OpenKeyboard());
  PollKeyboard();
  SetKeyboardActive(true);
  EXPECT_EQ(NextKeyPress(), 0);
  CloseKeyboard();
  CloseKeyboard();
}

}  // namespace

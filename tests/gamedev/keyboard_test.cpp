/*
 * Checks the keyboard's two views of the same events: KeyState, which says what is down now, and
 * KeyPressQueue, which holds presses until they are read. A test feeds events to the device
 * double, lets PollKeyboard take them in and then looks at both. SetKeyboardActive acquires or
 * releases the device and empties both views, which matters when the focus changes.
 */
#include "gamedev/keyboard.h"

#include "platform/keyboard_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "device_doubles.h"

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  // The order matters: the double must be in use before OpenKeyboard makes the device, and the
  // device must exist before it is made active.
  void SetUp() override {
    ResetDeviceDoubles();
    plat::UseKeyboardDouble(true);
    ASSERT_TRUE(gamedev::OpenKeyboard());
    gamedev::SetKeyboardActive(true);
  }
  void TearDown() override { gamedev::CloseKeyboard(); }

  // Code 0 means an empty queue, so it ends the loop and cannot stand for a press. Reading removes
  // the codes: a second call finds nothing.
  static std::vector<uint8_t> DrainQueue() {
    std::vector<uint8_t> codes;
    for (uint8_t code = gamedev::NextKeyPress(); code != 0; code = gamedev::NextKeyPress()) {
      codes.push_back(code);
    }
    return codes;
  }
  static int KeysDown() {
    int down = 0;
    for (uint8_t state : gamedev::KeyState) {
      down += state != 0;
    }
    return down;
  }
};

TEST_F(KeyboardTest, TapBetweenPollsQueuesOnceAndLeavesKeyUp) {
  gamedev::PollKeyboard();
  // Both events arrive before the poll. The state keeps only the last of them, the queue keeps the
  // press, so a tap shorter than a frame is not lost.
  plat::FeedKeyDown(gamedev::DIK_SPACE);
  plat::FeedKeyUp(gamedev::DIK_SPACE);
  gamedev::PollKeyboard();
  EXPECT_EQ(gamedev::KeyState[gamedev::DIK_SPACE], 0);
  EXPECT_EQ(DrainQueue(), std::vector<uint8_t>{gamedev::DIK_SPACE});
}

TEST_F(KeyboardTest, HeldKeyIsDownEveryFrameButQueuedOnce) {
  plat::FeedKeyDown(gamedev::DIK_SPACE);
  // Only one down event was fed; the later polls find nothing new and must leave the state alone.
  for (int frame = 0; frame < 5; ++frame) {
    gamedev::PollKeyboard();
    EXPECT_EQ(gamedev::KeyState[gamedev::DIK_SPACE], gamedev::KeyDown) << "frame " << frame;
  }
  EXPECT_EQ(DrainQueue(), std::vector<uint8_t>{gamedev::DIK_SPACE});
  plat::FeedKeyUp(gamedev::DIK_SPACE);
  gamedev::PollKeyboard();
  EXPECT_EQ(gamedev::KeyState[gamedev::DIK_SPACE], 0);
  EXPECT_EQ(gamedev::NextKeyPress(), 0);
}

TEST_F(KeyboardTest, PressesQueueInOrderAcrossKeys) {
  plat::FeedKeyDown(gamedev::DIK_LEFT);
  plat::FeedKeyDown(gamedev::DIK_UP);
  plat::FeedKeyUp(gamedev::DIK_LEFT);
  plat::FeedKeyDown(gamedev::DIK_RETURN);
  gamedev::PollKeyboard();
  EXPECT_EQ(DrainQueue(), (std::vector<uint8_t>{gamedev::DIK_LEFT, gamedev::DIK_UP, gamedev::DIK_RETURN}));
  EXPECT_EQ(gamedev::KeyState[gamedev::DIK_LEFT], 0);
  EXPECT_EQ(gamedev::KeyState[gamedev::DIK_UP], gamedev::KeyDown);
  EXPECT_EQ(gamedev::KeyState[gamedev::DIK_RETURN], gamedev::KeyDown);
}

// The scene's frame: focus goes, the keyboard is turned off; focus comes
// back, it is turned on again. Keys still held do not show as down.
TEST_F(KeyboardTest, FocusLossAndReturnClearEverything) {
  plat::FeedKeyDown(gamedev::DIK_SPACE);
  plat::FeedKeyDown(gamedev::DIK_LEFT);
  gamedev::PollKeyboard();
  ASSERT_EQ(gamedev::KeyState[gamedev::DIK_SPACE], gamedev::KeyDown);
  plat::FeedKeyDown(gamedev::DIK_UP);  // pressed, but never read before the focus goes

  plat::FeedFocusLost();
  gamedev::PollKeyboard();  // input lost: the state is cleared, re-acquiring fails
  EXPECT_EQ(KeysDown(), 0);
  gamedev::SetKeyboardActive(false);
  EXPECT_FALSE(plat::KeyboardAcquired());

  plat::FeedFocusGained();
  gamedev::SetKeyboardActive(true);
  EXPECT_TRUE(plat::KeyboardAcquired());
  // Space, left and up had no release event, yet none may show: a release missed while the focus
  // was away would otherwise leave a key stuck down.
  gamedev::PollKeyboard();
  EXPECT_EQ(KeysDown(), 0);
  EXPECT_EQ(gamedev::NextKeyPress(), 0);

  plat::FeedKeyDown(gamedev::DIK_DOWN);  // the next press shows again
  gamedev::PollKeyboard();
  EXPECT_EQ(gamedev::KeyState[gamedev::DIK_DOWN], gamedev::KeyDown);
  EXPECT_EQ(DrainQueue(), std::vector<uint8_t>{gamedev::DIK_DOWN});
}

// Without the scene turning it off and on, the poll itself re-acquires the
// device once the focus is back.
TEST_F(KeyboardTest, PollReacquiresAfterLostInput) {
  plat::FeedKeyDown(gamedev::DIK_SPACE);
  gamedev::PollKeyboard();
  plat::FeedFocusLost();
  plat::FeedFocusGained();
  // One poll both takes the device back and drops the old state, although no release was fed for
  // the space bar.
  gamedev::PollKeyboard();
  EXPECT_TRUE(plat::KeyboardAcquired());
  EXPECT_EQ(gamedev::KeyState[gamedev::DIK_SPACE], 0);
  plat::FeedKeyDown(gamedev::DIK_TAB);
  gamedev::PollKeyboard();
  EXPECT_EQ(gamedev::KeyState[gamedev::DIK_TAB], gamedev::KeyDown);
}

TEST_F(KeyboardTest, QueueHoldsSixtyThreePressesAndASixtyFourthEmptiesIt) {
  struct Case {
    int presses;
    size_t readable;
  };
  // 63 presses all read back. The 64th makes the queue read as empty, which loses them all, and
  // the 65th is then the only one.
  for (const Case c : {Case{63, 63}, Case{64, 0}, Case{65, 1}}) {
    gamedev::ClearKeyPresses();
    for (int i = 0; i < c.presses; ++i) {
      // Alternate two keys, each press a real transition to down.
      const uint8_t code = (i % 2 == 0) ? gamedev::DIK_LEFT : gamedev::DIK_RIGHT;
      plat::FeedKeyDown(code);
      plat::FeedKeyUp(code);
      gamedev::PollKeyboard();  // the device buffer holds 64 events: read every press
    }
    const std::vector<uint8_t> codes = DrainQueue();
    EXPECT_EQ(codes.size(), c.readable) << c.presses << " presses";
    if (!codes.empty()) {
      // Presses count from 0, so the last index is 62 or 64 in the cases that leave something to
      // read; both are even, the left arrow.
      EXPECT_EQ(codes.back(), (c.presses - 1) % 2 == 0 ? gamedev::DIK_LEFT : gamedev::DIK_RIGHT);
    }
  }
}

TEST_F(KeyboardTest, PushedPressesReadBackAndClearEmpties) {
  EXPECT_EQ(gamedev::NextKeyPress(), 0);
  gamedev::PushKeyPress(gamedev::DIK_RIGHT);
  gamedev::PushKeyPress(gamedev::DIK_SPACE);
  EXPECT_EQ(gamedev::NextKeyPress(), gamedev::DIK_RIGHT);
  // One code has been read by now, so the clear finds the read position moved on; both positions
  // must return to 0, not just become equal.
  gamedev::PushKeyPress(gamedev::DIK_UP);
  gamedev::ClearKeyPresses();
  EXPECT_EQ(gamedev::KeyPressQueue.readPos, 0);
  EXPECT_EQ(gamedev::KeyPressQueue.writePos, 0);
  EXPECT_EQ(gamedev::NextKeyPress(), 0);
}

TEST_F(KeyboardTest, TurningOnOrOffClearsStateAndQueue) {
  for (bool active : {false, true}) {
    plat::FeedKeyDown(gamedev::DIK_SPACE);
    gamedev::PollKeyboard();
    // Pushed directly, so there is something to clear in the second round too, which begins with
    // the keyboard turned off.
    gamedev::PushKeyPress(gamedev::DIK_TAB);
    gamedev::SetKeyboardActive(active);
    EXPECT_EQ(KeysDown(), 0) << "active " << active;
    EXPECT_EQ(gamedev::NextKeyPress(), 0) << "active " << active;
    plat::FeedKeyUp(gamedev::DIK_SPACE);
  }
}

TEST(KeyboardOpenTest, FailsWhenTheDeviceCannotBeMadeAndPollsSafely) {
  plat::UseKeyboardDouble(true);
  // After a failed opening, polling, activating, reading and closing twice must all pass without a
  // device.
  plat::SetKeyboardDoubleFails(true);
  EXPECT_FALSE(gamedev::OpenKeyboard());
  gamedev::PollKeyboard();
  gamedev::SetKeyboardActive(true);
  EXPECT_EQ(gamedev::NextKeyPress(), 0);
  gamedev::CloseKeyboard();
  gamedev::CloseKeyboard();
}

}  // namespace

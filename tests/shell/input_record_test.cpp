#include "shell/shell_state.h"

#include <gtest/gtest.h>

namespace {

class InputRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { shell::InputState = shell::InputRecord{}; }
  void TearDown() override { shell::InputState = shell::InputRecord{}; }
};

TEST_F(InputRecordTest, AKeyIsTakenOnceAndOnlyByWhoAsksForIt) {
  shell::InputState.lastKeyDown = 'A';
  EXPECT_FALSE(shell::TakeKey('B'));
  EXPECT_FALSE(shell::TakeKey(0));
  EXPECT_EQ(shell::InputState.lastKeyDown, 'A');  // left for whoever wants it
  EXPECT_TRUE(shell::TakeKey('A'));
  EXPECT_EQ(shell::InputState.lastKeyDown, 0);
  EXPECT_FALSE(shell::TakeKey('A'));
  EXPECT_EQ(shell::TakeKey(), 0);

  // The Shift of a Shift+Tab goes with its key.
  shell::InputState.lastKeyDown = '\t';
  shell::InputState.lastKeyShifted = true;
  EXPECT_EQ(shell::TakeKey(), '\t');
  EXPECT_FALSE(shell::InputState.lastKeyShifted);
  EXPECT_EQ(shell::TakeKey(), 0);
}

TEST_F(InputRecordTest, AClickIsTakenOnceAndTheOtherButtonStays) {
  shell::NoteButtonDown(true);
  shell::NoteButtonDown(false);
  EXPECT_TRUE(shell::TakeLeftClick());
  EXPECT_FALSE(shell::TakeLeftClick());
  EXPECT_TRUE(shell::InputState.rightDown);
  EXPECT_TRUE(shell::TakeRightClick());
  EXPECT_FALSE(shell::TakeRightClick());
  EXPECT_FALSE(shell::InputFrameDone());  // nothing was left to release
}

// A quick click (down and up between two frames) is seen by the next frame;
// once taken there, its waiting release changes nothing and the frame after
// sees no button.
TEST_F(InputRecordTest, AQuickClickTakenInItsFrameEndsThere) {
  shell::NoteButtonDown(true);
  shell::NoteButtonUp(true);
  EXPECT_TRUE(shell::InputState.leftDown);  // the frame still sees it
  EXPECT_TRUE(shell::TakeLeftClick());
  EXPECT_FALSE(shell::InputFrameDone());
  EXPECT_FALSE(shell::InputState.leftDown);
  EXPECT_FALSE(shell::TakeLeftClick());

  // Not taken, it is released by the end of its frame instead.
  shell::NoteButtonDown(true);
  shell::NoteButtonUp(true);
  EXPECT_TRUE(shell::InputFrameDone());
  EXPECT_FALSE(shell::TakeLeftClick());
}

// A press taken while the button is held stays used: the release does not
// bring it back, and only a new press does.
TEST_F(InputRecordTest, AHeldButtonTakenStaysUsedUntilPressedAgain) {
  shell::NoteButtonDown(false);
  EXPECT_FALSE(shell::InputFrameDone());
  EXPECT_TRUE(shell::TakeRightClick());
  EXPECT_FALSE(shell::InputFrameDone());
  shell::NoteButtonUp(false);
  EXPECT_FALSE(shell::TakeRightClick());
  shell::NoteButtonDown(false);
  EXPECT_TRUE(shell::TakeRightClick());
}

}  // namespace

#include "shell/shell_state.h"

#include <gtest/gtest.h>

namespace {

class InputRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { InputState = InputRecord{}; }
  void TearDown() override { InputState = InputRecord{}; }
};

TEST_F(InputRecordTest, AKeyIsTakenOnceAndOnlyByWhoAsksForIt) {
  InputState.lastKeyDown = 'A';
  EXPECT_FALSE(TakeKey('B'));
  EXPECT_FALSE(TakeKey(0));
  EXPECT_EQ(InputState.lastKeyDown, 'A');  // left for whoever wants it
  EXPECT_TRUE(TakeKey('A'));
  EXPECT_EQ(InputState.lastKeyDown, 0);
  EXPECT_FALSE(TakeKey('A'));
  EXPECT_EQ(TakeKey(), 0);

  // The Shift of a Shift+Tab goes with its key.
  InputState.lastKeyDown = '\t';
  InputState.lastKeyShifted = true;
  EXPECT_EQ(TakeKey(), '\t');
  EXPECT_FALSE(InputState.lastKeyShifted);
  EXPECT_EQ(TakeKey(), 0);
}

TEST_F(InputRecordTest, AClickIsTakenOnceAndTheOtherButtonStays) {
  NoteButtonDown(true);
  NoteButtonDown(false);
  EXPECT_TRUE(TakeLeftClick());
  EXPECT_FALSE(TakeLeftClick());
  EXPECT_TRUE(InputState.rightDown);
  EXPECT_TRUE(TakeRightClick());
  EXPECT_FALSE(TakeRightClick());
  EXPECT_FALSE(InputFrameDone());  // nothing was left to release
}

// A quick click (down and up between two frames) is seen by the next frame;
// once taken there, its waiting release changes nothing and the frame after
// sees no button.
TEST_F(InputRecordTest, AQuickClickTakenInItsFrameEndsThere) {
  NoteButtonDown(true);
  NoteButtonUp(true);
  EXPECT_TRUE(InputState.leftDown);  // the frame still sees it
  EXPECT_TRUE(TakeLeftClick());
  EXPECT_FALSE(InputFrameDone());
  EXPECT_FALSE(InputState.leftDown);
  EXPECT_FALSE(TakeLeftClick());

  // Not taken, it is released by the end of its frame instead.
  NoteButtonDown(true);
  NoteButtonUp(true);
  EXPECT_TRUE(InputFrameDone());
  EXPECT_FALSE(TakeLeftClick());
}

// A press taken while the button is held stays used: the release does not
// bring it back, and only a new press does.
TEST_F(InputRecordTest, AHeldButtonTakenStaysUsedUntilPressedAgain) {
  NoteButtonDown(false);
  EXPECT_FALSE(InputFrameDone());
  EXPECT_TRUE(TakeRightClick());
  EXPECT_FALSE(InputFrameDone());
  NoteButtonUp(false);
  EXPECT_FALSE(TakeRightClick());
  NoteButtonDown(false);
  EXPECT_TRUE(TakeRightClick());
}

}  // namespace

/*
 * Checks the two ways an error box can go without a screen: kept in memory while recording is on,
 * or written to standard error. The recording switch outlives a test, so each test sets it first.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MessageBoxTest, RecordingKeepsTheLastBoxAndShowsNothing) {
  plat::RecordMessageBoxes(true);
  EXPECT_EQ(plat::RecordedMessageBoxCount(), 0);
  plat::ShowErrorBox("Can not load file", "Error");
  plat::ShowErrorBox("Can not open pack file", "Error");
  EXPECT_EQ(plat::RecordedMessageBoxCount(), 2);
  // Two boxes were counted, but only the later text is kept.
  EXPECT_STREQ(plat::LastMessageBoxText(), "Can not open pack file");
  EXPECT_STREQ(plat::LastMessageBoxTitle(), "Error");
}

TEST(MessageBoxTest, WithoutADisplayTheTextGoesToStandardError) {
  plat::RecordMessageBoxes(false);
  ::testing::internal::CaptureStderr();
  plat::ShowErrorBox("Can not create font", "Error");
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(written.find("Can not create font"), std::string::npos);
  EXPECT_NE(written.find("Error"), std::string::npos);
}

}  // namespace

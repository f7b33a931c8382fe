/*
 * Checks the table of error texts and how the last error is reported to the user. Codes index the
 * table directly, so a text's position is part of the contract. The second test works through the
 * global LastError, which ShowLastError turns into a message box that the platform layer records
 * instead of leaving it to be seen.
 */
#include "media/errors.h"

#include <gtest/gtest.h>

#include "platform/message_box.h"

namespace {

TEST(ErrorsTest, TextsStandAsWritten) {
  const char* const expected[] = {
      "No error",
      "Can not allocate memory",
      "Can not open file",
      "Can not open pack",
      "Can not load file",
      "Can not read file",
      "Can not open pack file",
      "Can not read pack file",
      "Can not create DirectDraw",
      "Can not set display mode with DirectDraw",
      "Can not create DirectDrawSurface",
      "Can not attach DirectDrawSurface",
      "Can not set DirectDrawClipper to DirectDrawSurface",
      "Can not create DirectDrawClipper",
      "Can not set window handle to DirectDrawClipper",
      "Can not create image",
      "Can not load image",
      "Can not create char",
      "Can not create font",
      "Can not blit to GDI",
      "Unknown error",
  };
  // Ties the list to ErrorCount, so a code added without its text here stops the build and the
  // loop below stays inside expected.
  static_assert(sizeof expected / sizeof expected[0] == media::ErrorCount);
  for (int code = 0; code < media::ErrorCount; ++code) {
    EXPECT_STREQ(media::ErrorTexts[code], expected[code]) << code;
  }
  // The loop compares positions as plain numbers; these two lines also tie named constants to
  // their texts.
  EXPECT_STREQ(media::ErrorTexts[media::ErrorSetDisplayMode], "Can not set display mode with DirectDraw");
  EXPECT_STREQ(media::ErrorTexts[media::ErrorLoadFile], "Can not load file");
}

TEST(ErrorsTest, ShowLastErrorShowsTheLatestCodeOrNothing) {
  plat::RecordMessageBoxes(true);
  EXPECT_EQ(media::LastError, media::ErrorNone);
  media::ShowLastError();
  EXPECT_EQ(plat::RecordedMessageBoxCount(), 0);

  // Two codes are set with no call between them: the later one replaces the earlier, and a single
  // box appears.
  media::LastError = media::ErrorOpenPackFile;
  media::LastError = media::ErrorLoadFile;
  media::ShowLastError();
  EXPECT_EQ(plat::RecordedMessageBoxCount(), 1);
  EXPECT_STREQ(plat::LastMessageBoxText(), "Can not load file");
  EXPECT_STREQ(plat::LastMessageBoxTitle(), "Error");

  // The table has 21 texts, codes 0 to 20, so 99 must get the closing text instead of indexing
  // past the end.
  media::LastError = 99;  // no such code
  media::ShowLastError();
  EXPECT_STREQ(plat::LastMessageBoxText(), "Unknown error");
  media::LastError = media::ErrorNone;
  plat::RecordMessageBoxes(false);
}

}  // namespace

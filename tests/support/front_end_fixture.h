#pragma once
// The real shell on the hand-driven clock, with scripted window messages and
// the display, sound and keyboard doubles, run in a folder of the build's
// game data (some files may be left out).

#include <gtest/gtest.h>

#include "support/headless_test.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Where the pointer goes to reach each thing on the screens: the middle of
// the cell a label is centred in always lies inside the label.
struct ScreenPoint {
  int x;
  int y;
};
inline constexpr ScreenPoint PlayButton{150, 295};
inline constexpr ScreenPoint TutorialButton{150, 375};
inline constexpr ScreenPoint SettingsButton{150, 455};
inline constexpr ScreenPoint ExitButton{150, 535};
inline constexpr ScreenPoint MenuBackground{600, 560};  // on no button
inline constexpr ScreenPoint SlowChoice{188, 120};
inline constexpr ScreenPoint NormalChoice{384, 120};
inline constexpr ScreenPoint FastChoice{580, 120};
inline constexpr ScreenPoint SoundOnChoice{237, 293};
inline constexpr ScreenPoint SoundOffChoice{483, 293};
inline constexpr ScreenPoint WindowedChoice{237, 466};
inline constexpr ScreenPoint FullScreenChoice{483, 466};
inline constexpr ScreenPoint BackButton{399, 559};

class FrontEndTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  static void PutBackGame();

  // Makes the data folder (without the files named, relative to the build
  // folder, such as "Dat/Image.xpf"), starts the shell and runs it from
  // there. Settings stored before this are what the program finds.
  void Start(const std::vector<std::string>& leaveOut = {});

  // Runs the real loop until the clock reads `ms`: every frame due before
  // then has run. False once the program has ended (its exit code is kept).
  bool RunUntil(uint32_t ms);
  // Runs on for `ms` milliseconds from now.
  bool RunFor(uint32_t ms);
  // Runs the loop to its end and returns the exit code; a program still
  // running RunToEndLimitMs from now is closed and the test fails.
  static constexpr uint32_t RunToEndLimitMs = 60000;
  int RunToEnd();

  // Input scripted `ms` from now.
  static void MoveTo(ScreenPoint point, uint32_t ms = 0);
  static void Click(ScreenPoint point, uint32_t ms = 0, bool right = false);
  static void Key(int virtualKey, uint32_t ms = 0);
  // Key presses one after the other from now, 20 ms apart (ShiftTab for a
  // Tab with Shift held); run 20 ms per key to see them all.
  static constexpr int ShiftTab = -1;
  static void Keys(const std::vector<int>& virtualKeys);
  // From the logo to the main menu with a Space.
  void SkipLogo();

  // Pixels of exactly `colour` within [x0, x1) x [y0, y1) of the last
  // presented front-end picture.
  static int CountPixels(int x0, int y0, int x1, int y1, uint16_t colour);
  // The front-end sounds played so far, as "select", "start" and, for one
  // that held the frame until it ended, "start (waited)".
  static std::vector<std::string> SoundsPlayed();
  // The cursor's display counter (0 or more: shown).
  static int CursorCount();

  std::filesystem::path data;
  bool ended = false;
  int exitCode = -1;
};

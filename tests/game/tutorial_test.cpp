// The tutorial's script on the standard arena of the game data: it only
// keeps to its plan while the game does exactly what the script expects.

#include "driver_session.h"
#include "game/effects.h"
#include "game/game_flow.h"
#include "support/game_records.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(TutorialSession, FollowsItsScriptOnTheStandardArenaToTheGameOver) {
  ResetGameRecords();
  const fs::path settings =
      fs::temp_directory_path() / ("nibble_tutorial_" + std::to_string(::getpid()));
  DriverOptions options;
  options.mode = SessionMode::Tutorial;
  options.ticks = 6000;
  DriverSession session(options, NIBBLE_BUILD_DIR);
  session.settingsFolder = settings.string();
  std::string error;
  ASSERT_TRUE(session.Open(error)) << error;
  ASSERT_TRUE(game::Flow.tutorialMode);

  // The player's own keys change nothing.
  session.KeyDown(0xCB);  // Left, held throughout
  session.KeyDown(0x0E);  // Backspace
  session.Run();
  session.Close();
  fs::remove_all(settings);

  std::vector<std::string> magics;
  std::vector<uint32_t> deaths;
  std::map<std::string, uint32_t> first;
  for (const DriverEvent& event : session.Events()) {
    first.emplace(event.what, event.tick);
    if (event.what == "magic") {
      magics.push_back(event.fields);
    }
    if (event.what == "die") {
      deaths.push_back(event.tick);
    }
  }
  const std::vector<std::string> wantMagics = {
      "\"name\":\"rush\"", "\"name\":\"rain\"", "\"name\":\"golden_light\"",
      "\"name\":\"revive\"", "\"name\":\"shorten\""};
  EXPECT_EQ(magics, wantMagics);
  EXPECT_EQ(first["start"], 170u);
  EXPECT_EQ(first["magic"], 930u);
  EXPECT_EQ(first["rain_start"], 1773u);
  EXPECT_EQ(first["ecdysis"], 2858u);
  // Each loss lands in its caption's window: "LOST A WORM" twice, then
  // "LOST ALL WORMS, GAME OVER".
  ASSERT_EQ(deaths.size(), 3u);
  EXPECT_TRUE(deaths[0] >= 3530 && deaths[0] < 3543) << deaths[0];
  EXPECT_TRUE(deaths[1] >= 3720 && deaths[1] <= 3728) << deaths[1];
  EXPECT_TRUE(deaths[2] >= 3885 && deaths[2] < 3898) << deaths[2];
  EXPECT_EQ(first["game_over"], deaths[2]);
  EXPECT_EQ(first.count("game_over"), 1u);
  EXPECT_EQ(game::Flow.GameState, nullptr);
  EXPECT_LT(session.TicksRun(), 6000u);
}

}  // namespace

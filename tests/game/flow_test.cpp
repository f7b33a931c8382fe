#include "settings/settings_store.h"
#include "game/game_frame.h"
#include "game_fixture.h"
#include "gamedev/draw.h"
#include "gamedev/game_devices.h"
#include "gamedev/game_screen.h"
#include "platform/clocks.h"
#include "platform/message_box.h"

#include <cstdlib>
#include <fstream>

namespace {

SceneRows EmptyArena() {
  SceneRows rows(30, std::string(40, '.'));
  rows[15][20] = 'S';
  return rows;
}

class FlowTest : public GameTest {
 public:
  int WhitePixelsOfThePauseCaption() const {
    int white = 0;
    for (int y = 150; y <= 158; ++y) {
      for (int x = 167; x < 167 + 11 * 6; ++x) {
        white += (gamedev::DrawPlane.pixels[y * gamedev::PlaneWidth + x] & 0x00FFFFFF) == 0x00FFFFFF ? 1 : 0;
      }
    }
    return white;
  }
};

TEST_F(FlowTest, TicksArePacedByTheGameSpeed) {
  const struct {
    uint32_t speed;
    uint32_t interval;
  } cases[] = {{10, 100}, {15, 66}, {20, 50}, {0, 66}};
  OpenSession(EmptyArena());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    gamedev::GameSpeed = c.speed;
    plat::AdvanceManualClockMs(1000);
    const uint32_t start = game::Flow.tickCount;
    ASSERT_TRUE(game::GameTick());
    EXPECT_EQ(game::Flow.tickCount, start + 1);
    plat::AdvanceManualClockMs(c.interval - 1);
    ASSERT_TRUE(game::GameTick());
    EXPECT_EQ(game::Flow.tickCount, start + 1);
    plat::AdvanceManualClockMs(1);
    ASSERT_TRUE(game::GameTick());
    EXPECT_EQ(game::Flow.tickCount, start + 2);
    EXPECT_EQ(game::Flow.nextTickTime, game::Flow.now + c.interval);
  }
}

TEST_F(FlowTest, SpaceHeldPausesAndOnlyAFreshPressResumes) {
  OpenSession(EmptyArena());
  StartWorm(gamedev::DIK_UP);
  Ticks(3);
  session->KeyDown(gamedev::DIK_SPACE);
  Ticks(1);
  EXPECT_EQ(game::Flow.GameState, game::StatePause);
  EXPECT_TRUE(SlotPlaying(game::SlotStart));
  const int32_t y = game::Worm.y[0];
  const int32_t day = game::Weather.dayTimer;
  Ticks(10);  // still held: no fresh press
  EXPECT_EQ(game::Flow.GameState, game::StatePause);
  EXPECT_EQ(game::Worm.y[0], y);
  EXPECT_EQ(game::Weather.dayTimer, day);
  EXPECT_GT(WhitePixelsOfThePauseCaption(), 20);
  session->KeyUp(gamedev::DIK_SPACE);
  Ticks(3);
  EXPECT_EQ(game::Flow.GameState, game::StatePause);
  session->KeyDown(gamedev::DIK_SPACE);
  Ticks(1);
  EXPECT_EQ(game::Flow.GameState, game::StatePlay);
  session->KeyUp(gamedev::DIK_SPACE);
  Ticks(1);
  EXPECT_NE(game::Worm.y[0], y);

  // A press released before the poll is never held: no pause.
  session->KeyPress(gamedev::DIK_SPACE);
  Ticks(1);
  EXPECT_EQ(game::Flow.GameState, game::StatePlay);
  EXPECT_EQ(EventCount("pause"), 1);
  EXPECT_EQ(EventCount("resume"), 1);
}

TEST_F(FlowTest, SpareWormsAtEveryFiveThousandPointsButNotBeyondNinetyNine) {
  const struct {
    uint32_t score;
    int32_t lives;
    int32_t wantLives;
    uint32_t wantNext;
  } cases[] = {
      {4995, 2, 3, 10000},
      {4990, 2, 2, 5000},
      {9995, 3, 4, 15000},
      {4995, 99, 99, 5000},
  };
  OpenSession(EmptyArena());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    for (int cell = 0; cell < game::ArenaCellCount; ++cell) {
      game::Arena.cells[cell] = game::CellEmpty;
      game::Arena.effectCode[cell] = game::EffectNone;
    }
    CellAt(11, 10) = 3;
    PlaceWorm(10, 10, game::DirRight, 2);
    game::Flow.score = c.score;
    game::Flow.hiScore = 0;
    game::Flow.lives = c.lives;
    game::Flow.nextLifeScore = c.score < 5000 ? 5000 : 10000;
    Ticks(6);
    EXPECT_EQ(game::Flow.score, c.score + 5);
    EXPECT_EQ(game::Flow.lives, c.wantLives);
    EXPECT_EQ(game::Flow.nextLifeScore, c.wantNext);
    EXPECT_EQ(game::Arena.effectCode[game::CellIndex(11, 10)] == game::EffectLifeUp, c.wantLives > c.lives);
    EXPECT_EQ(game::Flow.hiScore, game::Flow.score);
  }
}

TEST_F(FlowTest, ALostWormShowsItsSpareCountUntilTheNextAppears) {
  SceneRows rows = EmptyArena();
  rows[13][20] = '#';
  OpenSession(rows);
  StartWorm(gamedev::DIK_UP);
  for (int i = 0; i < 40 && game::Flow.GameState == game::StatePlay; ++i) {
    Ticks(1);
  }
  ASSERT_EQ(game::Flow.GameState, game::StateWormLost)
      << "head at " << game::Worm.x[0] << "," << game::Worm.y[0];
  EXPECT_EQ(game::Flow.lives, 2);
  // Enter with Alt held does not skip the death.
  session->KeyDown(gamedev::DIK_LMENU);
  session->KeyDown(gamedev::DIK_RETURN);
  Ticks(1);
  EXPECT_EQ(game::Flow.GameState, game::StateWormLost);
  session->KeyUp(gamedev::DIK_RETURN);
  session->KeyUp(gamedev::DIK_LMENU);
  Ticks(1);
  // One queued key is taken a tick while Enter is held: first the Alt, then
  // the Enter of the refused attempt.
  session->KeyDown(gamedev::DIK_RETURN);
  Ticks(1);
  EXPECT_EQ(game::Flow.GameState, game::StateWormLost);
  EXPECT_EQ(game::Flow.lives, 2);
  Ticks(1);
  EXPECT_EQ(game::Flow.GameState, game::StatePlay);
  EXPECT_EQ(game::Flow.lives, 1);
  EXPECT_FALSE(game::Worm.started);
  EXPECT_EQ(game::Worm.length, 1);
  session->KeyUp(gamedev::DIK_RETURN);

  // Without a key the death of a worm of one segment, which never dissolves
  // to its end, lasts its 125 steps.
  game::Worm.pendingGrowth = 0;
  StartWorm(gamedev::DIK_UP);
  for (int i = 0; i < 40 && game::Flow.GameState == game::StatePlay; ++i) {
    Ticks(1);
  }
  ASSERT_EQ(game::Flow.GameState, game::StateWormLost);
  int lost = 0;
  while (game::Flow.GameState == game::StateWormLost && lost < 300) {
    Ticks(1);
    ++lost;
  }
  EXPECT_EQ(lost, 126);
  EXPECT_EQ(game::Flow.lives, 0);

  // The last worm lost: the game-over fade, the picture, and the end.
  game::Worm.pendingGrowth = 0;
  StartWorm(gamedev::DIK_UP);
  for (int i = 0; i < 40 && game::Flow.GameState == game::StatePlay; ++i) {
    Ticks(1);
  }
  EXPECT_EQ(game::Flow.GameState, game::StateGameOverFade);
  EXPECT_EQ(EventCount("game_over"), 1);
  int fading = 0;
  while (game::Flow.GameState == game::StateGameOverFade && fading < 300) {
    Ticks(1);
    ++fading;
  }
  EXPECT_EQ(fading, 126);
  ASSERT_EQ(game::Flow.GameState, game::StateGameOverScreen);
  EXPECT_EQ(game::Weather.lightLevel, 0);
  int shown = 0;
  while (session->Tick()) {
    ++shown;
    ASSERT_LT(shown, 1000);
  }
  // Fading in: 32 steps up to full light and one that starts the hold; held
  // until more than 3 seconds have passed (the 47th step of 66 ms); fading
  // out: 32 steps down and the one that ends the game.
  EXPECT_EQ(shown, 33 + 47 + 33);
  EXPECT_EQ(game::Flow.GameState, nullptr);
}

TEST_F(FlowTest, BackspaceEndsTheGameAfterAFadeWithoutTheGameOverPicture) {
  OpenSession(EmptyArena());
  PlaceWorm(20, 15, game::DirRight, 12);
  game::Worm.pendingGrowth = 3;
  game::Flow.score = 1234;
  Ticks(7);
  session->KeyDown(gamedev::DIK_BACK);
  Ticks(1);
  EXPECT_EQ(game::Flow.GameState, game::StateGameOverFade);
  EXPECT_TRUE(game::Flow.aborted);
  EXPECT_EQ(game::Flow.fadeCounter, 256);
  int fading = 0;
  while (game::Flow.GameState == game::StateGameOverFade && fading < 100) {
    ASSERT_TRUE(session->Tick());
    ++fading;
  }
  EXPECT_EQ(fading, 33);  // 32 steps of fade, then the end of the game
  EXPECT_EQ(game::Flow.GameState, nullptr);
  EXPECT_EQ(game::Weather.lightLevel, 0);
  EXPECT_FALSE(session->Tick());
  EXPECT_EQ(EventCount("game_over"), 1);
  for (const DriverEvent& event : session->Events()) {
    EXPECT_NE(event.fields, "\"name\":\"game_over_screen\"");
  }
  EXPECT_EQ(game::Flow.hiScore, 1234u);
  session->Close();
  EXPECT_EQ(settings::ReadSetting(settings::SettingHiScore, 0), 1234u);
}

TEST_F(FlowTest, BackspaceWithAShortWormEndsWhenItHasDissolved) {
  // Three segments, no still frames (the worm did not die): the tail
  // reaches its last dissolve frame on the fourteenth frame, the fifteenth
  // ends the animation, and the next step ends the game, before the 32
  // steps of the fade are over.
  OpenSession(EmptyArena());
  PlaceWorm(20, 15, game::DirRight, 3);
  Ticks(2);
  session->KeyDown(gamedev::DIK_BACK);
  Ticks(1);
  ASSERT_EQ(game::Flow.GameState, game::StateGameOverFade);
  int fading = 0;
  while (game::Flow.GameState == game::StateGameOverFade && fading < 100) {
    ASSERT_TRUE(session->Tick());
    ++fading;
  }
  EXPECT_EQ(fading, 16);
  EXPECT_EQ(game::Flow.GameState, nullptr);
}

TEST_F(FlowTest, ATutorialSessionNeverStoresTheHighScore) {
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  settings::WriteSettingDword(settings::SettingHiScore, 777);
  DriverOptions options;
  options.mode = SessionMode::Tutorial;
  OpenSession(EmptyArena(), options);
  EXPECT_EQ(game::Flow.hiScore, 777u);
  game::Flow.score = 5000;
  Ticks(200);
  EXPECT_GE(game::Flow.hiScore, 5000u);
  session->Close();
  EXPECT_EQ(settings::ReadSetting(settings::SettingHiScore, 0), 777u);
}

TEST_F(FlowTest, APlaySessionStoresTheHighScoreItReached) {
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  settings::WriteSettingDword(settings::SettingHiScore, 777);
  OpenSession(EmptyArena());
  EXPECT_EQ(game::Flow.hiScore, 777u);
  CellAt(21, 15) = 2;
  PlaceWorm(20, 15, game::DirRight, 2);
  game::Flow.score = 900;
  Ticks(6);
  EXPECT_EQ(game::Flow.hiScore, 905u);
  session->Close();
  EXPECT_EQ(settings::ReadSetting(settings::SettingHiScore, 0), 905u);
}

// A high score the session reached and could not store is said in the error
// box when the game ends, with where and why; one that was not beaten is not
// lost, and the box stays away.
TEST_F(FlowTest, AHighScoreThatCouldNotBeStoredIsSaidInTheErrorBoxWhenTheGameEnds) {
  const std::filesystem::path folder = root / "config" / "nibblestar";
  const struct {
    const char* what;
    uint32_t score;
    const char* box;  // null: none
  } cases[] = {
      {"a new high score", 900, "Failed to save the high score: SETTINGS: Not a directory!"},
      {"the high score not beaten", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root / "config");
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    settings::WriteSettingDword(settings::SettingHiScore, 777);
    OpenSession(EmptyArena());
    ASSERT_EQ(game::Flow.hiScore, 777u);
    // The settings folder's place is taken by a file while the game runs.
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "in the way";
    CellAt(21, 15) = 2;
    PlaceWorm(20, 15, game::DirRight, 2);
    game::Flow.score = c.score;
    Ticks(6);
    plat::RecordMessageBoxes(true);
    session->Close();
    if (c.box == nullptr) {
      EXPECT_EQ(plat::RecordedMessageBoxCount(), 0);
    } else {
      std::string text = c.box;
      text.replace(text.find("SETTINGS"), 8, (folder / "settings.reg").string());
      EXPECT_EQ(plat::RecordedMessageBoxCount(), 1);
      EXPECT_EQ(plat::LastMessageBoxText(), text);
      EXPECT_STREQ(plat::LastMessageBoxTitle(), "Error");
    }
    plat::RecordMessageBoxes(false);
    session.reset();
  }
}

// A file the start cannot do without ends the session at its first step, the
// stored high score untouched by anything but the session's own reading, and
// the text appears in the error box when the session closes.
TEST_F(FlowTest, AMissingPictureTextureOrArenaEndsTheSessionAtItsFirstStepWithItsMessage) {
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"Dat/stone.bmp", "Failed to load images!"},
      {"Dat/bg00.bmp", "Failed to load images!"},
      {"Dat/bean.txm", "Failed to load texture file: bean.txm!"},
      {"Dat/bright.txm", "Failed to load texture file: bright.txm!"},
      {"Scenes/standard.scn", "Failed to load scene file: standard.scn!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove_all(root / "data");
    WriteGameData(root / "data", SceneFileBytes(EmptyArena()));
    std::filesystem::remove(root / "data" / c.file);
    session = std::make_unique<DriverSession>(DriverOptions(), (root / "data").string());
    session->settingsFolder = (root / "config").string();
    std::string error;
    ASSERT_TRUE(session->Open(error)) << error;
    EXPECT_EQ(game::Flow.GameState, nullptr);
    EXPECT_STREQ(gamedev::GameErrorText, c.message);
    EXPECT_FALSE(session->Tick());

    plat::RecordMessageBoxes(true);
    session->Close();
    EXPECT_EQ(plat::RecordedMessageBoxCount(), 1);
    EXPECT_STREQ(plat::LastMessageBoxText(), c.message);
    EXPECT_STREQ(plat::LastMessageBoxTitle(), "Error");
    plat::RecordMessageBoxes(false);
  }
}

}  // namespace

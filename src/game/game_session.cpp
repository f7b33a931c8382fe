// A game session: its start and end, called by the game devices, and the
// pace of its ticks.

#include "settings/program_info.h"
#include "settings/settings_store.h"
#include "game/arena.h"
#include "game/game_assets.h"
#include "game/game_flow.h"
#include "game/game_random.h"
#include "game/tutorial.h"
#include "gamedev/draw.h"
#include "gamedev/game_core_hooks.h"
#include "gamedev/game_image.h"
#include "gamedev/game_devices.h"
#include "gamedev/game_screen.h"
#include "gamedev/texture.h"
#include "platform/clocks.h"
#include "platform/message_box.h"

#include <string>

uint32_t tickCount = 0;
uint32_t nextTickTime = 0;
uint32_t gameNow = 0;
bool tutorialMode = false;
bool tutorialFreeze = false;
bool hiScoreLoaded = false;

namespace {

uint32_t storedHiScore = 0;  // as this session found it

// A high score the session reached and could not store is lost when the
// program ends: the error box says so, after any error the session had.
void ReportUnstoredHiScore() {
  std::string text = GameErrorText;
  if (!text.empty()) {
    text += "\n";
  }
  text += "Failed to save the high score: " + SettingsWriteError() + "!";
  StoreGameErrorText(text.c_str());
}

}  // namespace

bool InitGame() {
  hiScoreLoaded = false;
  gameNow = plat::TimeGetTime();
  SeedGameRandomFromClock(gameNow);
  tickCount = 0;

  WriteSettingString(SettingVersion, VersionText);
  WriteSettingString(SettingHomepage, HomepageText);
  WriteSettingString(SettingCopyright, CopyrightText);

  hiScore = ReadSetting(SettingHiScore, DefaultHiScore);
  storedHiScore = hiScore;
  hiScoreLoaded = true;

  LoadBackground();
  const bool picturesLoaded = LoadGamePictures();
  if (!picturesLoaded || backgroundImage == nullptr) {
    StoreGameErrorText("Failed to load images!");
    return true;
  }
  if (LoadTexture(&BeanTexture, "DAT\\bean.txm") == 0) {
    StoreGameErrorText("Failed to load texture file: bean.txm!");
    return true;
  }
  if (LoadTexture(&BrightTexture, "DAT\\bright.txm") == 0) {
    StoreGameErrorText("Failed to load texture file: bright.txm!");
    return true;
  }
  LoadGameSounds();
  // Without its arena the game cannot be played: an arena of zeros would be
  // a field of red beans with the worm in a corner.
  if (!LoadScene("standard.scn")) {
    StoreGameErrorText("Failed to load scene file: standard.scn!");
    return true;
  }
  GameState = StateStart;
  // A failed start still counts as a session: the first tick ends it and
  // the text is shown when the session closes.
  return true;
}

bool GameTick() {
  gameNow = plat::TimeGetTime();
  if (nextTickTime != 0 && gameNow < nextTickTime) {
    return true;
  }
  nextTickTime = gameNow + GameStepInterval(GameSpeed);
  tickCount += 1;
  if (GameState == nullptr) {
    return false;
  }
  if (tutorialMode) {
    TutorialInput();
  } else {
    tutorialFreeze = false;
  }
  if (!tutorialFreeze) {
    GameState();
  }

  // A frozen tutorial frame is kept aside, so captions do not pile up on it.
  GameImage* frozenFrame = nullptr;
  if (tutorialFreeze) {
    frozenFrame = CreateGameImage(PlaneWidth, PlaneHeight);
    if (frozenFrame == nullptr) {
      return false;
    }
    Draw.target = &DrawPlane;
    GrabImage(0, 0, frozenFrame);
  }
  if (tutorialMode) {
    TutorialCaptions();
  }
  BlendFrame();
  if (tutorialMode) {
    DrawTutorialMark();
  }
  ShowFrame();
  if (frozenFrame != nullptr) {
    Draw.target = &DrawPlane;
    BlitImage(0, 0, frozenFrame);
    FreeGameImage(frozenFrame);
  }
  return true;
}

bool StoreHighScore() {
  return tutorialMode || !hiScoreLoaded || WriteSettingDword(SettingHiScore, hiScore);
}

void ShutdownGame() {
  FreeGamePictures();
  FreeGameImage(backgroundImage);
  backgroundImage = nullptr;
  if (!StoreHighScore() && hiScore != storedHiScore) {
    ReportUnstoredHiScore();
  }
  hiScoreLoaded = false;
  GameState = nullptr;
  SeedGameRandom(1);
  if (GameErrorText[0] != '\0') {
    plat::ShowErrorBox(GameErrorText, "Error");
    // Shown once: a later session that ends well shows nothing.
    GameErrorText[0] = '\0';
  }
}

void InstallGameCore() {
  InitGameProc = InitGame;
  ShutdownGameProc = ShutdownGame;
}

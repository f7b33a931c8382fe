// A game session: its start and end, called by the game devices, and the
// pace of its ticks.

#include "settings/program_info.h"
#include "settings/settings_store.h"
#include "game/arena.h"
#include "game/effects.h"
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

GameFlowData Flow;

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
  Flow.hiScoreLoaded = false;
  Flow.now = plat::TimeGetTime();
  SeedGameRandomFromClock(Flow.now);
  Flow.tickCount = 0;

  WriteSettingString(SettingVersion, VersionText);
  WriteSettingString(SettingHomepage, HomepageText);
  WriteSettingString(SettingCopyright, CopyrightText);

  Flow.hiScore = ReadSetting(SettingHiScore, DefaultHiScore);
  storedHiScore = Flow.hiScore;
  Flow.hiScoreLoaded = true;

  LoadBackground();
  const bool picturesLoaded = LoadGamePictures();
  if (!picturesLoaded || Assets.backgroundImage == nullptr) {
    StoreGameErrorText("Failed to load images!");
    return true;
  }
  if (LoadTexture(&Assets.BeanTexture, "DAT\\bean.txm") == 0) {
    StoreGameErrorText("Failed to load texture file: bean.txm!");
    return true;
  }
  if (LoadTexture(&Assets.BrightTexture, "DAT\\bright.txm") == 0) {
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
  Flow.GameState = StateStart;
  // A failed start still counts as a session: the first tick ends it and
  // the text is shown when the session closes.
  return true;
}

bool GameTick() {
  Flow.now = plat::TimeGetTime();
  if (Flow.nextTickTime != 0 && Flow.now < Flow.nextTickTime) {
    return true;
  }
  Flow.nextTickTime = Flow.now + GameStepInterval(GameSpeed);
  Flow.tickCount += 1;
  if (Flow.GameState == nullptr) {
    return false;
  }
  if (Flow.tutorialMode) {
    TutorialInput();
  } else {
    Flow.tutorialFreeze = false;
  }
  if (!Flow.tutorialFreeze) {
    Flow.GameState();
  }

  // A frozen tutorial frame is kept aside, so captions do not pile up on it.
  GameImage* frozenFrame = nullptr;
  if (Flow.tutorialFreeze) {
    frozenFrame = CreateGameImage(PlaneWidth, PlaneHeight);
    if (frozenFrame == nullptr) {
      return false;
    }
    Draw.target = &DrawPlane;
    GrabImage(0, 0, frozenFrame);
  }
  if (Flow.tutorialMode) {
    TutorialCaptions();
  }
  BlendFrame();
  if (Flow.tutorialMode) {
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
  return Flow.tutorialMode || !Flow.hiScoreLoaded || WriteSettingDword(SettingHiScore, Flow.hiScore);
}

void ShutdownGame() {
  FreeGamePictures();
  FreeGameImage(Assets.backgroundImage);
  Assets.backgroundImage = nullptr;
  if (!StoreHighScore() && Flow.hiScore != storedHiScore) {
    ReportUnstoredHiScore();
  }
  Flow.hiScoreLoaded = false;
  Flow.GameState = nullptr;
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

bool OpenPlaySession() {
  Flow.tutorialMode = false;
  return OpenGameDevices();
}

bool OpenTutorialSession() {
  Flow.tutorialMode = true;  // also keeps the high score from being stored
  if (!OpenGameDevices()) {
    return false;
  }
  Flow.tickCount = 0;
  Weather.rainBeanCount = 0;
  Flow.tutorialFreeze = false;
  return true;
}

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

namespace game {

GameFlowData Flow;

namespace {

uint32_t storedHiScore = 0;  // as this session found it

// A high score the session reached and could not store is lost when the
// program ends: the error box says so, after any error the session had.
void ReportUnstoredHiScore() {
  std::string text = gamedev::GameErrorText;
  if (!text.empty()) {
    text += "\n";
  }
  text += "Failed to save the high score: " + settings::SettingsWriteError() + "!";
  gamedev::StoreGameErrorText(text.c_str());
}

}  // namespace

bool InitGame() {
  Flow.hiScoreLoaded = false;
  Flow.now = plat::TimeGetTime();
  SeedGameRandomFromClock(Flow.now);
  Flow.tickCount = 0;

  settings::WriteSettingString(settings::SettingVersion, settings::VersionText);
  settings::WriteSettingString(settings::SettingHomepage, settings::HomepageText);
  settings::WriteSettingString(settings::SettingCopyright, settings::CopyrightText);

  Flow.hiScore = settings::ReadSetting(settings::SettingHiScore, settings::DefaultHiScore);
  storedHiScore = Flow.hiScore;
  Flow.hiScoreLoaded = true;

  LoadBackground();
  const bool picturesLoaded = LoadGamePictures();
  if (!picturesLoaded || Assets.backgroundImage == nullptr) {
    gamedev::StoreGameErrorText("Failed to load images!");
    return true;
  }
  if (gamedev::LoadTexture(&Assets.BeanTexture, "DAT\\bean.txm") == 0) {
    gamedev::StoreGameErrorText("Failed to load texture file: bean.txm!");
    return true;
  }
  if (gamedev::LoadTexture(&Assets.BrightTexture, "DAT\\bright.txm") == 0) {
    gamedev::StoreGameErrorText("Failed to load texture file: bright.txm!");
    return true;
  }
  LoadGameSounds();
  // Without its arena the game cannot be played: an arena of zeros would be
  // a field of red beans with the worm in a corner.
  if (!LoadScene("standard.scn")) {
    gamedev::StoreGameErrorText("Failed to load scene file: standard.scn!");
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
  Flow.nextTickTime = Flow.now + settings::GameStepInterval(gamedev::GameSpeed);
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
  gamedev::GameImage* frozenFrame = nullptr;
  if (Flow.tutorialFreeze) {
    frozenFrame = gamedev::CreateGameImage(gamedev::PlaneWidth, gamedev::PlaneHeight);
    if (frozenFrame == nullptr) {
      return false;
    }
    gamedev::Draw.target = &gamedev::DrawPlane;
    gamedev::GrabImage(0, 0, frozenFrame);
  }
  if (Flow.tutorialMode) {
    TutorialCaptions();
  }
  gamedev::BlendFrame();
  if (Flow.tutorialMode) {
    DrawTutorialMark();
  }
  gamedev::ShowFrame();
  if (frozenFrame != nullptr) {
    gamedev::Draw.target = &gamedev::DrawPlane;
    gamedev::BlitImage(0, 0, frozenFrame);
    gamedev::FreeGameImage(frozenFrame);
  }
  return true;
}

bool StoreHighScore() {
  return Flow.tutorialMode || !Flow.hiScoreLoaded ||
         settings::WriteSettingDword(settings::SettingHiScore, Flow.hiScore);
}

void ShutdownGame() {
  FreeGamePictures();
  gamedev::FreeGameImage(Assets.backgroundImage);
  Assets.backgroundImage = nullptr;
  if (!StoreHighScore() && Flow.hiScore != storedHiScore) {
    ReportUnstoredHiScore();
  }
  Flow.hiScoreLoaded = false;
  Flow.GameState = nullptr;
  SeedGameRandom(1);
  if (gamedev::GameErrorText[0] != '\0') {
    plat::ShowErrorBox(gamedev::GameErrorText, "Error");
    // Shown once: a later session that ends well shows nothing.
    gamedev::GameErrorText[0] = '\0';
  }
}

void InstallGameCore() {
  gamedev::InitGameProc = InitGame;
  gamedev::ShutdownGameProc = ShutdownGame;
}

bool OpenPlaySession() {
  Flow.tutorialMode = false;
  return gamedev::OpenGameDevices();
}

bool OpenTutorialSession() {
  Flow.tutorialMode = true;  // also keeps the high score from being stored
  if (!gamedev::OpenGameDevices()) {
    return false;
  }
  Flow.tickCount = 0;
  Weather.rainBeanCount = 0;
  Flow.tutorialFreeze = false;
  return true;
}

}  // namespace game

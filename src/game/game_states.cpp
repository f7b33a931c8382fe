// The state procedures of a game, one run per game tick: the start of a
// game, play, pause, a lost worm, the fade-out and the game-over picture.

#include "game/arena.h"
#include "game/beans.h"
#include "game/effects.h"
#include "game/game_assets.h"
#include "game/game_flow.h"
#include "game/game_frame.h"
#include "game/game_random.h"
#include "game/game_sound.h"
#include "game/golden_light.h"
#include "game/worm.h"
#include "gamedev/draw.h"
#include "gamedev/game_font.h"
#include "gamedev/keyboard.h"
#include "gamedev/ripple.h"

namespace game {

namespace {

constexpr int32_t AbandonFade = 256;
constexpr uint32_t GameOverHoldMs = 3000;

bool KeyHeld(uint8_t code) {
  return gamedev::KeyState[code] != 0;
}

bool AltHeld() {
  return KeyHeld(gamedev::DIK_LMENU) || KeyHeld(gamedev::DIK_RMENU);
}

bool IsEnter(int key) {
  return key == gamedev::DIK_RETURN || key == gamedev::DIK_NUMPADENTER;
}

// Space, Enter or keypad Enter, without an Alt key held.
bool IsSkipKey(int key) {
  return (key == gamedev::DIK_SPACE || IsEnter(key)) && !AltHeld();
}

// The pause key: taken only while Space is held, so a press that was
// released already is left for the turn logic, which drops it.
bool TakeFreshSpace() {
  if (!KeyHeld(gamedev::DIK_SPACE)) {
    return false;
  }
  return gamedev::NextKeyPress() == gamedev::DIK_SPACE;
}

void PlayPauseSound() {
  if (!Flow.tutorialMode) {
    PlaySlot(SlotStart);
  }
}

void ArrowWake() {
  // An arrow held that does not point back stirs the water at the neck.
  const Direction heading = Worm.dir[0];
  for (int d = DirUp; d <= DirLeft; ++d) {
    if (KeyHeld(DirArrowKey[d]) && heading != OppositeOf(static_cast<Direction>(d))) {
      gamedev::RippleDrop(Worm.x[1] + 4, Worm.y[1] + 5, 2, GameRandom() % 128);
      return;
    }
  }
}

// A frame of the dying picture; the sky and the rain go on under it.
void DyingFrameStep() {
  DayCycle();
  RainStep();
  DrawDyingFrame();
}

}  // namespace

void NewWorm() {
  ResetWorm();
  Flow.arrowPulse = 0;
  GoldenLightOff();
  Weather.rainTimer = 0;
  Weather.rainVolume = 0;
  Flow.fadeCounter = 0;
  gamedev::ClearRipple();
  gamedev::ClearKeyPresses();
  Flow.crawlVolume = -10000;
  SetSlotVolume(SlotCrawl, -10000);
  StartSlotLooping(SlotCrawl);
}

void StateStart() {
  NewWorm();
  Flow.lives = 2;
  Arena.chainKind = 0;
  Arena.chainCount = 0;
  Weather.dayTimer = 256;
  Weather.skySide = true;
  Weather.lightLevel = FullLight;
  Arena.backgroundIndex = 0;
  LoadBackground();

  Flow.aborted = false;
  Flow.score = 0;
  Flow.nextLifeScore = 5000;
  Flow.gameOverPhase = -1;
  Flow.gameOverStart = 0;
  Flow.GameState = StatePlay;
}

void StatePlay() {
  if (KeyHeld(gamedev::DIK_BACK) && gamedev::NextKeyPress() == gamedev::DIK_BACK) {
    Flow.aborted = true;
    Flow.fadeCounter = AbandonFade;
    PlaySlot(SlotDie, PanOf(Worm.x[0]));
    Flow.GameState = StateGameOverFade;
  }
  if (TakeFreshSpace()) {
    PlayPauseSound();
    Flow.GameState = StatePause;
  }
  StartWormFromKeys();

  // The crawl loop follows the body and fades in over the first 20 ticks.
  SetSlotPan(SlotCrawl, PanOf(Worm.x[1]));
  if (Flow.crawlVolume < 1000) {
    Flow.crawlVolume += 500;
    SetSlotVolume(SlotCrawl, Flow.crawlVolume);
  }

  DayCycle();
  if (Worm.started) {
    WormStep();
    if (Worm.pendingGrowth > 0 && Worm.tailHold <= 0) {
      Worm.pendingGrowth -= 1;
      GrowWorm();
    }
  }
  ArrowWake();
  RainStep();
  AmbientSoundStep();
  DrawPlayFrame();
}

void StatePause() {
  if (TakeFreshSpace()) {
    PlayPauseSound();
    Flow.GameState = StatePlay;
  }
  if (!Flow.tutorialMode) {
    gamedev::Draw.target = &gamedev::DrawPlane;
    gamedev::Draw.color = 0x00000000;
    gamedev::DrawGameText(167, 151, "GAME PAUSED");
    gamedev::Draw.color = 0x00FFFFFF;
    gamedev::DrawGameText(167, 150, "GAME PAUSED");
  }
}

void StateWormLost() {
  bool skip = false;
  if ((KeyHeld(gamedev::DIK_RETURN) || KeyHeld(gamedev::DIK_NUMPADENTER)) && !AltHeld()) {
    skip = IsEnter(gamedev::NextKeyPress());
  }
  if (!skip && Flow.fadeCounter >= 8) {
    Flow.fadeCounter -= 8;
    DyingFrameStep();
    return;
  }
  StopAllSounds();
  NewWorm();
  Flow.lives -= 1;
  Flow.GameState = StatePlay;
}

void StateGameOverFade() {
  const int key = gamedev::NextKeyPress();
  gamedev::ClearKeyPresses();
  if (IsSkipKey(key)) {
    Flow.fadeCounter = 0;
    Weather.lightLevel = 0;
  } else if (Flow.fadeCounter >= 8) {
    if (Flow.fadeCounter < Weather.lightLevel) {
      Weather.lightLevel = Flow.fadeCounter;
    }
    Flow.fadeCounter -= 8;
    DyingFrameStep();
    return;
  }
  StopAllSounds();
  Weather.lightLevel = 0;
  Weather.rainTimer = 0;
  Flow.GameState = Flow.aborted ? nullptr : StateGameOverScreen;
  DyingFrameStep();
}

void StateGameOverScreen() {
  const int key = gamedev::NextKeyPress();
  gamedev::ClearKeyPresses();
  const bool skip = IsSkipKey(key);
  switch (Flow.gameOverPhase) {
    case -1:
      if (!skip && Weather.lightLevel <= 248) {
        Weather.lightLevel += 8;
      } else {
        Weather.lightLevel = FullLight;
        Flow.gameOverPhase = 0;
      }
      break;
    case 0:
      if (Flow.gameOverStart == 0) {
        Flow.gameOverStart = Flow.now;
      }
      if (skip) {
        Weather.lightLevel = FullLight;
        Flow.gameOverPhase = 1;
      }
      if (Flow.now - Flow.gameOverStart > GameOverHoldMs) {
        Weather.lightLevel = FullLight;
        Flow.gameOverStart = 0;
        Flow.gameOverPhase = 1;
      }
      break;
    case 1:
      if (skip || Weather.lightLevel < 8) {
        Weather.lightLevel = 0;
        Flow.gameOverStart = 0;
        Flow.gameOverPhase = -1;
        Flow.GameState = nullptr;
      } else {
        Weather.lightLevel -= 8;
      }
      break;
    default:
      break;
  }
  gamedev::Draw.target = &gamedev::DrawPlane;
  SetPlayClip();
  gamedev::BlitImageFade(0, 0, Assets.GameOverImage, Weather.lightLevel);
}

}  // namespace game

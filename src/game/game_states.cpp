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

StateProc GameState = nullptr;
uint32_t score = 0;
uint32_t hiScore = 0;
int32_t lives = 2;
uint32_t nextLifeScore = 5000;
int32_t fadeCounter = 0;
bool aborted = false;
int32_t gameOverPhase = -1;
uint32_t gameOverStart = 0;
int32_t crawlVolume = -10000;

namespace {

constexpr int32_t AbandonFade = 256;
constexpr uint32_t GameOverHoldMs = 3000;

bool KeyHeld(uint8_t code) {
  return KeyState[code] != 0;
}

bool AltHeld() {
  return KeyHeld(DIK_LMENU) || KeyHeld(DIK_RMENU);
}

bool IsEnter(int key) {
  return key == DIK_RETURN || key == DIK_NUMPADENTER;
}

// Space, Enter or keypad Enter, without an Alt key held.
bool IsSkipKey(int key) {
  return (key == DIK_SPACE || IsEnter(key)) && !AltHeld();
}

// The pause key: taken only while Space is held, so a press that was
// released already is left for the turn logic, which drops it.
bool TakeFreshSpace() {
  if (!KeyHeld(DIK_SPACE)) {
    return false;
  }
  return NextKeyPress() == DIK_SPACE;
}

void PlayPauseSound() {
  if (!tutorialMode) {
    PlaySlot(SlotStart);
  }
}

void ArrowWake() {
  // An arrow held that does not point back stirs the water at the neck.
  const int32_t heading = Worm.dir[0];
  for (int32_t d = 0; d < 4; ++d) {
    if (KeyHeld(DirArrowKey[d]) && heading != OppositeOf(d)) {
      RippleDrop(Worm.x[1] + 4, Worm.y[1] + 5, 2, GameRandom() % 128);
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
  arrowPulse = 0;
  GoldenLightOff();
  rainTimer = 0;
  rainVolume = 0;
  fadeCounter = 0;
  ClearRipple();
  ClearKeyPresses();
  crawlVolume = -10000;
  SetSlotVolume(SlotCrawl, -10000);
  StartSlotLooping(SlotCrawl);
}

void StateStart() {
  NewWorm();
  lives = 2;
  chainKind = 0;
  chainCount = 0;
  dayTimer = 256;
  skySide = true;
  lightLevel = FullLight;
  backgroundIndex = 0;
  LoadBackground();

  aborted = false;
  score = 0;
  nextLifeScore = 5000;
  gameOverPhase = -1;
  gameOverStart = 0;
  GameState = StatePlay;
}

void StatePlay() {
  if (KeyHeld(DIK_BACK) && NextKeyPress() == DIK_BACK) {
    aborted = true;
    fadeCounter = AbandonFade;
    PlaySlot(SlotDie, PanOf(Worm.x[0]));
    GameState = StateGameOverFade;
  }
  if (TakeFreshSpace()) {
    PlayPauseSound();
    GameState = StatePause;
  }
  StartWormFromKeys();

  // The crawl loop follows the body and fades in over the first 20 ticks.
  SetSlotPan(SlotCrawl, PanOf(Worm.x[1]));
  if (crawlVolume < 1000) {
    crawlVolume += 500;
    SetSlotVolume(SlotCrawl, crawlVolume);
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
    GameState = StatePlay;
  }
  if (!tutorialMode) {
    Draw.target = &DrawPlane;
    Draw.color = 0x00000000;
    DrawGameText(167, 151, "GAME PAUSED");
    Draw.color = 0x00FFFFFF;
    DrawGameText(167, 150, "GAME PAUSED");
  }
}

void StateWormLost() {
  bool skip = false;
  if ((KeyHeld(DIK_RETURN) || KeyHeld(DIK_NUMPADENTER)) && !AltHeld()) {
    skip = IsEnter(NextKeyPress());
  }
  if (!skip && fadeCounter >= 8) {
    fadeCounter -= 8;
    DyingFrameStep();
    return;
  }
  StopAllSounds();
  NewWorm();
  lives -= 1;
  GameState = StatePlay;
}

void StateGameOverFade() {
  const int key = NextKeyPress();
  ClearKeyPresses();
  if (IsSkipKey(key)) {
    fadeCounter = 0;
    lightLevel = 0;
  } else if (fadeCounter >= 8) {
    if (fadeCounter < lightLevel) {
      lightLevel = fadeCounter;
    }
    fadeCounter -= 8;
    DyingFrameStep();
    return;
  }
  StopAllSounds();
  lightLevel = 0;
  rainTimer = 0;
  GameState = aborted ? nullptr : StateGameOverScreen;
  DyingFrameStep();
}

void StateGameOverScreen() {
  const int key = NextKeyPress();
  ClearKeyPresses();
  const bool skip = IsSkipKey(key);
  switch (gameOverPhase) {
    case -1:
      if (!skip && lightLevel <= 248) {
        lightLevel += 8;
      } else {
        lightLevel = FullLight;
        gameOverPhase = 0;
      }
      break;
    case 0:
      if (gameOverStart == 0) {
        gameOverStart = gameNow;
      }
      if (skip) {
        lightLevel = FullLight;
        gameOverPhase = 1;
      }
      if (gameNow - gameOverStart > GameOverHoldMs) {
        lightLevel = FullLight;
        gameOverStart = 0;
        gameOverPhase = 1;
      }
      break;
    case 1:
      if (skip || lightLevel < 8) {
        lightLevel = 0;
        gameOverStart = 0;
        gameOverPhase = -1;
        GameState = nullptr;
      } else {
        lightLevel -= 8;
      }
      break;
    default:
      break;
  }
  Draw.target = &DrawPlane;
  SetClipRect(1, 1, 398, 298);
  BlitImageFade(0, 0, GameOverImage, lightLevel);
}

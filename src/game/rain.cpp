/*
 * Plays a rain shower as a countdown on rainTimer, one step a call: thunder, a looping sound faded
 * in and out, random drops on the water and extra beans.
 */
#include "game/arena.h"
#include "game/beans.h"
#include "game/effects.h"
#include "game/game_random.h"
#include "game/game_sound.h"
#include "gamedev/ripple.h"

int32_t rainTimer = 0;
int32_t rainVolume = 0;
int32_t rainBeanCount = 0;

void RainStep() {
  if (rainTimer <= 0) {
    return;
  }
  rainTimer -= 1;
  if (rainTimer == 499) {
    StartSlotOnce(SlotThunder1);
  }
  if (rainTimer == 450) {
    rainVolume = -10000;
    SetSlotVolume(SlotRainLoop, -10000);
    StartSlotLooping(SlotRainLoop);
  }
  if (rainTimer > 100 && rainTimer < 450 && rainVolume < 0) {
    rainVolume += 400;
    SetSlotVolume(SlotRainLoop, rainVolume);
  }
  if (rainTimer < 440) {
    if (rainTimer > 100 && rainTimer % 64 == 0) {
      // A full countdown drops five beans, at 384, 320, 256, 192 and 128. The count rises first
      // because TutorialBean picks its rain bean by it.
      rainBeanCount += 1;
      PlaceBean(GameRandom() % BeanKindCount);
    }
    for (int drop = 0; drop < 2; ++drop) {
      const int x = GameRandom() % 400;
      const int y = GameRandom() % 300;
      RippleDrop(x, y, 3, (-GameRandom()) & 0xFF);
    }
    if (rainTimer > 150 && GameRandom() < 1500) {
      StartSlotOnce(SlotThunder2);
    }
  }
  // Fifty steps of 200 take volume 0 down to -10000 just as the timer reaches 0.
  if (rainTimer < 50 && rainVolume > -10000) {
    rainVolume -= 200;
    SetSlotVolume(SlotRainLoop, rainVolume);
  }
  if (rainTimer == 0) {
    StopSlot(SlotRainLoop);
  }
}

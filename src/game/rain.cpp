/*
 * Plays a shower as a countdown: RainStep takes one from Weather.rainTimer at each call, and the
 * value reached decides which of thunder, loop fades, beans and water drops may happen on that
 * tick.
 */
#include "game/arena.h"
#include "game/beans.h"
#include "game/effects.h"
#include "game/game_random.h"
#include "game/game_sound.h"
#include "gamedev/ripple.h"

namespace game {

void RainStep() {
  if (Weather.rainTimer <= 0) {
    return;
  }
  Weather.rainTimer -= 1;
  if (Weather.rainTimer == 499) {
    StartSlotOnce(SlotThunder1);
  }
  if (Weather.rainTimer == 450) {
    Weather.rainVolume = -10000;
    SetSlotVolume(SlotRainLoop, -10000);
    StartSlotLooping(SlotRainLoop);
  }
  if (Weather.rainTimer > 100 && Weather.rainTimer < 450 && Weather.rainVolume < 0) {
    Weather.rainVolume += 400;
    SetSlotVolume(SlotRainLoop, Weather.rainVolume);
  }
  if (Weather.rainTimer < 440) {
    // Over a full countdown the multiples of 64 from 384 down to 128 give five beans.
    if (Weather.rainTimer > 100 && Weather.rainTimer % 64 == 0) {
      Weather.rainBeanCount += 1;
      PlaceBean(GameRandom() % BeanKindCount);
    }
    for (int drop = 0; drop < 2; ++drop) {
      const int x = GameRandom() % 400;
      const int y = GameRandom() % 300;
      gamedev::RippleDrop(x, y, 3, (-GameRandom()) & 0xFF);
    }
    // A chance of 1500 in 32768, about one tick in 22, while the timer runs from 439 to 151.
    if (Weather.rainTimer > 150 && GameRandom() < 1500) {
      StartSlotOnce(SlotThunder2);
    }
  }
  // Fifty steps of 200, at 49 down to 0, take the volume from 0 to -10000 just before the loop is
  // stopped.
  if (Weather.rainTimer < 50 && Weather.rainVolume > -10000) {
    Weather.rainVolume -= 200;
    SetSlotVolume(SlotRainLoop, Weather.rainVolume);
  }
  if (Weather.rainTimer == 0) {
    StopSlot(SlotRainLoop);
  }
}

}  // namespace game

/*
 * Starts a random ambient sound in bright, dry weather; the limit grows by 16 per worm segment, so
 * a longer worm hears them more often.
 */
#include "game/effects.h"
#include "game/game_random.h"
#include "game/game_sound.h"
#include "game/worm.h"

namespace game {

void AmbientSoundStep() {
  if (Weather.lightLevel <= 200 || Weather.rainTimer > 0) {
    return;
  }
  if (GameRandom() >= Worm.length * 16) {
    return;
  }
  const int slot = SlotAmbientFirst + GameRandom() % AmbientSoundCount;
  const int pan = GameRandom() % 4000 - 2000;
  const int volume = -(GameRandom() % 2000);
  SetSlotPan(slot, pan);
  SetSlotVolume(slot, volume);
  StartSlotOnce(slot);
}

}  // namespace game

/*
 * Replaces the arena's background picture with the one its index names; index 3 reads
 * DAT\bg03.bmp.
 */
#include "game/arena.h"
#include "game/game_assets.h"
#include "gamedev/bmp_loader.h"
#include "gamedev/game_image.h"
#include "gamedev/game_devices.h"
#include "gamedev/game_screen.h"

#include <cstdio>

namespace game {

void LoadBackground() {
  gamedev::FreeGameImage(Assets.backgroundImage);
  Assets.backgroundImage = nullptr;
  if (Arena.backgroundIndex < 0 || Arena.backgroundIndex > 8) {
    Arena.backgroundIndex = 0;
  }
  char path[32];
  std::snprintf(path, sizeof path, "DAT\\bg%02d.bmp", static_cast<int>(Arena.backgroundIndex));
  Assets.backgroundImage = gamedev::LoadBmpImage(path);
  // After a failed load the picture stays null, and the stored error text is the only report made
  // here.
  if (Assets.backgroundImage == nullptr) {
    gamedev::StoreGameErrorText("Failed to load background image!");
  }
}

}  // namespace game

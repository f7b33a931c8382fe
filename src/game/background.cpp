/*
 * Replaces the arena's background picture. The pointer is cleared once the old picture is freed,
 * and a failed load leaves it null with an error text stored.
 */
#include "game/arena.h"
#include "gamedev/bmp_loader.h"
#include "gamedev/game_image.h"
#include "gamedev/game_devices.h"
#include "gamedev/game_screen.h"

#include <cstdio>

void LoadBackground() {
  FreeGameImage(backgroundImage);
  backgroundImage = nullptr;
  if (backgroundIndex < 0 || backgroundIndex > 8) {
    backgroundIndex = 0;
  }
  char path[32];
  std::snprintf(path, sizeof path, "DAT\\bg%02d.bmp", static_cast<int>(backgroundIndex));
  backgroundImage = LoadBmpImage(path);
  if (backgroundImage == nullptr) {
    StoreGameErrorText("Failed to load background image!");
  }
}

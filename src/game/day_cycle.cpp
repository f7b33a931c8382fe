#include "game/arena.h"
#include "game/effects.h"

int32_t lightLevel = FullLight;
int32_t dayTimer = 256;
bool skySide = true;

void DayCycle() {
  dayTimer += 1;
  if (dayTimer >= DayLength) {
    dayTimer = 0;
  } else if (dayTimer > DayLength - 16 && lightLevel > 0) {
    lightLevel -= 4;  // the last light of the night
  }
  if (dayTimer == 0) {
    backgroundIndex = backgroundIndex >= 8 ? 0 : backgroundIndex + 1;
    LoadBackground();
  }
  // Dawn: quickly up to the night's light, then slowly to full day.
  if (dayTimer <= 256) {
    if (lightLevel < NightLight) {
      lightLevel += 4;
    } else if (lightLevel < FullLight) {
      lightLevel += 1;
    }
  }
  // Dusk.
  if (dayTimer > 2244 && lightLevel > NightLight) {
    lightLevel -= 1;
  }
}

#include "game/arena.h"
#include "game/effects.h"

namespace game {

WeatherData Weather;

void DayCycle() {
  Weather.dayTimer += 1;
  if (Weather.dayTimer >= DayLength) {
    Weather.dayTimer = 0;
  } else if (Weather.dayTimer > DayLength - 16 && Weather.lightLevel > 0) {
    Weather.lightLevel -= 4;  // the last light of the night
  }
  if (Weather.dayTimer == 0) {
    Arena.backgroundIndex = Arena.backgroundIndex >= 8 ? 0 : Arena.backgroundIndex + 1;
    LoadBackground();
  }
  // Dawn: quickly up to the night's light, then slowly to full day.
  if (Weather.dayTimer <= 256) {
    if (Weather.lightLevel < NightLight) {
      Weather.lightLevel += 4;
    } else if (Weather.lightLevel < FullLight) {
      Weather.lightLevel += 1;
    }
  }
  // Dusk.
  if (Weather.dayTimer > 2244 && Weather.lightLevel > NightLight) {
    Weather.lightLevel -= 1;
  }
}

}  // namespace game

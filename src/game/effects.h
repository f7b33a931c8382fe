#pragma once
// The small world around the play: day and night with the changing
// background, the sky's reflection at night, the rain that the rain magic
// brings, and the ambient sounds of daylight.

#include <cstdint>

namespace game {

inline constexpr int DayLength = 3500;
inline constexpr int FullLight = 256;
inline constexpr int NightLight = 64;

// The weather and the light, one instance, Weather. The values are those of
// program start; a test puts them back with Weather = {}.
struct WeatherData {
  int32_t lightLevel = FullLight;  // 0..256
  int32_t dayTimer = 256;          // ticks into the day, 0..3499
  bool skySide = true;             // which sky picture the reflection shows
  int32_t rainTimer = 0;           // ticks of rain left
  int32_t rainVolume = 0;          // of the rain loop, hundredths of a decibel
  int32_t rainBeanCount = 0;       // rain beans placed since the tutorial began
};

extern WeatherData Weather;

void DayCycle();
void DrawSkyReflection();
void RainStep();
// In full daylight and dry weather, now and then a bird, a frog or a drip.
void AmbientSoundStep();

}  // namespace game

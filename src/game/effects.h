#pragma once
// The small world around the play: day and night with the changing
// background, the sky's reflection at night, the rain that the rain magic
// brings, and the ambient sounds of daylight.

#include <cstdint>

inline constexpr int DayLength = 3500;
inline constexpr int FullLight = 256;
inline constexpr int NightLight = 64;

extern int32_t lightLevel;  // 0..256
extern int32_t dayTimer;    // ticks into the day, 0..3499
extern bool skySide;        // which sky picture the reflection shows
extern int32_t rainTimer;   // ticks of rain left
extern int32_t rainVolume;  // of the rain loop, hundredths of a decibel
extern int32_t rainBeanCount;

void DayCycle();
void DrawSkyReflection();
void RainStep();
// In full daylight and dry weather, now and then a bird, a frog or a drip.
void AmbientSoundStep();

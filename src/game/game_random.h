#pragma once
// The game's own random numbers: a linear congruential generator whose values
// run 0..32767, the range every chance and choice of the rules is written for
// (a thunder clap below 1500, an ambient call below length x 16, a bean kind
// modulo 5). The game seeds it from the clock at start and with 1 at the end;
// tests seed it to replay a game exactly.

#include <cstdint>

namespace game {

inline constexpr int GameRandomMax = 0x7FFF;

void SeedGameRandom(uint32_t seed);

// The next value, 0..32767: state = state x 214013 + 2531011 (mod 2^32),
// value = bits 16..30 of the state.
int GameRandom();

// The seeding at the start of a game, from the clock's reading; while a seed
// is fixed (the headless driver, tests) that seed is used instead.
void SeedGameRandomFromClock(uint32_t clockReading);
void FixGameRandomSeed(uint32_t seed);
void UnfixGameRandomSeed();

}  // namespace game

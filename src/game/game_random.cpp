/*
 * One 32-bit state yields the whole sequence, so equal seeds replay equal draws; a fixed seed,
 * once set, overrides the clock's reading.
 */
#include "game/game_random.h"

namespace game {

namespace {
uint32_t randomState = 1;
}

void SeedGameRandom(uint32_t seed) {
  randomState = seed;
}

int GameRandom() {
  // Unsigned overflow supplies the modulo; from seed 1 the state becomes 2745024 and the value 41.
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int>((randomState >> 16) & 0x7FFF);
}

namespace {
bool seedFixed = false;
uint32_t fixedSeed = 0;
}  // namespace

void SeedGameRandomFromClock(uint32_t clockReading) {
  SeedGameRandom(seedFixed ? fixedSeed : clockReading);
}

void FixGameRandomSeed(uint32_t seed) {
  seedFixed = true;
  fixedSeed = seed;
}

void UnfixGameRandomSeed() {
  seedFixed = false;
}

}  // namespace game

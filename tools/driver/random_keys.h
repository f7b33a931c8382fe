#pragma once
// A random player for long unattended sessions: it starts each worm, heads
// for the nearest bean with random turns between (keeping away from stones,
// its own body and pockets too small to live in),
// makes the odd careless turn, pauses and resumes, holds Tab, skips death
// animations, and very rarely abandons the game. Its choices come from its
// own generator, so a seed replays a session exactly.

#include "key_script.h"

#include <cstdint>
#include <vector>

struct KeyFeed {
  uint8_t scanCode;
  KeyMotion motion;
};

class RandomKeyPlayer {
 public:
  explicit RandomKeyPlayer(uint32_t seed) : state(seed) {}

  // The keys to feed before the coming tick's poll, chosen from the game's
  // state after the last tick.
  void Choose(std::vector<KeyFeed>& keys);

 private:
  uint32_t Next();
  bool Chance(uint32_t oneIn) { return Next() % oneIn == 0; }
  void Hold(std::vector<KeyFeed>& keys, uint8_t code, int ticks);
  void SteerAtCorner(std::vector<KeyFeed>& keys);

  struct HeldKey {
    uint8_t code;
    int ticksLeft;
  };
  uint32_t state;
  std::vector<HeldKey> held;
  bool tabHeld = false;
};

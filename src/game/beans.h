#pragma once
// Beans and their magic. Every bean eaten scores, makes the worm grow and is
// replaced by a bean of a random kind dropping into a random empty cell;
// five of one kind in a row cast that kind's magic.

#include <cstdint>

namespace game {

enum MagicKind : int32_t {
  MagicRush = 0,
  MagicGoldenLight = 1,
  MagicRevive = 2,
  MagicRain = 3,
  MagicShorten = 4,
};

inline constexpr int ChainLength = 5;
inline constexpr int DropHeight = 63;
inline constexpr int RainTicks = 500;

// Drops a bean of the kind into a random empty cell (in the tutorial the
// script may place it instead). Nothing when no cell is empty.
void PlaceBean(int kind);
// The worm eats a bean of kind 0..4 at the cell.
void EatBean(int kind, int cell);
void EatGoldenBean(int cell);
void CastMagic(int kind);
// The five oldest stones come back to life as beans.
void ReviveStones();
// Halves the worm's length, counting the growth still pending.
void ShortenWorm();

}  // namespace game

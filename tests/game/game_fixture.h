#pragma once
// A game session on a small arena of the test's own, with tiny stand-in
// pictures and textures, driven tick by tick through the driver's session.

#include "driver_session.h"
#include "game/arena.h"
#include "game/beans.h"
#include "game/effects.h"
#include "game/game_assets.h"
#include "game/game_flow.h"
#include "game/game_sound.h"
#include "game/golden_light.h"
#include "game/worm.h"
#include "gamedev/keyboard.h"
#include "gamedev/sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Grid rows of 40 characters: '.' empty, '0'..'4' a bean, '#' a stone,
// 'S' the start point, '?' a bean of random kind. Missing rows are empty.
using SceneRows = std::vector<std::string>;

// An arena of empty cells with only the start point.
SceneRows ArenaWithStart(int column, int row);

// The bytes of a scene file holding that grid.
std::string SceneFileBytes(const SceneRows& rows);

// Writes a folder of game data: every picture as a small BMP, both textures,
// every sound as a second of quiet, and Scenes/standard.scn with the given
// bytes.
void WriteGameData(const std::filesystem::path& folder, const std::string& sceneBytes);

class GameTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Opens a play session on the grid, its settings kept in root/config; the
  // first tick (the start of the game) has run when it returns.
  void OpenSession(const SceneRows& rows, DriverOptions options = DriverOptions());
  // Runs n ticks; each must keep the game going.
  void Ticks(int n);
  // Holds an arrow for one tick so the waiting worm starts that way.
  void StartWorm(uint8_t arrow);

  // Puts a started worm of `length` segments on cell corners, head at
  // (column, row) moving `dir`, the body trailing straight behind it and
  // marked in the arena as it is just before the head's corner step (every
  // segment but the head on a body cell).
  void PlaceWorm(int column, int row, game::Direction dir, int length);

  int EventCount(const std::string& what) const;

  std::filesystem::path root;
  std::unique_ptr<DriverSession> session;
};

// Whether a sound slot is playing; false for an empty slot.
inline bool SlotPlaying(int slot) {
  return gamedev::SoundSlots[slot].buffer != nullptr && gamedev::SoundSlots[slot].buffer->IsPlaying();
}

inline uint8_t& CellAt(int column, int row) {
  return game::Arena.cells[game::CellIndex(column, row)];
}

#pragma once
// The game's records put back as they stand at program start, one assignment
// each, so that a test starts from the same game whatever ran before it in
// the process; with them the frame planes the game draws on and the drawing
// state. The pictures are not freed here: a session frees its own when
// it closes, and a test that put pictures of its own in frees those.

#include "game/arena.h"
#include "game/effects.h"
#include "game/game_assets.h"
#include "game/game_flow.h"
#include "game/game_random.h"
#include "game/game_sound.h"
#include "game/golden_light.h"
#include "game/worm.h"
#include "gamedev/draw.h"

inline void ResetGameRecords() {
  game::Flow = {};
  game::Worm = {};
  game::Arena = {};
  game::Weather = {};
  game::GoldenLight = {};
  game::Assets = {};
  game::WatchSlotCalls = nullptr;
  game::UnfixGameRandomSeed();
  game::SeedGameRandom(1);
  gamedev::DrawPlane = {};
  gamedev::ScenePlane = {};
  gamedev::DisplayPlane = {};
  gamedev::Draw = {
      &gamedev::DrawPlane, {0, 0, gamedev::PlaneWidth - 1, gamedev::PlaneHeight - 1}, 0x00FFFFFF};
}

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
  Flow = {};
  Worm = {};
  Arena = {};
  Weather = {};
  GoldenLight = {};
  Assets = {};
  WatchSlotCalls = nullptr;
  UnfixGameRandomSeed();
  SeedGameRandom(1);
  DrawPlane = {};
  ScenePlane = {};
  DisplayPlane = {};
  Draw = {&DrawPlane, {0, 0, PlaneWidth - 1, PlaneHeight - 1}, 0x00FFFFFF};
}

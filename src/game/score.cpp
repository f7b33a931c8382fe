/*
 * On each WormStep, turns a passed score threshold into a spare worm and lifts the high score to
 * the score.
 */
#include "game/arena.h"
#include "game/game_flow.h"
#include "game/game_sound.h"
#include "game/worm.h"

namespace game {

namespace {
constexpr uint32_t LifeScoreStep = 5000;
constexpr int32_t MostLives = 99;
}  // namespace

void ScoreChecks() {
  // One threshold is paid per call; at 99 lives it stays unpaid and does not advance.
  if (Flow.score >= Flow.nextLifeScore && Flow.lives < MostLives) {
    const int cell = CellOfPixel(Worm.x[0], Worm.y[0]);
    Arena.effectCode[cell] = EffectLifeUp;
    Arena.effectCounter[cell] = 0;
    PlaySlot(SlotLifeUp);
    Flow.nextLifeScore += LifeScoreStep;
    Flow.lives += 1;
  }
  if (Flow.hiScore < Flow.score) {
    Flow.hiScore = Flow.score;
  }
}

}  // namespace game

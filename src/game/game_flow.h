#pragma once
// The game's frame of control: the state procedure of the moment, the pace
// of the ticks, the score, the spare worms and the high score.

#include <cstdint>

namespace game {

using StateProc = void (*)();

// The flow of a session and of its game, one instance, Flow. The values are
// those of program start; a test puts the game back with Flow = {}.
struct GameFlowData {
  StateProc GameState = nullptr;  // none: the game is over
  uint32_t tickCount = 0;         // game ticks run so far in this session
  uint32_t nextTickTime = 0;      // when the next tick is due, in milliseconds
  uint32_t now = 0;               // the millisecond clock, read at each tick
  uint32_t score = 0;
  uint32_t hiScore = 0;
  int32_t lives = 2;  // spare worms
  uint32_t nextLifeScore = 5000;
  int32_t fadeCounter = 0;  // the death animation's countdown, in steps of 8
  bool aborted = false;     // the player abandoned the game
  int32_t gameOverPhase = -1;  // -1 fading in, 0 holding, 1 fading out
  uint32_t gameOverStart = 0;  // start of the hold, in milliseconds; 0: not started
  int32_t crawlVolume = -10000;  // of the crawl loop, hundredths of a decibel
  bool tutorialMode = false;
  bool tutorialFreeze = false;  // while set, a tick does not run the game state
  // The high score was read this session, so it may be stored back.
  bool hiScoreLoaded = false;
  // The start arrows' pulse, 0..29; restarted for each new worm.
  int32_t arrowPulse = 0;
};

extern GameFlowData Flow;

void StateStart();
void StatePlay();
void StatePause();
void StateWormLost();
void StateGameOverFade();
void StateGameOverScreen();

// A new worm at the start point, with the light, the rain, the water and
// the crawl loop started afresh.
void NewWorm();

// Session start and end, called by the game devices.
bool InitGame();
void ShutdownGame();
// Stores the session's high score, in a game (never the tutorial) that has
// read it; ShutdownGame does, and so does a program that cannot close its
// game the usual way. False when it had one to store and the write failed.
bool StoreHighScore();
// One game step when its pace is due; false once the game is over.
bool GameTick();

// Points the game devices' start and end hooks at InitGame and ShutdownGame.
void InstallGameCore();

// Opens the game devices (which start the game) for a game, or for the
// tutorial, whose script is keyed to the step count and so starts it afresh
// once the session is open. False when the devices did not open.
bool OpenPlaySession();
bool OpenTutorialSession();

// The score checks after each move: a spare worm at every 5000 points, and
// the high score raised live.
void ScoreChecks();

}  // namespace game

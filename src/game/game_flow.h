#pragma once
// The game's frame of control: the state procedure of the moment, the pace
// of the ticks, the score, the spare worms and the high score.

#include <cstdint>

using StateProc = void (*)();

extern StateProc GameState;  // none: the game is over
extern uint32_t tickCount;
extern uint32_t nextTickTime;
extern uint32_t gameNow;  // the millisecond clock, read at each tick
extern uint32_t score;
extern uint32_t hiScore;
extern int32_t lives;
extern uint32_t nextLifeScore;
extern int32_t fadeCounter;
extern bool aborted;
extern int32_t gameOverPhase;
extern uint32_t gameOverStart;
extern int32_t crawlVolume;
extern bool tutorialMode;
extern bool tutorialFreeze;
// The high score was read this session, so it may be stored back.
extern bool hiScoreLoaded;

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

// The score checks after each move: a spare worm at every 5000 points, and
// the high score raised live.
void ScoreChecks();

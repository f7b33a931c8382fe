/*
 * Holds the two game core entry points, null until assigned.
 */
#include "gamedev/game_core_hooks.h"

bool (*InitGameProc)() = nullptr;
void (*ShutdownGameProc)() = nullptr;

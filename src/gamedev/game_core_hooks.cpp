/*
 * Both hooks start null, so start-up and shutdown skip them until set.
 */
#include "gamedev/game_core_hooks.h"

namespace gamedev {

bool (*InitGameProc)() = nullptr;
void (*ShutdownGameProc)() = nullptr;

}  // namespace gamedev

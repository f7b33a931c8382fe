#pragma once
// Where the game devices call into the game core. The game core points these
// at its own start-up and shut-down; null means there is nothing to call (a
// null InitGameProc counts as a successful start-up).

namespace gamedev {

extern bool (*InitGameProc)();
extern void (*ShutdownGameProc)();

}  // namespace gamedev

#pragma once
// Switching between scenes. A scene asks for another by writing it into
// RequestScene; the switch happens at the next frame tick: the old scene is
// left, the new one entered and its first frame run, all in that tick.

#include "shell/section.h"

namespace shell {

// The scene wanted next; null only after shutdown.
extern CSection* RequestScene;
// The scene most recently entered, whether or not its Enter succeeded; null
// before the first tick and after shutdown.
extern CSection* ActiveScene;

// One frame of the scenes; false when a scene operation failed (the caller
// closes the program).
bool SceneStep();

// Leaves the active scene, if any, and empties both slots. A scene that was
// requested but never entered is not left.
void SceneShutdown();

}  // namespace shell

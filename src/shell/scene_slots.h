#pragma once
// The two game scenes, for the front end to ask for without knowing them:
// the menu writes a slot into RequestScene. The game scenes live above the
// front end; the application fills the slots at start-up.

#include "shell/section.h"

namespace shell {

struct GameSceneSlots {
  CSection* play = nullptr;      // a game
  CSection* tutorial = nullptr;  // the self-playing tutorial
};

extern GameSceneSlots GameScenes;

}  // namespace shell

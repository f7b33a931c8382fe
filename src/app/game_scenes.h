#pragma once
// The two scenes a game runs in: a game (CSectionPlay) and the self-playing
// tutorial (CSectionTutorial). Entering one hands the window from the front
// end to the game devices; leaving gives it back. Both run one shared frame:
// the keyboard follows the focus, the game steps while the program is
// active and the loop sleeps while it is not, and Esc or the end of the game
// asks for the main menu.

#include "shell/section.h"

namespace app {

class CSectionPlay : public shell::CSection {
 public:
  bool Enter() override;
  bool Leave() override;
  bool Frame() override;
};

class CSectionTutorial : public shell::CSection {
 public:
  bool Enter() override;
  bool Leave() override;
  bool Frame() override;
};

extern CSectionPlay PlayScene;
extern CSectionTutorial TutorialScene;

}  // namespace app

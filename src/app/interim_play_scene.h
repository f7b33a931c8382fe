#pragma once
// A game in the window until the front end has its menu: Enter on the plain
// first scene starts a play session here; when the game ends, or on Esc, the
// plain scene comes back. Goes away when the main menu arrives.

#include "app/section.h"

class CSectionInterimPlay : public CSection {
 public:
  bool Enter() override;
  bool Leave() override;
  bool Frame() override;
};

extern CSectionInterimPlay InterimPlayScene;

#pragma once
// The first scene until the front end has its own: it draws nothing, so the
// front-end screen shows its black picture, and it leaves every key but Enter
// to the shell (Esc closes the program). Enter starts a game until the main
// menu does.

#include "app/section.h"

class CSectionPlain : public CSection {
 public:
  bool Enter() override { return true; }
  bool Leave() override { return true; }
  bool Frame() override;
};

extern CSectionPlain PlainScene;

#pragma once
// The settings screen: three rows of choices over its picture (game speed
// Slow / Normal / Fast, sound ON / OFF, display Windowed / Full Screen) and a
// "back" button. A left click makes a choice; the current choice of each row
// is red. Speed and sound are held here and stored when the screen is left;
// the display switches at once. A right click, "back", Esc or Backspace
// return to the main menu.

#include <cstdint>

#include "shell/section.h"
#include "media/canvas.h"
#include "media/font_cache.h"

// Whether the pointer was on "back" in the last frame; kept across visits.
extern bool lastBackHovered;

class CSectionSettings : public CSection {
 public:
  bool Enter() override;
  bool Leave() override;
  bool Frame() override;
  bool StillWithoutInput() const override { return true; }

  Canvas background;
  FontCache labelText;   // "Painter", 30: the row labels
  FontCache optionText;  // "Kaptain Kurk", 36: the choices
  FontCache backText;    // "Painter", 50: "back"
  // Steps per second: 10, 15, 20, or any other number that was stored,
  // which marks no choice and is stored back as it is.
  int32_t speed = 15;
  bool soundOn = true;
  bool backClicked = false;

 private:
  void DrawChoices();
  void DrawBack();
};

extern CSectionSettings SettingsScene;

#pragma once
// The settings screen: three rows of choices over its picture (game speed
// Slow / Normal / Fast, sound ON / OFF, display Windowed / Full Screen) and a
// "back" button. A left click makes a choice; the current choice of each row
// is red. Speed and sound are held here and stored when the screen is left;
// the display switches at once. A right click, "back", Esc or Backspace
// return to the main menu. The arrow keys (and Tab) move a purple frame over
// the choices and "back" instead, until the pointer moves; Enter or Space
// chooses the framed one, or with none the one under the pointer.

#include <cstdint>

#include "shell/section.h"
#include "frontend/key_focus.h"
#include "media/canvas.h"
#include "media/font_cache.h"

namespace frontend {

// Whether the pointer was on "back" in the last frame; kept across visits.
extern bool lastBackHovered;

// What the keys can mark: the seven choices in reading order, then "back".
enum SettingsItem : int32_t {
  ItemSlow, ItemNormal, ItemFast, ItemSoundOn, ItemSoundOff, ItemWindowed, ItemFullScreen, ItemBack,
  SettingsItemCount,
  NoItem = -1
};

class CSectionSettings : public shell::CSection {
 public:
  bool Enter() override;
  bool Leave() override;
  bool Frame() override;
  bool StillWithoutInput() const override { return true; }

  media::Canvas background;
  media::FontCache labelText;   // "Painter", 30: the row labels
  media::FontCache optionText;  // "Kaptain Kurk", 36: the choices
  media::FontCache backText;    // "Painter", 50: "back"
  // Steps per second: 10, 15, 20, or any other number that was stored,
  // which marks no choice and is stored back as it is.
  int32_t speed = 15;
  bool soundOn = true;
  bool backClicked = false;
  // The item the keys marked, NoItem while the pointer leads; kept across
  // visits.
  int32_t focused = NoItem;

 private:
  bool IsCurrent(int32_t choice) const;
  int32_t LandInRow(int32_t row, int32_t place) const;
  int32_t ItemUnderPointer();
  void FollowKeys();
  void DrawChoices();
  void DrawBack();

  PointerSpot pointerSeen;
  int32_t keyChosen = NoItem;  // the item Enter or Space chose in this frame
};

extern CSectionSettings SettingsScene;

}  // namespace frontend

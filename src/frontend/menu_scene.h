#pragma once
// The main menu: four text buttons on the left (Play, Tutorial, Settings,
// Exit) and, on the right, a panel that tells about the button under the
// pointer, or welcomes the player when there is none. Pointing at a button
// lights it yellow and plays a short sound; a left click chooses the button
// under the pointer. Up and Down (Tab, Shift+Tab) move the light over the
// buttons instead, until the pointer moves; Enter chooses the lit button.
// Esc is left to the shell, which closes the program on it.

#include <cstdint>

#include "shell/section.h"
#include "frontend/key_focus.h"
#include "frontend/scene_drawing.h"
#include "media/canvas.h"
#include "media/font_cache.h"

namespace frontend {

inline constexpr int32_t MenuButtonCount = 4;
enum MenuButton : int32_t { NoButton = -1, ButtonPlay = 0, ButtonTutorial = 1, ButtonSettings = 2, ButtonExit = 3 };

// The cell a button's label is centred in: 200 x 50 pixels, its left edge at
// 50, the four rows' tops 80 pixels apart from 270 on.
inline constexpr int32_t MenuCellLeft = 50;
inline constexpr int32_t MenuCellWidth = 200;
inline constexpr int32_t MenuCellHeight = 50;
inline constexpr int32_t MenuCellTops[MenuButtonCount] = {270, 350, 430, 510};

// Where a button's label is drawn in the button font, and the only place
// where it answers the pointer.
TextBox MenuButtonBox(media::FontCache* buttonText, int32_t button);

// The button hovered when the menu last drew a frame; kept across visits, so
// coming back with the pointer on the same button plays no sound.
extern MenuButton lastHovered;

class CSectionMenu : public shell::CSection {
 public:
  bool Enter() override;
  bool Leave() override;
  bool Frame() override;
  bool StillWithoutInput() const override { return true; }

  media::Canvas background;
  media::FontCache buttonText;    // "Kaptain Kurk", 32
  media::FontCache panelText;     // "Painter", 32
  MenuButton hovered = NoButton;  // this frame's lit button: the keys' mark, else the one under the pointer
  MenuButton chosen = NoButton;   // the button last chosen
  // The button the keys marked, NoButton while the pointer leads; kept
  // across visits, as lastHovered is.
  MenuButton focused = NoButton;
  bool soundOn = true;

 private:
  void FollowKeys();
  MenuButton ButtonUnderPointer();
  void DrawButtons();
  void DrawPanel();

  PointerSpot pointerSeen;
};

extern CSectionMenu MenuScene;

}  // namespace frontend

/*
 * Runs the main menu as a scene whose pieces meet in one field, the lit button. Each frame first
 * lets the mouse and keys settle the mark, then draws the buttons, which fixes the lit button; the
 * hover sound, the panel and the click or Enter after them all read that value, so the order
 * matters. A choice becomes a request for another scene, or a false result for Exit. Enter loads
 * the picture and fonts that the drawing and the pointer test both need, and Leave gives them
 * back.
 */
#include "frontend/menu_scene.h"

#include <cstring>

#include "shell/shell_state.h"
#include "shell/front_end_screen.h"
#include "shell/scene_slots.h"
#include "shell/scene_step.h"
#include "frontend/scene_drawing.h"
#include "frontend/scene_resources.h"
#include "frontend/settings_scene.h"
#include "frontend/string_table.h"
#include "media/small_font.h"
#include "platform/fonts.h"
#include "platform/sound_device.h"
#include "platform/window.h"
#include "settings/settings_store.h"

namespace frontend {

CSectionMenu MenuScene;
MenuButton lastHovered = NoButton;

namespace {

constexpr int32_t FontHeight = 32;
constexpr int32_t CopyrightTop = 580;
constexpr int32_t SmallFontCell = 8;

constexpr int32_t PanelLeft = 330;
constexpr int32_t PanelTop = 240;
constexpr int32_t WelcomeColumnWidth = 420;

// One line of a panel: its text and how many line heights below the title
// it sits.
struct PanelLine {
  // String table number, looked up at each draw.
  uint32_t id;
  // Rows may be skipped to leave a blank line: the last line of PlayPanel sits at row 7 after row
  // 5, so row 6 stays empty.
  int32_t row;
};

// The title (row 0, red) and the lines of each button's panel (blue).
constexpr PanelLine PlayPanel[] = {{11, 0}, {12, 1}, {13, 2}, {14, 3}, {15, 4}, {16, 5}, {17, 7}};
constexpr PanelLine TutorialPanel[] = {{21, 0}, {22, 1}, {23, 2}, {24, 3}, {25, 4}, {26, 5}, {27, 6}, {28, 7}};
constexpr PanelLine SettingsPanel[] = {{31, 0}, {32, 1}, {33, 2}, {34, 3}, {35, 4}, {36, 5}};
constexpr PanelLine ExitPanel[] = {{41, 0}, {42, 1}, {43, 3}, {44, 4}, {45, 5}, {46, 6}};
// With no button hovered: three lines centred in the panel's column.
constexpr PanelLine WelcomePanel[] = {{100, 0}, {111, 2}, {112, 4}};

// Gives panels of different lengths one type, so that they can share a table. It only points at
// the lines, which must outlive it; the panel arrays above do.
struct PanelLines {
  const PanelLine* lines;
  size_t count;
};

template <size_t N>
constexpr PanelLines Lines(const PanelLine (&lines)[N]) {
  return {lines, N};
}

// Indexed by MenuButton, so the order here must follow the enum's values 0 to 3.
constexpr PanelLines ButtonPanels[MenuButtonCount] = {Lines(PlayPanel), Lines(TutorialPanel),
                                                      Lines(SettingsPanel), Lines(ExitPanel)};

// The text must not be wider than the screen, as the subtraction is unsigned. On a canvas 800
// wide, 40 characters take 320 pixels and start at x = 240.
void DrawCopyrightLine() {
  const char* const text = LoadString(StringCopyright);
  const uint32_t length = static_cast<uint32_t>(std::strlen(text));
  // Unsigned, halved downwards: centred at the foot of the screen.
  const uint32_t x = (static_cast<uint32_t>(shell::ScreenCanvas.width) - SmallFontCell * length) / 2;
  media::CanvasPrintf(&shell::ScreenCanvas, static_cast<int32_t>(x), CopyrightTop, ColourBlack, "%s", text);
}

}  // namespace

// The labels' string numbers run on from StringFirstButton in button order. A Play label 120 wide
// and 32 high gets x = 50 + 40 = 90 and y = 270 + 9 = 279.
TextBox MenuButtonBox(media::FontCache* buttonText, int32_t button) {
  const int32_t w = MeasureText(buttonText, LoadString(StringFirstButton + static_cast<uint32_t>(button)));
  const int32_t h = buttonText->lineHeight;
  return {MenuCellLeft + (MenuCellWidth - w) / 2, MenuCellTops[button] + (MenuCellHeight - h) / 2, w, h};
}

bool CSectionMenu::Enter() {
  if (!LoadScenePicture(&background, "Dat\\Image/mainmenu.jpg")) {
    return false;
  }
  // Registered before the font is opened, because the font is asked for by its face name.
  plat::AddFontResource(ButtonFontFile);
  if (!OpenSceneFont(&buttonText, FontHeight, ButtonFace)) {
    return false;
  }
  plat::AddFontResource(PanelFontFile);
  if (!OpenSceneFont(&panelText, FontHeight, PanelFace)) {
    return false;
  }
  hovered = NoButton;
  // Frame acts on this field every time, so a choice left from the last visit would switch scenes
  // again at once.
  chosen = NoButton;
  PointerMoved(&pointerSeen);  // where the pointer is now counts as still
  const uint32_t windowed =
      settings::ReadSetting(settings::SettingWindowedMode, settings::DefaultWindowedMode);
  const uint32_t sound = settings::ReadSetting(settings::SettingSound, settings::DefaultSound);
  shell::ApplyWindowedMode(windowed != 0);
  soundOn = sound != 0;
  return true;
}

bool CSectionMenu::Leave() {
  // The caches and their fonts go before the font files they came from are unregistered.
  CloseSceneFont(&panelText);
  CloseSceneFont(&buttonText);
  plat::RemoveFontResource(ButtonFontFile);
  plat::RemoveFontResource(PanelFontFile);
  media::ReleaseCanvas(&background);
  StoreDisplayMode();
  return true;
}

// Measures the labels anew on each call, so the button font must be open.
MenuButton CSectionMenu::ButtonUnderPointer() {
  for (int32_t i = 0; i < MenuButtonCount; ++i) {
    const TextBox box = MenuButtonBox(&buttonText, i);
    if (PointerWithin(box)) {
      return static_cast<MenuButton>(i);
    }
  }
  return NoButton;
}

void CSectionMenu::FollowKeys() {
  // The mouse takes the light back as soon as it moves or clicks.
  if (PointerMoved(&pointerSeen) || shell::InputState.leftDown) {
    focused = NoButton;
  }
  const FocusMove move = PendingFocusMove();
  if (move == FocusMove::Up || move == FocusMove::Down || move == FocusMove::Previous || move == FocusMove::Next) {
    // The first key press starts from the button under the pointer: on Settings (2), Down marks
    // Exit (3), and Down again wraps to Play (0). With no button there, Down marks Play and Up
    // marks Exit.
    const int32_t from = focused != NoButton ? focused : ButtonUnderPointer();
    focused = static_cast<MenuButton>(
        StepThrough(from, MenuButtonCount, move == FocusMove::Down || move == FocusMove::Next));
    // PendingFocusMove only reads the key; left in the record, it could move the mark again in the
    // next frame. Left and Right are not taken here.
    shell::TakeKey();
  }
}

void CSectionMenu::DrawButtons() {
  // The keys' mark wins over the pointer, so only one button is lit even when the pointer rests on
  // another.
  hovered = focused != NoButton ? focused : ButtonUnderPointer();
  for (int32_t i = 0; i < MenuButtonCount; ++i) {
    const TextBox box = MenuButtonBox(&buttonText, i);
    media::DrawFontText(&buttonText, &shell::ScreenCanvas, box.x, box.y,
                        i == hovered ? ColourYellow : ColourBlack,
                        LoadString(StringFirstButton + static_cast<uint32_t>(i)), false);
  }
}

void CSectionMenu::DrawPanel() {
  const int32_t h = panelText.lineHeight;
  if (hovered == NoButton) {
    for (const PanelLine& line : WelcomePanel) {
      const char* const text = LoadString(line.id);
      const int32_t w = media::MeasureText(&panelText, text);
      // Each welcome line is centred by its own width: one 300 wide starts at 330 + 60 = 390.
      const int32_t x = PanelLeft + (WelcomeColumnWidth - w) / 2;
      media::DrawFontText(&panelText, &shell::ScreenCanvas, x, PanelTop + line.row * h,
                          line.row == 0 ? ColourRed : ColourBlue, text, false);
    }
    return;
  }
  // NoButton (-1) has returned above, so the index is 0 to 3.
  const PanelLines panel = ButtonPanels[hovered];
  for (size_t i = 0; i < panel.count; ++i) {
    const PanelLine& line = panel.lines[i];
    media::DrawFontText(&panelText, &shell::ScreenCanvas, PanelLeft, PanelTop + line.row * h,
                        line.row == 0 ? ColourRed : ColourBlue, LoadString(line.id), false);
  }
}

bool CSectionMenu::Frame() {
  FollowKeys();
  DrawOnWhite(&background);
  DrawCopyrightLine();
  DrawButtons();

  if (hovered != lastHovered) {
    // Recorded even when no button is lit or the sound is off, so leaving a button and coming back
    // to it counts as a new hover.
    lastHovered = hovered;
    if (hovered != NoButton && soundOn) {
      PlaySceneSound(SelectSound);
    }
  }
  DrawPanel();

  // Enter chooses the lit button: the keys' mark, or the one under the
  // pointer, as a click does.
  // A click uses up whatever key came with it.
  if (shell::TakeLeftClick() || shell::TakeKey(plat::VK_RETURN)) {
    // With no button lit this stores NoButton, and the switch below then keeps the menu running.
    chosen = hovered;
    if (hovered != NoButton && soundOn) {
      // The frame waits until the sound has played out.
      plat::PlaySound(StartSound, plat::PlaySoundSync | plat::PlaySoundNoWait);
    }
    shell::TakeKey();
  }
  // The choice stands until the switch: every frame asks again.
  switch (chosen) {
    case ButtonPlay:
      shell::RequestScene = shell::GameScenes.play;
      return true;
    case ButtonTutorial:
      shell::RequestScene = shell::GameScenes.tutorial;
      return true;
    case ButtonSettings:
      shell::RequestScene = &SettingsScene;
      return true;
    case ButtonExit:
      return false;
    default:
      return true;
  }
}

}  // namespace frontend

/*
 * Runs the settings screen, where each element handles the click while it is being drawn. Enter
 * reads the stored values, DrawChoices changes them, and Leave writes them back.
 * InputState.leftDown is the click shared by all elements: the one that takes it clears it, so
 * those drawn later in the frame no longer see it. Frame ends by discarding an unused click and by
 * requesting the menu when the player wants to go back.
 */
#include "frontend/settings_scene.h"

#include "shell/shell_state.h"
#include "shell/front_end_screen.h"
#include "shell/scene_step.h"
#include "frontend/menu_scene.h"
#include "frontend/scene_drawing.h"
#include "frontend/scene_resources.h"
#include "frontend/string_table.h"
#include "media/display.h"
#include "platform/fonts.h"
#include "platform/window.h"
#include "settings/settings_store.h"

CSectionSettings SettingsScene;
bool lastBackHovered = false;

namespace {

constexpr int32_t LabelHeight = 30;
constexpr int32_t OptionHeight = 36;
constexpr int32_t BackHeight = 50;

constexpr int32_t SlowSpeed = 10;
constexpr int32_t NormalSpeed = 15;
constexpr int32_t FastSpeed = 20;

constexpr int32_t ChoiceHeight = 80;

// A choice's cell: its label is centred in it.
struct ChoiceCell {
  uint32_t id;
  int32_t left;
  int32_t width;
  int32_t top;
};

// Used as the index into ChoiceCells, so both lists need the same order; ChoiceCount has to stay
// last.
enum Choice { Slow, Normal, Fast, SoundOn, SoundOff, Windowed, FullScreen, ChoiceCount };

// Cells in a row touch: the speed cells start at 90, 90 + 196 = 286 and 286 + 196 = 482. The rows
// are 173 pixels apart.
constexpr ChoiceCell ChoiceCells[ChoiceCount] = {
    {201, 90, 196, 80},  {202, 286, 196, 80},  {203, 482, 196, 80}, {301, 90, 295, 253},
    {302, 385, 196, 253}, {401, 90, 295, 426}, {402, 385, 196, 426},
};

// Opens the display in the wanted mode, or in the other one when that fails.
void SwitchDisplay(bool windowed) {
  if (!OpenDisplay(AppWindow, DisplayState.width, DisplayState.height, windowed)) {
    OpenDisplay(AppWindow, DisplayState.width, DisplayState.height, !windowed);
  }
}

}  // namespace

bool CSectionSettings::Enter() {
  if (!LoadScenePicture(&background, "Dat\\Image/settings.jpg")) {
    return false;
  }
  plat::AddFontResource(PanelFontFile);
  if (!OpenSceneFont(&labelText, LabelHeight, PanelFace)) {
    return false;
  }
  plat::AddFontResource(ButtonFontFile);
  if (!OpenSceneFont(&optionText, OptionHeight, ButtonFace) || !OpenSceneFont(&backText, BackHeight, PanelFace)) {
    return false;
  }
  const uint32_t windowed = ReadSetting(SettingWindowedMode, DefaultWindowedMode);
  const uint32_t gameSpeed = ReadSetting(SettingGameSpeed, DefaultGameSpeed);
  const uint32_t sound = ReadSetting(SettingSound, DefaultSound);
  ApplyWindowedMode(windowed != 0);
  speed = static_cast<int32_t>(gameSpeed);
  soundOn = sound != 0;
  // The scene object outlives a visit; a flag left set would send the player back to the menu in
  // the first frame.
  backClicked = false;
  return true;
}

bool CSectionSettings::Leave() {
  CloseSceneFont(&backText);
  CloseSceneFont(&labelText);
  CloseSceneFont(&optionText);
  plat::RemoveFontResource(ButtonFontFile);
  plat::RemoveFontResource(PanelFontFile);
  ReleaseCanvas(&background);
  // Takes the mode from DisplayState, not from the choice clicked, because SwitchDisplay may have
  // fallen back to the other mode.
  StoreDisplayMode();
  WriteSettingDword(SettingGameSpeed, static_cast<uint32_t>(speed));
  WriteSettingDword(SettingSound, soundOn ? 1 : 0);
  return true;
}

// Draws every choice and applies a click that falls on one. Only the text's box reacts, not the
// whole cell: a "Slow" label 96 wide and 36 high has its box at x 90 + (196 - 96) / 2 = 140, y 80
// + (80 - 36) / 2 = 102.
void CSectionSettings::DrawChoices() {
  for (int i = 0; i < ChoiceCount; ++i) {
    const ChoiceCell& cell = ChoiceCells[i];
    const char* const text = LoadString(cell.id);
    const int32_t w = MeasureText(&optionText, text);
    const int32_t h = optionText.lineHeight;
    const int32_t x = cell.left + (cell.width - w) / 2;
    const int32_t y = cell.top + (ChoiceHeight - h) / 2;
    // The colour is decided before the click: a choice made in this frame
    // turns red from the next one, while the choices drawn after it already
    // show the change.
    bool current = false;
    switch (i) {
      case Slow: current = speed == SlowSpeed; break;
      case Normal: current = speed == NormalSpeed; break;
      case Fast: current = speed == FastSpeed; break;
      case SoundOn: current = soundOn; break;
      case SoundOff: current = !soundOn; break;
      case Windowed: current = DisplayState.windowed; break;
      case FullScreen: current = !DisplayState.windowed; break;
    }
    const uint32_t colour = current ? ColourRed : ColourBlack;
    if (InputState.leftDown && PointerWithin(x, y, w, h)) {
      switch (i) {
        case Slow:
        case Normal:
        case Fast:
          if (soundOn) {
            PlaySceneSound(SelectSound);
          }
          speed = i == Slow ? SlowSpeed : i == Normal ? NormalSpeed : FastSpeed;
          break;
        case SoundOn:
          soundOn = true;
          PlaySceneSound(SelectSound);  // heard even when the sound was off
          break;
        case SoundOff:
          // Turning the sound off is the one choice that makes no sound.
          soundOn = false;
          break;
        case Windowed:
        case FullScreen: {
          if (soundOn) {
            PlaySceneSound(SelectSound);
          }
          const bool wantWindowed = i == Windowed;
          // A click on the mode already in use plays the sound but does not reopen the display.
          if (DisplayState.windowed != wantWindowed) {
            SwitchDisplay(wantWindowed);
          }
          break;
        }
      }
      InputState.leftDown = false;
    }
    DrawFontText(&optionText, &ScreenCanvas, x, y, colour, text, false);
  }
}

void CSectionSettings::DrawBack() {
  const char* const text = LoadString(500);
  const int32_t w = MeasureText(&backText, text);
  const int32_t h = backText.lineHeight;
  // Centred in an area 799 wide and 79 high whose top is at 520: a text 99 wide and 49 high lands
  // at x 350, y 535.
  const int32_t x = (799 - w) / 2;
  const int32_t y = 520 + (79 - h) / 2;
  const bool hovered = PointerWithin(x, y, w, h);
  if (hovered && InputState.leftDown) {
    if (soundOn) {
      PlaySceneSound(StartSound);
    }
    backClicked = true;
    InputState.leftDown = false;
  }
  DrawFontText(&backText, &ScreenCanvas, x, y, hovered ? ColourPurple : ColourBlack, text, false);
  if (hovered != lastBackHovered) {
    // Recorded on leaving as well as on arriving, so the select sound is due once each time the
    // pointer comes onto the button.
    lastBackHovered = hovered;
    if (hovered && soundOn) {
      PlaySceneSound(SelectSound);
    }
  }
}

bool CSectionSettings::Frame() {
  DrawOnWhite(&background);
  // Label strings 200, 300 and 400 go with row tops 40, 210 and 380. A label 60 pixels wide starts
  // at x 100 + (120 - 60) / 2 = 130.
  for (int32_t i = 0; i < 3; ++i) {
    const char* const label = LoadString(static_cast<uint32_t>(200 + 100 * i));
    const int32_t w = MeasureText(&labelText, label);
    const int32_t h = labelText.lineHeight;
    DrawFontText(&labelText, &ScreenCanvas, 100 + (120 - w) / 2, 40 + 170 * i + (20 - h) / 2, ColourYellow, label, false);
  }
  DrawChoices();
  DrawBack();

  // A click that hit nothing, and Enter, are discarded here.
  if (InputState.leftDown || InputState.lastKeyDown == plat::VK_RETURN) {
    // A click kept for the next frame could hit a choice that the pointer has only since moved
    // onto.
    InputState.leftDown = false;
    InputState.lastKeyDown = 0;
  }
  // Esc is used up too, so the shell does not close the program on it.
  if (InputState.rightDown || backClicked || InputState.lastKeyDown == plat::VK_ESCAPE ||
      InputState.lastKeyDown == plat::VK_BACK) {
    // backClicked stays set until the next Enter, so a click on "back" repeats this request every
    // frame until the scene changes, while a key or a right click is used up and asks once.
    RequestScene = &MenuScene;
    InputState.rightDown = false;
    InputState.lastKeyDown = 0;
  }
  return true;
}

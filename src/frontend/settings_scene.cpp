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

namespace frontend {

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

constexpr int32_t ChoiceCount = ItemBack;

constexpr ChoiceCell ChoiceCells[ChoiceCount] = {
    {StringSlow, 90, 196, 80},      {StringNormal, 286, 196, 80},    {StringFast, 482, 196, 80},
    {StringSoundOn, 90, 295, 253},  {StringSoundOff, 385, 196, 253}, {StringWindowed, 90, 295, 426},
    {StringFullScreen, 385, 196, 426},
};

// A row's label is centred in a cell of 120 x 20 from (100, 40), the rows
// 170 pixels apart; "back" in one of 799 x 79 from (0, 520).
constexpr int32_t LabelRows = 3;
constexpr int32_t LabelCellLeft = 100;
constexpr int32_t LabelCellWidth = 120;
constexpr int32_t LabelCellTop = 40;
constexpr int32_t LabelCellHeight = 20;
constexpr int32_t LabelRowStep = 170;
constexpr int32_t BackCellLeft = 0;
constexpr int32_t BackCellWidth = 799;
constexpr int32_t BackCellTop = 520;
constexpr int32_t BackCellHeight = 79;

// The rows the arrow keys move between: the first item of each, and "back"
// as a row of its own.
constexpr int32_t RowCount = 4;
constexpr int32_t RowFirst[RowCount + 1] = {ItemSlow, ItemSoundOn, ItemWindowed, ItemBack, SettingsItemCount};

int32_t RowOf(int32_t item) {
  int32_t row = 0;
  while (item >= RowFirst[row + 1]) {
    ++row;
  }
  return row;
}

// How far the focus frame stands off a choice's label box.
constexpr int32_t FrameMarginX = 14;
constexpr int32_t FrameMarginY = 4;
constexpr int32_t FrameThickness = 3;
constexpr int32_t FrameRadius = 12;

TextBox ChoiceBox(media::FontCache* font, int32_t choice) {
  const ChoiceCell& cell = ChoiceCells[choice];
  const int32_t w = MeasureText(font, LoadString(cell.id));
  const int32_t h = font->lineHeight;
  return {cell.left + (cell.width - w) / 2, cell.top + (ChoiceHeight - h) / 2, w, h};
}

TextBox BackBox(media::FontCache* font) {
  const int32_t w = MeasureText(font, LoadString(StringBack));
  const int32_t h = font->lineHeight;
  return {BackCellLeft + (BackCellWidth - w) / 2, BackCellTop + (BackCellHeight - h) / 2, w, h};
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
  const uint32_t windowed =
      settings::ReadSetting(settings::SettingWindowedMode, settings::DefaultWindowedMode);
  const uint32_t gameSpeed = settings::ReadSetting(settings::SettingGameSpeed, settings::DefaultGameSpeed);
  const uint32_t sound = settings::ReadSetting(settings::SettingSound, settings::DefaultSound);
  shell::ApplyWindowedMode(windowed != 0);
  speed = static_cast<int32_t>(gameSpeed);
  soundOn = sound != 0;
  backClicked = false;
  keyChosen = NoItem;
  PointerMoved(&pointerSeen);  // where the pointer is now counts as still
  return true;
}

bool CSectionSettings::Leave() {
  CloseSceneFont(&backText);
  CloseSceneFont(&labelText);
  CloseSceneFont(&optionText);
  plat::RemoveFontResource(ButtonFontFile);
  plat::RemoveFontResource(PanelFontFile);
  media::ReleaseCanvas(&background);
  StoreDisplayMode();
  settings::WriteSettingDword(settings::SettingGameSpeed, static_cast<uint32_t>(speed));
  settings::WriteSettingDword(settings::SettingSound, soundOn ? 1 : 0);
  return true;
}

bool CSectionSettings::IsCurrent(int32_t choice) const {
  switch (choice) {
    case ItemSlow: return speed == SlowSpeed;
    case ItemNormal: return speed == NormalSpeed;
    case ItemFast: return speed == FastSpeed;
    case ItemSoundOn: return soundOn;
    case ItemSoundOff: return !soundOn;
    case ItemWindowed:
      return media::DisplayState.windowed;
    case ItemFullScreen:
      return !media::DisplayState.windowed;
    default: return false;
  }
}

int32_t CSectionSettings::ItemUnderPointer() {
  for (int32_t i = 0; i < ChoiceCount; ++i) {
    const TextBox box = ChoiceBox(&optionText, i);
    if (PointerWithin(box)) {
      return i;
    }
  }
  const TextBox back = BackBox(&backText);
  return PointerWithin(back) ? ItemBack : NoItem;
}

void CSectionSettings::FollowKeys() {
  // The mouse takes the frame back as soon as it moves or clicks.
  if (PointerMoved(&pointerSeen) || shell::InputState.leftDown) {
    focused = NoItem;
  }
  keyChosen = NoItem;
  if (shell::TakeKey(plat::VK_RETURN) || shell::TakeKey(plat::VK_SPACE)) {
    keyChosen = focused != NoItem ? focused : ItemUnderPointer();
    return;
  }
  const FocusMove move = PendingFocusMove();
  if (move == FocusMove::None) {
    return;
  }
  shell::TakeKey();
  if (move == FocusMove::Next || move == FocusMove::Previous) {
    focused = StepThrough(focused, SettingsItemCount, move == FocusMove::Next);
    return;
  }
  if (focused == NoItem) {
    // The first arrow marks "back" when it points up, else the top row.
    focused = move == FocusMove::Up ? static_cast<int32_t>(ItemBack) : LandInRow(0, 0);
    return;
  }
  const int32_t row = RowOf(focused);
  const int32_t place = focused - RowFirst[row];
  const int32_t size = RowFirst[row + 1] - RowFirst[row];
  switch (move) {
    case FocusMove::Left:
      focused -= place > 0 ? 1 : 0;
      break;
    case FocusMove::Right:
      focused += place + 1 < size ? 1 : 0;
      break;
    case FocusMove::Up:
      focused = LandInRow((row + RowCount - 1) % RowCount, place);
      break;
    default:  // Down; from "back" round to the top row
      focused = LandInRow((row + 1) % RowCount, place);
      break;
  }
}

// A row reached from above or below is entered on its current choice, else
// on the one at the same place (or its last).
int32_t CSectionSettings::LandInRow(int32_t row, int32_t place) const {
  const int32_t first = RowFirst[row], size = RowFirst[row + 1] - first;
  for (int32_t i = first; i < first + size; ++i) {
    if (IsCurrent(i)) {
      return i;
    }
  }
  return first + (place < size ? place : size - 1);
}

void CSectionSettings::DrawChoices() {
  for (int32_t i = 0; i < ChoiceCount; ++i) {
    const TextBox box = ChoiceBox(&optionText, i);
    // The colour is decided before the click: a choice made in this frame
    // turns red from the next one, while the choices drawn after it already
    // show the change.
    const uint32_t colour = IsCurrent(i) ? ColourRed : ColourBlack;
    const bool clicked = shell::InputState.leftDown && PointerWithin(box);
    if (clicked || keyChosen == i) {
      switch (i) {
        case ItemSlow:
        case ItemNormal:
        case ItemFast:
          if (soundOn) {
            PlaySceneSound(SelectSound);
          }
          speed = i == ItemSlow ? SlowSpeed : i == ItemNormal ? NormalSpeed : FastSpeed;
          break;
        case ItemSoundOn:
          soundOn = true;
          PlaySceneSound(SelectSound);  // heard even when the sound was off
          break;
        case ItemSoundOff:
          soundOn = false;
          break;
        case ItemWindowed:
        case ItemFullScreen: {
          if (soundOn) {
            PlaySceneSound(SelectSound);
          }
          const bool wantWindowed = i == ItemWindowed;
          if (media::DisplayState.windowed != wantWindowed) {
            shell::OpenDisplayOrFallBack(wantWindowed);
          }
          break;
        }
      }
      shell::TakeLeftClick();  // a choice by key uses up a click elsewhere too
    }
    if (i == focused) {
      DrawBoxFrame(&shell::ScreenCanvas, box.x - FrameMarginX, box.y - FrameMarginY, box.w + 2 * FrameMarginX,
                   box.h + 2 * FrameMarginY, FrameThickness, FrameRadius, ColourPurple);
    }
    media::DrawFontText(&optionText, &shell::ScreenCanvas, box.x, box.y, colour,
                        LoadString(ChoiceCells[i].id), false);
  }
}

void CSectionSettings::DrawBack() {
  const TextBox box = BackBox(&backText);
  // Marked by the keys, it looks as it does under the pointer.
  const bool hovered = focused != NoItem ? focused == ItemBack : PointerWithin(box);
  if ((hovered && shell::InputState.leftDown) || keyChosen == ItemBack) {
    if (soundOn) {
      PlaySceneSound(StartSound);
    }
    backClicked = true;
    shell::TakeLeftClick();
  }
  media::DrawFontText(&backText, &shell::ScreenCanvas, box.x, box.y, hovered ? ColourPurple : ColourBlack,
                      LoadString(StringBack), false);
  if (hovered != lastBackHovered) {
    lastBackHovered = hovered;
    if (hovered && soundOn) {
      PlaySceneSound(SelectSound);
    }
  }
}

bool CSectionSettings::Frame() {
  FollowKeys();
  DrawOnWhite(&background);
  for (int32_t i = 0; i < LabelRows; ++i) {
    const char* const label = LoadString(StringSpeed + StringRowLabelStep * static_cast<uint32_t>(i));
    const int32_t w = media::MeasureText(&labelText, label);
    const int32_t h = labelText.lineHeight;
    media::DrawFontText(&labelText, &shell::ScreenCanvas, LabelCellLeft + (LabelCellWidth - w) / 2,
                        LabelCellTop + LabelRowStep * i + (LabelCellHeight - h) / 2, ColourYellow, label,
                        false);
  }
  DrawChoices();
  DrawBack();

  shell::TakeLeftClick();  // a click that hit nothing is discarded here
  // Esc is used up too, so the shell does not close the program on it; a
  // way back uses up whatever key came with it.
  if (shell::TakeRightClick() || backClicked || shell::TakeKey(plat::VK_ESCAPE) ||
      shell::TakeKey(plat::VK_BACK)) {
    shell::RequestScene = &MenuScene;
    shell::TakeKey();
  }
  return true;
}

}  // namespace frontend

#include "gamedev/game_screen.h"

#include "app/settings_store.h"
#include "gamedev/cpu.h"
#include "gamedev/game_core_hooks.h"
#include "gamedev/game_font.h"
#include "gamedev/keyboard.h"
#include "gamedev/screen_rows.h"
#include "gamedev/sound.h"
#include "platform/display_surface.h"

#include <cstring>

uint32_t WindowedFlag = 1;
char GameErrorText[256];
uint32_t ScreenBits = 0;
bool Is555 = false;
uint16_t RedTable[65536];
uint16_t GreenBlueTable[65536];
uint32_t ScreenStaging[ScreenWidth * ScreenHeight];
uint32_t GameSpeed = DefaultGameSpeed;
uint32_t SoundSwitch = DefaultSound;
uint32_t KeyboardActiveFlag = 0;

namespace {

constexpr uint32_t TutorialCaptionColor = 0x0000FF00;
constexpr int TutorialCaptionX = PlaneWidth - 8 * 6;  // 352: right-aligned
constexpr int TutorialCaptionY = 292;                  // the bottom row band

// The screen's texture formats in the order they are tried: 32 bits, then
// 16 bits in either form the renderer has.
constexpr plat::SurfaceFormat ScreenFormats[] = {
    plat::SurfaceFormat::Xrgb8888,
    plat::SurfaceFormat::Rgb565,
    plat::SurfaceFormat::Rgb555,
};

void ClearSurface() {
  void* pixels = nullptr;
  int pitch = 0;
  if (plat::LockDisplaySurface(&pixels, &pitch)) {
    std::memset(pixels, 0, static_cast<size_t>(pitch) * ScreenHeight);
    plat::UnlockDisplaySurface();
  }
}

bool SetUpScreen(bool fullScreen) {
  ReleaseScreenObjects();
  const uint32_t offered = plat::OfferedSurfaceFormats();
  for (const plat::SurfaceFormat format : ScreenFormats) {
    if ((offered & plat::FormatBit(format)) == 0 ||
        plat::OpenDisplaySurface(ScreenWidth, ScreenHeight, fullScreen, format) != plat::SurfaceError::None) {
      continue;
    }
    ScreenBits = format == plat::SurfaceFormat::Xrgb8888 ? 32 : 16;
    if (ScreenBits == 16) {
      Is555 = format == plat::SurfaceFormat::Rgb555;
      BuildConversionTables(Is555, RedTable, GreenBlueTable);
    }
    ClearSurface();
    return true;
  }
  return false;
}

// DisplayPlane doubled into 32-bit rows `pitch` bytes apart.
void DoubleInto32(uint8_t* target, int pitch) {
  const ScreenRows& rows = CurrentScreenRows();
  for (int y = 0; y < PlaneHeight; ++y) {
    uint32_t* upper = reinterpret_cast<uint32_t*>(target + static_cast<size_t>(2 * y) * pitch);
    uint32_t* lower = reinterpret_cast<uint32_t*>(target + static_cast<size_t>(2 * y + 1) * pitch);
    rows.doubleRow32(upper, DisplayPlane.pixels + y * PlaneWidth);
    std::memcpy(lower, upper, ScreenWidth * sizeof(uint32_t));
  }
}

void DoubleInto16(uint8_t* target, int pitch) {
  const ScreenRows& rows = CurrentScreenRows();
  for (int y = 0; y < PlaneHeight; ++y) {
    uint16_t* upper = reinterpret_cast<uint16_t*>(target + static_cast<size_t>(2 * y) * pitch);
    uint16_t* lower = reinterpret_cast<uint16_t*>(target + static_cast<size_t>(2 * y + 1) * pitch);
    rows.doubleRow16(upper, DisplayPlane.pixels + y * PlaneWidth, RedTable, GreenBlueTable, Is555);
    std::memcpy(lower, upper, ScreenWidth * sizeof(uint16_t));
  }
}

// Window mode: the doubled frame goes to the staging buffer first and is
// handed over whole (through the tables into the surface at 16 bits).
void ShowInWindow() {
  if (!plat::DisplaySurfaceIsOpen()) {
    return;
  }
  DoubleInto32(reinterpret_cast<uint8_t*>(ScreenStaging), ScreenWidth * sizeof(uint32_t));
  if (ScreenBits == 32) {
    plat::PresentDisplayPicture(ScreenStaging, ScreenWidth * sizeof(uint32_t));
    return;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (!plat::LockDisplaySurface(&pixels, &pitch)) {
    return;
  }
  for (int y = 0; y < ScreenHeight; ++y) {
    uint16_t* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
    const uint32_t* source = ScreenStaging + y * ScreenWidth;
    for (int x = 0; x < ScreenWidth; ++x) {
      row[x] = static_cast<uint16_t>(RedTable[source[x] >> 16] + GreenBlueTable[source[x] & 0xFFFF]);
    }
  }
  plat::UnlockDisplaySurface();
  plat::PresentDisplaySurface();
}

// Full screen: straight into the surface in its own format.
void ShowFullScreen() {
  void* pixels = nullptr;
  int pitch = 0;
  if (!plat::LockDisplaySurface(&pixels, &pitch)) {
    return;  // this frame is not drawn
  }
  if (ScreenBits == 32) {
    DoubleInto32(static_cast<uint8_t*>(pixels), pitch);
  } else {
    DoubleInto16(static_cast<uint8_t*>(pixels), pitch);
  }
  plat::UnlockDisplaySurface();
  plat::PresentDisplaySurface();
}

}  // namespace

void StoreGameErrorText(const char* text) {
  std::strncpy(GameErrorText, text, sizeof(GameErrorText) - 1);
  GameErrorText[sizeof(GameErrorText) - 1] = '\0';
}

void ClearFramePlane(FramePlane* plane) { std::memset(plane->pixels, 0, sizeof(plane->pixels)); }

void ReleaseScreenObjects() { plat::CloseDisplaySurface(); }

bool OpenGameScreen() {
  if (!SetUpScreen(WindowedFlag == 0)) {
    return false;
  }
  ClearFramePlane(&DrawPlane);
  ClearFramePlane(&DisplayPlane);
  return true;
}

void SwitchWindowMode() {
  ReleaseScreenObjects();
  WindowedFlag = WindowedFlag == 0 ? 1 : 0;
  if (!OpenGameScreen()) {
    StoreGameErrorText("Failed to initialize screen!");
    CloseGameDevices();
  }
}

bool OpenGameDevices() {
  if (!HasMmx()) {
    StoreGameErrorText("Require Pentium MMX CPU or higher!");
    return false;
  }
  if (!OpenGameScreen()) {
    StoreGameErrorText("Failed to initialize screen!");
    return false;
  }
  if (!OpenKeyboard()) {
    StoreGameErrorText("Failed to initialize DirectInput!");
    return false;
  }
  OpenSound();  // without sound the game runs silently
  if (InitGameProc != nullptr) {
    InitGameProc();  // reports its own failures through GameErrorText
  }
  const uint32_t windowed = ReadSetting(SettingWindowedMode, DefaultWindowedMode);
  const uint32_t speed = ReadSetting(SettingGameSpeed, DefaultGameSpeed);
  const uint32_t sound = ReadSetting(SettingSound, DefaultSound);
  if (windowed != WindowedFlag) {
    SwitchWindowMode();
    if (!plat::DisplaySurfaceIsOpen()) {
      return false;  // the switch failed and closed the devices
    }
  }
  GameSpeed = speed;
  SoundSwitch = sound;
  KeyboardActiveFlag = 1;
  SetKeyboardActive(1);
  return true;
}

void CloseGameDevices() {
  if (ShutdownGameProc != nullptr) {
    ShutdownGameProc();
  }
  CloseSound();
  CloseKeyboard();
  ReleaseScreenObjects();
  WriteSettingDword(SettingWindowedMode, WindowedFlag);
  WriteSettingDword(SettingGameSpeed, GameSpeed);
  WriteSettingDword(SettingSound, SoundSwitch);
}

void PresentFrame() {
  const int32_t savedLeft = ClipLeft;
  const int32_t savedTop = ClipTop;
  const int32_t savedRight = ClipRight;
  const int32_t savedBottom = ClipBottom;
  ResetClipRect();

  CurrentScreenRows().afterglow(DisplayPlane.pixels, DrawPlane.pixels, PlaneWidth * PlaneHeight);

  DrawTarget = &DisplayPlane;
  if (TutorialModeFlag != nullptr && *TutorialModeFlag) {
    // After the afterglow, so the caption stays sharp.
    DrawColor = TutorialCaptionColor;
    DrawGameText(TutorialCaptionX, TutorialCaptionY, "TUTORIAL");
  }

  if (WindowedFlag != 0) {
    ShowInWindow();
  } else {
    ShowFullScreen();
  }

  ClipLeft = savedLeft;
  ClipTop = savedTop;
  ClipRight = savedRight;
  ClipBottom = savedBottom;
  DrawTarget = &DrawPlane;
}

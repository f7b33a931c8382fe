/*
 * Drives the game's screen, its device start-up and shut-down and the row converters against
 * display, sound and keyboard doubles. A frame travels from DrawPlane through the afterglow into
 * DisplayPlane, is doubled from 400 by 300 to 800 by 600, converted if the screen has 16 bits, and
 * read back as the last presented picture. The device tests add hooks that record which devices
 * exist when the game core starts and stops. Flags, hooks and the trace are globals, so the
 * fixtures set them anew before each test.
 */
#include "gamedev/game_devices.h"
#include "gamedev/game_screen.h"

#include "settings/settings_store.h"
#include "gamedev/game_core_hooks.h"
#include "gamedev/game_font.h"
#include "gamedev/keyboard.h"
#include "gamedev/screen_rows.h"
#include "gamedev/sound.h"
#include "platform/display_surface.h"
#include "platform/keyboard_device.h"
#include "platform/sound_device.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"

#include "device_doubles.h"

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game's devices on their doubles, the settings in a folder of the test's
// own.
class GameScreenTest : public HeadlessTest {
 protected:
  void SetUp() override {
    ResetDeviceDoubles();
    SetUpHeadless("screen", {.display = true, .sound = true, .keyboard = true});
    config = ConfigFolder();
    // Tests open in a window unless they clear this flag before OpenGameScreen. For the device
    // tests it is the mode of the first opening, before the stored mode is read.
    gamedev::WindowedFlag = 1;
  }

  // Reads a pixel back by byte offset, since rows are pitch bytes apart, which need not be 800 *
  // 4. Nothing checks x and y: they must lie inside the presented picture.
  static uint32_t Screen32(int x, int y) {
    const plat::PresentedPicture& picture = plat::LastPresentedPicture();
    uint32_t pixel = 0;
    std::memcpy(&pixel, picture.bytes.data() + static_cast<size_t>(y) * picture.pitch + x * 4, 4);
    return pixel;
  }
  // Meant for 16-bit screens only; on a 32-bit picture x * 2 would address the wrong bytes.
  static uint16_t Screen16(int x, int y) {
    const plat::PresentedPicture& picture = plat::LastPresentedPicture();
    uint16_t pixel = 0;
    std::memcpy(&pixel, picture.bytes.data() + static_cast<size_t>(y) * picture.pitch + x * 2, 2);
    return pixel;
  }
  static void FillPlane(gamedev::FramePlane& plane, uint32_t color) {
    std::fill(std::begin(plane.pixels), std::end(plane.pixels), color);
  }

  fs::path config;
};

TEST_F(GameScreenTest, WhiteOverBlackGlowsUpAndNeverReachesWhite) {
  ASSERT_TRUE(gamedev::OpenGameScreen());
  ASSERT_EQ(gamedev::ScreenBits, 32u);
  FillPlane(gamedev::DrawPlane, 0x00FFFFFF);
  // Drawn white counts as 0xFC = 252, so the glow runs (756 + 0) / 4 = 189, (756 + 188) / 4 = 236,
  // (756 + 236) / 4 = 248, (756 + 248) / 4 = 251. From 251 the masked old value is 248 again, and
  // the level stays there.
  for (const uint32_t level : {189u, 236u, 248u, 251u, 251u, 251u}) {
    gamedev::PresentFrame();
    const uint32_t expected = level * 0x010101u;
    EXPECT_EQ(gamedev::DisplayPlane.pixels[12345], expected);
    EXPECT_EQ(Screen32(0, 0), expected);
    EXPECT_EQ(Screen32(799, 599), expected);
    // Even screen columns carry a plane pixel unchanged, odd ones the average of two neighbours.
    // Column 799 has no right neighbour and repeats its pixel.
    EXPECT_EQ(Screen32(410, 302), expected);
    EXPECT_EQ(Screen32(411, 302), expected & 0x00FEFEFE);  // an average drops the low bits
  }
}

TEST_F(GameScreenTest, AfterglowWorksOnEachColourByteAndDropsTheTopByte) {
  ASSERT_TRUE(gamedev::OpenGameScreen());
  // The cases cover the mask as well as the weights: 3 & 0xFC is 0, so the faint 0x030303 vanishes
  // at once, and black over white leaves 252 / 4 = 63, 0x3F.
  struct Case {
    uint32_t drawn, shown, result;
  };
  // (3 * (d & 0xFC) + (p & 0xFC)) / 4 in each of red, green and blue.
  const Case cases[] = {
      {0x00FF8003, 0x00102040, 0x00C16810},  // 193, 104, 16
      {0xAB000000, 0xCD000000, 0x00000000},
      {0x00000000, 0x00FFFFFF, 0x003F3F3F},
      {0x00030303, 0x00030303, 0x00000000},
      {0xFF7F7F7F, 0x00808080, 0x007D7D7D},  // (372 + 128) / 4 = 125
  };
  for (const Case& c : cases) {
    // Both pixels are set by hand, so each case is a single afterglow step that owes nothing to
    // the case before.
    gamedev::DrawPlane.pixels[0] = c.drawn;
    gamedev::DisplayPlane.pixels[0] = c.shown;
    gamedev::PresentFrame();
    EXPECT_EQ(gamedev::DisplayPlane.pixels[0], c.result) << std::hex << c.drawn << " over " << c.shown;
  }
}

TEST_F(GameScreenTest, DoublingAveragesAcrossAndRepeatsEachRow) {
  ASSERT_TRUE(gamedev::OpenGameScreen());
  // Alternating black and white, shown long enough that the afterglow has
  // settled at 0 and 251.
  for (int x = 0; x < gamedev::PlaneWidth; ++x) {
    // Row 7 of the plane becomes screen rows 14 and 15; the other rows stay black from the
    // opening.
    gamedev::DrawPlane.pixels[7 * gamedev::PlaneWidth + x] = (x % 2 == 0) ? 0 : 0x00FFFFFF;
  }
  // The level 251 is reached in the fourth frame; two more change nothing.
  for (int frame = 0; frame < 6; ++frame) {
    gamedev::PresentFrame();
  }
  const uint32_t white = 251 * 0x010101u;
  const uint32_t grey = 125 * 0x010101u;  // ((0 & FE) + (251 & FE)) >> 1
  for (int y : {14, 15}) {
    EXPECT_EQ(Screen32(0, y), 0u);
    EXPECT_EQ(Screen32(1, y), grey);
    EXPECT_EQ(Screen32(2, y), white);
    EXPECT_EQ(Screen32(3, y), grey);
    EXPECT_EQ(Screen32(4, y), 0u);
    // Column 797 is 2 * 398 + 1, the average of black pixel 398 and white pixel 399.
    EXPECT_EQ(Screen32(797, y), grey);
    EXPECT_EQ(Screen32(798, y), white);  // P(399) fills both last columns
    EXPECT_EQ(Screen32(799, y), white);
  }
  // Rows are repeated, not blended, so the black rows above and below take on no grey.
  EXPECT_EQ(Screen32(2, 13), 0u);
  EXPECT_EQ(Screen32(2, 16), 0u);
}

TEST_F(GameScreenTest, PlainWhiteAndBlackDoubleToGreyOf127) {
  ASSERT_TRUE(gamedev::OpenGameScreen());
  // Written straight into DisplayPlane, because white that went through the afterglow stops at
  // 251. Here the average is (0 + 254) >> 1 = 127.
  gamedev::DisplayPlane.pixels[0] = 0x00000000;
  gamedev::DisplayPlane.pixels[1] = 0x00FFFFFF;
  uint32_t row[800];
  for (const gamedev::ScreenRows* rows : {&gamedev::PortableScreenRows, gamedev::Sse2ScreenRows()}) {
    // Null means there are no SSE2 rows to use; the portable ones are then tested alone.
    if (rows == nullptr) {
      continue;
    }
    rows->doubleRow32(row, gamedev::DisplayPlane.pixels);
    EXPECT_EQ(row[1], 0x007F7F7Fu) << rows->name;
    EXPECT_EQ(row[2], 0x00FFFFFFu) << rows->name;
  }
}

TEST_F(GameScreenTest, SixteenBitScreensConvertThroughTheTables) {
  struct Case {
    plat::SurfaceFormat format;
    bool fullScreen;
  };
  // The expected words drop low bits without rounding: 0x123456 is 2 << 11 | 13 << 5 | 10 = 0x11AA
  // in 5-6-5 and 2 << 10 | 6 << 5 | 10 = 0x08CA in 5-5-5. Each byte of 0x070307 lies below the
  // lowest kept bit, which gives 0.
  struct Pixel {
    uint32_t color;
    uint16_t as565, as555;
  };
  const Pixel pixels[] = {
      {0x00FFFFFF, 0xFFFF, 0x7FFF}, {0x00FF0000, 0xF800, 0x7C00}, {0x0000FF00, 0x07E0, 0x03E0},
      {0x000000FF, 0x001F, 0x001F}, {0x00080408, 0x0821, 0x0401}, {0xFF123456, 0x11AA, 0x08CA},
      {0x00070307, 0x0000, 0x0000},
  };
  for (const Case c : {Case{plat::SurfaceFormat::Rgb565, false}, Case{plat::SurfaceFormat::Rgb565, true},
                       Case{plat::SurfaceFormat::Rgb555, false}, Case{plat::SurfaceFormat::Rgb555, true}}) {
    // With one format on offer the opening has no choice, so each round tests the intended
    // conversion.
    plat::SetDoubleOfferedFormats(plat::FormatBit(c.format));
    gamedev::WindowedFlag = c.fullScreen ? 0 : 1;
    ASSERT_TRUE(gamedev::OpenGameScreen());
    ASSERT_EQ(gamedev::ScreenBits, 16u);
    const bool is555 = c.format == plat::SurfaceFormat::Rgb555;
    EXPECT_EQ(gamedev::Is555, is555);
    for (const Pixel& p : pixels) {
      // The upper 16 bits index one table, the lower 16 the other, and the entries are added. The
      // first index includes the unused top byte: 0xFF123456 looks up RedTable[0xFF12] and must
      // get the red of 0x12.
      EXPECT_EQ(
          static_cast<uint16_t>(gamedev::RedTable[p.color >> 16] + gamedev::GreenBlueTable[p.color & 0xFFFF]),
          is555 ? p.as555 : p.as565)
          << std::hex << p.color;
    }
    // The average is made on the 32-bit pixels, then converted.
    for (int frame = 0; frame < 6; ++frame) {
      // Starting each frame from black holds the glow at its first step; left alone, pixel 1 would
      // climb to 251.
      std::memset(gamedev::DisplayPlane.pixels, 0, sizeof(gamedev::DisplayPlane.pixels));
      gamedev::DrawPlane.pixels[1] = 0x00FFFFFF;
      gamedev::DrawPlane.pixels[0] = 0;
      gamedev::PresentFrame();
    }
    // DisplayPlane was cleared before each frame: pixel 1 is 189 (0xBD).
    const uint16_t bd = is555 ? 0x5EF7 : 0xBDF7;
    // The average is (0 + 188) >> 1 = 94. With 94 >> 3 = 11 and 94 >> 2 = 23 that is 11 << 11 | 23
    // << 5 | 11 = 0x5AEB in 5-6-5, and 11 << 10 | 11 << 5 | 11 = 0x2D6B in 5-5-5.
    const uint16_t half = is555 ? 0x2D6B : 0x5AEB;  // 0x5E5E5E: 94 in each byte
    EXPECT_EQ(Screen16(0, 0), 0);
    EXPECT_EQ(Screen16(1, 0), half);
    EXPECT_EQ(Screen16(2, 1), bd);
    EXPECT_EQ(plat::LastPresentedPicture().format, c.format);
    EXPECT_EQ(plat::LastPresentedPicture().fullScreen, c.fullScreen);
    gamedev::ReleaseScreenObjects();
  }
}

TEST_F(GameScreenTest, FullScreenRefusingThirtyTwoBitsGivesSixteen) {
  gamedev::WindowedFlag = 0;
  // The single refusal hits the 32-bit attempt, so the next attempt succeeds; of the two 16-bit
  // layouts the screen ends up with 5-6-5.
  plat::FailNextDoubleFullScreen(plat::SurfaceError::Texture);
  ASSERT_TRUE(gamedev::OpenGameScreen());
  EXPECT_EQ(gamedev::ScreenBits, 16u);
  EXPECT_FALSE(gamedev::Is555);
  FillPlane(gamedev::DrawPlane, 0x00FFFFFF);
  gamedev::PresentFrame();
  EXPECT_TRUE(plat::LastPresentedPicture().fullScreen);
  EXPECT_EQ(Screen16(400, 300), 0xBDF7);  // 189 in 5-6-5
}

// Only what changed goes out: a frame is doubled and sent only in the rows
// that differ from the last one shown, the picture is the whole doubling of
// the plane all the same, and a still picture, once the afterglow has
// settled, sends nothing at all and leaves the screen as it was.
TEST_F(GameScreenTest, OnlyChangedRowsAreSentAndAStillPictureSendsNothing) {
  for (const plat::SurfaceFormat format : {plat::SurfaceFormat::Xrgb8888, plat::SurfaceFormat::Rgb565}) {
    plat::SetDoubleOfferedFormats(plat::FormatBit(format));
    ASSERT_TRUE(gamedev::OpenGameScreen());
    FillPlane(gamedev::DrawPlane, 0x00406080);
    int sent = plat::LastPresentedPicture().presentCount;
    int frames = 0;
    // The byte 0x80 shows 96, 120, 126, 127 and then stays; 0x60 shows 72, 90, 94, 95 and 0x40
    // shows 48, 60, 63. The fifth frame is thus the first without a change, and 20 is only a bound
    // in case the glow does not settle.
    for (; frames < 20; ++frames) {  // glows up, then settles
      gamedev::PresentFrame();
      if (plat::LastPresentedPicture().presentCount == sent) {
        break;
      }
      sent = plat::LastPresentedPicture().presentCount;
    }
    EXPECT_LT(frames, 20) << "the afterglow never settled";
    const std::vector<uint8_t> still = plat::LastPresentedPicture().bytes;
    gamedev::PresentFrame();
    EXPECT_EQ(plat::LastPresentedPicture().presentCount, sent);
    EXPECT_EQ(plat::LastPresentedPicture().bytes, still);

    // A block in plane rows 100..109 changes screen rows 200..219 only.
    for (int y = 100; y < 110; ++y) {
      for (int x = 30; x < 60; ++x) {
        gamedev::DrawPlane.pixels[y * gamedev::PlaneWidth + x] = 0x00FFFFFF;
      }
    }
    gamedev::PresentFrame();
    const plat::PresentedPicture& picture = plat::LastPresentedPicture();
    // All changed rows go out in one presentation. endRow is exclusive: plane row 109 ends at
    // screen row 219.
    EXPECT_EQ(picture.presentCount, sent + 1);
    EXPECT_EQ(picture.firstRow, 200);
    EXPECT_EQ(picture.endRow, 220);
    // The whole picture is the doubling of the plane, as if all were redone.
    std::vector<uint8_t> whole(picture.bytes.size());
    // Built from DisplayPlane, not from the picture, so stale content in rows that were not sent
    // would show. Bytes past the 800 pixels of a row stay zero here and are compared too if the
    // pitch is wider.
    for (int y = 0; y < gamedev::PlaneHeight; ++y) {
      for (const int row : {2 * y, 2 * y + 1}) {
        uint8_t* const out = whole.data() + size_t(row) * picture.pitch;
        if (format == plat::SurfaceFormat::Xrgb8888) {
          gamedev::PortableScreenRows.doubleRow32(reinterpret_cast<uint32_t*>(out),
                                                  gamedev::DisplayPlane.pixels + y * gamedev::PlaneWidth);
        } else {
          gamedev::PortableScreenRows.doubleRow16(reinterpret_cast<uint16_t*>(out),
                                                  gamedev::DisplayPlane.pixels + y * gamedev::PlaneWidth,
                                                  gamedev::RedTable, gamedev::GreenBlueTable, gamedev::Is555);
        }
      }
    }
    EXPECT_EQ(picture.bytes, whole) << plat::BytesPerPixel(format) * 8 << " bits";
    gamedev::ReleaseScreenObjects();
  }
}

TEST_F(GameScreenTest, OpeningClearsThePlanesAndTheSurface) {
  // Both planes are made dirty first; planes that were zero anyway would prove nothing.
  FillPlane(gamedev::DrawPlane, 0x00123456);
  FillPlane(gamedev::DisplayPlane, 0x00654321);
  ASSERT_TRUE(gamedev::OpenGameScreen());
  for (const gamedev::FramePlane* plane : {&gamedev::DrawPlane, &gamedev::DisplayPlane}) {
    EXPECT_TRUE(std::all_of(std::begin(plane->pixels), std::end(plane->pixels), [](uint32_t p) { return p == 0; }));
  }
  FillPlane(gamedev::ScenePlane, 7);
  gamedev::ClearFramePlane(&gamedev::ScenePlane);
  EXPECT_EQ(gamedev::ScenePlane.pixels[0], 0u);
  EXPECT_EQ(gamedev::ScenePlane.pixels[gamedev::PlaneWidth * gamedev::PlaneHeight - 1], 0u);
}

// ---- start-up and shut-down ----

struct Trace {
  std::vector<std::string> steps;
  bool initResult = true;
};
// Global because the hooks take no arguments and have no other way to hand their findings to a
// test.
Trace trace;

// The commas belong to the keyboard and sound parts, so a closed screen leaves a trailing comma,
// as in "init:keyboard,sound,".
bool TracedInitGame() {
  trace.steps.push_back(std::string("init:") + (plat::KeyboardDeviceExists() ? "keyboard," : "") +
                        (plat::SoundDeviceExists() ? "sound," : "") +
                        (plat::DisplaySurfaceIsOpen() ? "screen" : ""));
  settings::WriteSettingDword(settings::SettingGameSpeed, 10);  // read back by the start-up after this
  return trace.initResult;
}

// Looks at the devices while it runs, which shows whether the game core is stopped before or after
// a device is closed.
void TracedShutdownGame() {
  trace.steps.push_back(std::string("shutdown:") + (plat::KeyboardDeviceExists() ? "keyboard," : "") +
                        (plat::SoundDeviceExists() ? "sound," : "") +
                        (plat::DisplaySurfaceIsOpen() ? "screen" : ""));
}

class GameDevicesTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    trace = Trace{};
    gamedev::InitGameProc = TracedInitGame;
    gamedev::ShutdownGameProc = TracedShutdownGame;
    // Emptied so that a text from an earlier test is not taken for a new failure.
    gamedev::GameErrorText[0] = '\0';
  }
  void TearDown() override {
    // The hooks go before the close, so closing left-over devices runs no traced code. The base is
    // taken down last, because the close still stores settings.
    gamedev::InitGameProc = nullptr;
    gamedev::ShutdownGameProc = nullptr;
    gamedev::CloseGameDevices();  // what the test left open
    gamedev::KeyboardActiveFlag = false;
    GameScreenTest::TearDown();
  }
};

TEST_F(GameDevicesTest, StartUpOpensEverythingThenReadsTheSettings) {
  // Both values differ from what missing settings give, full screen and sound 1, so the checks
  // below show that the stored ones were read.
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  settings::WriteSettingDword(settings::SettingSound, 0);
  ASSERT_TRUE(gamedev::OpenGameDevices());
  EXPECT_EQ(trace.steps, std::vector<std::string>{"init:keyboard,sound,screen"});
  EXPECT_EQ(gamedev::GameSpeed, 10u);  // as InitGame left it
  EXPECT_EQ(gamedev::SoundSwitch, 0u);
  EXPECT_EQ(gamedev::WindowedFlag, 1u);
  EXPECT_TRUE(gamedev::KeyboardActiveFlag);
  EXPECT_TRUE(plat::KeyboardAcquired());
  EXPECT_STREQ(gamedev::GameErrorText, "");
  gamedev::PresentFrame();
  EXPECT_FALSE(plat::LastPresentedPicture().fullScreen);
}

TEST_F(GameDevicesTest, MissingSettingsGiveFullScreenNormalSpeedAndSound) {
  // TracedInitGame would store a game speed of 10 and hide the default of 15. The opening also has
  // to work without a hook.
  gamedev::InitGameProc = nullptr;
  ASSERT_TRUE(gamedev::OpenGameDevices());
  EXPECT_EQ(gamedev::GameSpeed, 15u);
  EXPECT_EQ(gamedev::SoundSwitch, 1u);
  // The stored mode (missing: full screen) differs from the window the
  // scene asked for: the screen switches.
  EXPECT_EQ(gamedev::WindowedFlag, 0u);
  gamedev::PresentFrame();
  EXPECT_TRUE(plat::LastPresentedPicture().fullScreen);
}

TEST_F(GameDevicesTest, ShutDownRunsTheGameCoreFirstAndStoresTheSettings) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  settings::WriteSettingDword(settings::SettingSound, 5);
  ASSERT_TRUE(gamedev::OpenGameDevices());
  gamedev::WindowedFlag = 1;
  gamedev::CloseGameDevices();
  ASSERT_EQ(trace.steps.size(), 2u);
  // All three names in the entry mean that the hook ran while the devices still existed.
  EXPECT_EQ(trace.steps[1], "shutdown:keyboard,sound,screen");
  EXPECT_FALSE(plat::KeyboardDeviceExists());
  EXPECT_FALSE(plat::SoundDeviceExists());
  EXPECT_FALSE(plat::DisplaySurfaceIsOpen());
  // 99 is the fallback for a missing value, so it cannot be confused with an expected one.
  EXPECT_EQ(settings::ReadSetting(settings::SettingWindowedMode, 99), 1u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingGameSpeed, 99), 10u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingSound, 99), 5u);  // stored back as read
  gamedev::CloseGameDevices();                                       // a second close is harmless
}

TEST_F(GameDevicesTest, FailuresStoreTheirTextAndLeaveWhatWasOpened) {
  struct Case {
    const char* what;
    bool noScreen, noKeyboard, noSound;
    bool result;
    const char* text;
  };
  // Sound is optional: its loss leaves the start-up successful and the earlier text alone, while a
  // missing screen or keyboard ends the start-up with a text of its own.
  const Case cases[] = {
      {"no screen", true, false, false, false, "Failed to initialize screen!"},
      {"no keyboard", false, true, false, false, "Failed to initialize DirectInput!"},
      {"no sound", false, false, true, true, "earlier text"},
  };
  for (const Case& c : cases) {
    gamedev::StoreGameErrorText("earlier text");
    trace = Trace{};
    // Each double is set in each round, so a failure asked for in one case does not linger into
    // the next.
    plat::SetDoubleOfferedFormats(c.noScreen ? 0u : plat::FormatBit(plat::SurfaceFormat::Xrgb8888));
    plat::SetKeyboardDoubleFails(c.noKeyboard);
    plat::SetSoundDoubleAvailable(!c.noSound);
    settings::WriteSettingDword(settings::SettingWindowedMode, 1);
    EXPECT_EQ(gamedev::OpenGameDevices(), c.result) << c.what;
    EXPECT_STREQ(gamedev::GameErrorText, c.text) << c.what;
    // The game core starts only once screen and keyboard are open, so a failed start-up leaves no
    // trace entry.
    EXPECT_EQ(trace.steps.empty(), !c.result) << c.what;
    if (c.noKeyboard) {
      EXPECT_TRUE(plat::DisplaySurfaceIsOpen()) << "the screen stays for the close";
    }
    // Closes what a failed start-up left open, such as the screen when there is no keyboard,
    // before the next case.
    gamedev::CloseGameDevices();
  }
}

// The stored mode asks for full screen, which cannot be had: the switch
// closes the devices and the start-up reports it.
TEST_F(GameDevicesTest, FailedSwitchDuringStartUpFails) {
  // The first opening uses the window chosen in SetUp and succeeds; the stored 0 then asks for the
  // switch.
  settings::WriteSettingDword(settings::SettingWindowedMode, 0);
  plat::SetDoubleOfferedFormats(plat::FormatBit(plat::SurfaceFormat::Xrgb8888));
  plat::FailNextDoubleFullScreen(plat::SurfaceError::FullScreen);
  // The first full-screen open fails; every format after it is not offered.
  EXPECT_FALSE(gamedev::OpenGameDevices());
  EXPECT_STREQ(gamedev::GameErrorText, "Failed to initialize screen!");
  // There is no "screen" at the end: the surface is already gone when the game core is stopped.
  EXPECT_EQ(trace.steps.back(), "shutdown:keyboard,sound,");
  EXPECT_FALSE(plat::KeyboardDeviceExists());
  EXPECT_FALSE(gamedev::KeyboardActiveFlag);
}

TEST_F(GameDevicesTest, LongErrorTextIsCutToTheBuffer) {
  const std::string longText(400, 'x');
  gamedev::StoreGameErrorText(longText.c_str());
  // 255 characters and the terminating zero take 256 bytes; the other 145 characters are dropped.
  EXPECT_EQ(std::strlen(gamedev::GameErrorText), 255u);
}

TEST_F(GameDevicesTest, SwitchingModesAndFailingToSwitchClosesTheDevices) {
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  ASSERT_TRUE(gamedev::OpenGameDevices());
  gamedev::SwitchWindowMode();
  EXPECT_EQ(gamedev::WindowedFlag, 0u);
  gamedev::PresentFrame();
  EXPECT_TRUE(plat::LastPresentedPicture().fullScreen);
  gamedev::SwitchWindowMode();
  EXPECT_EQ(gamedev::WindowedFlag, 1u);

  // With no format on offer the next switch cannot open a screen. The game core then gets its
  // shutdown call while the keyboard still exists, and the keyboard is closed after it.
  plat::SetDoubleOfferedFormats(0);
  gamedev::SwitchWindowMode();
  EXPECT_STREQ(gamedev::GameErrorText, "Failed to initialize screen!");
  EXPECT_EQ(trace.steps.back(), "shutdown:keyboard,sound,");
  EXPECT_FALSE(plat::KeyboardDeviceExists());
}

// ---- the fast rows against the portable ones ----

TEST(ScreenRowsTest, FastRowsGiveThePortableBytes) {
  const gamedev::ScreenRows* fast = gamedev::Sse2ScreenRows();
  if (fast == nullptr) {
    GTEST_SKIP() << "no SSE2 rows on this processor";
  }
  // The fixed seed repeats the same pixels in every run, so a mismatch can be reproduced.
  std::mt19937 random(20261221);
  std::vector<uint32_t> draw(gamedev::PlaneWidth * gamedev::PlaneHeight), display(draw.size());
  for (int round = 0; round < 4; ++round) {
    for (size_t i = 0; i < draw.size(); ++i) {
      draw[i] = random();
      display[i] = random();
    }
    // 120000 is a whole plane. An SSE2 register holds four pixels, and 7 = 4 + 3 and 401 = 4 * 100
    // + 1 leave a remainder, so the tail is compared as well.
    for (const int count : {120000, 7, 401}) {
      std::vector<uint32_t> portable(display.begin(), display.begin() + count);
      // Both start from equal copies, since afterglow writes its result over the old picture.
      std::vector<uint32_t> quick = portable;
      gamedev::PortableScreenRows.afterglow(portable.data(), draw.data(), count);
      fast->afterglow(quick.data(), draw.data(), count);
      ASSERT_EQ(portable, quick) << count;
    }
  }
  // Four tables of 65536 two-byte entries take 512 KiB, which static storage keeps off the stack.
  static uint16_t red565[65536], gb565[65536], red555[65536], gb555[65536];
  gamedev::BuildConversionTables(false, red565, gb565);
  gamedev::BuildConversionTables(true, red555, gb555);
  for (int row = 0; row < 300; ++row) {
    const uint32_t* source = draw.data() + row * gamedev::PlaneWidth;
    uint32_t a32[800], b32[800];
    gamedev::PortableScreenRows.doubleRow32(a32, source);
    fast->doubleRow32(b32, source);
    // Compares all four bytes of a pixel, so the fast rows must agree in the unused top byte too.
    ASSERT_EQ(0, std::memcmp(a32, b32, sizeof(a32))) << "row " << row;
    uint16_t a16[800], b16[800];
    for (const bool is555 : {false, true}) {
      gamedev::PortableScreenRows.doubleRow16(a16, source, is555 ? red555 : red565, is555 ? gb555 : gb565,
                                              is555);
      fast->doubleRow16(b16, source, is555 ? red555 : red565, is555 ? gb555 : gb565, is555);
      ASSERT_EQ(0, std::memcmp(a16, b16, sizeof(a16))) << "row " << row << " 555 " << is555;
    }
  }
}

}  // namespace

#include "shell/front_end_screen.h"

#include <gtest/gtest.h>
#include "support/headless_test.h"
#include "support/shell_reset.h"
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "shell/scene_step.h"
#include "settings/settings_store.h"
#include "media/display.h"
#include "media/errors.h"
#include "platform/clocks.h"
#include "platform/display_surface.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"

namespace {

namespace fs = std::filesystem;

// A scene that draws nothing, so the screen picture shows as start-up made it.
class BlankScene : public shell::CSection {
 public:
  bool Enter() override { return true; }
  bool Leave() override { return true; }
  bool Frame() override { return true; }
};
BlankScene Blank;

// The real shell on the in-memory display: a blank scene, the window made,
// the front-end screen opened by start-up.
class FrontEndScreenTest : public HeadlessTest {
 protected:
  void SetUp() override {
    SetUpHeadless("front", {.shell = true, .display = true});
    shell::RequestScene = &Blank;
    ASSERT_TRUE(app::Application.Create(nullptr));
  }
  void TearDown() override {
    app::Application.Shutdown();
    plat::ReleaseSingleInstance();
    HeadlessTest::TearDown();
    app::Application = app::CApplication{};
    PutBackShell();
  }

  static void AltEnter() {
    app::Application.WindowProc(shell::AppWindow, plat::WM_SYSKEYDOWN, plat::VK_RETURN, 1 << 29);
  }
  static void GoFullScreen() {
    AltEnter();
    ASSERT_FALSE(media::DisplayState.windowed);
    ASSERT_TRUE(plat::DisplaySurfaceIsFullScreen());
  }
  static int Presents() { return plat::LastPresentedPicture().presentCount; }

  // A pixel written straight into the open surface: it survives until the
  // display is opened again, which starts the surface afresh.
  static void MarkSurface() {
    void* pixels = nullptr;
    int pitch = 0;
    ASSERT_TRUE(plat::LockDisplaySurface(&pixels, &pitch));
    static_cast<uint16_t*>(pixels)[0] = 0x1234;
    plat::UnlockDisplaySurface();
  }
  static bool SurfaceStillMarked() {
    plat::PresentDisplaySurface();
    const plat::PresentedPicture& picture = plat::LastPresentedPicture();
    uint16_t first = 0;
    std::memcpy(&first, picture.bytes.data(), sizeof(first));
    return first == 0x1234;
  }

  fs::path temp;
};

TEST_F(FrontEndScreenTest, StartUpOpensAWindowedDisplayAndTheFirstFrameIsBlack) {
  EXPECT_TRUE(media::DisplayState.windowed);
  EXPECT_EQ(media::DisplayState.width, 800);
  EXPECT_EQ(media::DisplayState.height, 600);
  EXPECT_EQ(media::DisplayState.window, shell::AppWindow);
  EXPECT_TRUE(plat::DisplaySurfaceIsOpen());
  EXPECT_FALSE(plat::DisplaySurfaceIsFullScreen());
  ASSERT_NE(shell::ScreenCanvas.pixels, nullptr);
  EXPECT_EQ(shell::ScreenCanvas.width, 800);
  EXPECT_EQ(shell::ScreenCanvas.height, 600);
  EXPECT_EQ(Presents(), 0);  // nothing is shown before the first frame

  app::Application.Tick();
  const plat::PresentedPicture& picture = plat::LastPresentedPicture();
  EXPECT_EQ(picture.presentCount, 1);
  EXPECT_EQ(picture.width, 800);
  EXPECT_EQ(picture.height, 600);
  EXPECT_EQ(picture.format, plat::SurfaceFormat::Rgb565);
  EXPECT_FALSE(picture.fullScreen);
  ASSERT_EQ(picture.bytes.size(), 800u * 600u * 2u);
  size_t lit = 0;
  for (const uint8_t byte : picture.bytes) {
    lit += byte != 0;
  }
  EXPECT_EQ(lit, 0u);

  // What is shown is the screen picture: a pixel drawn into it appears.
  shell::ScreenCanvas.pixels[599 * shell::ScreenCanvas.pitch / 2 + 799] = 0xF81F;
  plat::AdvanceManualClockMs(10);
  app::Application.Tick();
  EXPECT_EQ(Presents(), 2);
  uint16_t last = 0;
  std::memcpy(&last, &plat::LastPresentedPicture().bytes[(599 * 800 + 799) * 2], sizeof(last));
  EXPECT_EQ(last, 0xF81F);
  EXPECT_EQ(media::LastError, media::ErrorNone);
}

TEST_F(FrontEndScreenTest, AltEnterSwitchesBothWaysAndStaysWindowedWhenFullScreenIsRefused) {
  AltEnter();
  EXPECT_FALSE(media::DisplayState.windowed);
  EXPECT_TRUE(plat::DisplaySurfaceIsFullScreen());
  shell::PresentHook();
  EXPECT_TRUE(plat::LastPresentedPicture().fullScreen);
  EXPECT_EQ(plat::LastPresentedPicture().width, 800);

  AltEnter();
  EXPECT_TRUE(media::DisplayState.windowed);
  EXPECT_FALSE(plat::DisplaySurfaceIsFullScreen());
  shell::PresentHook();
  EXPECT_FALSE(plat::LastPresentedPicture().fullScreen);
  EXPECT_EQ(media::LastError, media::ErrorNone);

  // Refused: back to the window, which still shows the picture; the reason
  // is kept for the box at exit.
  plat::FailNextDoubleFullScreen(plat::SurfaceError::FullScreen);
  AltEnter();
  EXPECT_TRUE(media::DisplayState.windowed);
  EXPECT_TRUE(plat::DisplaySurfaceIsOpen());
  EXPECT_FALSE(plat::DisplaySurfaceIsFullScreen());
  const int before = Presents();
  shell::PresentHook();
  EXPECT_EQ(Presents(), before + 1);
  EXPECT_FALSE(plat::LastPresentedPicture().fullScreen);
  EXPECT_EQ(media::LastError, media::ErrorSetDisplayMode);

  // The refusal was one attempt, not a lasting state.
  AltEnter();
  EXPECT_FALSE(media::DisplayState.windowed);
  EXPECT_TRUE(plat::DisplaySurfaceIsFullScreen());
}

TEST_F(FrontEndScreenTest, ApplyWindowedModeOpensOnlyWhenTheModeDiffers) {
  const struct {
    const char* name;
    bool startFullScreen;
    bool want;
    bool refuseFullScreen;
    bool reopened;
    bool windowedAfter;
  } cases[] = {
      {"windowed, want windowed", false, true, false, false, true},
      {"full screen, want full screen", true, false, false, false, false},
      {"windowed, want full screen", false, false, false, true, false},
      {"full screen, want windowed", true, true, false, true, true},
      {"windowed, want full screen, refused", false, false, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (media::DisplayState.windowed == c.startFullScreen) {
      AltEnter();
    }
    ASSERT_EQ(media::DisplayState.windowed, !c.startFullScreen);
    MarkSurface();
    if (c.refuseFullScreen) {
      plat::FailNextDoubleFullScreen(plat::SurfaceError::FullScreen);
    }
    shell::ApplyWindowedMode(c.want);
    EXPECT_EQ(media::DisplayState.windowed, c.windowedAfter);
    EXPECT_EQ(plat::DisplaySurfaceIsFullScreen(), !c.windowedAfter);
    EXPECT_TRUE(plat::DisplaySurfaceIsOpen());
    EXPECT_EQ(media::DisplayState.width, 800);
    EXPECT_EQ(media::DisplayState.height, 600);
    EXPECT_EQ(!SurfaceStillMarked(), c.reopened);
  }
}

TEST_F(FrontEndScreenTest, HandOverClosesInTheWantedModeStopsPresentingAndIgnoresAltEnter) {
  app::Application.Tick();
  const int before = Presents();

  shell::HandOverHook(false);
  EXPECT_FALSE(shell::FrontEndDisplay);
  EXPECT_FALSE(plat::DisplaySurfaceIsOpen());
  // The mode it was put into is still on record for the take-back.
  EXPECT_FALSE(media::DisplayState.windowed);
  EXPECT_EQ(media::DisplayState.width, 800);
  EXPECT_EQ(media::DisplayState.height, 600);

  // The game's screen takes the window; the front end leaves it alone.
  ASSERT_EQ(plat::OpenDisplaySurface(800, 600, false, plat::SurfaceFormat::Xrgb8888),
            plat::SurfaceError::None);
  MarkSurface();
  AltEnter();
  plat::AdvanceManualClockMs(10);
  app::Application.Tick();
  shell::PresentHook();
  EXPECT_EQ(Presents(), before);
  EXPECT_FALSE(media::DisplayState.windowed);
  EXPECT_EQ(plat::DisplaySurfaceFormat(), plat::SurfaceFormat::Xrgb8888);
  EXPECT_FALSE(plat::DisplaySurfaceIsFullScreen());
  EXPECT_TRUE(SurfaceStillMarked());
  EXPECT_NE(shell::ScreenCanvas.pixels, nullptr);  // kept for the front end's return
}

TEST_F(FrontEndScreenTest, TakeBackStoresTheRecordedModeAndReopensWhenAsked) {
  const struct {
    const char* name;
    bool handedOverWindowed;
    bool reopen;
    bool refuseFullScreen;  // when the take-back opens again
    bool open;
    bool windowedAfter;
  } cases[] = {
      {"windowed", true, true, false, true, true},
      {"full screen", false, true, false, true, false},
      {"full screen refused on return", false, true, true, true, true},
      {"windowed, not reopened", true, false, false, false, true},
      {"full screen, not reopened", false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!shell::FrontEndDisplay) {
      shell::TakeBackHook(true);  // the front end back for the next case
    }
    settings::WriteSettingDword(settings::SettingWindowedMode, 7);
    shell::HandOverHook(c.handedOverWindowed);
    ASSERT_FALSE(plat::DisplaySurfaceIsOpen());
    if (c.refuseFullScreen) {
      plat::FailNextDoubleFullScreen(plat::SurfaceError::FullScreen);
    }
    const int before = Presents();

    EXPECT_EQ(shell::TakeBackHook(c.reopen), c.handedOverWindowed);
    EXPECT_EQ(settings::ReadSetting(settings::SettingWindowedMode, 7), c.handedOverWindowed ? 1u : 0u);
    EXPECT_EQ(plat::DisplaySurfaceIsOpen(), c.open);
    EXPECT_EQ(shell::FrontEndDisplay, c.reopen);
    EXPECT_EQ(media::DisplayState.windowed, c.windowedAfter);
    shell::PresentHook();
    EXPECT_EQ(Presents(), before + (c.open ? 1 : 0));
    if (c.open) {
      EXPECT_EQ(plat::LastPresentedPicture().fullScreen, !c.windowedAfter);
      EXPECT_EQ(plat::LastPresentedPicture().width, 800);
      EXPECT_EQ(plat::LastPresentedPicture().height, 600);
    }
  }
}

TEST_F(FrontEndScreenTest, ShutdownReleasesThePictureAndTheDisplayAndIsSafeTwice) {
  app::Application.Tick();
  shell::ShutdownHook();
  EXPECT_EQ(shell::ScreenCanvas.pixels, nullptr);
  EXPECT_EQ(shell::ScreenCanvas.width, 0);
  EXPECT_FALSE(plat::DisplaySurfaceIsOpen());
  shell::ShutdownHook();
  EXPECT_EQ(shell::ScreenCanvas.pixels, nullptr);
  EXPECT_FALSE(plat::DisplaySurfaceIsOpen());
  const int before = Presents();
  shell::PresentHook();  // a present after the end shows nothing and does not fail
  EXPECT_EQ(Presents(), before);
}

// The box at exit: the run's last error, or none when nothing failed.
TEST_F(FrontEndScreenTest, ClosingShowsTheErrorBoxOnlyWhenSomethingFailed) {
  const struct {
    const char* name;
    bool refuseFullScreen;
    int boxes;
    const char* text;
  } cases[] = {
      {"a run without failures", false, 0, nullptr},
      {"a refused full-screen switch", true, 1, "Can not set display mode with DirectDraw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::RecordMessageBoxes(true);  // starts the count afresh
    media::LastError = media::ErrorNone;
    if (c.refuseFullScreen) {
      plat::FailNextDoubleFullScreen(plat::SurfaceError::FullScreen);
    }
    AltEnter();
    EXPECT_TRUE(media::DisplayState.windowed == c.refuseFullScreen);
    if (!media::DisplayState.windowed) {
      AltEnter();  // every case starts from the window
    }
    shell::ExitHook();
    EXPECT_EQ(plat::RecordedMessageBoxCount(), c.boxes);
    if (c.text != nullptr) {
      EXPECT_STREQ(plat::LastMessageBoxText(), c.text);
      EXPECT_STREQ(plat::LastMessageBoxTitle(), "Error");
    }
  }
}

// The whole run through the window: the error is shown once, as the window
// closes, after the display has been let go.
TEST_F(FrontEndScreenTest, RefusedSwitchDuringTheRunIsReportedWhenTheWindowCloses) {
  plat::FailNextDoubleFullScreen(plat::SurfaceError::FullScreen);
  plat::ScriptKeyPress(100, plat::VK_RETURN, true);
  plat::ScriptKeyPress(300, plat::VK_ESCAPE);
  EXPECT_EQ(app::RunMessageLoop(), 0);
  EXPECT_EQ(plat::RecordedMessageBoxCount(), 1);
  EXPECT_STREQ(plat::LastMessageBoxText(), "Can not set display mode with DirectDraw");
  EXPECT_FALSE(plat::DisplaySurfaceIsOpen());
  EXPECT_EQ(shell::ScreenCanvas.pixels, nullptr);
  EXPECT_FALSE(plat::LastPresentedPicture().fullScreen);
  // Frames went on in the window; the still picture was sent once on each
  // display opened (at start-up, and again after the refused switch).
  EXPECT_GT(plat::LastPresentedPicture().presentCalls, 20);
  EXPECT_EQ(Presents(), 2);
}

}  // namespace

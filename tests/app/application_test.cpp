#include "app/application.h"

#include <gtest/gtest.h>
#include "support/headless_test.h"
#include "support/shell_reset.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/front_end_screen.h"
#include "shell/scene_step.h"
#include "media/errors.h"
#include "platform/clocks.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sdl_window.h"
#include "platform/single_instance.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> calls;

// A scene that counts its frames and does what a test asks of it.
class TestScene : public shell::CSection {
 public:
  bool Enter() override {
    calls.push_back("Enter");
    return true;
  }
  bool Leave() override {
    calls.push_back("Leave");
    return true;
  }
  bool Frame() override {
    ++frames;
    frameTimes.push_back(plat::TimeGetTime());
    if (consumesEsc && shell::TakeKey(plat::VK_ESCAPE)) {
      ++escapesTaken;
    }
    if (requestOnFirstFrame != nullptr && frames == 1) {
      shell::RequestScene = requestOnFirstFrame;
    }
    return frames != failOnFrame;
  }
  int frames = 0;
  std::vector<uint32_t> frameTimes;
  bool consumesEsc = false;
  int escapesTaken = 0;
  int failOnFrame = -1;
  shell::CSection* requestOnFirstFrame = nullptr;
};

class OtherScene : public TestScene {
 public:
  bool Enter() override {
    calls.push_back("Other.Enter");
    return true;
  }
};

class ApplicationTest : public HeadlessTest {
 protected:
  void SetUp() override {
    calls.clear();
    SetUpHeadless("app", {.shell = true});
    shell::RequestScene = &scene;
  }
  void TearDown() override {
    app::Application.Shutdown();  // leaves no pointer to this test's scenes behind
    plat::ReleaseSingleInstance();
    HeadlessTest::TearDown();
    app::Application = app::CApplication{};
    PutBackShell();
  }
  // Runs the real loop until the program closes; the hand-driven clock
  // moves only while the loop waits.
  int Run() {
    EXPECT_TRUE(app::Application.Create(nullptr));
    return app::RunMessageLoop();
  }
  TestScene scene;
};

TEST_F(ApplicationTest, StartUpShowsTheWindowInTheProgramFolder) {
  fs::current_path("/");
  ASSERT_TRUE(app::Application.Create(nullptr));
  EXPECT_TRUE(shell::AppActive);
  ASSERT_NE(shell::AppWindow, nullptr);
  SDL_Window* const sdl = plat::MainSdlWindow();
  EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Nibblestar");
  EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN, 0u);
  EXPECT_EQ(fs::current_path().string(), plat::ProgramFolder());
}

TEST_F(ApplicationTest, FramesRunEvery10MsAndEscThatNoSceneTookCloses) {
  plat::ScriptKeyPress(1000, plat::VK_ESCAPE);
  EXPECT_EQ(Run(), 0);
  // At 0, 10, ..., 990 ms, and the one at 1000 ms that sees the Esc.
  ASSERT_EQ(scene.frames, 101);
  for (int i = 0; i < scene.frames; ++i) {
    EXPECT_EQ(scene.frameTimes[i], static_cast<uint32_t>(10 * i));
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"Enter", "Leave"}));
  EXPECT_FALSE(shell::AppActive);
  EXPECT_EQ(plat::MainWindow(), nullptr);
  EXPECT_EQ(plat::RecordedMessageBoxCount(), 0);  // no error, no box
}

TEST_F(ApplicationTest, EscTakenByTheSceneKeepsTheProgramOpen) {
  scene.consumesEsc = true;
  plat::ScriptKeyPress(100, plat::VK_ESCAPE);
  plat::ScriptMessage(300, plat::WM_CLOSE, 0, 0);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(scene.escapesTaken, 1);
  EXPECT_EQ(scene.frameTimes.back(), 290u);  // it ran on until the window was closed
  EXPECT_EQ(calls, (std::vector<std::string>{"Enter", "Leave"}));
}

TEST_F(ApplicationTest, ClosingBeforeARequestedSwitchLeavesOnceAndNeverEntersTheNewScene) {
  OtherScene other;
  scene.requestOnFirstFrame = &other;
  plat::ScriptMessage(5, plat::WM_CLOSE, 0, 0);  // before the next frame is due
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(scene.frames, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"Enter", "Leave"}));
  app::Application.Shutdown();  // as at program exit: nothing is left twice
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ApplicationTest, FailedFrameClosesAndTheLastErrorIsShownOnce) {
  scene.failOnFrame = 3;
  media::LastError = media::ErrorOpenPackFile;
  media::LastError = media::ErrorSetDisplayMode;  // only the later failure is shown
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(scene.frames, 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"Enter", "Leave"}));
  EXPECT_EQ(plat::RecordedMessageBoxCount(), 1);
  EXPECT_STREQ(plat::LastMessageBoxText(), "Can not set display mode with DirectDraw");
  EXPECT_STREQ(plat::LastMessageBoxTitle(), "Error");
}

TEST_F(ApplicationTest, LateFramesDoNotPileUp) {
  ASSERT_TRUE(app::Application.Create(nullptr));
  // (time to move on in ms, frames expected after a tick there)
  const struct {
    uint32_t advanceMs;
    int frames;
    uint32_t untilDueMs;
  } steps[] = {
      {0, 1, 10},   // the first tick runs a frame
      {9, 1, 1},    // not due yet
      {1, 2, 10},   // due
      {35, 3, 10},  // a long frame: one frame now, due 10 ms after it, none to catch up
      {0, 3, 10},
      {9, 3, 1},
      {1, 4, 10},
  };
  for (const auto& step : steps) {
    plat::AdvanceManualClockMs(step.advanceMs);
    app::Application.Tick();
    EXPECT_EQ(scene.frames, step.frames) << "at " << plat::TimeGetTime();
    EXPECT_EQ(app::Application.MillisecondsUntilDue(), step.untilDueMs) << "at " << plat::TimeGetTime();
  }
}

TEST_F(ApplicationTest, WindowProcedureKeepsTheInputRecord) {
  ASSERT_TRUE(app::Application.Create(nullptr));
  shell::InputState = shell::InputRecord{};
  auto send = [](uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return app::Application.WindowProc(shell::AppWindow, message, wParam, lParam);
  };

  send(plat::WM_MOUSEMOVE, 0, plat::MousePosition(-5, 700));
  EXPECT_EQ(shell::InputState.mouseX, -5);  // each half sign-extended
  EXPECT_EQ(shell::InputState.mouseY, 700);
  send(plat::WM_LBUTTONDOWN, 0, plat::MousePosition(10, 20));
  send(plat::WM_RBUTTONDOWN, 0, plat::MousePosition(30, 40));
  EXPECT_TRUE(shell::InputState.leftDown);
  EXPECT_TRUE(shell::InputState.rightDown);
  EXPECT_EQ(shell::InputState.mouseX, 30);
  EXPECT_EQ(shell::InputState.mouseY, 40);
  // Pressed since the last frame: the release waits until a frame has seen
  // the press.
  send(plat::WM_LBUTTONUP, 0, plat::MousePosition(11, 21));
  EXPECT_TRUE(shell::InputState.leftDown);
  EXPECT_TRUE(shell::InputState.rightDown);
  EXPECT_EQ(shell::InputState.mouseX, 11);
  send(plat::WM_RBUTTONUP, 0, plat::MousePosition(0, 0));
  EXPECT_TRUE(shell::InputState.rightDown);
  shell::InputFrameDone();
  EXPECT_FALSE(shell::InputState.leftDown);
  EXPECT_FALSE(shell::InputState.rightDown);
  // Held over a frame: the release clears it at once.
  send(plat::WM_LBUTTONDOWN, 0, plat::MousePosition(10, 20));
  shell::InputFrameDone();
  EXPECT_TRUE(shell::InputState.leftDown);
  send(plat::WM_LBUTTONUP, 0, plat::MousePosition(10, 20));
  EXPECT_FALSE(shell::InputState.leftDown);
  // Down, up and down again before a frame: held.
  send(plat::WM_RBUTTONDOWN, 0, plat::MousePosition(0, 0));
  send(plat::WM_RBUTTONUP, 0, plat::MousePosition(0, 0));
  send(plat::WM_RBUTTONDOWN, 0, plat::MousePosition(0, 0));
  shell::InputFrameDone();
  EXPECT_TRUE(shell::InputState.rightDown);
  send(plat::WM_RBUTTONUP, 0, plat::MousePosition(0, 0));
  EXPECT_FALSE(shell::InputState.rightDown);

  // Every key-down, held ones too, re-arms the last key; Alt+Enter does not.
  send(plat::WM_KEYDOWN, plat::VK_UP, 1);
  EXPECT_EQ(shell::TakeKey(), plat::VK_UP);
  send(plat::WM_KEYDOWN, plat::VK_UP, 1 | (1 << 30));
  EXPECT_EQ(shell::InputState.lastKeyDown, plat::VK_UP);
  send(plat::WM_SYSKEYDOWN, plat::VK_RETURN, 1 << 29);
  EXPECT_EQ(shell::InputState.lastKeyDown, plat::VK_UP);
  send(plat::WM_KEYUP, plat::VK_UP, 0);
  EXPECT_EQ(shell::InputState.lastKeyDown, plat::VK_UP);

  send(plat::WM_ACTIVATEAPP, 0, 0);
  EXPECT_FALSE(shell::AppActive);
  send(plat::WM_ACTIVATEAPP, 1, 0);
  EXPECT_TRUE(shell::AppActive);
  EXPECT_EQ(send(plat::WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(ApplicationTest, ScriptedClicksReachTheScenesThroughTheLoop) {
  struct ClickWatcher : TestScene {
    bool Frame() override {
      if (shell::TakeLeftClick()) {  // one click is acted on once
        clicks.push_back({shell::InputState.mouseX, shell::InputState.mouseY});
      }
      return TestScene::Frame();
    }
    std::vector<std::pair<int, int>> clicks;
  } watcher;
  shell::RequestScene = &watcher;
  plat::ScriptClick(200, 400, 300);
  plat::ScriptClick(400, 12, 34);
  plat::ScriptKeyPress(600, plat::VK_ESCAPE);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(watcher.clicks, (std::vector<std::pair<int, int>>{{400, 300}, {12, 34}}));
}

// A scene whose frames follow the input alone. Its picture: the frame count
// while it is asked to change, else the last mouse position.
struct InputScene : TestScene {
  bool StillWithoutInput() const override { return true; }
  bool Frame() override {
    const uint16_t value = changing ? uint16_t(frames) : uint16_t(shell::InputState.mouseX);
    static_cast<uint16_t*>(shell::ScreenCanvas.pixels)[0] = value;
    return TestScene::Frame();
  }
  bool changing = false;
};

// Once a frame that read no new input has drawn the picture of the frame
// before, the loop sleeps until the next message, and the frames after it
// run when due, as before.
TEST_F(ApplicationTest, AStillPictureSleepsUntilAMessageComes) {
  InputScene still;
  shell::RequestScene = &still;
  plat::ScriptMessage(503, plat::WM_MOUSEMOVE, 0, plat::MousePosition(7, 0));
  plat::ScriptMessage(505, plat::WM_MOUSEMOVE, 0, plat::MousePosition(7, 0));
  plat::ScriptKeyPress(1000, plat::VK_ESCAPE);
  EXPECT_EQ(Run(), 0);
  // 0 draws, 10 reads nothing new and finds it unchanged; the move at 503 is
  // drawn at once (the frame was long due), the one at 505 by the frame due
  // at 513, and 523 finds nothing new; then the Esc at 1000.
  EXPECT_EQ(still.frameTimes, (std::vector<uint32_t>{0, 10, 503, 513, 523, 1000}));
}

// A scene that could sleep but draws something new in every frame keeps its
// 10 ms frames.
TEST_F(ApplicationTest, APictureThatChangesKeepsItsFrames) {
  InputScene changing;
  changing.changing = true;
  shell::RequestScene = &changing;
  plat::ScriptMessage(503, plat::WM_MOUSEMOVE, 0, plat::MousePosition(7, 0));
  plat::ScriptKeyPress(1000, plat::VK_ESCAPE);
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(changing.frames, 101);
  for (int i = 0; i < changing.frames; ++i) {
    EXPECT_EQ(changing.frameTimes[i], static_cast<uint32_t>(10 * i));
  }
}

// A press and its release between two frames (a quick click, a tap) are seen
// by the next frame as a button down, and only by that one; a button held
// over frames reads as down in each of them until it is let go.
TEST_F(ApplicationTest, NoClickIsLostBetweenFrames) {
  struct ButtonWatcher : TestScene {
    bool Frame() override {
      left.push_back(shell::InputState.leftDown);
      right.push_back(shell::InputState.rightDown);
      return TestScene::Frame();
    }
    std::vector<bool> left, right;
  } watcher;
  shell::RequestScene = &watcher;
  // Frames at 0, 10, 20, ...: a left click at 103/104, a right one at 125
  // (down and up at once), a left one held from 145 to 172.
  plat::ScriptMessage(103, plat::WM_LBUTTONDOWN, 0, plat::MousePosition(5, 6));
  plat::ScriptMessage(104, plat::WM_LBUTTONUP, 0, plat::MousePosition(5, 6));
  plat::ScriptMessage(125, plat::WM_RBUTTONDOWN, 0, plat::MousePosition(7, 8));
  plat::ScriptMessage(125, plat::WM_RBUTTONUP, 0, plat::MousePosition(7, 8));
  plat::ScriptMessage(145, plat::WM_LBUTTONDOWN, 0, plat::MousePosition(9, 9));
  plat::ScriptMessage(172, plat::WM_LBUTTONUP, 0, plat::MousePosition(9, 9));
  plat::ScriptKeyPress(200, plat::VK_ESCAPE);
  EXPECT_EQ(Run(), 0);
  std::vector<uint32_t> leftAt, rightAt;
  for (size_t i = 0; i < watcher.frameTimes.size(); ++i) {
    if (watcher.left[i]) leftAt.push_back(watcher.frameTimes[i]);
    if (watcher.right[i]) rightAt.push_back(watcher.frameTimes[i]);
  }
  EXPECT_EQ(leftAt, (std::vector<uint32_t>{110, 150, 160, 170}));
  EXPECT_EQ(rightAt, (std::vector<uint32_t>{130}));
}

}  // namespace

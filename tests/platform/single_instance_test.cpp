#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl_window.h"
#include "platform/window.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

intptr_t QuietProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return plat::DefWindowProc(window, message, wParam, lParam);
}

class SingleInstanceTest : public HeadlessTest {
 protected:
  void SetUp() override {
    SetUpHeadless("instance", {});
    runtime = RuntimeFolder();
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    plat::ReleaseSingleInstance();
    HeadlessTest::TearDown();
  }

  // Starts the real program; its pid.
  static pid_t StartProgram() {
    const std::string program = std::string(NIBBLE_BUILD_DIR) + "/nibblestar";
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0) << program;
    return pid;
  }
  // Waits up to 10 s for the process to end; its wait status, or -1.
  static int WaitForExit(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        return status;
      }
      ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
  }

  // Whether the process has a handler for SIGTERM.
  static bool CatchesTermination(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("SigCgt:", 0) == 0) {
        const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
        return (caught & (1ull << (SIGTERM - 1))) != 0;
      }
    }
    return false;
  }

  fs::path runtime;
};

TEST_F(SingleInstanceTest, SecondProgramExitsWithZeroAndRaisesTheFirst) {
  ASSERT_NE(plat::CreateMainWindow("Nibblestar", 800, 600, QuietProc), nullptr);
  ASSERT_TRUE(plat::ClaimSingleInstance("Nibblestar"));
  EXPECT_TRUE(fs::exists(plat::SingleInstanceLockPath("Nibblestar")));

  const pid_t second = StartProgram();
  const int status = WaitForExit(second);
  ASSERT_NE(status, -1) << "the second copy did not stop";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The knock arrives on the listener's thread; the window is raised when
  // the queue is next read.
  plat::Message message;
  for (int i = 0; i < 500 && plat::WakeUpsReceived() == 0; ++i) {
    plat::WaitMessageTimeout(10);
    plat::PeekMessage(message);
  }
  EXPECT_EQ(plat::WakeUpsReceived(), 1);
  EXPECT_EQ(SDL_GetWindowFlags(plat::MainSdlWindow()) & SDL_WINDOW_HIDDEN, 0u);
}

TEST_F(SingleInstanceTest, LockHeldByARunningProgramRefusesUsAndIsFreedWhenItEnds) {
  const pid_t first = StartProgram();
  // The socket appears once the program holds the lock.
  const fs::path socket = plat::SingleInstanceSocketPath("Nibblestar");
  for (int i = 0; i < 1000 && !fs::exists(socket); ++i) {
    ::usleep(10000);
  }
  ASSERT_TRUE(fs::exists(socket));
  EXPECT_FALSE(plat::ClaimSingleInstance("Nibblestar"));

  // A termination signal closes the program the ordinary way, once the
  // window system is up and catches it (before, the signal just ends it).
  for (int i = 0; i < 1000 && !CatchesTermination(first); ++i) {
    ::usleep(10000);
  }
  ::kill(first, SIGTERM);
  const int status = WaitForExit(first);
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(socket));
  EXPECT_TRUE(plat::ClaimSingleInstance("Nibblestar"));
}

TEST_F(SingleInstanceTest, WithoutRuntimeFolderTheLockGoesToTmpWithTheUserId) {
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(plat::SingleInstanceLockPath("Nibblestar"), "/tmp/Nibblestar-" + std::to_string(::getuid()) + ".lock");
  EXPECT_EQ(plat::SingleInstanceSocketPath("Nibblestar"), "/tmp/Nibblestar-" + std::to_string(::getuid()) + ".sock");
}

}  // namespace

/*
 * Checks that one user runs one copy of the program: the lock file that decides who is first, the
 * socket over which a later copy wakes the first, and the folder that holds both. Two tests start
 * the real program as a child process, with the test itself playing the other copy, once as holder
 * of the lock and once as the one refused. The rest look at how the folder is chosen and made.
 * Children inherit the environment, so variables meant for them must be set before they start.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include "support/emulator.h"
#include "support/headless_test.h"
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl_window.h"
#include "platform/window.h"

// Handed to posix_spawnp, so a child sees what setenv changed up to that moment.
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
    // The claim belongs to the process, not to the fixture; kept, it would reach into the next
    // test.
    plat::ReleaseSingleInstance();
    HeadlessTest::TearDown();
  }

  // Starts the real program (under the emulator in a cross build); its pid.
  static pid_t StartProgram() {
    const std::vector<std::string> words = ProgramWords(std::string(NIBBLE_BUILD_DIR) + "/nibblestar");
    // These pointers look into the strings of `words`, which must stay alive and unchanged until
    // the spawn has returned.
    std::vector<char*> argv;
    for (const std::string& word : words) {
      argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0) << words.back();
    return pid;
  }
  // Waits up to 10 s for the process to end; its wait status, or -1.
  static int WaitForExit(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
      int status = 0;
      // With WNOHANG waitpid returns 0 while the child still runs, and its pid once it has been
      // reaped.
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        return status;
      }
      ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The child was killed and reaped first, so a hung program does not outlive the wait. Callers
    // compare with -1 before they decode the status.
    return -1;
  }

  // A socket for the program's readiness notice (NOTIFY_SOCKET, inherited
  // by the programs started after this); its descriptor.
  int ListenForReadiness() {
    const std::string path = (runtime / "notify").string();
    // Close-on-exec keeps the descriptor out of the children, which reach the socket by its path
    // alone.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Bound before any child can learn the path, so a notice sent early waits in the socket until
    // it is read.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    ::setenv("NOTIFY_SOCKET", path.c_str(), 1);
    // The caller closes the descriptor and unsets the variable.
    return fd;
  }
  // Waits up to 30 s for the notice on `fd`; whether it came.
  static bool WaitForReadiness(int fd) {
    pollfd wait = {fd, POLLIN, 0};
    // A timeout gives 0 and an error -1; both count as no notice.
    if (::poll(&wait, 1, 30000) != 1) {
      return false;
    }
    char notice[64] = {};
    const ssize_t got = ::recv(fd, notice, sizeof notice - 1, 0);
    // The whole datagram must match; one with further lines after the notice would be refused.
    return got > 0 && std::string(notice, static_cast<size_t>(got)) == "READY=1";
  }

  fs::path runtime;
};

TEST_F(SingleInstanceTest, SecondProgramExitsWithZeroAndRaisesTheFirst) {
  ASSERT_NE(plat::CreateMainWindow("Nibblestar", 800, 600, QuietProc), nullptr);
  // The test is the first copy here, so the lock has to be held before the second one starts.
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
  // At most 500 rounds of up to 10 ms, about five seconds, ending with the first knock.
  for (int i = 0; i < 500 && plat::WakeUpsReceived() == 0; ++i) {
    plat::WaitMessageTimeout(10);
    plat::PeekMessage(message);
  }
  EXPECT_EQ(plat::WakeUpsReceived(), 1);
  EXPECT_EQ(SDL_GetWindowFlags(plat::MainSdlWindow()) & SDL_WINDOW_HIDDEN, 0u);
}

TEST_F(SingleInstanceTest, LockHeldByARunningProgramRefusesUsAndIsFreedWhenItEnds) {
  // Comes before the start, because the child takes NOTIFY_SOCKET from the environment it is
  // started with.
  const int readiness = ListenForReadiness();
  const pid_t first = StartProgram();
  // The socket appears once the program holds the lock.
  const fs::path socket = plat::SingleInstanceSocketPath("Nibblestar");
  for (int i = 0; i < 1000 && !fs::exists(socket); ++i) {
    ::usleep(10000);
  }
  ASSERT_TRUE(fs::exists(socket));
  EXPECT_FALSE(plat::ClaimSingleInstance("Nibblestar"));

  // A termination signal closes the program the ordinary way once the
  // window system is up and catches it (before, the signal just ends it):
  // the program says when that is.
  const bool ready = WaitForReadiness(readiness);
  ::close(readiness);
  ::unsetenv("NOTIFY_SOCKET");
  // FAIL leaves the test at once, so the child is ended and reaped before it.
  if (!ready) {
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    FAIL() << "the program sent no readiness notice";
  }
  ::kill(first, SIGTERM);
  const int status = WaitForExit(first);
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(socket));
  // The same process that was refused above gets the lock now that its holder has ended.
  EXPECT_TRUE(plat::ClaimSingleInstance("Nibblestar"));
}

// The lock and the socket live only in a folder nobody else can put a file
// in; where XDG_RUNTIME_DIR is no such folder, the program's own in /tmp.
TEST_F(SingleInstanceTest, TheLockLivesOnlyInAFolderOfTheUsersOwn) {
  const std::string own = "/tmp/nibblestar-" + std::to_string(::geteuid());
  const fs::path other = temp / "other";
  fs::create_directories(other);
  const struct {
    const char* what;
    std::function<void()> make;  // XDG_RUNTIME_DIR as the case has it
    // False means both paths must fall back to the folder in /tmp. Being unwritable for others is
    // not enough: the group case is mode 0750 and is refused as well.
    bool runtimeUsed;
  } cases[] = {
      {"the user's own, 0700", [&] { fs::permissions(runtime, fs::perms::owner_all); }, true},
      {"open to everyone",
       [&] { fs::permissions(runtime, fs::perms::all); }, false},
      {"open to the group",
       [&] { fs::permissions(runtime, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec); },
       false},
      {"a link to a folder of the user's own",
       [&] {
         fs::remove_all(runtime);
         // The target would pass by itself, so only the link can be the reason for the refusal.
         fs::permissions(other, fs::perms::owner_all);
         fs::create_directory_symlink(other, runtime);
       },
       false},
      {"a file", [&] { fs::remove_all(runtime); std::ofstream(runtime) << "x"; }, false},
      {"missing", [&] { fs::remove_all(runtime); }, false},
      {"relative", [&] { ::setenv("XDG_RUNTIME_DIR", "runtime", 1); }, false},
      {"unset", [&] { ::unsetenv("XDG_RUNTIME_DIR"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh folder and a reset variable, whatever the one before left.
    // Where that was a link, remove_all takes the link and not its target.
    fs::remove_all(runtime);
    fs::create_directories(runtime);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    c.make();
    const std::string folder = c.runtimeUsed ? runtime.string() : own;
    EXPECT_EQ(plat::SingleInstanceLockPath("Nibblestar"), folder + "/Nibblestar.lock");
    EXPECT_EQ(plat::SingleInstanceSocketPath("Nibblestar"), folder + "/Nibblestar.sock");
  }
  struct stat status;
  // lstat does not follow links, so a link standing at this path would fail the directory check.
  ASSERT_EQ(::lstat(own.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(SingleInstanceTest, AnOwnFolderIsMadeClosedAndAnythingElseInItsPlaceIsRefused) {
  const fs::path place = temp / "place";
  const fs::path target = temp / "target";
  fs::create_directories(target);
  fs::permissions(target, fs::perms::owner_all);
  const struct {
    const char* what;
    std::function<void()> make;
    bool own;
  } cases[] = {
      {"nothing there: made", [] {}, true},
      {"made under a mask that takes the owner's rights", [] { ::umask(0777); }, true},
      {"a folder of mode 0700", [&] { fs::create_directory(place); fs::permissions(place, fs::perms::owner_all); },
       true},
      {"a folder open to others", [&] { fs::create_directory(place); fs::permissions(place, fs::perms::all); },
       false},
      {"a link to a folder of the user's own", [&] { fs::create_directory_symlink(target, place); }, false},
      {"a link to nowhere", [&] { fs::create_symlink(temp / "nowhere", place); }, false},
      {"a file", [&] { std::ofstream(place) << "x"; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(place);
    // The mask applies to the whole process, so it is set to a known value for each case and put
    // back right after the call. Under the case's 0777 a plain mkdir with 0700 would yield mode
    // 0000, so the mode has to be set apart from the creation.
    const mode_t mask = ::umask(022);
    c.make();
    EXPECT_EQ(plat::MakeOwnFolder(place.string()), c.own);
    ::umask(mask);
    if (c.own) {
      struct stat status;
      ASSERT_EQ(::lstat(place.c_str(), &status), 0);
      // 07777 takes in the set-id and sticky bits too, so none of them may be set.
      EXPECT_EQ(status.st_mode & 07777, 0700u);
    }
  }
}

}  // namespace

// The driver program as a user runs it: arguments it must refuse, with exit
// code 2 and a clear message; sessions that must end, and say what they did
// not do; and a session ended by a signal, which leaves nothing behind.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/emulator.h"
#include "support/headless_test.h"

namespace {

namespace fs = std::filesystem;

// What one run left behind. Look at `ended` first: a run killed at the time limit also carries a
// signal, SIGKILL, which the driver did not earn by itself.
struct DriverRun {
  bool ended = false;  // false: still running at the time limit (then killed)
  int exitCode = -1;   // -1 when it ended by a signal
  int signal = 0;
  // Counted from just after the fork until the end was noticed or the limit passed.
  double seconds = 0;
  std::string out;
  std::string err;
};

std::string ReadWhole(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class DriverProgramTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    EnterFreshFolder("driver_program");
    tmp = root / "tmp";
  }

  // Runs the driver in the test's folder with TMPDIR set to `tmp`, for at
  // most `limitSeconds`; `signal`, when given, is sent a moment after its
  // session folder has appeared there.
  DriverRun Run(const std::vector<std::string>& args, double limitSeconds = 10, int signal = 0) {
    const std::string program = std::string(NIBBLE_BUILD_DIR) + "/nibblestar-driver";
    // Must exist before the loop below calls SessionFolders, whose directory_iterator throws on a
    // missing folder.
    fs::create_directories(tmp);
    const pid_t child = ::fork();
    if (child == 0) {
      ::setenv("TMPDIR", tmp.c_str(), 1);
      // Files rather than pipes: the parent only polls and reads nothing until the end, so a full
      // pipe would block the driver. O_TRUNC drops the output of an earlier Run in the same test.
      const int out = ::open("driver.out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = ::open("driver.err", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, 1);
      ::dup2(err, 2);
#if !defined(__SANITIZE_ADDRESS__)
      // A driver that reads without bound is stopped at 2 GiB, not at the
      // machine's end (an emulator reserves more than that for itself).
      if (std::string(NIBBLE_EMULATOR).empty()) {
        // Resource limits survive exec, so what is set on this child holds for the driver that
        // replaces it.
        const rlimit memory = {2ull << 30, 2ull << 30};
        ::setrlimit(RLIMIT_AS, &memory);
      }
#endif
      std::vector<std::string> words = ProgramWords(program);
      words.insert(words.end(), args.begin(), args.end());
      // The pointers lead into the strings of `words`, which must therefore not change or grow
      // after this loop.
      std::vector<char*> argv;
      for (std::string& word : words) {
        argv.push_back(word.data());
      }
      // execvp finds the end of the list by this null. Should it fail, the child leaves through
      // _exit at once instead of running on as a second copy of the test program.
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    DriverRun run;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&start] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // With signal 0 there is nothing to send, so this starts as done and the folder is never
    // watched.
    bool signalled = signal == 0;
    int status = 0;
    while (elapsed() < limitSeconds) {
      // WNOHANG returns at once while the driver runs, which lets the loop keep an eye on the time
      // limit and on the session folder as well.
      if (::waitpid(child, &status, WNOHANG) == child) {
        run.ended = true;
        break;
      }
      if (!signalled && !SessionFolders().empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Noted before the signal goes out, because afterwards the folder is expected to vanish.
        // The child has not been reaped since the check above, so its process id still belongs to
        // it even if it ended during the sleep.
        sessionFolders = SessionFolders();
        ::kill(child, signal);
        signalled = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.seconds = elapsed();
    // Past the limit the child is killed and then waited for without WNOHANG, so no process is
    // left over and `status` is filled in for the lines below.
    if (!run.ended) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
    if (WIFEXITED(status)) {
      run.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      run.signal = WTERMSIG(status);
    }
    // Read only after the child was reaped, when the driver can add nothing more.
    run.out = ReadWhole("driver.out");
    run.err = ReadWhole("driver.err");
    return run;
  }

  // The session folders in the driver's TMPDIR.
  std::vector<std::string> SessionFolders() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(tmp)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  // Used as TMPDIR by the driver alone, so any entry found in it is taken for a session folder.
  fs::path tmp;
  std::vector<std::string> sessionFolders;  // as they were when the signal was sent
};

// The last line of the driver's standard output.
std::string LastLine(const std::string& out) {
  // Newlines at the end are passed over first. For "a\nb\n" `end` is 2, the newline before it is
  // at 1, and one character from position 2 is returned: "b". Output of nothing but newlines gives
  // an empty string.
  const size_t end = out.find_last_not_of('\n');
  if (end == std::string::npos) {
    return std::string();
  }
  const size_t start = out.rfind('\n', end);
  return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST_F(DriverProgramTest, RefusesKeyScriptsAndFrameFoldersItCannotUseWithExitCode2AndWhy) {
  fs::create_directories("a-folder");
  ASSERT_EQ(::mkfifo("a-fifo", 0600), 0);
  {
    std::ofstream huge("huge.keys");
  }
  // 1 GiB, 64 times the limit of 16 MiB. The block above has closed the file by now, and
  // resize_file needs it to exist.
  fs::resize_file("huge.keys", 1ull << 30);  // sparse: no disk is spent
  // 12 + 2000 characters, nearly all of them in a trailing comment: the limit of 1000 applies to
  // the line as written, comment included.
  Write("long.keys", "1 Up down # " + std::string(2000, 'x') + "\n");
  // The key's name holds terminal control sequences. They must come back in the message as visible
  // text such as \x1B, not as bytes that the user's terminal would obey.
  Write("escape.keys", "1 Up down\n2 \x1b]0;owned\x07\x1b[2J down\n");
  Write("a-file", "");
  fs::create_directories("blocked/frame-000005.png");  // the picture's name taken by a folder

  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--keys", "/dev/zero"}, "key script /dev/zero is a device, not a file"},
      {{"--keys", "/dev/urandom"}, "key script /dev/urandom is a device, not a file"},
      {{"--keys", "a-folder"}, "key script a-folder is a folder, not a file"},
      {{"--keys", "a-fifo"}, "key script a-fifo is a FIFO, not a file"},
      {{"--keys", "huge.keys"}, "key script huge.keys is larger than 16 MiB"},
      {{"--keys", "no-such.keys"}, "cannot read key script no-such.keys: No such file or directory"},
      {{"--keys", "long.keys"}, "key script line 1: longer than 1000 characters"},
      {{"--keys", "escape.keys"}, "key script line 2: unknown key \\x1B]0;owned\\x07\\x1B[2J"},
      {{"--frames", "5", "--out", "a-file"}, "--out " + (root / "a-file").string() + " is not a folder"},
      {{"--frames", "5", "--out", "/dev/null"}, "--out /dev/null is not a folder"},
      {{"--frames", "5", "--out", "blocked", "--ticks", "10"},
       "cannot write " + (root / "blocked/frame-000005.png").string()},
  };
  for (const auto& one : cases) {
    // The mode is required, so without it each run would be refused for that and not for the
    // argument under test.
    std::vector<std::string> args = {"--mode", "play"};
    args.insert(args.end(), one.args.begin(), one.args.end());
    const DriverRun run = Run(args);
    const std::string what = one.args[0] + " " + one.args[1];
    ASSERT_TRUE(run.ended) << what << ": still running after " << run.seconds << " s";
    EXPECT_EQ(run.exitCode, 2) << what << ": " << run.err;
    EXPECT_NE(run.err.find("nibblestar-driver: " + one.says), std::string::npos) << what << ": " << run.err;
    // Bytes from 0x80 up fail as well: as a signed char they are negative and below 0x20, as an
    // unsigned one they are above 0x7E.
    for (const char c : run.err) {
      ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << what << ": a raw byte " << int(c) << " on standard error";
    }
  }
  // All the runs above share one TMPDIR, so this single check covers them together.
  EXPECT_TRUE(SessionFolders().empty());
}

TEST_F(DriverProgramTest, RefusesAFrameFolderItCannotWriteInto) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root writes into a read-only folder";
  }
  fs::create_directories("read-only");
  fs::permissions("read-only", fs::perms::owner_read | fs::perms::owner_exec);
  const DriverRun run = Run({"--mode", "play", "--frames", "5", "--out", "read-only"});
  // Given back before the assertions, since a failed ASSERT_TRUE leaves the test and would leave
  // the folder read-only.
  fs::permissions("read-only", fs::perms::owner_all);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("cannot write into the frame folder"), std::string::npos) << run.err;
}

// Sessions that run and end: each says on standard error what it did not do.
TEST_F(DriverProgramTest, EndsASessionThatWaitsForAKeyThatCannotComeAndSaysWhichPicturesItDidNotTake) {
  // Space at step 6 pauses the game and no later key can wake it. Without --ticks such a wait ends
  // the session; with --ticks, as in the later cases, the session goes on to the step asked for.
  Write("pause.keys", "1 Right press\n6 Space press\n");
  const struct {
    std::vector<std::string> args;
    const char* says;  // empty: nothing
  } cases[] = {
      {{"--mode", "play"}, "at step 1 the game waits for a key and no more can come"},
      {{"--mode", "play", "--keys", "pause.keys"}, "at step 6 the game waits for a key and no more can come"},
      {{"--mode", "play", "--ticks", "10", "--frames", "5,50,60", "--out", "frames"},
       "no picture of step 50, 60: the session ended at step 10"},
      {{"--mode", "play", "--ticks", "10", "--frames", "every:50", "--out", "frames"},
       "no picture taken: every:50 asks for step 50 first, but the session ended at step 10"},
      {{"--mode", "play", "--ticks", "10", "--frames", "5,10", "--out", "frames"}, ""},
  };
  for (const auto& one : cases) {
    const DriverRun run = Run(one.args);
    const std::string what = one.args.size() > 2 ? one.args[2] + " " + one.args[3] : "--mode play";
    ASSERT_TRUE(run.ended) << what << ": still running after " << run.seconds << " s";
    // A picture that was not taken is worth a message but is no failure: the exit code stays 0.
    EXPECT_EQ(run.exitCode, 0) << what << ": " << run.err;
    if (one.says[0] == '\0') {
      EXPECT_EQ(run.err, "") << what;
    } else {
      EXPECT_NE(run.err.find(std::string("nibblestar-driver: ") + one.says), std::string::npos)
          << what << ": " << run.err;
    }
    EXPECT_NE(LastLine(run.out).find("\"what\":\"session_end\""), std::string::npos) << what << ": " << run.out;
  }
  // The cases share the folder `frames`. Steps 5 and 10 lie within the sessions of 10 steps; step
  // 50 was asked for twice but never reached.
  EXPECT_TRUE(fs::exists("frames/frame-000005.png"));
  EXPECT_TRUE(fs::exists("frames/frame-000010.png"));
  EXPECT_FALSE(fs::exists("frames/frame-000050.png"));
}

class DriverSignalTest : public DriverProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(DriverSignalTest, EndsTheSessionAndRemovesItsFolderFromTmpdir) {
  // A paused game that would run for a hundred million steps.
  Write("pause.keys", "1 Right press\n2 Space press\n");
  const DriverRun run =
      Run({"--mode", "play", "--keys", "pause.keys", "--ticks", "100000000"}, 10, GetParam());
  // An empty list would also mean that no signal was sent, as Run sends it only once a folder has
  // appeared.
  ASSERT_EQ(sessionFolders.size(), 1u) << "the session's folder is not in TMPDIR";
  EXPECT_EQ(sessionFolders[0].rfind("nibble-driver-", 0), 0u) << sessionFolders[0];
  ASSERT_TRUE(run.ended) << "still running " << run.seconds << " s after the signal";
  // The driver has to die of the signal itself. If it tidied up and then called exit, this field
  // would stay 0.
  EXPECT_EQ(run.signal, GetParam()) << "exit code " << run.exitCode;
  EXPECT_TRUE(SessionFolders().empty()) << "left behind: " << SessionFolders()[0];
  EXPECT_NE(LastLine(run.out).find("\"what\":\"session_end\""), std::string::npos) << LastLine(run.out);
}

// sigabbrev_np gives the name without its SIG, so the tests end in HUP, INT and TERM.
INSTANTIATE_TEST_SUITE_P(, DriverSignalTest, ::testing::Values(SIGHUP, SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace

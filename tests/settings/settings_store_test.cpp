/*
 * The tests check the settings store through the file it keeps: they write settings.reg by hand,
 * call ReadSetting or a write function, and compare the values, the exact file text, the folder's
 * contents and what went to standard error. SettingsStoreTest supplies the paths and the text
 * helpers. The rules under test are that reading changes nothing on disk and falls back to the
 * caller's default, and that a write replaces the file as a whole through a temporary file beside
 * it. Many tests run a table of cases in one folder, so a case may start from what the one before
 * it left behind.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/settings_file.h"

namespace {

namespace fs = std::filesystem;

// Works out where the store keeps its file and offers raw access to it, so a test can plant any
// bytes and see exactly what the store wrote.
class SettingsStoreTest : public HeadlessTest {
 protected:
  void SetUp() override {
    SetUpHeadless("settings", {});
    config = ConfigFolder();
    // Only the path is built; neither the folder nor the file is made here, and the missing-file
    // test depends on that.
    file = config / "nibblestar" / "settings.reg";
  }

  // Creates the folder if needed and replaces earlier content. The stream is a temporary object,
  // so the text is flushed and the file closed before the function returns.
  void WriteFile(const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // Returns the bytes as they are, and an empty text when the file is missing.
  std::string ReadFile() const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Puts the header and the game's key in front of `values`. Each value line brings its own
  // newline, and a caller may append further keys after the result.
  static std::string KeyFile(const std::string& values) {
    return "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tolvane\\Nibblestar]\n" + values;
  }

  fs::path config;
  fs::path file;
};

TEST_F(SettingsStoreTest, MissingFileGivesDefaultsAndCreatesNothing) {
  EXPECT_EQ(settings::ReadSetting(settings::SettingWindowedMode, settings::DefaultWindowedMode), 0u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingGameSpeed, settings::DefaultGameSpeed), 15u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingSound, settings::DefaultSound), 1u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingHiScore, settings::DefaultHiScore), 0u);
  EXPECT_FALSE(fs::exists(file));
}

// Values stand in the order of their first write. GameSpeed is written first as 20 and last as 10,
// so it keeps the first line and reads 0000000a. 0xDEADBEEF uses the top bit, which must survive
// unsigned.
TEST_F(SettingsStoreTest, WrittenValuesReadBackAndLandInTheFileInRegistrySyntax) {
  settings::WriteSettingDword(settings::SettingGameSpeed, 20);
  settings::WriteSettingDword(settings::SettingHiScore, 0xDEADBEEF);
  settings::WriteSettingString(settings::SettingVersion, "3.0");
  settings::WriteSettingDword(settings::SettingGameSpeed, 10);  // overwrites, does not add

  EXPECT_EQ(settings::ReadSetting(settings::SettingGameSpeed, 15), 10u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingHiScore, 0), 0xDEADBEEFu);
  EXPECT_EQ(ReadFile(), KeyFile("\"GameSpeed\"=dword:0000000a\n"
                                "\"HiScore\"=dword:deadbeef\n"
                                "\"Version\"=\"3.0\"\n"));
}

TEST_F(SettingsStoreTest, ShortTextAndBinaryReadAsRawBytesLongerDataAsMissing) {
  WriteFile(KeyFile("\"Version\"=\"3.0\"\n"        // 4 bytes with the terminator
                    "\"Short\"=\"ab\"\n"           // 3 bytes
                    "\"Bin\"=hex:01,02\n"          // 2 bytes
                    "\"Empty\"=hex:\n"             // 0 bytes
                    "\"Long\"=\"3.0x\"\n"          // 5 bytes
                    "\"LongBin\"=hex:01,02,03,04,05\n"
                    "\"Multi\"=hex(7):41,00,00,00\n"));
  // Up to four bytes are taken as a little-endian number with zeros for the missing ones: "3.0" is
  // 33 2E 30 00 and gives 0x00302E33, and 01,02 gives 0x0201. With five bytes, or no such value,
  // the caller's 777 comes back. The type of the value plays no part.
  const struct {
    const char* name;
    uint32_t expected;
  } cases[] = {
      {"Version", 0x00302E33u}, {"Short", 0x00006261u}, {"Bin", 0x00000201u},  {"Empty", 0u},
      {"Long", 777u},           {"LongBin", 777u},      {"Multi", 0x00000041u}, {"Absent", 777u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(settings::ReadSetting(c.name, 777), c.expected) << c.name;
  }
}

TEST_F(SettingsStoreTest, StringsAreStoredWithTheirTerminator) {
  settings::WriteSettingString(settings::SettingVersion, "3.0");
  plat::RegKey key;
  // The key already exists from the write above, so this call opens it.
  plat::RegCreateKey("HKEY_CURRENT_USER\\Software\\Tolvane\\Nibblestar", key);
  uint8_t data[16];
  // Goes in as the room in `data` and comes out as the length of the value: 16 in, 4 out.
  uint32_t size = sizeof data;
  uint32_t type = 0;
  ASSERT_EQ(plat::RegQueryValue(key, "Version", &type, data, &size), plat::RegOk);
  EXPECT_EQ(type, plat::RegSz);
  ASSERT_EQ(size, 4u);
  // The explicit length of 4 brings the terminating zero into the comparison; a plain literal
  // would stop before it.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 4), std::string("3.0\0", 4));
}

// Each bad line costs only its own value. The good GameSpeed line, 0x14 = 20, is still read, while
// Sound and the others fall back to the defaults passed in. A dword has at most eight digits, so
// the ten of HiScore are refused and not cut short.
TEST_F(SettingsStoreTest, DamagedFileYieldsWhatCanBeReadAndDefaultsForTheRest) {
  WriteFile(KeyFile("\"GameSpeed\"=dword:00000014\n"
                    "\"Sound\"=dword:zz\n"                // not hex
                    "\"HiScore\"=dword:1234567890\n"      // too many digits
                    "\"WindowedMode\"=hex:0\n"            // half a byte
                    "garbage line without a value\n"
                    "\"Copyright\"=\"never closed\n"
                    "[HKEY_CURRENT_USER\\Software\\Tolvane\\Nibblestar\n"));
  EXPECT_EQ(settings::ReadSetting(settings::SettingGameSpeed, 15), 20u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingSound, 1), 1u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingHiScore, 0), 0u);
  EXPECT_EQ(settings::ReadSetting(settings::SettingWindowedMode, 0), 0u);

  // Bytes that are no text file at all.
  WriteFile(std::string("\x00\xff\xfe\x01[\"GameSpeed\"=dword:00000014\n", 34));
  EXPECT_EQ(settings::ReadSetting(settings::SettingGameSpeed, 15), 15u);

  // A damaged file is replaced by a sound one on the next write.
  settings::WriteSettingDword(settings::SettingSound, 0);
  EXPECT_EQ(settings::ReadSetting(settings::SettingSound, 1), 0u);
}

// A file that gives nothing at all is not thrown away by the next write: it
// is kept beside the new one, so a high score in it can still be recovered.
TEST_F(SettingsStoreTest, AnUnreadableFileIsKeptAsDamagedBeforeTheFirstWriteReplacesIt) {
  // A well-formed file whose high score is 0x1234. Each case below spoils it as a whole, so
  // reading 7 and not 0x1234 shows that the entire file was refused.
  const std::string sound = KeyFile("\"HiScore\"=dword:00001234\n");
  // Starts with the UTF-16 little-endian byte order mark. The loop then adds a zero byte after
  // each character, which is a correct conversion because the text is plain ASCII.
  std::string utf16 = "\xFF\xFE";
  for (const char c : sound) {
    utf16 += c;
    utf16 += '\0';
  }
  // The third case is valid text followed by 1,048,577 blanks, so its size alone makes it
  // unreadable.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"binary", std::string("\x7F" "ELF\x02\x01\x01\x00\x00", 9) + sound},
      {"another encoding", utf16},
      {"over 1 MiB", sound + std::string((1 << 20) + 1, ' ')},
  };
  // The name is the same for all cases, so the copy of one case has to give way to that of the
  // next.
  const fs::path damaged = file.string() + ".damaged";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.bytes);
    EXPECT_EQ(settings::ReadSetting(settings::SettingHiScore, 7), 7u);
    EXPECT_EQ(ReadFile(), c.bytes) << "a read changes nothing";

    ::testing::internal::CaptureStderr();
    settings::WriteSettingDword(settings::SettingSound, 0);
    // By now the file is the new, readable one. A second copy here would overwrite the damaged
    // bytes with good ones.
    settings::WriteSettingDword(settings::SettingGameSpeed, 20);
    const std::string said = ::testing::internal::GetCapturedStderr();

    // One copy, the latest damaged file, taken before the first write.
    std::ifstream in(damaged, std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), c.bytes);
    // Nothing of the refused file is carried over: the new one holds just the two values written,
    // without the HiScore line that was buried in the old bytes.
    EXPECT_EQ(ReadFile(), KeyFile("\"Sound\"=dword:00000000\n\"GameSpeed\"=dword:00000014\n"));
    EXPECT_NE(said.find("could not be read; it is kept as " + damaged.string()), std::string::npos) << said;
    // Searches from the end of the first line on, so the message may appear there and nowhere
    // later.
    EXPECT_EQ(said.find("could not be read", said.find('\n')), std::string::npos)
        << "said once, at the first write: " << said;
  }
  int files = 0;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    (void)entry;
    ++files;
  }
  // A forgotten temporary file or a numbered second copy would make it three.
  EXPECT_EQ(files, 2) << "the settings and the one damaged copy, nothing left over";
}

TEST_F(SettingsStoreTest, WriteReplacesTheFileWholeAndKeepsOtherValuesAndKeys) {
  // A key of another program with an escaped backslash, escaped quotes and a value type of its
  // own. It has to come back byte for byte, so parsing and formatting must undo each other here.
  const std::string other =
      "\n[HKEY_CURRENT_USER\\Software\\Someone\\Else]\n"
      "\"Path\"=\"C:\\\\Games \\\"quoted\\\"\"\n"
      "\"Odd\"=hex(2):41,00\n";
  WriteFile(KeyFile("\"HiScore\"=dword:00000064\n") + other);

  // A reader that opened the old file keeps seeing all of it: the new
  // settings arrive as a new file renamed into place, never by rewriting
  // the old one in place.
  std::ifstream oldReader(file, std::ios::binary);
  struct stat before;
  ASSERT_EQ(::stat(file.c_str(), &before), 0);

  settings::WriteSettingDword(settings::SettingHiScore, 250);

  struct stat after;
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  // A different inode means a new file took over the name; rewriting in place would have kept the
  // number.
  EXPECT_NE(before.st_ino, after.st_ino);
  std::stringstream oldText;
  oldText << oldReader.rdbuf();
  EXPECT_EQ(oldText.str(), KeyFile("\"HiScore\"=dword:00000064\n") + other);

  // 250 is 0xfa. Only that line differs, and the foreign key still follows the game's.
  EXPECT_EQ(ReadFile(), KeyFile("\"HiScore\"=dword:000000fa\n") + other);
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    EXPECT_EQ(entry.path().filename(), "settings.reg") << "left behind: " << entry.path();
  }
}

// A writer killed in the middle of a write leaves its temporary file; the
// next write removes it once its writer is gone, and leaves a live one's.
TEST_F(SettingsStoreTest, AWriteRemovesTheTemporaryFilesOfWritersThatAreGone) {
  // Produces a process id that certainly belonged to a process and no longer does.
  const pid_t gone = ::fork();
  if (gone == 0) {
    ::_exit(0);
  }
  ASSERT_GT(gone, 0);
  // Until it is collected, an ended child still holds its id and would look alive to the store.
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  WriteFile(KeyFile(""));
  const fs::path left = file.string() + ".tmp" + std::to_string(gone);
  // The parent process is running for as long as this test does, so its id stands for a writer
  // still at work.
  const fs::path live = file.string() + ".tmp" + std::to_string(::getppid());
  // Has letters where the process id would be, so the store cannot tie it to a writer and leaves
  // it alone.
  const fs::path other = file.string() + ".tmpx1";
  for (const fs::path& path : {left, live, other}) {
    std::ofstream(path) << "half a file";
  }
  settings::WriteSettingDword(settings::SettingSound, 0);
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other)) << "not a name the store writes";
}

// A write that cannot be made is told on standard error once, with the path
// and the reason, not at every write after it; the next write tries again,
// and once the way is clear it succeeds and a new failure is told again.
TEST_F(SettingsStoreTest, AFailedWriteIsToldOnceWithPathAndReasonAndTheNextWriteTriesAgain) {
  const fs::path folder = config / "nibblestar";
  // `block` puts an obstacle in the way and `clear` takes it away again. Both run more than once
  // per case, so `block` must also cope with a folder that holds a settings file from a successful
  // write.
  const struct {
    const char* what;
    std::function<void()> block;
    std::function<void()> clear;
    const char* reason;
  } cases[] = {
      // Nothing can be made there (this holds even for root, unlike a
      // read-only folder).
      {"the folder's place taken by a file",
       [&] {
         fs::remove_all(folder);
         std::ofstream(folder) << "in the way";
       },
       [&] { fs::remove(folder); }, "Not a directory"},
      {"a folder in the file's place",
       [&] {
         fs::remove_all(file);
         fs::create_directories(file / "inside");
       },
       [&] { fs::remove_all(file); }, "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives the second case a fresh start, without the file that the last write of the first case
    // stored.
    fs::remove_all(folder);
    c.block();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(settings::WriteSettingDword(settings::SettingGameSpeed, 20));
    EXPECT_FALSE(settings::WriteSettingString(settings::SettingVersion, "3.0"));
    // The third failure in a row; the comparison below allows one message for all three.
    EXPECT_FALSE(settings::WriteSettingDword(settings::SettingHiScore, 99));
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The same text, path and system reason, must appear in the message and come back from
    // SettingsWriteError.
    const std::string where = file.string() + ": " + c.reason;
    EXPECT_EQ(said, "nibblestar: could not store the settings in " + where +
                        "; nothing there is changed, and the next change of a setting tries again\n");
    EXPECT_EQ(settings::SettingsWriteError(), where);
    // The refused 20 is not remembered in memory: a read goes by what is stored and gives the
    // default.
    EXPECT_EQ(settings::ReadSetting(settings::SettingGameSpeed, 15), 15u);

    c.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(settings::WriteSettingDword(settings::SettingHiScore, 99));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // A successful write clears the stored error as well as the mark that it was reported.
    EXPECT_EQ(settings::SettingsWriteError(), "");
    EXPECT_EQ(settings::ReadSetting(settings::SettingHiScore, 0), 99u);

    // Brings the same obstacle back after a success. Two more failures must give exactly one new
    // message.
    c.block();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(settings::WriteSettingDword(settings::SettingHiScore, 100));
    EXPECT_FALSE(settings::WriteSettingDword(settings::SettingHiScore, 101));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "nibblestar: could not store the settings in " + where +
                  "; nothing there is changed, and the next change of a setting tries again\n")
        << "told again after a write that succeeded";
    c.clear();
    // Ending on a success matters for the next case: after a failure the store would still be
    // silent, and the message expected from its first write would be missing.
    EXPECT_TRUE(settings::WriteSettingDword(settings::SettingHiScore, 102));
  }
}

// Whatever has the temporary file's name is not written through: a link
// planted there leaves its target alone, and a file there does not lend the
// settings its owner or its mode.
TEST_F(SettingsStoreTest, TheTemporaryFileIsMadeNewWithOnlyTheOwnersRights) {
  // The name that the store will pick in this process, made from the file's name and the process
  // id, so the planted entry is in its way.
  const fs::path temporary = file.string() + ".tmp" + std::to_string(::getpid());
  const fs::path victim = temp / "victim";
  const struct {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"a link to another file", [&] { fs::create_symlink(victim, temporary); }},
      {"a file open to everyone",
       [&] {
         std::ofstream(temporary) << "someone's";
         fs::permissions(temporary, fs::perms::all);
       }},
  };
  // With no bits masked, the mode found later comes from the store alone. Under a usual mask, a
  // file made with wider rights could pass unnoticed.
  const mode_t mask = ::umask(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Also creates the folder, which must exist before anything can be planted in it.
    WriteFile(KeyFile(""));
    std::ofstream(victim) << "untouched";
    c.plant();
    EXPECT_TRUE(settings::WriteSettingDword(settings::SettingHiScore, 250));
    EXPECT_EQ(settings::ReadSetting(settings::SettingHiScore, 0), 250u);
    std::ifstream in(victim);
    std::string victimText;
    std::getline(in, victimText);
    EXPECT_EQ(victimText, "untouched");
    struct stat status;
    // lstat looks at the entry itself. If the planted link had been renamed into place, stat would
    // follow it and see a regular file.
    ASSERT_EQ(::lstat(file.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    // The mask takes in the set-id and sticky bits too, so nothing beyond read and write for the
    // owner gets through.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // Asks about the link and not its target, so even a dangling link left there would be found.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
  }
  ::umask(mask);
}

// Opening a pipe waits for a writer that never comes; no file but a regular
// one is opened. It gives no values and is kept aside like any unreadable
// file when the first write replaces it.
TEST_F(SettingsStoreTest, APipeOrADeviceInPlaceOfTheFileIsNotWaitedForAndIsKeptAside) {
  const fs::path damaged = file.string() + ".damaged";
  // Opening a pipe without a writer would block, and reading /dev/zero would never reach an end.
  // `kind` tells what the entry kept aside must still be.
  const struct {
    const char* what;
    std::function<void()> make;
    std::function<bool(const fs::file_status&)> kind;
  } cases[] = {
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       [](const fs::file_status& s) { return s.type() == fs::file_type::fifo; }},
      {"a link to a device", [&] { fs::create_symlink("/dev/zero", file); },
       [](const fs::file_status& s) { return s.type() == fs::file_type::symlink; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the folder, so that a .damaged entry found later belongs to this case.
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    c.make();
    // In a child of its own, so a read that blocks fails the test instead
    // of hanging it.
    const pid_t child = ::fork();
    if (child == 0) {
      // The child reports through its exit status only: 0 when both reads gave the caller's
      // default.
      const bool defaults = settings::ReadSetting(settings::SettingHiScore, 7) == 7 &&
                            settings::ReadSetting(settings::SettingGameSpeed, 15) == 15;
      ::_exit(defaults ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    // A value that does not count as a normal exit, so a status that is never filled in fails the
    // check below.
    int status = -1;
    // Looks up to 500 times with 10 ms between, about 5 s in all, and stops as soon as the child
    // has ended.
    for (int i = 0; i < 500 && ::waitpid(child, &status, WNOHANG) == 0; ++i) {
      ::usleep(10000);
    }
    // A child already collected by the loop makes this call return -1 and leaves `status` alone; 0
    // means that it is still running.
    if (::waitpid(child, &status, WNOHANG) == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << "the read waited for more than 5 s";
      // The write below has to read the old file too and could block this process in the same way.
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "values read from it";

    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(settings::WriteSettingDword(settings::SettingHiScore, 5));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("could not be read; it is kept as " + damaged.string()), std::string::npos) << said;
    // The pipe or the link itself is moved aside. Following the link here would report the device
    // and hide what was kept.
    EXPECT_TRUE(c.kind(fs::symlink_status(damaged)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(settings::ReadSetting(settings::SettingHiScore, 0), 5u);
  }
}

// The game never writes a file that a read would refuse: when the text would
// pass the limit, keys and values that are not the game's are left out, the
// game's own values never, and standard error says so.
TEST_F(SettingsStoreTest, AFileThatWouldPassTheLimitLeavesOutOthersValuesNeverTheGames) {
  // The high score is 0x309, which is 777; the window is 0x400 by 0x300, which is 1024 by 768.
  // Sound is left out because the test adds it with its write.
  const std::string gameValues =
      "\"WindowedMode\"=dword:00000001\n\"GameSpeed\"=dword:00000014\n\"HiScore\"=dword:00000309\n"
      "\"WindowWidth\"=dword:00000400\n\"WindowHeight\"=dword:00000300\n";
  const std::string header = "Windows Registry Editor Version 5.00\n\n";
  const std::string gameKey = "[HKEY_CURRENT_USER\\Software\\Tolvane\\Nibblestar]\n";
  // Lines of `line(i)` after `start`, up to the limit less `room`.
  const auto fill = [](std::string text, size_t room, const std::function<std::string(size_t)>& line) {
    for (size_t i = 0;; ++i) {
      const std::string next = line(i);
      if (text.size() + next.size() + room > plat::MaxSettingsFileBytes) {
        return text;
      }
      text += next;
    }
  };
  const auto section = [](size_t i) { return "[s" + std::to_string(i) + "]\n"; };
  const auto shortDword = [](size_t i) { return "\"v" + std::to_string(i) + "\"=dword:1\n"; };
  // Each text fits when read but not when written back. A key such as [s0] gains one byte for its
  // blank line, and dword:1 becomes dword:00000001, seven bytes more. The game's values stand last
  // in two cases, where simply cutting off the end would lose them.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      // Written back, every key gains a blank line before it.
      {"many keys before the game's", fill(header, gameKey.size() + gameValues.size(), section) + gameKey + gameValues},
      {"many keys after the game's", fill(header + gameKey + gameValues, 0, section)},
      // Written back, every dword gains its leading zeros.
      {"many values in the game's own key, before its values",
       fill(header + gameKey, gameValues.size(), shortDword) + gameValues},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A text over the limit would be refused as unreadable and test something else.
    ASSERT_LE(c.text.size(), plat::MaxSettingsFileBytes);
    WriteFile(c.text);
    EXPECT_EQ(settings::ReadSetting(settings::SettingHiScore, 0), 0x309u) << "the file as it was is read";

    ::testing::internal::CaptureStderr();
    // Sound is not in the file yet, so a new line of the game's must find room as well.
    EXPECT_TRUE(settings::WriteSettingDword(settings::SettingSound, 0));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the settings file " + file.string() + " would pass 1048576 bytes"), std::string::npos)
        << said;
    EXPECT_LE(fs::file_size(file), plat::MaxSettingsFileBytes);
    // Leaving out all foreign entries would also satisfy the limit; this lower bound demands that
    // only as many go as necessary.
    EXPECT_GT(fs::file_size(file), plat::MaxSettingsFileBytes - 100) << "as much as fits is kept";

    const struct {
      const char* name;
      uint32_t value;
    } game[] = {{settings::SettingWindowedMode, 1},   {settings::SettingGameSpeed, 20},
                {settings::SettingHiScore, 0x309},    {settings::SettingWindowWidth, 1024},
                {settings::SettingWindowHeight, 768}, {settings::SettingSound, 0}};
    for (const auto& v : game) {
      // 12345 is none of the expected values, so a setting that was dropped shows up as a
      // mismatch.
      EXPECT_EQ(settings::ReadSetting(v.name, 12345), v.value) << v.name;
    }
    // What was kept reads back as it was written.
    const std::string kept = ReadFile();
    // Parsing and formatting the kept text gives the same text, so its size is settled and later
    // writes do not make it grow.
    EXPECT_EQ(plat::FormatRegFile(plat::ParseRegFile(kept)), kept);
    ::testing::internal::CaptureStderr();
    // Going from 0x309 to 0x30a keeps the eight digits and thus the file's length, so this write
    // has no reason to drop anything or to say so.
    EXPECT_TRUE(settings::WriteSettingDword(settings::SettingHiScore, 0x30a));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing more to leave out";
    // The file was readable throughout, so leaving entries out must not be treated like damage.
    EXPECT_FALSE(fs::exists(file.string() + ".damaged"));
  }
}

TEST_F(SettingsStoreTest, MissingConfigFolderIsCreated) {
  // Neither "a" nor "b" exists, so the write has to create several levels. The variable changes
  // after SetUp, which works because the store looks it up again for each access.
  const fs::path nested = config / "a" / "b";
  ::setenv("XDG_CONFIG_HOME", nested.c_str(), 1);
  settings::WriteSettingDword(settings::SettingSound, 0);
  EXPECT_EQ(settings::ReadSetting(settings::SettingSound, 1), 0u);
  EXPECT_TRUE(fs::exists(nested / "nibblestar" / "settings.reg"));
}

// Without XDG_CONFIG_HOME the settings are in the home folder's .config:
// HOME's when it names a folder, else the password database's.
TEST_F(SettingsStoreTest, UnsetConfigHomeFallsBackToTheHomeFoldersDotConfig) {
  ::unsetenv("XDG_CONFIG_HOME");
  const char* const home = std::getenv("HOME");
  // A copy is needed because the pointer from getenv may no longer be valid once HOME is changed.
  const std::string ownHome = home != nullptr ? home : "";
  const passwd* const user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  struct stat status;
  // The password database is held to the same rule as HOME: an absolute path that names an
  // existing folder. On a machine where the user has none, the expected path is empty.
  const bool userHome = user->pw_dir[0] == '/' && ::stat(user->pw_dir, &status) == 0 && S_ISDIR(status.st_mode);
  const std::string fromDatabase =
      userHome ? (fs::path(user->pw_dir) / ".config" / "nibblestar" / "settings.reg").string() : "";
  const struct {
    const char* home;  // null: unset
    std::string path;
  } cases[] = {
      {config.c_str(), (config / ".config" / "nibblestar" / "settings.reg").string()},
      {nullptr, fromDatabase},
      {"", fromDatabase},
      {"relative/home", fromDatabase},
      {"/no/such/home", fromDatabase},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.home == nullptr ? "unset" : c.home);
    if (c.home == nullptr) {
      ::unsetenv("HOME");
    } else {
      ::setenv("HOME", c.home, 1);
    }
    // The path is worked out anew at each call, so a change of HOME takes effect at once.
    EXPECT_EQ(plat::SettingsFilePath(), c.path);
  }
  // Restores HOME, since the environment belongs to the process and outlives this test.
  if (home != nullptr) {
    ::setenv("HOME", ownHome.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

TEST_F(SettingsStoreTest, WindowSizeReadsBackAndMissingOrDamagedGives800By600) {
  // Each side must be a dword from 100 to 16384, and one bad side discards both: 0x63 = 99 and
  // 0x4001 = 16385 fail, while 0x64 = 100 and 0x4000 = 16384 pass. The bytes 00,04 would read as
  // 1024 through ReadSetting but are refused here because they are not a dword.
  const struct {
    const char* values;
    int32_t width, height;
  } cases[] = {
      {"", 800, 600},
      {"\"WindowWidth\"=dword:00000400\n\"WindowHeight\"=dword:00000300\n", 1024, 768},
      {"\"WindowWidth\"=dword:00000400\n", 800, 600},                                     // one of two
      {"\"WindowWidth\"=\"1024\"\n\"WindowHeight\"=dword:00000300\n", 800, 600},      // text
      {"\"WindowWidth\"=hex:00,04\n\"WindowHeight\"=dword:00000300\n", 800, 600},       // two bytes
      {"\"WindowWidth\"=dword:00000000\n\"WindowHeight\"=dword:00000300\n", 800, 600},  // zero
      {"\"WindowWidth\"=dword:00000063\n\"WindowHeight\"=dword:00000300\n", 800, 600},  // 99
      {"\"WindowWidth\"=dword:00004001\n\"WindowHeight\"=dword:00000300\n", 800, 600},  // 16385
      {"\"WindowWidth\"=dword:ffffffff\n\"WindowHeight\"=dword:00000300\n", 800, 600},  // negative
      {"\"WindowWidth\"=dword:00004000\n\"WindowHeight\"=dword:00000064\n", 16384, 100},
      {"\"WindowWidth\"=dword:zz\n\"WindowHeight\"=dword:00000300\n", 800, 600},        // unreadable line
  };
  for (const auto& c : cases) {
    WriteFile(KeyFile(c.values));
    // Starting from 0 shows that ReadWindowSize fills in both results even when it falls back.
    int32_t width = 0, height = 0;
    settings::ReadWindowSize(&width, &height);
    EXPECT_EQ(width, c.width) << c.values;
    EXPECT_EQ(height, c.height) << c.values;
  }
}

TEST_F(SettingsStoreTest, WindowSizeIsStoredAsTwoDwordsAndReadsBack) {
  settings::StoreWindowSize(1280, 720);
  const std::string text = ReadFile();
  // 1280 is 0x500 and 720 is 0x2d0.
  EXPECT_NE(text.find("\"WindowWidth\"=dword:00000500"), std::string::npos) << text;
  EXPECT_NE(text.find("\"WindowHeight\"=dword:000002d0"), std::string::npos) << text;
  int32_t width = 0, height = 0;
  settings::ReadWindowSize(&width, &height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 720);
}

TEST(GameStepIntervalTest, DividesAndNeverByZero) {
  // The interval is 1000 divided by the speed, rounded down: 1000 / 15 gives 66. Speed 0 gets the
  // same 66 as speed 15 instead of a division by zero, and a speed above 1000, such as 5000, gives
  // 0, so a caller must be ready for an interval of 0.
  const struct {
    uint32_t speed;
    uint32_t interval;
  } cases[] = {{10, 100}, {15, 66}, {20, 50}, {1, 1000}, {0, 66}, {5000, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(settings::GameStepInterval(c.speed), c.interval) << c.speed;
  }
}

}  // namespace

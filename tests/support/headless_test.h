#pragma once
// The one set-up of a test that runs our code headless: a folder of the
// test's own, made afresh and removed when the test ends; the user's folders
// inside it (XDG_CONFIG_HOME for the settings, XDG_RUNTIME_DIR for the
// single-instance lock), so no test sees another's or the user's; and the
// in-memory doubles the test asks for. Its end puts all of that back: the
// variables as they were, no window, the doubles off, the real clock.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/clocks.h"
#include "platform/display_surface.h"
#include "platform/keyboard_device.h"
#include "platform/message_box.h"
#include "platform/sound_device.h"
#include "platform/window.h"
#include "support/saved_environment.h"

// <temp>/nibble_<name>_<pid>, made afresh and empty.
inline std::filesystem::path FreshTestFolder(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("nibble_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// A test that works in a folder of its own, made afresh and current while
// the test runs; the folder it came from is current again at the end.
class WorkingFolderTest : public ::testing::Test {
 protected:
  void EnterFreshFolder(const std::string& name) {
    root = FreshTestFolder(name);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
  }
  void TearDown() override {
    if (root.empty()) {
      return;  // the set-up stopped before it made the folder
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
  }

  std::filesystem::path root;
  std::filesystem::path previous;
};

struct HeadlessDoubles {
  bool shell = false;  // the hand-driven clock, scripted window messages, recorded message boxes
  bool display = false;
  bool sound = false;
  bool keyboard = false;
};

class HeadlessTest : public ::testing::Test {
 protected:
  // Makes the folder with "config" and "runtime" in it, points the two
  // variables there and switches on the doubles asked for.
  void SetUpHeadless(const std::string& name, const HeadlessDoubles& doubles) {
    temp = FreshTestFolder(name);
    environment.emplace(std::initializer_list<const char*>{"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "HOME",
                                                           "SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "NOTIFY_SOCKET"});
    std::filesystem::create_directories(ConfigFolder());
    std::filesystem::create_directories(RuntimeFolder());
    // Closed to others, as the lock's folder must be.
    std::filesystem::permissions(RuntimeFolder(), std::filesystem::perms::owner_all);
    ::setenv("XDG_CONFIG_HOME", ConfigFolder().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", RuntimeFolder().c_str(), 1);
    if (doubles.shell) {
      plat::UseManualClock(true);
      plat::UseScriptedMessages(true);
      plat::RecordMessageBoxes(true);
    }
    if (doubles.display) {
      plat::UseDisplayDouble(true);
    }
    if (doubles.sound) {
      plat::UseSoundDouble(true);
    }
    if (doubles.keyboard) {
      plat::UseKeyboardDouble(true);
    }
  }
  void TearDown() override {
    plat::ResetWindows();
    plat::UseScriptedMessages(false);
    plat::UseManualClock(false);
    plat::RecordMessageBoxes(false);
    plat::UseDisplayDouble(false);
    plat::ReleaseSoundDevice();
    plat::UseSoundDouble(false);
    plat::ReleaseKeyboardDevice();
    plat::UseKeyboardDouble(false);
    environment.reset();
    if (!temp.empty()) {
      std::filesystem::remove_all(temp);
    }
  }

  std::filesystem::path ConfigFolder() const { return temp / "config"; }
  std::filesystem::path RuntimeFolder() const { return temp / "runtime"; }

  std::filesystem::path temp;
  std::optional<SavedEnvironment> environment;
};

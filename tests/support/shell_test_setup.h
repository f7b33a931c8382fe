#pragma once
// What every test of the real shell sets up first: a folder of its own for
// the settings and the single-instance lock (so no test sees another's or
// the user's), the hand-driven clock, scripted window messages and recorded
// message boxes.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/clocks.h"
#include "platform/message_box.h"
#include "platform/window.h"

// Makes <temp>/nibble_<name>_<pid> afresh with the two user folders in it
// and returns it.
inline std::filesystem::path PrepareShellTest(const char* name) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("nibble_" + std::string(name) + "_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "runtime");
  fs::create_directories(folder / "config");
  ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  plat::UseManualClock(true);
  plat::UseScriptedMessages(true);
  plat::RecordMessageBoxes(true);
  return folder;
}

#pragma once
// The driver's command line.

#include "frame_shots.h"

#include <cstdint>
#include <optional>
#include <string>

enum class SessionMode { Play, Tutorial };

struct DriverOptions {
  SessionMode mode = SessionMode::Play;
  std::optional<uint64_t> ticks;  // none: until the game ends
  uint32_t speed = 15;
  std::optional<uint32_t> seed;   // none: the simulated clock's reading
  std::string sceneFile;          // empty: Scenes/standard.scn
  std::string keysFile;
  std::optional<uint32_t> randomKeys;
  FrameList frames;          // ticks whose picture is written
  std::string framesFolder;  // where the pictures go
  bool sounds = false;       // every operation on a sound slot logged as it is made
  std::string audioFile;     // the session's sound as the mixer makes it; empty: none
};

// Reads the arguments after the program name. False with a reason in
// `error` on anything it does not understand.
bool ParseDriverOptions(int argc, const char* const* argv, DriverOptions& options,
                        std::string& error);

const char* DriverUsage();

/*
 * Reads the argument list from left to right into a DriverOptions and stops at the first thing it
 * cannot accept. Options read before a failure stay in the struct, so it is only meaningful after
 * a true result. Rules that involve several options are checked after the loop, because the
 * options may come in any order.
 */
#include "driver_options.h"

#include <charconv>
#include <cstring>

namespace {

// The whole text must be one number: "12x" stops at the x and fails, as do an empty text, "-1" for
// an unsigned type and a value too large for Number.
template <typename Number>
bool ParseNumber(const char* text, Number& value) {
  const char* end = text + std::strlen(text);
  const auto [last, error] = std::from_chars(text, end, value);
  return error == std::errc() && last == end && last != text;
}

}  // namespace

const char* DriverUsage() {
  return "usage: nibblestar-driver --mode play|tutorial [--ticks N] [--speed 10|15|20]\n"
         "                         [--seed S] [--scene FILE] [--keys FILE] [--random-keys S]\n"
         "                         [--frames T1,T2,...|every:N --out DIR] [--sounds]\n"
         "                         [--audio FILE.wav]\n";
}

bool ParseDriverOptions(int argc, const char* const* argv, DriverOptions& options,
                        std::string& error) {
  bool modeGiven = false;
  for (int i = 0; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--sounds") {  // the one option without a value
      options.sounds = true;
      continue;
    }
    if (i + 1 >= argc) {
      error = "missing value for " + name;
      return false;
    }
    // The next argument is taken as the value whatever it looks like, so "--seed --sounds" fails
    // as a bad seed.
    const char* const value = argv[++i];
    if (name == "--mode") {
      if (std::strcmp(value, "play") == 0) {
        options.mode = SessionMode::Play;
      } else if (std::strcmp(value, "tutorial") == 0) {
        options.mode = SessionMode::Tutorial;
      } else {
        error = std::string("unknown mode ") + value;
        return false;
      }
      modeGiven = true;
    } else if (name == "--ticks") {
      uint64_t ticks = 0;
      if (!ParseNumber(value, ticks)) {
        error = std::string("bad tick count ") + value;
        return false;
      }
      // A limit of 0 is still a limit: the session then ends at its first Tick. Only an absent
      // --ticks leaves it open.
      options.ticks = ticks;
    } else if (name == "--speed") {
      uint32_t speed = 0;
      if (!ParseNumber(value, speed) || (speed != 10 && speed != 15 && speed != 20)) {
        error = std::string("speed must be 10, 15 or 20, not ") + value;
        return false;
      }
      options.speed = speed;
    } else if (name == "--seed") {
      uint32_t seed = 0;
      if (!ParseNumber(value, seed)) {
        error = std::string("bad seed ") + value;
        return false;
      }
      options.seed = seed;
    } else if (name == "--random-keys") {
      uint32_t seed = 0;
      if (!ParseNumber(value, seed)) {
        error = std::string("bad random-keys seed ") + value;
        return false;
      }
      options.randomKeys = seed;
    } else if (name == "--scene") {
      options.sceneFile = value;
    } else if (name == "--frames") {
      if (!ParseFrameList(value, options.frames, error)) {
        return false;
      }
    } else if (name == "--out") {
      options.framesFolder = value;
    } else if (name == "--keys") {
      options.keysFile = value;
    } else if (name == "--audio") {
      options.audioFile = value;
    } else {
      error = "unknown argument " + name;
      return false;
    }
  }
  // True when exactly one of the two was given; both or neither pass.
  if (options.frames.Empty() != options.framesFolder.empty()) {
    error = "--frames and --out go together";
    return false;
  }
  // Needs its own flag, since options.mode already holds Play by default.
  if (!modeGiven) {
    error = "--mode is required";
    return false;
  }
  return true;
}

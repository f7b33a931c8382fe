/*
 * Checks the two parsers that turn a user's text into the driver's settings: the command line,
 * read into a DriverOptions, and the key script, read into a list of ScriptedKey. Both report a
 * failure by returning false and filling an error string, and the tests look at both signs. The
 * parsers are called directly on literal text, so no session is opened.
 */
#include "driver_options.h"
#include "key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ties the result to the message: a parse that succeeds with an error text, or fails without one,
// fails the test here. The list holds no program name; parsing starts at its first element.
bool Parse(const std::vector<const char*>& args, DriverOptions& options) {
  std::string error;
  const bool ok = ParseDriverOptions(static_cast<int>(args.size()), args.data(), options, error);
  EXPECT_EQ(ok, error.empty()) << error;
  return ok;
}

TEST(DriverOptions, ReadsEveryOption) {
  DriverOptions options;
  ASSERT_TRUE(Parse({"--mode", "tutorial", "--ticks", "200000", "--speed", "20", "--seed", "9",
                     "--scene", "a.scn", "--sounds", "--keys", "k.txt", "--random-keys", "7",
                     "--audio", "s.wav"},
                    options));
  EXPECT_EQ(options.mode, SessionMode::Tutorial);
  EXPECT_EQ(options.ticks, 200000u);
  EXPECT_EQ(options.speed, 20u);
  EXPECT_EQ(options.seed, 9u);
  EXPECT_EQ(options.sceneFile, "a.scn");
  EXPECT_EQ(options.keysFile, "k.txt");
  EXPECT_EQ(options.randomKeys, 7u);
  EXPECT_TRUE(options.sounds);
  EXPECT_EQ(options.audioFile, "s.wav");

  DriverOptions defaults;
  // Only the mode is given, so what follows are the defaults. The optional values stay unset
  // rather than 0, which keeps "not given" apart from a given 0.
  ASSERT_TRUE(Parse({"--mode", "play"}, defaults));
  EXPECT_EQ(defaults.speed, 15u);
  EXPECT_FALSE(defaults.ticks.has_value());
  EXPECT_FALSE(defaults.seed.has_value());
  EXPECT_FALSE(defaults.randomKeys.has_value());
  EXPECT_FALSE(defaults.sounds);
  EXPECT_TRUE(defaults.audioFile.empty());
}

TEST(DriverOptions, RefusesBadArguments) {
  // Each row breaks a rule: a missing or unknown mode, an option without its value, a speed that
  // is not offered, a malformed count, a seed too large for 32 bits, an unknown option, a stray
  // word.
  const std::vector<std::vector<const char*>> cases = {
      {},
      {"--ticks", "5"},
      {"--mode", "demo"},
      {"--mode"},
      {"--mode", "play", "--speed", "12"},
      {"--mode", "play", "--speed", "0"},
      {"--mode", "play", "--ticks", "-1"},
      {"--mode", "play", "--ticks", "12x"},
      {"--mode", "play", "--seed", "99999999999"},
      {"--mode", "play", "--colour", "red"},
      {"--mode", "play", "stray"},
  };
  for (const auto& args : cases) {
    DriverOptions options;
    std::string error;
    EXPECT_FALSE(ParseDriverOptions(static_cast<int>(args.size()), args.data(), options, error))
        << (args.empty() ? "(none)" : args.back());
    EXPECT_FALSE(error.empty());
  }
}

TEST(KeyScript, ReadsLinesInTickThenFileOrder) {
  std::vector<ScriptedKey> keys;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("# a comment\n"
                             "10 Up down\n"
                             "\n"
                             "5 space press\n"
                             "10 up UP\n"
                             "10 Backspace press\n"
                             "7 KeypadEnter down\n",
                             keys, error))
      << error;
  // Seven lines give five keys, as the comment and the blank line are skipped. Their ticks come
  // out as 5, 7, 10, 10, 10, and the three at tick 10 must keep their order in the file: Up down,
  // up UP, Backspace press.
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys[0].tick, 5u);
  EXPECT_EQ(keys[0].scanCode, 0x39);
  EXPECT_EQ(keys[0].motion, KeyMotion::Press);
  EXPECT_EQ(keys[1].scanCode, 0x9C);
  EXPECT_EQ(keys[2].tick, 10u);
  EXPECT_EQ(keys[2].motion, KeyMotion::Down);
  EXPECT_EQ(keys[3].motion, KeyMotion::Up);
  EXPECT_EQ(keys[4].scanCode, 0x0E);
}

TEST(KeyScript, RefusesBadLinesWithTheirNumber) {
  const char* cases[] = {
      "10 Up\n",
      "10 Up down extra\n",
      "ten Up down\n",
      "-3 Up down\n",
      "10 Escape down\n",
      "10 Up hold\n",
  };
  for (const char* text : cases) {
    std::vector<ScriptedKey> keys;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(std::string("1 Tab down\n") + text, keys, error)) << text;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
  // The right-hand or keypad twin of a key has its code plus 0x80: 0x38 and 0xB8 here, 0x1C for
  // enter and 0x9C for KeypadEnter above.
  EXPECT_EQ(ScanCodeOfKeyName("Alt"), 0x38);
  EXPECT_EQ(ScanCodeOfKeyName("RightAlt"), 0xB8);
  EXPECT_EQ(ScanCodeOfKeyName("enter"), 0x1C);
}

}  // namespace

#pragma once
// Starting a program of the build from a test: in a cross build it runs
// under the emulator the build names (NIBBLE_EMULATOR, the words to put
// before the program); in a native build as it is.

#include <sstream>
#include <string>
#include <vector>

// The command line that starts `program`, for std::system.
inline std::string ProgramCommand(const std::string& program) {
  const std::string emulator = NIBBLE_EMULATOR;
  return emulator.empty() ? program : emulator + " " + program;
}

// The same as words, for posix_spawnp: the emulator's first, then the
// program.
inline std::vector<std::string> ProgramWords(const std::string& program) {
  std::vector<std::string> words;
  std::istringstream emulator(NIBBLE_EMULATOR);
  for (std::string word; emulator >> word;) {
    words.push_back(word);
  }
  words.push_back(program);
  return words;
}

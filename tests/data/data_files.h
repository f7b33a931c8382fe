#pragma once
// Where the tests find the generated data, and small helpers to read it.

#include <cstdint>
#include <string>
#include <vector>

// The build folder the game data was made into.
std::string BuildDir();
// The whole file, or an empty vector when it cannot be read.
std::vector<uint8_t> ReadAll(const std::string& path);
uint32_t Le32(const std::vector<uint8_t>& b, size_t at);
uint16_t Le16(const std::vector<uint8_t>& b, size_t at);
// Makes the build folder the current directory, as the program makes its
// own folder current at start-up, so the game's own paths work.
void EnterBuildDir();

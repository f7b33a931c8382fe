/*
 * Reads whole files into byte vectors and builds little-endian numbers from them.
 */
#include "data_files.h"

#include <fstream>
#include <iterator>

#include <unistd.h>

std::string BuildDir() { return NIBBLE_BUILD_DIR; }

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The caller keeps at + 3 inside b. The top byte is widened first, since 128 or more shifted by 24
// exceeds int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

void EnterBuildDir() {
  if (chdir(NIBBLE_BUILD_DIR) != 0) return;
}

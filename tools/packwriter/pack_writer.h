#pragma once
// Writes pack archives in the layout the game reads: "FPX_", the entry count,
// the directory of (hash, offset, size) records, then the contents in the
// order given. Entries are named as the game names them ("Dat\Image/logo.jpg");
// each is stored under the key the game looks it up by.

#include <cstdint>
#include <string>
#include <vector>

struct PackFile {
  std::string name;            // as the game loads it
  std::vector<uint8_t> bytes;  // stored as they are
};

// The archive's bytes. False, with a reason in `error`, when two names share
// a key (the game would only ever find the first) or the archive would not fit
// the format's 32-bit offsets.
bool BuildPack(const std::vector<PackFile>& files, std::vector<uint8_t>* archive, std::string* error);

// BuildPack written to `path` (through a temporary file renamed into place).
bool WritePack(const std::string& path, const std::vector<PackFile>& files, std::string* error);

#pragma once
// Where a fuzz target keeps the file it hands its input to the loader in: the
// folder tests/fuzz/run made for the run ($NIBBLE_FUZZ_SCRATCH), which goes
// when the run ends however it ends, else the system's temporary folder; the
// process id in the name keeps targets run side by side apart.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string ScratchPath(const std::string& name) {
  const char* const scratch = std::getenv("NIBBLE_FUZZ_SCRATCH");
  const std::filesystem::path folder = scratch != nullptr && scratch[0] != '\0'
                                           ? std::filesystem::path(scratch)
                                           : std::filesystem::temp_directory_path();
  return (folder / (name + "_" + std::to_string(::getpid()))).string();
}

// nibblestar-driver: runs one play or tutorial session of the game headless
// and writes what happened as JSON lines to standard output.

#include "driver_options.h"
#include "driver_session.h"
#include "frame_shots.h"
#include "game/game_flow.h"
#include "platform/files.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  DriverOptions options;
  std::string error;
  if (!ParseDriverOptions(argc - 1, argv + 1, options, error)) {
    std::fprintf(stderr, "nibblestar-driver: %s\n%s", error.c_str(), DriverUsage());
    return 2;
  }
  // The session runs in a folder of its own: a relative --out means the
  // folder the driver was started in.
  if (!options.framesFolder.empty()) {
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(options.framesFolder, failure);
    if (!failure) options.framesFolder = absolute.string();
  }
  DriverSession session(options, plat::ProgramFolder());
  session.onEvent = [](const DriverEvent& event) {
    std::fputs(event.JsonLine().c_str(), stdout);
    std::fputc('\n', stdout);
  };
  if (!session.Open(error)) {
    std::fprintf(stderr, "nibblestar-driver: %s\n", error.c_str());
    session.Close();
    return 2;
  }
  if (!options.framesFolder.empty()) {
    std::error_code failure;
    std::filesystem::create_directories(options.framesFolder, failure);
  }
  // Each listed tick's picture, as the game screen showed it.
  while (session.Tick()) {
    if (options.frames.Contains(tickCount)) {
      const std::string path = FramePath(options.framesFolder, tickCount);
      if (!WritePresentedPicture(path, error)) {
        std::fprintf(stderr, "nibblestar-driver: %s\n", error.c_str());
      }
    }
  }
  session.Close();
  std::fflush(stdout);
  // The session's sound, written once the session folder is left again.
  if (!options.audioFile.empty()) {
    if (!session.WriteAudio(options.audioFile, error)) {
      std::fprintf(stderr, "nibblestar-driver: %s\n", error.c_str());
      return 2;
    }
  }
  return 0;
}

// nibblestar-driver: runs one play or tutorial session of the game headless
// and writes what happened as JSON lines to standard output.

#include "driver_options.h"
#include "driver_session.h"
#include "frame_shots.h"
#include "game/game_flow.h"
#include "platform/close_signals.h"
#include "platform/files.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  // SIGHUP, SIGINT and SIGTERM end the session between two steps, and its
  // folder goes with it.
  plat::CatchCloseSignals();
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
    if (!PrepareFrameFolder(options.framesFolder, error)) {
      std::fprintf(stderr, "nibblestar-driver: %s\n", error.c_str());
      return 2;
    }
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
  // Each listed tick's picture, as the game screen showed it.
  int exitCode = 0;
  std::vector<uint64_t> taken;
  while (plat::CloseSignalCaught() == 0 && session.Tick()) {
    if (options.frames.Contains(game::Flow.tickCount)) {
      const std::string path = FramePath(options.framesFolder, game::Flow.tickCount);
      if (!WritePresentedPicture(path, error)) {
        std::fprintf(stderr, "nibblestar-driver: %s\n", error.c_str());
        exitCode = 2;
        break;
      }
      taken.push_back(game::Flow.tickCount);
    }
    if (!options.ticks && session.WaitsForAKeyThatCannotCome()) {
      std::fprintf(stderr,
                   "nibblestar-driver: at step %u the game waits for a key and no more can come; the session "
                   "ends (--ticks runs it on)\n",
                   game::Flow.tickCount);
      break;
    }
  }
  const uint64_t lastStep = game::Flow.tickCount;
  session.Close();
  std::fflush(stdout);
  if (const int signal = plat::CloseSignalCaught()) {
    plat::EndBySignal(signal);
  }
  if (exitCode == 0 && !options.frames.Empty()) {
    const std::string untaken = FramesNotTaken(options.frames, taken, lastStep);
    if (!untaken.empty()) {
      std::fprintf(stderr, "nibblestar-driver: %s\n", untaken.c_str());
    }
  }
  // The session's sound, written once the session folder is left again.
  if (exitCode == 0 && !options.audioFile.empty() && !session.WriteAudio(options.audioFile, error)) {
    std::fprintf(stderr, "nibblestar-driver: %s\n", error.c_str());
    return 2;
  }
  return exitCode;
}

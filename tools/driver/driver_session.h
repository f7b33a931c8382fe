#pragma once
// One session of the real game on the platform's in-memory doubles: a
// simulated millisecond clock that advances one tick's worth per tick, no
// window, no audio device, the keyboard fed from a script, random keys or
// the caller. After each tick the session compares the game's state with the
// state before and reports what happened as events.

#include "audio_recording.h"
#include "driver_options.h"
#include "event_log.h"
#include "key_script.h"
#include "random_keys.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DriverSession {
 public:
  // `dataFolder` holds the game data (Dat/, Scenes/), normally the folder of
  // the program.
  DriverSession(DriverOptions options, std::string dataFolder);
  ~DriverSession();
  DriverSession(const DriverSession&) = delete;
  DriverSession& operator=(const DriverSession&) = delete;

  // Sets up the doubles and a private folder with the game data and its own
  // settings, then opens the game devices (which start the game). False,
  // with a reason, when the session cannot be set up.
  bool Open(std::string& error);

  // One game tick: the keys of this tick, the keyboard poll, GameTick, the
  // clock moved on, and the events inferred. False once the game is over
  // (GameTick returned false) or the tick limit was reached.
  bool Tick();

  // Runs ticks until Tick returns false.
  void Run();

  // True when the game can only go on with a key and none can come: a play
  // session whose worm waits to start or whose game is paused, with the key
  // script used up, no random player and no key given.
  bool WaitsForAKeyThatCannotCome() const;

  // Closes the game devices (which end the game) and logs session_end.
  void Close();

  // Keys fed before the next tick's poll, beside any script.
  void KeyDown(uint8_t scanCode);
  void KeyUp(uint8_t scanCode);
  void KeyPress(uint8_t scanCode);

  // Where the session keeps its settings file (as XDG_CONFIG_HOME); empty:
  // a folder of its own that goes when the session closes. Set before Open.
  // The session's folder is made in the system's temporary folder ($TMPDIR,
  // else /tmp).
  std::string settingsFolder;

  // Every event is passed here as it is inferred (the program prints them).
  std::function<void(const DriverEvent&)> onEvent;
  const std::vector<DriverEvent>& Events() const { return events; }
  // The folder the session runs in; its settings file lives beneath it.
  const std::string& SessionFolder() const { return folder; }
  uint64_t TicksRun() const { return ticksRun; }
  // With an audio file asked for: the session's sound so far (else empty).
  const std::vector<int16_t>& AudioSamples() const;
  // Writes it as a WAV file; false with a reason.
  bool WriteAudio(const std::string& path, std::string& error) const;

 private:
  struct Snapshot;
  void Emit(const char* what, const std::string& fields = std::string());
  void TakeSnapshot(Snapshot& snapshot) const;
  void InferEvents(const Snapshot& before, const Snapshot& after);
  void FeedKeys();

  DriverOptions options;
  std::string dataFolder;
  std::string folder;
  std::string previousFolder;
  std::vector<ScriptedKey> script;
  size_t scriptNext = 0;
  std::vector<KeyFeed> pendingKeys;
  std::unique_ptr<RandomKeyPlayer> randomPlayer;
  std::vector<DriverEvent> events;
  std::unique_ptr<Snapshot> last;  // after the last tick
  std::unique_ptr<Snapshot> next;  // filled after this tick, then swapped with last
  std::unique_ptr<AudioRecording> recording;
  uint64_t elapsedMs = 0;  // the simulated clock's time since the session opened
  uint64_t ticksRun = 0;
  bool open = false;
  bool ended = false;
};

/*
 * Runs the game one tick at a time and works out from its global records what happened. Open
 * builds a temporary folder of links to the game data, moves the process into it, switches the
 * platform to its doubles and opens the game; Close leads back out. Each Tick feeds keys, lets the
 * game step, moves the clock and compares two snapshots to produce events, while sound events come
 * straight from a hook during the step. The game's records, the working folder and the hook belong
 * to the whole process, so two sessions open at once would disturb each other.
 */
#include "driver_session.h"

#include "settings/settings_store.h"
#include "game/arena.h"
#include "game/beans.h"
#include "game/effects.h"
#include "game/game_flow.h"
#include "game/game_random.h"
#include "game/game_sound.h"
#include "game/golden_light.h"
#include "game/worm.h"
#include "gamedev/game_devices.h"
#include "gamedev/game_screen.h"
#include "gamedev/keyboard.h"
#include "platform/clocks.h"
#include "platform/display_surface.h"
#include "platform/keyboard_device.h"
#include "platform/sound_device.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

// The game's records as they stood after a tick.
struct DriverSession::Snapshot {
  // InferEvents can compare only what is kept here; a further record also needs a line in
  // TakeSnapshot.
  game::GameFlowData flow{};
  game::WormData worm{};
  game::ArenaData arena{};
  game::WeatherData weather{};
  game::GoldenLightData light{};
};

namespace {

const char* StateName(game::StateProc state) {
  if (state == game::StateStart) return "start";
  if (state == game::StatePlay) return "play";
  if (state == game::StatePause) return "pause";
  if (state == game::StateWormLost) return "worm_lost";
  if (state == game::StateGameOverFade) return "game_over_fade";
  if (state == game::StateGameOverScreen) return "game_over_screen";
  return "none";
}

const char* DirectionName(game::Direction dir) {
  static const char* const Names[4] = {"up", "right", "down", "left"};
  // The mask keeps the index within the table: 5 reads as 1, "right".
  return Names[dir & 3];
}

// InferEvents passes the kind of the bean that completed a chain, so the order of the names
// follows the bean kinds: kind 1 gives "golden_light".
const char* MagicName(int32_t kind) {
  static const char* const Names[5] = {"rush", "golden_light", "revive", "rain", "shorten"};
  return kind >= 0 && kind < 5 ? Names[kind] : "unknown";
}

bool IsReviveEffect(uint8_t code) {
  return code < game::BeanKindCount;
}

const char* SlotCallName(game::SlotCall call) {
  switch (call) {
    case game::SlotCall::PlayOnce: return "play_once";
    case game::SlotCall::PlayLooping: return "play_looping";
    case game::SlotCall::Stop: return "stop";
    case game::SlotCall::Rewind: return "rewind";
    case game::SlotCall::Pan: return "pan";
    case game::SlotCall::Volume: return "volume";
  }
  return "unknown";
}

// The session whose log hears the game's sound calls.
DriverSession* listeningSession = nullptr;

}  // namespace

DriverSession::DriverSession(DriverOptions options, std::string dataFolder)
    : options(std::move(options)), dataFolder(std::move(dataFolder)) {}

// Close logs session_end if the session is still open, so whatever onEvent uses must outlive the
// session.
DriverSession::~DriverSession() {
  Close();
}

// Stamps the event with the game's live tick count and stores it before passing it on. The
// callback gets a reference into the events vector, which a later event may move, so it must copy
// what it wants to keep.
void DriverSession::Emit(const char* what, const std::string& fields) {
  DriverEvent event;
  event.tick = game::Flow.tickCount;
  event.what = what;
  event.fields = fields;
  events.push_back(event);
  if (onEvent) {
    onEvent(events.back());
  }
}

// The key script, data folder and scene are checked first, before anything is created or switched,
// so a refusal there leaves the process as it was.
bool DriverSession::Open(std::string& error) {
  if (!options.keysFile.empty() && !ReadKeyScript(options.keysFile, script, error)) {
    return false;
  }
  std::error_code failure;
  // Made absolute because a relative link target would be resolved from the session folder, not
  // from where the driver started.
  const fs::path data = fs::absolute(dataFolder, failure);
  if (!fs::is_directory(data / "Dat", failure)) {
    error = "no game data in " + data.string();
    return false;
  }
  fs::path scene = data / "Scenes" / "standard.scn";
  if (!options.sceneFile.empty()) {
    scene = fs::absolute(options.sceneFile, failure);
    if (!fs::is_regular_file(scene, failure)) {
      error = "cannot read scene file " + options.sceneFile;
      return false;
    }
  }

  // A private folder: the game data, the scene to play under the name the
  // game reads, and a settings file of the session's own.
  fs::path temporary = fs::temp_directory_path(failure);
  if (failure) {
    temporary = "/tmp";
    failure.clear();
  }
  // mkdtemp replaces the X's in place, so the name must be a writable string; the member folder is
  // set only once the folder exists.
  std::string name = (temporary / "nibble-driver-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) {
    error = "cannot make a session folder in " + temporary.string() + ": " + std::strerror(errno);
    return false;
  }
  folder = name;
  fs::create_directory(fs::path(folder) / "Scenes", failure);
  fs::create_directory(fs::path(folder) / "config", failure);
  fs::create_directory_symlink(data / "Dat", fs::path(folder) / "Dat", failure);
  fs::create_symlink(scene, fs::path(folder) / "Scenes" / "standard.scn", failure);
  if (failure) {
    error = "cannot set up the session folder " + folder + ": " + failure.message();
    return false;
  }
  const fs::path settings =
      settingsFolder.empty() ? fs::path(folder) / "config" : fs::absolute(settingsFolder, failure);
  // Must come before the settings are written below, so that they land in the session's file and
  // not in the user's own.
  setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
  settings::WriteSettingDword(settings::SettingGameSpeed, options.speed);
  settings::WriteSettingDword(settings::SettingWindowedMode, 1);
  settings::WriteSettingDword(settings::SettingSound, 1);

  // Read before the move, so that Close can go back.
  previousFolder = fs::current_path(failure).string();
  fs::current_path(folder, failure);

  // The doubles must be in place before the game opens its devices further down.
  plat::UseManualClock(true);
  plat::UseKeyboardDouble(true);
  plat::UseSoundDouble(true);
  plat::UseDisplayDouble(true);
  gamedev::WindowedFlag = 1;
  if (options.seed) {
    game::FixGameRandomSeed(*options.seed);
  } else {
    // Keeps a seed fixed for an earlier session in the same process from carrying over into this
    // one.
    game::UnfixGameRandomSeed();
  }
  if (options.randomKeys) {
    randomPlayer = std::make_unique<RandomKeyPlayer>(*options.randomKeys);
  }

  if (options.sounds) {
    listeningSession = this;
    // The lambda captures nothing and finds its session through listeningSession, which is
    // therefore set first. Close clears both.
    game::WatchSlotCalls = [](game::SlotCall call, int slot, int value) {
      EventFields fields;
      fields.Text("op", SlotCallName(call)).Number("slot", slot);
      if (call == game::SlotCall::Pan || call == game::SlotCall::Volume) {
        fields.Number("value", value);
      }
      listeningSession->Emit("sound", fields.Str());
    };
  }

  if (!options.audioFile.empty()) {
    recording = std::make_unique<AudioRecording>();
  }

  // Each session starts as the program does: no tick is due yet.
  game::Flow.nextTickTime = 0;
  game::InstallGameCore();
  // Set before the devices open, so that Close still closes them and removes the folder if opening
  // fails. In that case last stays null and Tick refuses to run.
  open = true;
  const bool opened =
      options.mode == SessionMode::Tutorial ? game::OpenTutorialSession() : game::OpenPlaySession();
  if (!opened) {
    error = std::string("the game devices did not open: ") + gamedev::GameErrorText;
    return false;
  }
  last = std::make_unique<Snapshot>();
  next = std::make_unique<Snapshot>();
  // Taken after the game has opened, so the first tick is compared with the opened game and the
  // opening itself yields no events.
  TakeSnapshot(*last);
  return true;
}

// Keys given by the caller wait here until the next Tick, where FeedKeys puts them behind the
// scripted and random keys. The same holds for KeyUp and KeyPress.
void DriverSession::KeyDown(uint8_t scanCode) {
  pendingKeys.push_back({scanCode, KeyMotion::Down});
}

void DriverSession::KeyUp(uint8_t scanCode) {
  pendingKeys.push_back({scanCode, KeyMotion::Up});
}

void DriverSession::KeyPress(uint8_t scanCode) {
  pendingKeys.push_back({scanCode, KeyMotion::Press});
}

void DriverSession::FeedKeys() {
  // The number of the tick about to run: with tickCount at 4, keys scripted for tick 5 are due.
  const uint64_t coming = static_cast<uint64_t>(game::Flow.tickCount) + 1;
  std::vector<KeyFeed> keys;
  // Relies on the script being in tick order, as the scan stops at the first later entry. Entries
  // for ticks already past are stepped over without being fed.
  while (scriptNext < script.size() && script[scriptNext].tick <= coming) {
    if (script[scriptNext].tick == coming) {
      keys.push_back({script[scriptNext].scanCode, script[scriptNext].motion});
    }
    ++scriptNext;
  }
  if (randomPlayer) {
    // The player is handed the list with this tick's scripted keys already in it.
    randomPlayer->Choose(keys);
  }
  keys.insert(keys.end(), pendingKeys.begin(), pendingKeys.end());
  pendingKeys.clear();
  for (const KeyFeed& key : keys) {
    // A Press passes both tests, so it goes down and up again before a single keyboard poll.
    if (key.motion != KeyMotion::Up) {
      plat::FeedKeyDown(key.scanCode);
    }
    if (key.motion != KeyMotion::Down) {
      plat::FeedKeyUp(key.scanCode);
    }
  }
}

bool DriverSession::Tick() {
  if (!open || ended || !last) {
    return false;
  }
  // With a limit of 3, three calls return true and the fourth ends the session without touching
  // the game.
  if (options.ticks && ticksRun >= *options.ticks) {
    ended = true;
    return false;
  }
  FeedKeys();
  gamedev::PollKeyboard();
  const bool running = game::GameTick();
  plat::AdvanceManualClockMs(settings::GameStepInterval(gamedev::GameSpeed));
  // Follows the manual clock by the same interval, also for the tick that ends the game, so the
  // recording covers that tick's time too.
  elapsedMs += settings::GameStepInterval(gamedev::GameSpeed);
  if (recording) {
    recording->MixUntil(elapsedMs);
  }
  // The ending tick is neither counted in ticksRun nor searched for events.
  if (!running) {
    ended = true;
    return false;
  }
  ++ticksRun;
  TakeSnapshot(*next);
  InferEvents(*last, *next);
  // Swapping the pointers makes the new state the next tick's "before" without another copy; the
  // older snapshot is overwritten then.
  std::swap(last, next);
  return true;
}

bool DriverSession::WaitsForAKeyThatCannotCome() const {
  // A scripted key still ahead counts however far off it is: one for tick 500 keeps a game paused
  // at tick 20 from being reported as stuck.
  if (!open || ended || game::Flow.tutorialMode || randomPlayer || !pendingKeys.empty() ||
      scriptNext < script.size()) {
    return false;
  }
  return game::Flow.GameState == game::StatePause ||
         (game::Flow.GameState == game::StatePlay && !game::Worm.started);
}

// Refers to the live buffer, which grows with later ticks, so pointers into it do not last beyond
// the next Tick.
const std::vector<int16_t>& DriverSession::AudioSamples() const {
  static const std::vector<int16_t> none;
  return recording ? recording->Samples() : none;
}

// Works after Close as well, since the recording is kept; by then a relative path means the folder
// the driver started in.
bool DriverSession::WriteAudio(const std::string& path, std::string& error) const {
  if (!recording) {
    error = "no sound was recorded";
    return false;
  }
  return recording->Write(path, error);
}

void DriverSession::Run() {
  while (Tick()) {
  }
}

void DriverSession::Close() {
  if (!open) {
    return;
  }
  // Cleared first, so a second call, such as the destructor's, returns at once.
  open = false;
  // Closed while the hook is still set, so slot calls made during closing are logged ahead of
  // session_end.
  gamedev::CloseGameDevices();
  if (listeningSession == this) {
    game::WatchSlotCalls = nullptr;
    listeningSession = nullptr;
  }
  DriverEvent end;
  // Built by hand because Emit would use the live count; this one carries the tick of the last
  // snapshot.
  end.tick = last ? last->flow.tickCount : game::Flow.tickCount;
  end.what = "session_end";
  end.fields = EventFields()
                   .Number("ticks", static_cast<int64_t>(ticksRun))
                   .Number("score", game::Flow.score)
                   .Number("hiscore", game::Flow.hiScore)
                   .Str();
  events.push_back(end);
  if (onEvent) {
    onEvent(events.back());
  }
  std::error_code failure;
  if (!previousFolder.empty()) {
    // The process leaves the session folder before the folder is deleted.
    fs::current_path(previousFolder, failure);
  }
  if (!folder.empty()) {
    // remove_all deletes symbolic links without following them, so the real game data and scene
    // stay.
    fs::remove_all(folder, failure);
  }
}

void DriverSession::TakeSnapshot(Snapshot& s) const {
  s.flow = game::Flow;
  s.worm = game::Worm;
  s.arena = game::Arena;
  s.weather = game::Weather;
  s.light = game::GoldenLight;
}

// Each check looks for one difference between the two states, and the order of the checks is the
// order of events within a tick. A change that is undone within the same tick goes unseen.
void DriverSession::InferEvents(const Snapshot& before, const Snapshot& after) {
  const game::WormData& was = before.worm;
  const game::WormData& is = after.worm;
  const bool sameWorm = was.face != game::FaceDead || is.face == game::FaceDead;
  // Play entered from the start or from a lost worm means a new worm; play entered from a pause
  // does not.
  const bool newWorm =
      after.flow.GameState == game::StatePlay && after.flow.GameState != before.flow.GameState &&
      (before.flow.GameState == game::StateStart || before.flow.GameState == game::StateWormLost);

  // For both start and turn the direction is the new one, but the cell comes from the state before
  // the tick, where the head stood when it set off.
  if (!was.started && is.started) {
    Emit("start", EventFields()
                      .Text("dir", DirectionName(is.dir[0]))
                      .Cell("cell", was.x[0] / game::CellSize, was.y[0] / game::CellSize)
                      .Str());
  } else if (was.started && is.started && was.dir[0] != is.dir[0]) {
    Emit("turn", EventFields()
                     .Text("dir", DirectionName(is.dir[0]))
                     .Cell("cell", was.x[0] / game::CellSize, was.y[0] / game::CellSize)
                     .Str());
  }

  // A bean is eaten when the head stood on its corner and the cell became
  // body in this tick.
  if (was.started && was.x[0] % game::CellSize == 0 && was.y[0] % game::CellSize == 0) {
    const int cell = game::CellOfPixel(was.x[0], was.y[0]);
    const uint8_t code = before.arena.cells[cell];
    if (after.arena.cells[cell] == game::CellBody && code <= game::CellGolden) {
      // Cells are numbered column by column, so dividing by the rows gives the column and the
      // remainder gives the row.
      const int column = cell / game::ArenaRows;
      const int row = cell % game::ArenaRows;
      if (code == game::CellGolden) {
        Emit("golden_eaten",
             EventFields().Cell("cell", column, row).Number("score", after.flow.score).Str());
      } else {
        Emit("eat", EventFields()
                        .Number("kind", code)
                        .Cell("cell", column, row)
                        .Number("score", after.flow.score)
                        .Str());
        // Looks at the chain before the tick: one short of full and of this kind, so this bean
        // completed it.
        if (before.arena.chainCount == game::ChainLength - 1 && before.arena.chainKind == code) {
          Emit("magic", EventFields().Text("name", MagicName(code)).Str());
        }
      }
    }
  }

  if (was.step != is.step && !newWorm) {
    Emit("step", EventFields().Number("step", is.step).Str());
  }

  const bool stopped = after.light.dx == 0 && after.light.dy == 0;
  // A light with no phase before counts as flying, so one that appears and stops within one tick
  // is still reported. On the next tick it was already at rest, so the hit is logged once.
  const bool wasFlying = before.light.phase == 0 || before.light.dx != 0 || before.light.dy != 0;
  if (after.light.phase != 0 && stopped && wasFlying) {
    Emit("golden_hit",
         EventFields().Cell("cell", after.light.x / game::CellSize, after.light.y / game::CellSize).Str());
  }

  const int32_t tailBefore = before.arena.stoneQueue.stoneTail;
  const int32_t tailAfter = after.arena.stoneQueue.stoneTail;
  if (tailAfter != tailBefore) {
    // The tail runs round a ring, hence the added size: in a ring of 10, going from 8 to 1 gives
    // (1 - 8 + 10) % 10 = 3 stones.
    const int made = (tailAfter - tailBefore + game::StoneQueueSize) % game::StoneQueueSize;
    Emit("ecdysis", EventFields().Number("stones", made).Number("length", is.length).Str());
  }

  int revived = 0;
  for (int cell = 0; cell < game::ArenaCellCount; ++cell) {
    // Counts cells that enter the revive range in this tick; one already in it is not counted
    // again, even if its code changes.
    if (IsReviveEffect(after.arena.effectCode[cell]) && !IsReviveEffect(before.arena.effectCode[cell])) {
      ++revived;
    }
  }
  if (revived > 0) {
    Emit("revived", EventFields().Number("count", revived).Str());
  }

  // Only crossing zero matters, so a timer topped up during rain starts no second rain.
  if (before.weather.rainTimer <= 0 && after.weather.rainTimer > 0) {
    Emit("rain_start");
  } else if (before.weather.rainTimer > 0 && after.weather.rainTimer <= 0) {
    Emit("rain_end");
  }

  for (int row = 0; row < game::ArenaRows; ++row) {
    for (int column = 0; column < game::ArenaColumns; ++column) {
      const int cell = game::CellIndex(column, row);
      const uint8_t code = after.arena.cells[cell];
      // A bean just placed is dropping from its full height (63, or 62 once
      // a frame has been drawn).
      const bool justPlaced = after.arena.dropCounter[cell] >= game::DropHeight - 1;
      // A bean of the same kind put back in the same cell shows only by its counter going up: 40
      // to 63 is a new bean, 63 to 62 is the same one falling.
      if (code < game::BeanKindCount && justPlaced &&
          (before.arena.cells[cell] != code ||
           before.arena.dropCounter[cell] < after.arena.dropCounter[cell])) {
        Emit("bean_placed", EventFields().Number("kind", code).Cell("cell", column, row).Str());
      }
    }
  }

  if (after.flow.lives > before.flow.lives) {
    Emit("life_up", EventFields().Number("lives", after.flow.lives).Str());
  }
  if (was.face != game::FaceDead && is.face == game::FaceDead && sameWorm) {
    // Reports one less than the game's count, but never below zero: 3 gives 2, and 0 gives 0.
    Emit("die", EventFields()
                    .Cell("cell", is.x[0] / game::CellSize, is.y[0] / game::CellSize)
                    .Number("lives", after.flow.lives > 0 ? after.flow.lives - 1 : 0)
                    .Str());
  }

  // The specific events game_over, pause and resume come before the general state event, and
  // new_worm comes after it.
  if (after.flow.GameState != before.flow.GameState) {
    if (after.flow.GameState == game::StateGameOverFade) {
      Emit("game_over",
           EventFields().Flag("aborted", after.flow.aborted).Number("score", after.flow.score).Str());
    }
    if (before.flow.GameState == game::StatePlay && after.flow.GameState == game::StatePause) {
      Emit("pause");
    } else if (before.flow.GameState == game::StatePause && after.flow.GameState == game::StatePlay) {
      Emit("resume");
    }
    Emit("state", EventFields().Text("name", StateName(after.flow.GameState)).Str());
    if (newWorm) {
      Emit("new_worm", EventFields()
                           .Cell("cell", game::Arena.startCol, game::Arena.startRow)
                           .Number("lives", after.flow.lives)
                           .Str());
    }
  }

  // Stands outside the state check, so a change in the middle of play is logged too.
  if (after.arena.backgroundIndex != before.arena.backgroundIndex) {
    Emit("background", EventFields().Number("index", after.arena.backgroundIndex).Str());
  }
}

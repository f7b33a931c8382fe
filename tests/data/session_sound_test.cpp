// The sound of whole sessions with the generated files, as the driver records
// it from the game's own mixer: the rules of the mix that are best heard in
// the mixed output itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/loudness.h"
#include "driver_session.h"
#include "game/game_flow.h"
#include "support/game_records.h"
#include "game/game_sound.h"
#include "gamedev/sound.h"
#include "platform/sound_device.h"

namespace {

constexpr int MixCeiling = 29205;  // -1 dBFS

struct SlotOp {
  uint32_t tick;
  std::string op;
  int slot;
  int value;
};

// A whole session with its sound recorded and, for each tick, the frame at
// which that tick's sound begins (the tick's slot operations come first).
struct RecordedSession {
  std::vector<int16_t> samples;  // interleaved stereo
  std::map<uint32_t, size_t> tickStart;
  std::vector<SlotOp> ops;
  std::map<int, size_t> slotFrames;  // each loaded slot's length in frames
  uint32_t gameTicks = 0;            // steps of the game's clock the session ran

  static RecordedSession Run(DriverOptions options) {
    options.sounds = true;
    options.audioFile = "session.wav";  // only kept in memory here
    ResetGameRecords();
    RecordedSession run;
    DriverSession session(options, BuildDir());
    std::string error;
    EXPECT_TRUE(session.Open(error)) << error;
    for (int slot = 0; slot < gamedev::SoundSlotCount; ++slot) {
      if (gamedev::SoundSlots[slot].buffer != nullptr) {
        run.slotFrames[slot] = gamedev::SoundSlots[slot].size / gamedev::SoundSlots[slot].format.blockAlign;
      }
    }
    const uint32_t firstTick = game::Flow.tickCount;
    run.tickStart[game::Flow.tickCount + 1] = 0;
    while (session.Tick()) {
      run.tickStart[game::Flow.tickCount + 1] = session.AudioSamples().size() / 2;
    }
    run.gameTicks = game::Flow.tickCount - firstTick;
    run.samples = session.AudioSamples();
    for (const DriverEvent& event : session.Events()) {
      char op[16] = {};
      SlotOp call{event.tick, "", 0, 0};
      if (event.what == "sound" &&
          std::sscanf(event.fields.c_str(), "\"op\":\"%15[a-z_]\",\"slot\":%d,\"value\":%d", op, &call.slot,
                      &call.value) >= 2) {
        call.op = op;
        run.ops.push_back(call);
      }
    }
    session.Close();
    return run;
  }

  int16_t At(size_t frame, int side) const { return samples[frame * 2 + static_cast<size_t>(side)]; }

  // The largest step between neighbouring samples of either side in
  // [from, to).
  int LargestStep(size_t from, size_t to) const {
    int largest = 0;
    for (size_t i = std::max<size_t>(from, 1); i < to; ++i) {
      for (int side = 0; side < 2; ++side) largest = std::max(largest, std::abs(At(i, side) - At(i - 1, side)));
    }
    return largest;
  }

  // The mono mix of the frames of the given ticks, one after the other.
  std::vector<double> Frames(const std::vector<uint32_t>& ticks) const {
    std::vector<double> out;
    for (uint32_t tick : ticks) {
      const auto start = tickStart.find(tick), end = tickStart.find(tick + 1);
      if (start == tickStart.end() || end == tickStart.end()) continue;
      for (size_t i = start->second; i < end->second; ++i) out.push_back((At(i, 0) + At(i, 1)) / 65536.0);
    }
    return out;
  }
};

DriverOptions Tutorial() {
  DriverOptions options;
  options.mode = SessionMode::Tutorial;
  options.ticks = 6000;  // the tutorial's game is over well before
  return options;
}

// Which slots sound in each tick: a one-shot from its start for its length,
// a loop from its start to its stop.
std::map<uint32_t, std::vector<int>> SoundingSlots(const RecordedSession& run) {
  std::map<uint32_t, std::vector<int>> sounding;
  std::map<int, uint32_t> loopingSince;
  const uint32_t lastTick = run.tickStart.rbegin()->first;
  for (const SlotOp& call : run.ops) {
    if (call.op == "play_once") {
      const size_t frames = run.slotFrames.at(call.slot);
      const uint32_t ticks = static_cast<uint32_t>(frames * 1000 / 22050 / 66 + 2);
      for (uint32_t t = call.tick; t < call.tick + ticks && t <= lastTick; ++t) sounding[t].push_back(call.slot);
    } else if (call.op == "play_looping") {
      loopingSince.emplace(call.slot, call.tick);
    } else if (call.op == "stop" && loopingSince.count(call.slot)) {
      for (uint32_t t = loopingSince[call.slot]; t <= call.tick; ++t) sounding[t].push_back(call.slot);
      loopingSince.erase(call.slot);
    }
  }
  for (const auto& [slot, since] : loopingSince) {
    for (uint32_t t = since; t <= lastTick; ++t) sounding[t].push_back(slot);
  }
  for (auto& [tick, slots] : sounding) {
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  }
  return sounding;
}

}  // namespace

// The recording is as long as the session on the simulated clock, and
// nothing in the whole tutorial or in ten minutes of a random game reaches
// full scale: the mix keeps every sample at or under -1 dBFS.
TEST(SessionSound, TheTutorialAndATenMinuteGameNeverClip) {
  DriverOptions random;
  random.randomKeys = 7;
  random.seed = 7;
  random.ticks = 9100;  // 600 s at 15 steps a second
  for (const DriverOptions& options : {Tutorial(), random}) {
    const RecordedSession run = RecordedSession::Run(options);
    EXPECT_EQ(run.samples.size() / 2, size_t{run.gameTicks} * 66 * 22050 / 1000);
    int peak = 0;
    size_t atCeiling = 0;
    for (int16_t s : run.samples) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      atCeiling += std::abs(static_cast<int>(s)) >= MixCeiling - 1;
    }
    std::printf("%s: %.1f s, peak %.2f dBFS, %zu samples at the ceiling\n",
                options.mode == SessionMode::Tutorial ? "tutorial" : "random game", run.samples.size() / 44100.0,
                20 * std::log10(peak / 32768.0), atCeiling);
    EXPECT_LE(peak, MixCeiling);
    EXPECT_GT(peak, MixCeiling / 4);  // there was sound
  }
}

// Every stop of the crawl loop while it sounds (a new worm, the game's end)
// fades it out: the step at the stop is no larger than the steps of the
// sound just before it, where a cut would jump by the whole wave.
TEST(SessionSound, TheCrawlLoopStopsWithoutATick) {
  const RecordedSession run = RecordedSession::Run(Tutorial());
  bool playing = false;
  int volume = -10000;
  int checked = 0;
  for (const SlotOp& call : run.ops) {
    if (call.slot != game::SlotCrawl) continue;
    if (call.op == "play_looping") playing = true;
    if (call.op == "volume") volume = call.value;
    if (call.op != "stop") continue;
    if (playing && volume >= -1000) {
      const size_t at = run.tickStart.at(call.tick);
      const int before = run.LargestStep(at - 220, at);  // the 10 ms before
      const int stopping = run.LargestStep(at, at + 3);
      const int level = std::max(std::abs(run.At(at - 1, 0)), std::abs(run.At(at - 1, 1)));
      std::printf("stop at tick %u: level %d, step %d, steps before up to %d\n", call.tick, level, stopping, before);
      EXPECT_LE(stopping, before) << "tick " << call.tick;
      ++checked;
    }
    playing = false;
  }
  EXPECT_GE(checked, 2);
}

// The crawl loop starts silent and comes up by 5 dB a step to full volume
// over its first twenty steps: heard in the recording as the loop's own
// samples at those gains (on the side the pan leaves whole).
TEST(SessionSound, TheCrawlLoopFadesInStepByStep) {
  EnterBuildDir();
  DriverOptions options;
  options.seed = 3;
  options.ticks = 30;
  const RecordedSession run = RecordedSession::Run(options);
  uint32_t start = 0;
  for (const SlotOp& call : run.ops) {
    if (call.slot == game::SlotCrawl && call.op == "play_looping") {
      start = call.tick;
      break;
    }
  }
  ASSERT_GT(start, 0u);
  for (const auto& [tick, slots] : SoundingSlots(run)) {
    ASSERT_EQ(slots, std::vector<int>{game::SlotCrawl}) << "tick " << tick << ": only the crawl sounds";
  }
  // The loop's own samples, from its start.
  std::vector<int16_t> loop;
  {
    const std::vector<uint8_t> file = ReadAll("Dat/loop.wav");
    ASSERT_GT(file.size(), 44u);
    for (size_t i = 44; i + 1 < file.size(); i += 2) loop.push_back(static_cast<int16_t>(Le16(file, i)));
  }
  const size_t origin = run.tickStart.at(start);
  double last = -200;
  for (uint32_t tick = start + 12; tick <= start + 24; ++tick) {
    // Past the few milliseconds the gain glides at the step's start.
    const size_t from = run.tickStart.at(tick) + 120, to = run.tickStart.at(tick + 1);
    double recorded = 0, source = 0;
    for (size_t i = from; i < to; ++i) {
      const double s = loop[(i - origin) % loop.size()];
      const int louder = std::max(std::abs(run.At(i, 0)), std::abs(run.At(i, 1)));
      recorded += static_cast<double>(louder) * louder;
      source += s * s;
    }
    const double gainDb = 10 * std::log10(recorded / source);
    // Volume -10000 + 500 a step from the start's step on: 0 dB from the
    // 21st step.
    const double expected = std::min(0.0, (-10000 + 500.0 * (tick - start)) / 100);
    EXPECT_NEAR(gainDb, expected, 0.5) << "tick " << tick;
    EXPECT_GE(gainDb, last - 0.2) << "tick " << tick;
    last = gainDb;
  }
}

// Over the crawl, the heartbeat is heard: the steps of crawl and heartbeat
// together are clearly louder, A-weighted, than those of the crawl alone
// (the heartbeat, panned to the left, counts half on the right in the mono
// sum: as loud as the crawl, it adds about 2 dB).
TEST(SessionSound, TheHeartbeatIsHeardOverTheCrawl) {
  const RecordedSession run = RecordedSession::Run(Tutorial());
  // The ticks in which the crawl is at full volume.
  std::map<uint32_t, bool> crawlFull;
  int volume = -10000;
  auto op = run.ops.begin();
  for (const auto& [tick, frame] : run.tickStart) {
    for (; op != run.ops.end() && op->tick <= tick; ++op) {
      if (op->slot == game::SlotCrawl && op->op == "volume") volume = op->value;
    }
    crawlFull[tick] = volume >= 0;  // 0, or the steps above it the buffer refuses
  }
  std::vector<uint32_t> crawlOnly, withBeat;
  for (const auto& [tick, slots] : SoundingSlots(run)) {
    if (!crawlFull[tick]) continue;
    if (slots == std::vector<int>{game::SlotCrawl}) crawlOnly.push_back(tick);
    if (slots == std::vector<int>{game::SlotCrawl, game::SlotBeat}) withBeat.push_back(tick);
  }
  ASSERT_GE(withBeat.size(), 60u);
  ASSERT_GE(crawlOnly.size(), 60u);
  const double crawl = HeardLevel(run.Frames(crawlOnly), 22050);
  const double both = HeardLevel(run.Frames(withBeat), 22050);
  std::printf("heard: crawl alone %.2f dB, with the heartbeat %.2f dB (%zu and %zu steps)\n", crawl, both,
              crawlOnly.size(), withBeat.size());
  EXPECT_GE(both - crawl, 1.5);
}

// The game's sound calls as the driver logs them: rules of order and of
// value that the sound's end state alone does not show.

#include "game_fixture.h"

#include <cstdio>
#include <tuple>

namespace {

struct Call {
  uint32_t tick;
  std::string op;
  int slot;
  int value;  // Pan and Volume only, else 0

  bool operator==(const Call& other) const {
    return std::tie(tick, op, slot, value) == std::tie(other.tick, other.op, other.slot, other.value);
  }
};

std::ostream& operator<<(std::ostream& out, const Call& call) {
  return out << "{" << call.tick << " " << call.op << " " << call.slot << " " << call.value << "}";
}

class SoundCallsTest : public GameTest {
 public:
  void OpenListening(const SceneRows& rows) {
    DriverOptions options;
    options.sounds = true;
    OpenSession(rows, options);
  }

  // The logged sound calls, those of one slot when `slot` is not negative.
  std::vector<Call> Calls(int slot = -1) const {
    std::vector<Call> calls;
    for (const DriverEvent& event : session->Events()) {
      if (event.what != "sound") {
        continue;
      }
      char op[16] = {};
      Call call{event.tick, "", 0, 0};
      if (std::sscanf(event.fields.c_str(), "\"op\":\"%15[a-z_]\",\"slot\":%d,\"value\":%d", op, &call.slot,
                      &call.value) < 2) {
        ADD_FAILURE() << "unreadable sound event: " << event.fields;
        continue;
      }
      call.op = op;
      if (slot < 0 || call.slot == slot) {
        calls.push_back(call);
      }
    }
    return calls;
  }
};

TEST_F(SoundCallsTest, TheCrawlLoopStartsSilentAndFadesInOverTwentyStepsFollowingTheBody) {
  OpenListening(ArenaWithStart(20, 15));
  std::vector<Call> expected = {{1, "volume", 0, -10000}, {1, "play_looping", 0, 0}};
  for (uint32_t tick = 2; tick <= 30; ++tick) {
    const int32_t body = game::Worm.x[1];  // where the loop is panned to in this step
    if (tick == 2) {
      StartWorm(gamedev::DIK_RIGHT);
    } else {
      Ticks(1);
    }
    expected.push_back({tick, "pan", 0, game::PanOf(body)});
    // Up by 500 a step while below 1000: full volume (0) after 20 steps, and
    // two steps more that the buffer does not take.
    if (tick <= 23) {
      expected.push_back({tick, "volume", 0, -10000 + 500 * static_cast<int>(tick - 1)});
    }
  }
  EXPECT_EQ(Calls(game::SlotCrawl), expected);
  EXPECT_EQ(gamedev::SoundSlots[game::SlotCrawl].buffer->GetVolume(), 0);
  EXPECT_GT(game::Worm.x[1], 200) << "the worm moved, so the pan followed it";
}

// Eating plays its sound from the start; a death starts the die sound from
// wherever it stands and silences the heartbeat.
TEST_F(SoundCallsTest, EatingAndDyingEachMakeTheirOwnCallsPannedToTheHead) {
  const struct {
    const char* what;
    char ahead;
    int slot;
    std::vector<std::tuple<std::string, int, int>> calls;  // op, slot, value
  } cases[] = {
      {"eat", '2', game::SlotEat, {{"stop", 2, 0}, {"pan", 2, 100}, {"rewind", 2, 0}, {"play_once", 2, 0}}},
      {"die", '#', game::SlotDie, {{"pan", 5, 100}, {"play_once", 5, 0}, {"stop", 10, 0}, {"rewind", 10, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneRows rows = ArenaWithStart(20, 15);
    rows[15][22] = c.ahead;  // reached with the head at x 220: pan 100
    OpenListening(rows);
    PlaceWorm(21, 15, game::DirRight, 2);
    while (EventCount(c.what) == 0) {
      Ticks(1);
      ASSERT_LT(game::Flow.tickCount, 30u);
    }
    std::vector<std::tuple<std::string, int, int>> calls;
    for (const Call& call : Calls()) {
      if (call.tick == game::Flow.tickCount && call.slot != game::SlotCrawl) {
        calls.emplace_back(call.op, call.slot, call.value);
      }
    }
    EXPECT_EQ(calls, c.calls);
    session->Close();
  }
}

TEST_F(SoundCallsTest, ANewWormAfterALossStopsAndRewindsEverySoundThenStartsItsCrawl) {
  SceneRows rows = ArenaWithStart(20, 15);
  rows[15][22] = '#';
  OpenListening(rows);
  PlaceWorm(21, 15, game::DirRight, 2);
  while (EventCount("die") == 0) {
    Ticks(1);
    ASSERT_LT(game::Flow.tickCount, 30u);
  }
  session->KeyDown(gamedev::DIK_RETURN);
  while (EventCount("new_worm") < 2) {
    Ticks(1);
    ASSERT_LT(game::Flow.tickCount, 200u);
  }
  std::vector<Call> expected;
  for (int slot = 0; slot < gamedev::SoundSlotCount; ++slot) {
    if (gamedev::SoundSlots[slot].buffer != nullptr) {
      expected.push_back({game::Flow.tickCount, "stop", slot, 0});
      expected.push_back({game::Flow.tickCount, "rewind", slot, 0});
    }
  }
  ASSERT_GT(expected.size(), 60u) << "the game's sounds are loaded";
  expected.push_back({game::Flow.tickCount, "volume", 0, -10000});
  expected.push_back({game::Flow.tickCount, "play_looping", 0, 0});
  std::vector<Call> calls;
  for (const Call& call : Calls()) {
    if (call.tick == game::Flow.tickCount) {
      calls.push_back(call);
    }
  }
  EXPECT_EQ(calls, expected);
}

}  // namespace

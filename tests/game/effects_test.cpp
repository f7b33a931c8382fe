/*
 * Checks what changes around the worm as ticks pass: daylight and backgrounds, the rain with its
 * thunder and beans, the ambient sounds and the heartbeat. Some tests run whole ticks and compare
 * the timers in Weather with exact tick numbers; others set those timers and call a single step
 * such as DayCycle or AmbientSoundStep, so that nothing else moves. Sounds are judged by the state
 * of their slots: playing, looping and volume.
 */
#include "game_fixture.h"
#include "gamedev/ripple.h"

namespace {

SceneRows EmptyArena() {
  SceneRows rows(30, std::string(40, '.'));
  rows[15][20] = 'S';
  return rows;
}

using EffectsTest = GameTest;

TEST_F(EffectsTest, TheFirstBackgroundChangeComesWithThe3244thDayCycle) {
  OpenSession(EmptyArena());
  EXPECT_EQ(game::Weather.dayTimer, 256);
  EXPECT_EQ(game::Weather.lightLevel, game::FullLight);
  // The waiting worm's ticks run the day; a pause holds it.
  session->KeyDown(gamedev::DIK_SPACE);
  Ticks(1);
  session->KeyUp(gamedev::DIK_SPACE);
  Ticks(20);
  EXPECT_EQ(game::Flow.GameState, game::StatePause);
  session->KeyDown(gamedev::DIK_SPACE);
  Ticks(1);
  session->KeyUp(gamedev::DIK_SPACE);
  // The one cycle counted so far is carried into calls below. Neither the paused ticks nor the
  // tick that resumes adds to it.
  const int32_t cycles = game::Weather.dayTimer - 256;
  EXPECT_EQ(cycles, 1);  // the tick that paused; the paused ticks run no day

  // From 2244 the light falls by 1 a tick, 256 - 192 = 64 at 2436, and holds there. From 3484 it
  // falls by 4 a tick to 4 at 3499, rises by 4 a tick from 8 at 0 to 64 at 14, and then by 1. The
  // entries must stay in the order the timer reaches them, because only the next one is looked
  // for.
  const struct {
    int32_t dayTimer;
    int32_t light;
  } expected[] = {{2244, 256}, {2245, 255}, {2436, 64}, {3484, 64},
                  {3485, 60},  {3499, 4},   {0, 8},     {14, 64}, {15, 65}};
  size_t next = 0;
  int calls = cycles;
  while (next < std::size(expected)) {
    Ticks(1);
    ++calls;
    if (game::Weather.dayTimer == expected[next].dayTimer) {
      EXPECT_EQ(game::Weather.lightLevel, expected[next].light) << "at day timer " << game::Weather.dayTimer;
      if (game::Weather.dayTimer == 0) {
        // The timer starts at 256 and wraps to 0 at 3500: 256 + 3244 = 3500. The background
        // changes on that same tick, when the light is near its lowest.
        EXPECT_EQ(calls, 3244);
        EXPECT_EQ(game::Arena.backgroundIndex, 1);
      }
      ++next;
    } else {
      EXPECT_EQ(game::Arena.backgroundIndex, calls < 3244 ? 0 : 1) << "after " << calls << " cycles";
    }
    // Ends the loop if an expected timer value never comes; the last one is due at 3244 + 15 =
    // 3259.
    ASSERT_LT(calls, 4000);
  }
  EXPECT_EQ(EventCount("background"), 1);
}

TEST_F(EffectsTest, TheBackgroundIndexWrapsAndAStrayIndexLoadsPictureZero) {
  OpenSession(EmptyArena());
  // The pictures are numbered 0 to 8, so 8 wraps to 0, and an index already out of range also ends
  // at 0.
  const struct {
    int32_t index;
    int32_t after;
  } cases[] = {{7, 8}, {8, 0}, {9, 0}};
  for (const auto& c : cases) {
    game::Arena.backgroundIndex = c.index;
    // One short of the wrap, so that a single DayCycle call changes the background.
    game::Weather.dayTimer = game::DayLength - 1;
    game::DayCycle();
    EXPECT_EQ(game::Arena.backgroundIndex, c.after);
    EXPECT_NE(game::Assets.backgroundImage, nullptr);
  }
  game::Arena.backgroundIndex = 9;
  game::LoadBackground();
  EXPECT_EQ(game::Arena.backgroundIndex, 0);
  EXPECT_NE(game::Assets.backgroundImage, nullptr);
}

TEST_F(EffectsTest, TheRainLastsFiveHundredTicksWithThunderAndFiveBeans) {
  OpenSession(EmptyArena());
  game::CastMagic(game::MagicRain);
  EXPECT_EQ(game::Weather.rainTimer, 500);
  std::vector<uint32_t> beanTicks;
  const uint32_t start = game::Flow.tickCount;
  bool thunderHeard = false;
  // Volumes run from -10000, silence, to 0, full. Starting at the bottom lets the maximum below
  // show that the loop reached full volume before it faded out again.
  int32_t loudest = -10000;
  for (int i = 0; i < 500; ++i) {
    const int32_t before = game::Weather.rainBeanCount;
    Ticks(1);
    if (game::Weather.rainBeanCount != before) {
      beanTicks.push_back(game::Flow.tickCount - start);
    }
    if (i == 0) {
      EXPECT_EQ(game::Weather.rainTimer, 499);
      EXPECT_TRUE(SlotPlaying(game::SlotThunder1));
      game::CastMagic(game::MagicRain);  // no effect while it rains
      EXPECT_EQ(game::Weather.rainTimer, 499);
    }
    if (i == 49) {
      EXPECT_TRUE(SlotPlaying(game::SlotRainLoop));
      EXPECT_TRUE(gamedev::SoundSlots[game::SlotRainLoop].buffer->IsLooping());
    }
    thunderHeard = thunderHeard || SlotPlaying(game::SlotThunder2);
    loudest = std::max(loudest, gamedev::SoundSlots[game::SlotRainLoop].buffer->GetVolume());
  }
  EXPECT_EQ(game::Weather.rainTimer, 0);
  // Beans come when the rain timer is a multiple of 64, from 384 down to 128: 500 - 116 = 384 and
  // 500 - 372 = 128.
  const std::vector<uint32_t> expected = {116, 180, 244, 308, 372};
  EXPECT_EQ(beanTicks, expected);
  EXPECT_EQ(EventCount("bean_placed"), 5);
  EXPECT_TRUE(thunderHeard);
  EXPECT_EQ(loudest, 0);
  EXPECT_FALSE(SlotPlaying(game::SlotRainLoop));
  EXPECT_EQ(gamedev::SoundSlots[game::SlotRainLoop].buffer->GetVolume(), -10000);
  EXPECT_EQ(EventCount("rain_start"), 1);
  EXPECT_EQ(EventCount("rain_end"), 1);

  // Raindrops stirred the water.
  int stirred = 0;
  for (int y = 0; y < 300; y += 3) {
    for (int x = 0; x < 400; x += 3) {
      stirred += gamedev::RippleHeight(x, y) != 0 ? 1 : 0;
    }
  }
  EXPECT_GT(stirred, 0);
}

TEST_F(EffectsTest, AmbientSoundsOnlyInDryDaylight) {
  const struct {
    const char* what;
    int32_t light;
    int32_t rain;
    bool heard;
  } cases[] = {
      {"day", 256, 0, true},
      {"night", 64, 0, false},
      {"rain", 256, 300, false},
  };
  OpenSession(EmptyArena());
  game::Worm.length = 25;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this a sound started in the daylight case would still be playing and count as heard
    // at night.
    game::StopAllSounds();
    game::Weather.lightLevel = c.light;
    game::Weather.rainTimer = c.rain;
    bool heard = false;
    // The step is called by itself rather than through ticks, so light and rain stay as the case
    // set them.
    for (int i = 0; i < 2000; ++i) {
      game::AmbientSoundStep();
    }
    for (int slot = game::SlotAmbientFirst; slot < game::SlotAmbientFirst + game::AmbientSoundCount; ++slot) {
      heard = heard || SlotPlaying(slot);
    }
    EXPECT_EQ(heard, c.heard);
  }
}

TEST_F(EffectsTest, TheHeartbeatLoopsAtTwentyFourSegments) {
  SceneRows rows = EmptyArena();
  rows[10][31] = '1';
  rows[10][32] = '1';
  OpenSession(rows);
  PlaceWorm(30, 10, game::DirRight, 23);
  // With no growth waiting, each bean adds exactly one segment, which puts the worm at 24 and then
  // 25.
  game::Worm.pendingGrowth = 0;
  Ticks(6);  // eats the first bean and grows to 24
  EXPECT_EQ(game::Worm.length, 24);
  Ticks(1);
  EXPECT_TRUE(SlotPlaying(game::SlotBeat));
  EXPECT_TRUE(gamedev::SoundSlots[game::SlotBeat].buffer->IsLooping());
  Ticks(4);  // the second bean: growth to 25 and the shedding
  // The 11 ticks so far just reach the second bean, so the shedding from 25 segments down to 5
  // gets up to six more ticks to show.
  for (int i = 0; i < 6 && game::Worm.length != 5; ++i) {
    Ticks(1);
  }
  EXPECT_EQ(game::Worm.length, 5);
  EXPECT_FALSE(SlotPlaying(game::SlotBeat));
  EXPECT_TRUE(SlotPlaying(game::SlotFreeze));
}

}  // namespace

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
  EXPECT_EQ(Weather.dayTimer, 256);
  EXPECT_EQ(Weather.lightLevel, FullLight);
  // The waiting worm's ticks run the day; a pause holds it.
  session->KeyDown(DIK_SPACE);
  Ticks(1);
  session->KeyUp(DIK_SPACE);
  Ticks(20);
  EXPECT_EQ(Flow.GameState, StatePause);
  session->KeyDown(DIK_SPACE);
  Ticks(1);
  session->KeyUp(DIK_SPACE);
  const int32_t cycles = Weather.dayTimer - 256;
  EXPECT_EQ(cycles, 1);  // the tick that paused; the paused ticks run no day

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
    if (Weather.dayTimer == expected[next].dayTimer) {
      EXPECT_EQ(Weather.lightLevel, expected[next].light) << "at day timer " << Weather.dayTimer;
      if (Weather.dayTimer == 0) {
        EXPECT_EQ(calls, 3244);
        EXPECT_EQ(Arena.backgroundIndex, 1);
      }
      ++next;
    } else {
      EXPECT_EQ(Arena.backgroundIndex, calls < 3244 ? 0 : 1) << "after " << calls << " cycles";
    }
    ASSERT_LT(calls, 4000);
  }
  EXPECT_EQ(EventCount("background"), 1);
}

TEST_F(EffectsTest, TheBackgroundIndexWrapsAndAStrayIndexLoadsPictureZero) {
  OpenSession(EmptyArena());
  const struct {
    int32_t index;
    int32_t after;
  } cases[] = {{7, 8}, {8, 0}, {9, 0}};
  for (const auto& c : cases) {
    Arena.backgroundIndex = c.index;
    Weather.dayTimer = DayLength - 1;
    DayCycle();
    EXPECT_EQ(Arena.backgroundIndex, c.after);
    EXPECT_NE(Assets.backgroundImage, nullptr);
  }
  Arena.backgroundIndex = 9;
  LoadBackground();
  EXPECT_EQ(Arena.backgroundIndex, 0);
  EXPECT_NE(Assets.backgroundImage, nullptr);
}

TEST_F(EffectsTest, TheRainLastsFiveHundredTicksWithThunderAndFiveBeans) {
  OpenSession(EmptyArena());
  CastMagic(MagicRain);
  EXPECT_EQ(Weather.rainTimer, 500);
  std::vector<uint32_t> beanTicks;
  const uint32_t start = Flow.tickCount;
  bool thunderHeard = false;
  int32_t loudest = -10000;
  for (int i = 0; i < 500; ++i) {
    const int32_t before = Weather.rainBeanCount;
    Ticks(1);
    if (Weather.rainBeanCount != before) {
      beanTicks.push_back(Flow.tickCount - start);
    }
    if (i == 0) {
      EXPECT_EQ(Weather.rainTimer, 499);
      EXPECT_TRUE(SlotPlaying(SlotThunder1));
      CastMagic(MagicRain);  // no effect while it rains
      EXPECT_EQ(Weather.rainTimer, 499);
    }
    if (i == 49) {
      EXPECT_TRUE(SlotPlaying(SlotRainLoop));
      EXPECT_TRUE(SoundSlots[SlotRainLoop].buffer->IsLooping());
    }
    thunderHeard = thunderHeard || SlotPlaying(SlotThunder2);
    loudest = std::max(loudest, SoundSlots[SlotRainLoop].buffer->GetVolume());
  }
  EXPECT_EQ(Weather.rainTimer, 0);
  const std::vector<uint32_t> expected = {116, 180, 244, 308, 372};
  EXPECT_EQ(beanTicks, expected);
  EXPECT_EQ(EventCount("bean_placed"), 5);
  EXPECT_TRUE(thunderHeard);
  EXPECT_EQ(loudest, 0);
  EXPECT_FALSE(SlotPlaying(SlotRainLoop));
  EXPECT_EQ(SoundSlots[SlotRainLoop].buffer->GetVolume(), -10000);
  EXPECT_EQ(EventCount("rain_start"), 1);
  EXPECT_EQ(EventCount("rain_end"), 1);

  // Raindrops stirred the water.
  int stirred = 0;
  for (int y = 0; y < 300; y += 3) {
    for (int x = 0; x < 400; x += 3) {
      stirred += RippleHeight(x, y) != 0 ? 1 : 0;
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
  Worm.length = 25;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StopAllSounds();
    Weather.lightLevel = c.light;
    Weather.rainTimer = c.rain;
    bool heard = false;
    for (int i = 0; i < 2000; ++i) {
      AmbientSoundStep();
    }
    for (int slot = SlotAmbientFirst; slot < SlotAmbientFirst + AmbientSoundCount; ++slot) {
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
  PlaceWorm(30, 10, DirRight, 23);
  Worm.pendingGrowth = 0;
  Ticks(6);  // eats the first bean and grows to 24
  EXPECT_EQ(Worm.length, 24);
  Ticks(1);
  EXPECT_TRUE(SlotPlaying(SlotBeat));
  EXPECT_TRUE(SoundSlots[SlotBeat].buffer->IsLooping());
  Ticks(4);  // the second bean: growth to 25 and the shedding
  for (int i = 0; i < 6 && Worm.length != 5; ++i) {
    Ticks(1);
  }
  EXPECT_EQ(Worm.length, 5);
  EXPECT_FALSE(SlotPlaying(SlotBeat));
  EXPECT_TRUE(SlotPlaying(SlotFreeze));
}

}  // namespace

#include "picture_fixture.h"

#include "support/game_records.h"

#include "game/beans.h"
#include "game/effects.h"
#include "game/game_assets.h"
#include "game/game_flow.h"
#include "game/game_frame.h"
#include "game/game_sound.h"
#include "gamedev/game_devices.h"
#include "gamedev/game_screen.h"
#include "gamedev/keyboard.h"
#include "gamedev/ripple.h"
#include "gamedev/sound.h"
#include "platform/sound_device.h"

#include <cstring>

namespace {

const int SoundSlotsUsed[] = {SlotDrop, SlotPop};

}  // namespace

void PictureTest::SetUp() {
  ResetGameRecords();
  for (int i = 0; i < ArenaCellCount; ++i) {
    Arena.cells[i] = CellEmpty;
    Arena.dropCounter[i] = 0;
    Arena.effectCode[i] = EffectNone;
    Arena.effectCounter[i] = 0;
  }
  std::memset(&Worm, 0, sizeof Worm);
  PlaceWorm(20, 15, DirRight, 1);
  Worm.started = false;
  std::memset(KeyState, 0, sizeof KeyState);
  Weather.lightLevel = FullLight;
  Weather.dayTimer = 256;
  Flow.score = 0;
  Flow.hiScore = 0;
  Flow.lives = 2;
  Flow.aborted = false;
  Flow.fadeCounter = 0;
  Arena.chainKind = 0;
  Arena.chainCount = 0;
  Flow.arrowPulse = 0;

  Assets.ShadowImage = Picture(10, 10, ShadowColor);
  Assets.StoneImage = Picture(10, 10, StoneColor);
  Assets.WormImage = Picture(10, 10, SegmentColor);
  Assets.ScoreImage = Picture(245, 11, ScoreBarColor);
  Assets.UpImage = Picture(10, 10, ArrowColor);
  Assets.DownImage = Picture(10, 10, ArrowColor);
  Assets.LeftImage = Picture(10, 10, ArrowColor);
  Assets.RightImage = Picture(10, 10, ArrowColor);
  Assets.Add5Image = Picture(14, 8, PopupColor);
  Assets.Add10Image = Picture(18, 8, PopupColor);
  Assets.Add15Image = Picture(18, 8, PopupColor);
  Assets.Add30Image = Picture(18, 8, PopupColor);
  Assets.LifeUpImage = Picture(18, 8, PopupColor);
  for (int i = 0; i < WormFrameCount; ++i) {
    Assets.WormGlowImages[i] = Picture(10, 10, 0x00020202 * (i + 1));
    Assets.WormShadowImages[i] = Picture(10, 10, 0x00010101 * (i + 1));
  }
  FillBeanTexture(BeanColor);
  for (uint32_t& texel : Assets.BrightTexture.texels) {
    texel = 0x00FFFFFF;
  }

  Fill(ScenePlane, GroundColor);
  Fill(DrawPlane, GroundColor);
  Draw.target = &ScenePlane;
  ResetClipRect();
  ClearRipple();

  plat::UseSoundDouble(true);
  ASSERT_TRUE(OpenSound());
  SoundSwitch = 1;
  plat::WaveFormat format{};
  format.formatTag = plat::WaveFormatPcm;
  format.channels = 1;
  format.samplesPerSec = 22050;
  format.bitsPerSample = 16;
  format.blockAlign = 2;
  format.avgBytesPerSec = 44100;
  for (int slot : SoundSlotsUsed) {
    ASSERT_TRUE(CreateSlotBuffer(slot, format, 4410));
  }
}

void PictureTest::TearDown() {
  CloseSound();
  for (GameImage* picture : pictures) {
    FreeGameImage(picture);
  }
  pictures.clear();
  // The records pointed at the test's own pictures.
  ResetGameRecords();
}

GameImage* PictureTest::Picture(int width, int height, uint32_t color) {
  GameImage* picture = CreateGameImage(width, height);
  for (int i = 0; i < width * height; ++i) {
    picture->pixels[i] = color;
  }
  pictures.push_back(picture);
  return picture;
}

void PictureTest::Fill(FramePlane& plane, uint32_t color) {
  for (uint32_t& pixel : plane.pixels) {
    pixel = color;
  }
}

void PictureTest::FillBeanTexture(uint32_t color) {
  for (int v = 0; v < TextureSize; ++v) {
    for (int u = 0; u < TextureSize; ++u) {
      Assets.BeanTexture.texels[v * TextureSize + u] = v < 40 && u < 140 ? color : TransparentTexel;
    }
  }
}

bool PictureTest::Started(int slot) {
  plat::SoundBuffer* buffer = SoundSlots[slot].buffer;
  const bool playing = buffer != nullptr && buffer->IsPlaying();
  if (playing) {
    buffer->Stop();
  }
  return playing;
}

int32_t PictureTest::PanOfSlot(int slot) {
  return SoundSlots[slot].buffer->GetPan();
}

void PictureTest::PlaceWorm(int column, int row, Direction dir, int length) {
  static constexpr int StepX[4] = {0, 1, 0, -1};
  static constexpr int StepY[4] = {-1, 0, 1, 0};
  for (int i = 0; i < WormMaxSegments; ++i) {
    const int segment = i < length ? i : length - 1;
    Worm.x[i] = (column - StepX[dir] * segment) * CellSize;
    Worm.y[i] = (row - StepY[dir] * segment) * CellSize;
    Worm.dir[i] = dir;
    Worm.dissolveFrame[i] = 0;
  }
  Worm.length = length;
  Worm.started = true;
  Worm.step = StepNormal;
  Worm.face = 0;
  Worm.tailHold = 0;
  Worm.dissolveClock = 0;
}

/*
 * Puts the game's global records into a known state by hand, without data files or a driver
 * session, so that single drawing functions can be called and their pixels checked. SetUp resets
 * the records, then fills in arena, worm, pictures, planes and sound; a test changes what it
 * needs, draws, and reads the result with At or Started. The pictures made on the way belong to
 * the fixture, and TearDown frees them.
 */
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

// The slots SetUp gives a buffer. PanOfSlot uses the buffer without a check, so it needs a slot
// that has one; Started answers false for an empty slot.
const int SoundSlotsUsed[] = {game::SlotDrop, game::SlotPop};

}  // namespace

void PictureTest::SetUp() {
  ResetGameRecords();
  for (int i = 0; i < game::ArenaCellCount; ++i) {
    game::Arena.cells[i] = game::CellEmpty;
    game::Arena.dropCounter[i] = 0;
    game::Arena.effectCode[i] = game::EffectNone;
    game::Arena.effectCounter[i] = 0;
  }
  // Cleared as a whole first, because PlaceWorm sets only some of the fields.
  std::memset(&game::Worm, 0, sizeof game::Worm);
  PlaceWorm(20, 15, game::DirRight, 1);
  // Has to follow PlaceWorm, which marks the worm as started. A test that places its own worm
  // therefore gets a started one again.
  game::Worm.started = false;
  std::memset(gamedev::KeyState, 0, sizeof gamedev::KeyState);
  game::Weather.lightLevel = game::FullLight;
  game::Weather.dayTimer = 256;
  game::Flow.score = 0;
  game::Flow.hiScore = 0;
  game::Flow.lives = 2;
  game::Flow.aborted = false;
  game::Flow.fadeCounter = 0;
  game::Arena.chainKind = 0;
  game::Arena.chainCount = 0;
  game::Flow.arrowPulse = 0;

  game::Assets.ShadowImage = Picture(10, 10, ShadowColor);
  game::Assets.StoneImage = Picture(10, 10, StoneColor);
  game::Assets.WormImage = Picture(10, 10, SegmentColor);
  game::Assets.ScoreImage = Picture(245, 11, ScoreBarColor);
  game::Assets.UpImage = Picture(10, 10, ArrowColor);
  game::Assets.DownImage = Picture(10, 10, ArrowColor);
  game::Assets.LeftImage = Picture(10, 10, ArrowColor);
  game::Assets.RightImage = Picture(10, 10, ArrowColor);
  game::Assets.Add5Image = Picture(14, 8, PopupColor);
  game::Assets.Add10Image = Picture(18, 8, PopupColor);
  game::Assets.Add15Image = Picture(18, 8, PopupColor);
  game::Assets.Add30Image = Picture(18, 8, PopupColor);
  game::Assets.LifeUpImage = Picture(18, 8, PopupColor);
  for (int i = 0; i < game::WormFrameCount; ++i) {
    // Each frame has its own grey, so a pixel tells which frame was drawn: i = 3 gives 0x080808
    // for the glow and 0x040404 for the shadow below.
    game::Assets.WormGlowImages[i] = Picture(10, 10, 0x00020202 * (i + 1));
    game::Assets.WormShadowImages[i] = Picture(10, 10, 0x00010101 * (i + 1));
  }
  FillBeanTexture(BeanColor);
  for (uint32_t& texel : game::Assets.BrightTexture.texels) {
    texel = 0x00FFFFFF;
  }

  // Both planes start in the same colour, so a pixel nobody drew on reads as GroundColor in
  // either.
  Fill(gamedev::ScenePlane, GroundColor);
  Fill(gamedev::DrawPlane, GroundColor);
  gamedev::Draw.target = &gamedev::ScenePlane;
  gamedev::ResetClipRect();
  gamedev::ClearRipple();

  // Chosen before the sound is opened, so that the slots are made on the double.
  plat::UseSoundDouble(true);
  // If this fails, the test body is skipped but TearDown still runs.
  ASSERT_TRUE(gamedev::OpenSound());
  gamedev::SoundSwitch = 1;
  plat::WaveFormat format{};
  format.formatTag = plat::WaveFormatPcm;
  format.channels = 1;
  format.samplesPerSec = 22050;
  format.bitsPerSample = 16;
  // One channel of 2 bytes per sample, hence 22050 x 2 = 44100 bytes a second below.
  format.blockAlign = 2;
  format.avgBytesPerSec = 44100;
  for (int slot : SoundSlotsUsed) {
    ASSERT_TRUE(gamedev::CreateSlotBuffer(slot, format, 4410));
  }
}

void PictureTest::TearDown() {
  gamedev::CloseSound();
  // Freed from the fixture's own list, not from the asset records, so a picture that a test has
  // swapped out of a record is freed too.
  for (gamedev::GameImage* picture : pictures) {
    FreeGameImage(picture);
  }
  pictures.clear();
  // The records pointed at the test's own pictures.
  ResetGameRecords();
}

// Each call makes a new picture and adds it to the list for TearDown, so callers must not free it
// themselves. Pixels lie row after row without padding.
gamedev::GameImage* PictureTest::Picture(int width, int height, uint32_t color) {
  gamedev::GameImage* picture = gamedev::CreateGameImage(width, height);
  for (int i = 0; i < width * height; ++i) {
    picture->pixels[i] = color;
  }
  pictures.push_back(picture);
  return picture;
}

void PictureTest::Fill(gamedev::FramePlane& plane, uint32_t color) {
  for (uint32_t& pixel : plane.pixels) {
    pixel = color;
  }
}

// The opaque block is 140 texels wide and 40 high: u = 139, v = 39 takes the colour, while u = 140
// or v = 40 is transparent.
void PictureTest::FillBeanTexture(uint32_t color) {
  for (int v = 0; v < gamedev::TextureSize; ++v) {
    for (int u = 0; u < gamedev::TextureSize; ++u) {
      game::Assets.BeanTexture.texels[v * gamedev::TextureSize + u] =
          v < 40 && u < 140 ? color : gamedev::TransparentTexel;
    }
  }
}

bool PictureTest::Started(int slot) {
  plat::SoundBuffer* buffer = gamedev::SoundSlots[slot].buffer;
  const bool playing = buffer != nullptr && buffer->IsPlaying();
  if (playing) {
    // Stopping the sound makes the next call report only a newer start. A sound that has already
    // ended by itself counts as not started.
    buffer->Stop();
  }
  return playing;
}

int32_t PictureTest::PanOfSlot(int slot) {
  return gamedev::SoundSlots[slot].buffer->GetPan();
}

// Unlike the session fixture's version, this one neither wraps at the edges nor marks body cells
// in the arena. The head must leave room for the body: column 2 heading right with 5 segments
// would put the tail in column -2.
void PictureTest::PlaceWorm(int column, int row, game::Direction dir, int length) {
  static constexpr int StepX[4] = {0, 1, 0, -1};
  static constexpr int StepY[4] = {-1, 0, 1, 0};
  for (int i = 0; i < game::WormMaxSegments; ++i) {
    // Slots past the length repeat the tail's position.
    const int segment = i < length ? i : length - 1;
    game::Worm.x[i] = (column - StepX[dir] * segment) * game::CellSize;
    game::Worm.y[i] = (row - StepY[dir] * segment) * game::CellSize;
    game::Worm.dir[i] = dir;
    game::Worm.dissolveFrame[i] = 0;
  }
  game::Worm.length = length;
  game::Worm.started = true;
  game::Worm.step = game::StepNormal;
  game::Worm.face = 0;
  game::Worm.tailHold = 0;
  game::Worm.dissolveClock = 0;
}

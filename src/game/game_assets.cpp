/*
 * Loads and frees the game's pictures and loads its sounds, mostly by walking tables that pair a
 * target with a file. Numbered series, the worm frames and the ambient sounds, are built in loops
 * instead. Pictures land in the shared Assets, which the drawing code reads directly, while sounds
 * go to numbered slots. The background picture isn't handled here: LoadBackground replaces it on
 * its own.
 */
#include "game/game_assets.h"

#include "gamedev/bmp_loader.h"
#include "gamedev/game_image.h"
#include "gamedev/sound.h"

#include <cstdio>

namespace game {

GameAssetsData Assets;

namespace {

// Holds the address of a pointer inside Assets, so loading and freeing can both set the pointer
// through the same table.
struct PictureEntry {
  gamedev::GameImage** image;
  const char* path;
};

const PictureEntry Pictures[] = {
    {&Assets.GameOverImage, "DAT\\gameover.bmp"},
    {&Assets.ScoreImage, "DAT\\score.bmp"},
    {&Assets.UpImage, "DAT\\up.bmp"},
    {&Assets.DownImage, "DAT\\down.bmp"},
    {&Assets.LeftImage, "DAT\\left.bmp"},
    {&Assets.RightImage, "DAT\\right.bmp"},
    {&Assets.ShadowImage, "DAT\\shadow.bmp"},
    {&Assets.StoneImage, "DAT\\stone.bmp"},
    {&Assets.Add5Image, "DAT\\add5.bmp"},
    {&Assets.Add10Image, "DAT\\add10.bmp"},
    {&Assets.Add15Image, "DAT\\add15.bmp"},
    {&Assets.Add30Image, "DAT\\add30.bmp"},
    {&Assets.LifeUpImage, "DAT\\lifeup.bmp"},
    {&Assets.WormImage, "DAT\\worm.bmp"},
};

struct SoundEntry {
  int slot;
  const char* path;
};

// Slots are given explicitly and have gaps, so entries may change places, but a slot number must
// agree with the code that plays it.
const SoundEntry Sounds[] = {
    {0, "DAT\\loop.wav"},      {1, "DAT\\drop.wav"},      {2, "DAT\\eat.wav"},
    {3, "DAT\\freeze.wav"},    {4, "DAT\\popo.wav"},      {5, "DAT\\die.wav"},
    {6, "DAT\\thunder1.wav"},  {7, "DAT\\rainloop.wav"},  {8, "DAT\\thunder2.wav"},
    {10, "DAT\\beat.wav"},     {11, "DAT\\fade.wav"},     {12, "DAT\\laser.wav"},
    {13, "DAT\\warp.wav"},     {21, "DAT\\speedup.wav"},  {22, "DAT\\speedown.wav"},
    {23, "DAT\\lifeup.wav"},   {99, "DAT\\start.wav"},
};

// Slots 101 to 114 take env1.wav to env14.wav.
constexpr int AmbientSlotFirst = 101;
constexpr int AmbientSounds = 14;

}  // namespace

bool LoadGamePictures() {
  bool allLoaded = true;
  for (const PictureEntry& entry : Pictures) {
    // The old picture is freed before its pointer is overwritten, so loading again doesn't leak
    // it.
    gamedev::FreeGameImage(*entry.image);
    *entry.image = gamedev::LoadBmpImage(entry.path);
    // A failure is remembered but doesn't stop the loop, so the remaining pictures are still
    // loaded.
    allLoaded = allLoaded && *entry.image != nullptr;
  }
  char path[32];
  for (int i = 0; i < WormFrameCount; ++i) {
    // File numbers start at 1 while the arrays start at 0: index 0 holds wormb1.bmp and
    // wormd1.bmp.
    std::snprintf(path, sizeof path, "DAT\\wormb%d.bmp", i + 1);
    gamedev::FreeGameImage(Assets.WormGlowImages[i]);
    Assets.WormGlowImages[i] = gamedev::LoadBmpImage(path);
    std::snprintf(path, sizeof path, "DAT\\wormd%d.bmp", i + 1);
    gamedev::FreeGameImage(Assets.WormShadowImages[i]);
    Assets.WormShadowImages[i] = gamedev::LoadBmpImage(path);
    allLoaded = allLoaded && Assets.WormGlowImages[i] != nullptr && Assets.WormShadowImages[i] != nullptr;
  }
  return allLoaded;
}

// Each pointer is cleared after its picture is freed, so a later LoadGamePictures or a second call
// here doesn't free the same picture twice.
void FreeGamePictures() {
  for (const PictureEntry& entry : Pictures) {
    gamedev::FreeGameImage(*entry.image);
    *entry.image = nullptr;
  }
  for (int i = 0; i < WormFrameCount; ++i) {
    gamedev::FreeGameImage(Assets.WormGlowImages[i]);
    Assets.WormGlowImages[i] = nullptr;
    gamedev::FreeGameImage(Assets.WormShadowImages[i]);
    Assets.WormShadowImages[i] = nullptr;
  }
}

// Unlike LoadGamePictures, it gives the caller no word on whether the files were loaded.
void LoadGameSounds() {
  for (const SoundEntry& entry : Sounds) {
    gamedev::LoadSoundSlot(entry.slot, entry.path);
  }
  char path[32];
  for (int i = 0; i < AmbientSounds; ++i) {
    std::snprintf(path, sizeof path, "DAT\\env%d.wav", i + 1);
    gamedev::LoadSoundSlot(AmbientSlotFirst + i, path);
  }
}

}  // namespace game

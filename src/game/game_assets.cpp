#include "game/game_assets.h"

#include "gamedev/bmp_loader.h"
#include "gamedev/game_image.h"
#include "gamedev/sound.h"

#include <cstdio>

GameImage* GameOverImage = nullptr;
GameImage* ScoreImage = nullptr;
GameImage* UpImage = nullptr;
GameImage* DownImage = nullptr;
GameImage* LeftImage = nullptr;
GameImage* RightImage = nullptr;
GameImage* ShadowImage = nullptr;
GameImage* StoneImage = nullptr;
GameImage* Add5Image = nullptr;
GameImage* Add10Image = nullptr;
GameImage* Add15Image = nullptr;
GameImage* Add30Image = nullptr;
GameImage* LifeUpImage = nullptr;
GameImage* WormImage = nullptr;
GameImage* WormGlowImages[WormFrameCount] = {};
GameImage* WormShadowImages[WormFrameCount] = {};

Texture BeanTexture;
Texture BrightTexture;

namespace {

struct PictureEntry {
  GameImage** image;
  const char* path;
};

const PictureEntry Pictures[] = {
    {&GameOverImage, "DAT\\gameover.bmp"},
    {&ScoreImage, "DAT\\score.bmp"},
    {&UpImage, "DAT\\up.bmp"},
    {&DownImage, "DAT\\down.bmp"},
    {&LeftImage, "DAT\\left.bmp"},
    {&RightImage, "DAT\\right.bmp"},
    {&ShadowImage, "DAT\\shadow.bmp"},
    {&StoneImage, "DAT\\stone.bmp"},
    {&Add5Image, "DAT\\add5.bmp"},
    {&Add10Image, "DAT\\add10.bmp"},
    {&Add15Image, "DAT\\add15.bmp"},
    {&Add30Image, "DAT\\add30.bmp"},
    {&LifeUpImage, "DAT\\lifeup.bmp"},
    {&WormImage, "DAT\\worm.bmp"},
};

struct SoundEntry {
  int slot;
  const char* path;
};

const SoundEntry Sounds[] = {
    {0, "DAT\\loop.wav"},      {1, "DAT\\drop.wav"},      {2, "DAT\\eat.wav"},
    {3, "DAT\\freeze.wav"},    {4, "DAT\\popo.wav"},      {5, "DAT\\die.wav"},
    {6, "DAT\\thunder1.wav"},  {7, "DAT\\rainloop.wav"},  {8, "DAT\\thunder2.wav"},
    {10, "DAT\\beat.wav"},     {11, "DAT\\fade.wav"},     {12, "DAT\\laser.wav"},
    {13, "DAT\\warp.wav"},     {21, "DAT\\speedup.wav"},  {22, "DAT\\speedown.wav"},
    {23, "DAT\\lifeup.wav"},   {99, "DAT\\start.wav"},
};

constexpr int AmbientSlotFirst = 101;
constexpr int AmbientSounds = 14;

}  // namespace

bool LoadGamePictures() {
  bool allLoaded = true;
  for (const PictureEntry& entry : Pictures) {
    FreeGameImage(*entry.image);
    *entry.image = LoadBmpImage(entry.path);
    allLoaded = allLoaded && *entry.image != nullptr;
  }
  char path[32];
  for (int i = 0; i < WormFrameCount; ++i) {
    std::snprintf(path, sizeof path, "DAT\\wormb%d.bmp", i + 1);
    FreeGameImage(WormGlowImages[i]);
    WormGlowImages[i] = LoadBmpImage(path);
    std::snprintf(path, sizeof path, "DAT\\wormd%d.bmp", i + 1);
    FreeGameImage(WormShadowImages[i]);
    WormShadowImages[i] = LoadBmpImage(path);
    allLoaded = allLoaded && WormGlowImages[i] != nullptr && WormShadowImages[i] != nullptr;
  }
  return allLoaded;
}

void FreeGamePictures() {
  for (const PictureEntry& entry : Pictures) {
    FreeGameImage(*entry.image);
    *entry.image = nullptr;
  }
  for (int i = 0; i < WormFrameCount; ++i) {
    FreeGameImage(WormGlowImages[i]);
    WormGlowImages[i] = nullptr;
    FreeGameImage(WormShadowImages[i]);
    WormShadowImages[i] = nullptr;
  }
}

void LoadGameSounds() {
  for (const SoundEntry& entry : Sounds) {
    LoadSoundSlot(entry.slot, entry.path);
  }
  char path[32];
  for (int i = 0; i < AmbientSounds; ++i) {
    std::snprintf(path, sizeof path, "DAT\\env%d.wav", i + 1);
    LoadSoundSlot(AmbientSlotFirst + i, path);
  }
}

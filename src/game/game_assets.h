#pragma once
// The pictures, textures and sounds a game session loads, and the tables
// that name their files. The sounds go into the sound slots of the game
// devices.

#include "gamedev/texture.h"

struct GameImage;

inline constexpr int WormFrameCount = 8;

// The pictures and textures of a session, one instance, Assets; a picture
// not loaded is null.
struct GameAssetsData {
  GameImage* GameOverImage;
  GameImage* ScoreImage;
  GameImage* UpImage;
  GameImage* DownImage;
  GameImage* LeftImage;
  GameImage* RightImage;
  GameImage* ShadowImage;
  GameImage* StoneImage;
  GameImage* Add5Image;
  GameImage* Add10Image;
  GameImage* Add15Image;
  GameImage* Add30Image;
  GameImage* LifeUpImage;
  GameImage* WormImage;
  GameImage* WormGlowImages[WormFrameCount];    // wormb1..wormb8
  GameImage* WormShadowImages[WormFrameCount];  // wormd1..wormd8
  GameImage* backgroundImage;                   // the one of Arena.backgroundIndex

  Texture BeanTexture;
  Texture BrightTexture;
};

// The pictures are owned here: whoever puts the record back (Assets = {})
// frees them first, as FreeGamePictures and ShutdownGame do.
extern GameAssetsData Assets;

// Loads every picture of the table; false if any one failed (the others
// are loaded all the same).
bool LoadGamePictures();
void FreeGamePictures();
// Loads every sound of the table into its slot; a missing file leaves its
// slot empty.
void LoadGameSounds();

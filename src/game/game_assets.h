#pragma once
// The pictures, textures and sounds a game session loads, and the tables
// that name their files. The sounds go into the sound slots of the game
// devices.

#include "gamedev/texture.h"

namespace gamedev {
struct GameImage;
}  // namespace gamedev

namespace game {

inline constexpr int WormFrameCount = 8;

// The pictures and textures of a session, one instance, Assets; a picture
// not loaded is null.
struct GameAssetsData {
  gamedev::GameImage* GameOverImage;
  gamedev::GameImage* ScoreImage;
  gamedev::GameImage* UpImage;
  gamedev::GameImage* DownImage;
  gamedev::GameImage* LeftImage;
  gamedev::GameImage* RightImage;
  gamedev::GameImage* ShadowImage;
  gamedev::GameImage* StoneImage;
  gamedev::GameImage* Add5Image;
  gamedev::GameImage* Add10Image;
  gamedev::GameImage* Add15Image;
  gamedev::GameImage* Add30Image;
  gamedev::GameImage* LifeUpImage;
  gamedev::GameImage* WormImage;
  gamedev::GameImage* WormGlowImages[WormFrameCount];    // wormb1..wormb8
  gamedev::GameImage* WormShadowImages[WormFrameCount];  // wormd1..wormd8
  gamedev::GameImage* backgroundImage;                   // the one of Arena.backgroundIndex

  gamedev::Texture BeanTexture;
  gamedev::Texture BrightTexture;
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

}  // namespace game

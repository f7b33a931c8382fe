#pragma once
// The pictures, textures and sounds a game session loads, and the tables
// that name their files.

#include "gamedev/texture.h"

struct GameImage;

extern GameImage* GameOverImage;
extern GameImage* ScoreImage;
extern GameImage* UpImage;
extern GameImage* DownImage;
extern GameImage* LeftImage;
extern GameImage* RightImage;
extern GameImage* ShadowImage;
extern GameImage* StoneImage;
extern GameImage* Add5Image;
extern GameImage* Add10Image;
extern GameImage* Add15Image;
extern GameImage* Add30Image;
extern GameImage* LifeUpImage;
extern GameImage* WormImage;
inline constexpr int WormFrameCount = 8;
extern GameImage* WormGlowImages[WormFrameCount];    // wormb1..wormb8
extern GameImage* WormShadowImages[WormFrameCount];  // wormd1..wormd8

extern Texture BeanTexture;
extern Texture BrightTexture;

// Loads every picture of the table; false if any one failed (the others
// are loaded all the same).
bool LoadGamePictures();
void FreeGamePictures();
// Loads every sound of the table into its slot; a missing file leaves its
// slot empty.
void LoadGameSounds();

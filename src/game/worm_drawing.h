#pragma once
// The worm's pictures, drawn into ScenePlane: shadows, the glow the head
// sheds when the light is low, the glowing segments and the head with its
// face; after death the still body, then the dissolve from head to tail.

// The living worm.
namespace game {

void DrawWormShadows();
void DrawHeadLight();
void DrawWorm();
// Relaxes, looks around, chews, then draws the face turned to the way the
// head goes.
void DrawHead();

// The dead (or abandoned) worm. The end of the dissolve ends the death
// countdown of the game flow.
void DrawDyingShadows();
void DrawDyingHeadLight();
void DrawDyingWorm();

// Half the size of the head's glow at a light level; 0 when no glow is drawn.
int HeadGlowHalfSize(int light);

}  // namespace game

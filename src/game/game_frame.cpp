// The tutorial's captions over a composed frame. The frame itself is composed
// in play_frame.cpp.

#include "game/tutorial.h"

void TutorialCaptions() {
  // The captions come with the tutorial's drawing; until then none are drawn.
}

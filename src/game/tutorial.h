#pragma once
// The self-playing tutorial: a script keyed to tickCount presses the keys,
// drops chosen beans into chosen cells, holds the game still at the
// interesting moments and writes captions over the picture.

// Before the game state of every tutorial tick: the player's keys are
// discarded and the script's own are pressed.
namespace game {

void TutorialInput();
// Consulted at every bean placement; true when the script placed the bean.
bool TutorialBean();
// After the game state (or in its place while frozen), before the frame is
// shown.
void TutorialCaptions();
// The green "TUTORIAL" in the bottom right corner, drawn onto the blended
// picture (between BlendFrame and ShowFrame) over the whole plane, so it
// stays sharp; the game's clip is kept and the mark's colour stays set.
void DrawTutorialMark();

}  // namespace game

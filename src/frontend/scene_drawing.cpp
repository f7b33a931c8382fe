/*
 * Tests the pointer against a text's box and starts a frame by clearing the screen canvas before
 * the scene's picture goes over it.
 */
#include "frontend/scene_drawing.h"

#include "shell/shell_state.h"
#include "shell/front_end_screen.h"
#include "media/canvas.h"

bool PointerWithin(int32_t x, int32_t y, int32_t w, int32_t h) {
  return x <= InputState.mouseX && InputState.mouseX < x + w && y <= InputState.mouseY &&
         InputState.mouseY < y + h;
}

void DrawOnWhite(Canvas* picture) {
  FillCanvas(&ScreenCanvas, ColourWhite);
  DrawCanvas(picture, &ScreenCanvas, KeepField, KeepField, KeepField, KeepField, KeepField, KeepField);
}

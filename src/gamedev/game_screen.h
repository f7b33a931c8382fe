#pragma once
// The game's screen. Each composed 400 x 300 frame is shown at twice
// its size, 800 x 600, with an afterglow: three quarters of the new frame
// over one quarter of the picture shown before it.
//
// The picture goes out through the display surfaces of the main window,
// windowed or full screen as WindowedFlag says: 32 bits where the window's
// framebuffer has them, else 16 bits (5-6-5 or 5-5-5) through the two tables.
// Only the rows that changed since the last frame are doubled and sent.

#include "gamedev/draw.h"

#include <cstdint>

namespace gamedev {

// Non-zero: window mode; zero: full screen. Set by the scene before
// OpenGameDevices; 1 at program start.
extern uint32_t WindowedFlag;

// 32 or 16: the depth of the screen obtained.
extern uint32_t ScreenBits;
// 16-bit screen only: 5 bits of green.
extern bool Is555;
// 16-bit conversion: a pixel p becomes RedTable[p >> 16] +
// GreenBlueTable[p & 0xFFFF].
extern uint16_t RedTable[65536];
extern uint16_t GreenBlueTable[65536];

// Sets up the screen in the mode of WindowedFlag and clears DrawPlane and
// DisplayPlane.
bool OpenGameScreen();
// Releases the screen; safe when there is none.
void ReleaseScreenObjects();
// A frame is presented in two steps, so that the game can draw onto the
// blended picture between them (its marks stay sharp there). BlendFrame:
// the afterglow of DrawPlane into DisplayPlane; it moves on every frame,
// even one that cannot be shown. ShowFrame: DisplayPlane doubled into the
// screen where it changed and sent; the game then draws on into DrawPlane.
void BlendFrame();
void ShowFrame();
// Both, for a frame with nothing drawn between them.
void PresentFrame();
// Sets all 120,000 pixels of a plane to zero.
void ClearFramePlane(FramePlane* plane);

}  // namespace gamedev

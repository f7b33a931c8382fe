#pragma once
// The game's screen and the start-up and shut-down of all game devices
// (screen, keyboard, sound). Each composed 400 x 300 frame is shown at twice
// its size, 800 x 600, with an afterglow: three quarters of the new frame
// over one quarter of the picture shown before it.
//
// The picture goes out through the display surfaces of the main window,
// windowed or full screen as WindowedFlag says: 32 bits where the window's
// framebuffer has them, else 16 bits (5-6-5 or 5-5-5) through the two tables.
// Only the rows that changed since the last frame are doubled and sent.

#include "gamedev/draw.h"

#include <cstdint>

// Non-zero: window mode; zero: full screen. Set by the scene before
// OpenGameDevices; 1 at program start.
extern uint32_t WindowedFlag;
// The pending error text of the game devices and the game core; empty when
// there is none. The game core's shut-down shows it.
extern char GameErrorText[256];
// Replaces GameErrorText as a whole (cut to 255 characters).
void StoreGameErrorText(const char* text);

// 32 or 16: the depth of the screen obtained.
extern uint32_t ScreenBits;
// 16-bit screen only: 5 bits of green.
extern bool Is555;
// 16-bit conversion: a pixel p becomes RedTable[p >> 16] +
// GreenBlueTable[p & 0xFFFF].
extern uint16_t RedTable[65536];
extern uint16_t GreenBlueTable[65536];

// Copies of the settings "GameSpeed" (steps per second) and "Sound" (1 on)
// for the game core; 15 and 1 at program start.
extern uint32_t GameSpeed;
extern uint32_t SoundSwitch;
// Set by a successful start-up; the game scene compares it every frame
// with the application's active state and calls SetKeyboardActive when the
// two differ.
extern bool KeyboardActiveFlag;

// Screen, keyboard, sound, the game core's InitGame, the settings. False with
// the reason in GameErrorText.
bool OpenGameDevices();
// The game core's ShutdownGame, sound, keyboard, screen, the settings stored
// back. Always completes.
void CloseGameDevices();
// Sets up the screen in the mode of WindowedFlag and clears DrawPlane and
// DisplayPlane.
bool OpenGameScreen();
// Releases the screen; safe when there is none.
void ReleaseScreenObjects();
// Turns window mode into full screen or back; closes all game devices when
// the screen cannot be set up again.
void SwitchWindowMode();
// Shows DrawPlane, once per game step.
void PresentFrame();
// Sets all 120,000 pixels of a plane to zero.
void ClearFramePlane(FramePlane* plane);

#pragma once
// The game devices as one set: the processor check, the screen, the
// keyboard, the sound and the game core's start-up, opened in that order
// with the settings read, and closed in reverse with the settings stored
// back. Also the error text that the devices and the game core leave for the
// end of a session.

#include <cstdint>

namespace gamedev {

// The pending error text of the game devices and the game core; empty when
// there is none. The game core's shut-down shows it.
extern char GameErrorText[256];
// Replaces GameErrorText as a whole (cut to 255 characters).
void StoreGameErrorText(const char* text);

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
// Turns window mode into full screen or back; closes all game devices when
// the screen cannot be set up again.
void SwitchWindowMode();

}  // namespace gamedev

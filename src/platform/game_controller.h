#pragma once
// Game controllers: a pad plays the game and drives the menus as the
// keyboard and the mouse do, so nothing above this layer knows of them.
//
// Through SDL's game-controller interface, so every pad SDL has a mapping
// for reads the same. The pad and the left stick are the arrow keys, A is
// Enter, Start is Space (pause), Back is Backspace and B is Esc. They are
// made into the window system's own key events, so they reach the window as
// key messages and, during a game, the keyboard device by scan code: the
// game's rules are unchanged. In the menus (while no game runs: no keyboard
// device exists) the left stick moves the mouse pointer, and A is Enter
// there too, which chooses the button the keys lit or, with none, the one
// under the pointer, as a click would.
//
// Whatever a controller holds when the game starts or ends stays silent in
// the new mode until it is let go, so the A that chose Play is not also
// an Enter in the game. Controllers plugged in while the program runs work
// at once; one pulled out lets go of everything it held.

#include <cstdint>

namespace plat {

// What a controller holds, in the terms of the mapping.
struct PadState {
  bool a = false, b = false, back = false, start = false;
  bool padUp = false, padDown = false, padLeft = false, padRight = false;
  int16_t leftX = 0, leftY = 0;  // SDL's stick axes, y grows downwards
};

// The keys and the pointer button a controller stands for, as bits.
enum PadOutput : uint32_t {
  PadKeyUp = 1u << 0,
  PadKeyDown = 1u << 1,
  PadKeyLeft = 1u << 2,
  PadKeyRight = 1u << 3,
  PadKeyEnter = 1u << 4,
  PadKeySpace = 1u << 5,
  PadKeyBackspace = 1u << 6,
  PadKeyEscape = 1u << 7,
  PadMenuEnter = 1u << 8,  // A in the menus: Enter as well, but held apart from the game's
};

enum class PadMode { Game, Menus };

// The stick as arrow keys: one direction at a time, the one it leans to
// most, once it leans past the press threshold; held until it comes back
// under the release threshold (so a stick resting near the threshold does
// not chatter).
inline constexpr int StickPressThreshold = 16000;
inline constexpr int StickReleaseThreshold = 10000;
// The stick as the pointer: still inside the dead zone, full speed at full
// tilt (picture pixels a second, 800 x 600 picture), growing with the square
// of the lean so that small moves are fine ones.
inline constexpr int StickDeadZone = 6000;
inline constexpr double PointerFullSpeed = 800.0;

// The stick's arrow direction (one of the PadKey arrow bits, or 0), given
// the direction it held before.
uint32_t StickDirection(int16_t x, int16_t y, uint32_t heldBefore);

// What the controller stands for in the mode. `stickDirection` is the
// stick's arrow direction (StickDirection), used in the game only.
uint32_t PadOutputs(const PadState& pad, PadMode mode, uint32_t stickDirection);

// The pointer's speed along one stick axis, picture pixels a second.
double PointerSpeed(int16_t axis);

// Takes the controller events out of SDL's queue and puts the key and mouse
// events they stand for in their place; moves the pointer while the stick
// leans. Called by the window's event pump after the window system was
// asked for news, before the queue is read. Opens the controller subsystem
// on first use; does nothing while there is no main window.
void PumpGameControllers();

// The controllers open now.
int OpenGameControllerCount();

// True while a leaning stick moves the pointer: it moves on with the time
// and not with events, so a wait for messages must pump again every few
// milliseconds meanwhile.
bool StickMovesPointer();

}  // namespace plat

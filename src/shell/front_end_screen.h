#pragma once
// The front-end screen: the picture the logo, menu and settings scenes draw
// into, and the display that shows it. The shell calls in at fixed points:
// the end of start-up, the end of every tick that ran the scenes, Alt+Enter,
// shutdown and exit; the game scenes hand the window over when a game starts
// and take it back when it ends.

#include <cstdint>

#include "media/canvas.h"

namespace shell {

// The picture the front-end scenes draw into: the display's size (800 x 600),
// made at start-up and kept for the whole run.
extern media::Canvas ScreenCanvas;

// True while the front end owns the display: only then is the picture
// presented and does Alt+Enter switch the display.
extern bool FrontEndDisplay;

// End of start-up: opens the display at the application's size and first
// mode (windowed), which shows the window, and the screen picture, all
// black. The size is kept for Alt+Enter. false ends the program.
bool StartUpHook(int32_t width, int32_t height, bool windowed);
// End of every tick that ran the scenes. False when the screen already
// showed the picture and nothing was sent; true when something was, or when
// the front end has no display to tell.
bool PresentHook();
// Alt+Enter (WM_SYSKEYDOWN with VK_RETURN): switches between a window and
// full screen.
void AltEnterHook();
// End of shutdown: releases the picture and the display; safe twice.
void ShutdownHook();
// WM_DESTROY, after shutdown: the box with the run's last error, if any.
void ExitHook();
// The display lost for good: stores the display's mode and the window's
// size as they were last known, asking the window system nothing.
void LostDisplayHook();
// Start of a game scene's Enter: puts the display into the wanted mode and
// gives it up for the game's own screen; its recorded mode and size stay.
void HandOverHook(bool wantWindowed);
// A game scene's Leave, after the game's screen is closed: stores the
// display's mode, opens the display again when `reopen`, and returns whether
// it is windowed.
bool TakeBackHook(bool reopen);
// Opens the display in the wanted mode at its recorded size; when that mode
// cannot be had, the other one. The fallback's result is not needed: a
// display that opens in neither mode just presents nothing.
void OpenDisplayOrFallBack(bool windowed);
// Every scene's Enter: puts the display into the stored mode; nothing is
// opened when it is already in it.
void ApplyWindowedMode(bool wantWindowed);
// The program became the active one (WM_ACTIVATEAPP): when a front-end scene
// runs without the front end's display (the focus went in the moment
// between a tutorial's end and the menu, so the take-back did not reopen
// it), the display opens in its recorded mode and the front end has the
// window again.
void ActivateHook();

}  // namespace shell

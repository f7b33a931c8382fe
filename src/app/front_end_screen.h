#pragma once
// The front-end screen: the picture the logo, menu and settings scenes draw
// into, and the display that shows it. The shell calls in at fixed points:
// the end of start-up, the end of every tick that ran the scenes, Alt+Enter,
// shutdown and exit; the game scenes hand the window over when a game starts
// and take it back when it ends.

// True while the front end owns the display: only then is the picture
// presented and does Alt+Enter switch the display.
extern bool FrontEndDisplay;

// End of start-up: opens the display (windowed) and the screen picture,
// which shows the window. false ends the program.
bool StartUpHook();
// End of every tick that ran the scenes.
void PresentHook();
// Alt+Enter (WM_SYSKEYDOWN with VK_RETURN): switches between a window and
// full screen.
void AltEnterHook();
// End of shutdown: releases the picture and the display; safe twice.
void ShutdownHook();
// WM_DESTROY, after shutdown: the box with the run's last error, if any.
void ExitHook();
// Start of a game scene's Enter: puts the display into the wanted mode and
// gives it up for the game's own screen.
void HandOverHook(bool wantWindowed);
// A game scene's Leave, after the game's screen is closed: stores the
// display's mode, opens the display again when `reopen`, and returns whether
// it is windowed.
bool TakeBackHook(bool reopen);
// Every scene's Enter: puts the display into the stored mode.
void ApplyWindowedMode(bool wantWindowed);

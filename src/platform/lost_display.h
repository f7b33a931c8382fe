#pragma once
// The window system's connection lost for good (the X server ended, a
// remote session dropped). Nothing that needs the display can be done any
// more, the window cannot even be closed, and Xlib's own answer is to end the
// process with exit() from inside whichever call met the loss, with every
// scene still holding its pictures and fonts. Instead the program is told:
// the handler set here stores what needs no display, a line on standard
// error says what happened, and the process ends at once with
// LostDisplayExitCode, running no destructors and no exit handlers.

namespace plat {

inline constexpr int LostDisplayExitCode = 1;

// What is stored when the display is lost. It runs inside the window
// system's call that met the loss: it may write files, but must not touch the
// window system, SDL's video or anything that draws.
void SetLostDisplayHandler(void (*storeWhatCan)());

// Watches the window system's connection; called once SDL's video is open.
// Only X11 is watched (under Wayland SDL reports the loss as a quit).
void WatchForLostDisplay();

// What the loss of the display does, called by the watch: the handler, the
// line, the end. Never returns.
[[noreturn]] void EndForLostDisplay();

}  // namespace plat

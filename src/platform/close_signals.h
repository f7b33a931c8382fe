#pragma once
// The signals that ask the program to close: SIGHUP (its terminal closed, a
// logout), SIGINT and SIGTERM. Once caught, each one closes the program as
// closing its window does: the main window gets WM_CLOSE at the next look at
// the queue (as soon as there is a window), and a loop waiting for a message
// is woken for it. Message boxes are no longer shown then, only written to
// standard error: nobody may be there to close them.
//
// Whatever the program is doing when the signal comes, start-up included,
// it ends within CloseGraceMs: should it still run then (stuck in a call
// that does not return), a line on standard error says so and the signal
// ends the process as if it had never been caught.

namespace plat {

inline constexpr int CloseGraceMs = 2000;

// Installs the handlers and the watch that keeps the grace time. Called
// first thing, before SDL starts: SDL then leaves the handlers alone. A
// signal ignored by whoever started the program (nohup's SIGHUP) stays
// ignored.
void CatchCloseSignals();

// The first signal caught; 0 while none has been.
int CloseSignalCaught();

// The signal caught once, for the one who turns it into a close; 0 after.
int TakeCloseSignal();

// Ends the process by `signal`, with its default handling, so that whoever
// started it sees it end by that signal. For a program that has finished its
// own tidying after a close signal.
[[noreturn]] void EndBySignal(int signal);

// Tests: the default handling back, the watch stopped, nothing caught.
void ForgetCloseSignals();

}  // namespace plat

#pragma once
// One copy of the program at a time. The first copy holds a lock file in
// $XDG_RUNTIME_DIR (in /tmp, with the user id in its name, where that is
// unset) and listens on a socket beside it; a later copy finds the lock
// taken, knocks on the socket, which brings the first copy's window to the
// front, and is told to stop.

#include <string>

namespace plat {

// True when this is the only copy of the program `name`: the lock is now
// held until ReleaseSingleInstance or the end of the process, and wake-ups
// from later copies raise the main window. False when another copy holds
// it; that copy has been asked to come to the front.
bool ClaimSingleInstance(const char* name);
void ReleaseSingleInstance();

// Where the lock file and the socket of `name` live.
std::string SingleInstanceLockPath(const char* name);
std::string SingleInstanceSocketPath(const char* name);

}  // namespace plat

#pragma once
// One copy of the program at a time. The first copy holds a lock file in a
// folder of the user's own and listens on a socket beside it; a later copy
// finds the lock taken, knocks on the socket, which brings the first copy's
// window to the front, and is told to stop. The folder is $XDG_RUNTIME_DIR
// when that is the user's own (a folder, not a link, owned by the user and
// closed to everyone else), else /tmp/<name in lower case>-UID, made so and
// checked the same way. Where there is no such folder the program runs
// without single-instance handling: someone else's file never keeps it from
// starting.

#include <string>

namespace plat {

// True when this is the only copy of the program `name`: the lock is now
// held until ReleaseSingleInstance or the end of the process, and wake-ups
// from later copies raise the main window. False when another copy holds
// it; that copy has been asked to come to the front.
bool ClaimSingleInstance(const char* name);
void ReleaseSingleInstance();

// The folder of the lock and the socket, made when it is the /tmp one and
// missing; empty when there is none of the user's own.
std::string SingleInstanceFolder(const char* name);
// Where the lock file and the socket of `name` live; empty without a folder.
std::string SingleInstanceLockPath(const char* name);
std::string SingleInstanceSocketPath(const char* name);

// Makes `path` a folder of mode 0700 when nothing is there; true when it is
// then a folder of the user's own (not a link, owned by the user, closed to
// everyone else).
bool MakeOwnFolder(const std::string& path);

}  // namespace plat

#pragma once
// Files: game paths and the program's folder.
//
// Paths inside the game are written the Windows way, with backslashes and in
// any case ("Dat\Image.xpf", "DAT\bg00.bmp"). They are relative to the
// program's folder, which start-up makes the current directory.

#include <string>
#include <string_view>

namespace plat {

// Turns a game path into a host path: '\' becomes '/', and where the exact
// name does not exist each component is matched without regard to case, so
// "Dat" and "DAT" are one folder. Components that match nothing are kept as
// written, so the result names the file a create would make.
std::string MapGamePath(std::string_view gamePath);

// The folder that holds the running program (from /proc/self/exe), without
// a trailing slash; empty when it cannot be found.
std::string ProgramFolder();

// Makes the program's folder the current directory. False when it cannot.
bool EnterProgramFolder();

}  // namespace plat

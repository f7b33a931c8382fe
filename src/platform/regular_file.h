#pragma once
// Reading a file that must be an ordinary one: a pipe, a device or a folder
// in its place is refused at once instead of waited on or read without end.

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace plat {

// Opens `path` for reading only when it is a regular file, and without
// waiting: a pipe in its place is not opened (and one put there between the
// look and the open does not block it); -1 for anything else, with errno
// ENOENT or ENOTDIR when nothing is there, EISDIR for a folder and EINVAL for
// another kind of file, whose kind `status` then holds.
int OpenRegularFile(const std::string& path, struct stat& status);

// Reads the open file to its end, at most `limit` bytes; false on a read
// error, or with errno EFBIG for a longer file.
bool ReadAll(int fd, size_t limit, std::string& bytes);

}  // namespace plat

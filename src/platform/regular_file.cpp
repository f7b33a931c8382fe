/*
 * Opens a path only if it is a regular file, checking its kind both before and after the open, and
 * reads a descriptor into a string up to a limit.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

int OpenRegularFile(const std::string& path, struct stat& status) {
  if (::stat(path.c_str(), &status) != 0) {
    return -1;
  }
  if (!S_ISREG(status.st_mode)) {
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

bool ReadAll(int fd, size_t limit, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) {
      return true;
    }
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    // Checked before appending, so a refused block leaves the earlier ones in `bytes`; whatever
    // `bytes` held on entry counts towards the limit.
    if (bytes.size() + size_t(got) > limit) {
      errno = EFBIG;
      return false;
    }
    bytes.append(buffer, size_t(got));
  }
}

}  // namespace plat

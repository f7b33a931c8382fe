// The settings file on disk: read whole, replaced whole through a temporary
// file, and an unreadable one kept aside.

#include "platform/regular_file.h"
#include "platform/settings_file_parts.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

namespace {

// Makes every folder of `path` that is missing; failures show up when the
// file is written.
void MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0700);
  }
  ::mkdir(path.c_str(), 0700);
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// A new file of our own at `temporary`, never through a link or into a file
// someone put there: whatever has the name (a link planted there, or a file
// of an earlier writer that had our process number) goes first.
int CreateTemporary(const std::string& temporary) {
  constexpr int Flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temporary.c_str(), Flags, 0600);
  if (fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0) {
    fd = ::open(temporary.c_str(), Flags, 0600);
  }
  return fd;
}

// Writes `text` whole to a temporary file beside `path`, then renames it
// over `path`, so a reader sees either the old file or the new, never half.
// 0, or the errno of the step that failed.
int ReplaceFileText(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  const int fd = CreateTemporary(temporary);
  if (fd < 0) {
    return errno;
  }
  int error = WriteAll(fd, text) && ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && error == 0) {
    error = errno;
  }
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::unlink(temporary.c_str());
  }
  return error;
}

// A writer killed between making its temporary file and renaming it leaves
// the file behind under its process number; once that process is gone, the
// file is nobody's.
void RemoveStaleTemporaries(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp";
  DIR* const listing = ::opendir(folder.c_str());
  if (listing == nullptr) {
    return;
  }
  while (const dirent* const entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size() ||
        name.find_first_not_of("0123456789", prefix.size()) != std::string::npos || name.size() > prefix.size() + 9) {
      continue;
    }
    const pid_t writer = static_cast<pid_t>(std::stol(name.substr(prefix.size())));
    if (writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH) {
      ::unlink((folder + "/" + name).c_str());
    }
  }
  ::closedir(listing);
}

// Copies the bytes of a regular file, however many, to `copy`.
bool CopyFileBytes(const std::string& path, const std::string& copy) {
  struct stat status;
  const int in = OpenRegularFile(path, status);
  if (in < 0) {
    return false;
  }
  std::string bytes;
  const bool read = ReadAll(in, size_t(-1), bytes);
  ::close(in);
  return read && ReplaceFileText(copy, bytes) == 0;
}

}  // namespace

FileRead ReadSettingsText(const std::string& path, std::string& text) {
  text.clear();
  struct stat status;
  const int fd = OpenRegularFile(path, status);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      return FileRead::Missing;
    }
    return errno == EISDIR ? FileRead::Folder : FileRead::Unreadable;
  }
  const bool read = size_t(status.st_size) <= MaxSettingsFileBytes && ReadAll(fd, MaxSettingsFileBytes, text);
  ::close(fd);
  if (!read || text.find('\0') != std::string::npos) {
    text.clear();
    return FileRead::Unreadable;
  }
  return FileRead::Read;
}

int ReplaceFile(const std::string& path, const std::string& text) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    MakeFolders(path.substr(0, slash));
  }
  const int error = ReplaceFileText(path, text);
  if (error == 0) {
    RemoveStaleTemporaries(path);
  }
  return error;
}

// So a high score in a file we could not read is not lost for good. A second
// name for the same file is enough; where the file system has none, its bytes
// are copied.
bool KeepDamagedFile(const std::string& path) {
  const std::string kept = path + ".damaged";
  const std::string link = kept + ".tmp" + std::to_string(::getpid());
  ::unlink(link.c_str());
  if (::link(path.c_str(), link.c_str()) == 0 && ::rename(link.c_str(), kept.c_str()) == 0) {
    return true;
  }
  ::unlink(link.c_str());
  return CopyFileBytes(path, kept);
}

}  // namespace plat

// The settings file on disk: read whole, replaced whole through a temporary
// file, and an unreadable one kept aside.

#include "platform/settings_file_parts.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace plat {

namespace {

constexpr size_t MaxFileBytes = 1 << 20;  // far beyond any settings file we write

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

// Writes `text` whole to a temporary file beside `path`, then renames it
// over `path`, so a reader sees either the old file or the new, never half.
bool ReplaceFileText(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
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

// Copies the file's bytes, however many, to `copy`.
bool CopyFileBytes(const std::string& path, const std::string& copy) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    return false;
  }
  std::string bytes;
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(in, buffer, sizeof buffer)) != 0) {
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      ::close(in);
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(in);
  return ReplaceFileText(copy, bytes);
}

}  // namespace

FileRead ReadSettingsText(const std::string& path, std::string& text) {
  text.clear();
  FILE* const file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
  }
  char buffer[4096];
  size_t got;
  bool ok = true;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (text.size() + got > MaxFileBytes) {
      ok = false;
      break;
    }
    text.append(buffer, got);
  }
  if (std::ferror(file)) {
    ok = false;
  }
  std::fclose(file);
  if (!ok || text.find('\0') != std::string::npos) {
    text.clear();
    return FileRead::Unreadable;
  }
  return FileRead::Read;
}

void ReplaceFile(const std::string& path, const std::string& text) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    MakeFolders(path.substr(0, slash));
  }
  if (ReplaceFileText(path, text)) {
    RemoveStaleTemporaries(path);
  }
}

// So a high score in a file we could not read is not lost for good. A second
// name for the same file is enough; where the file system has none, its bytes
// are copied.
void KeepDamagedFile(const std::string& path) {
  const std::string kept = path + ".damaged";
  const std::string link = kept + ".tmp" + std::to_string(::getpid());
  ::unlink(link.c_str());
  bool done = ::link(path.c_str(), link.c_str()) == 0 && ::rename(link.c_str(), kept.c_str()) == 0;
  if (!done) {
    ::unlink(link.c_str());
    done = CopyFileBytes(path, kept);
  }
  if (done) {
    std::fprintf(stderr,
                 "nibblestar: the settings file %s could not be read; it is kept as %s"
                 " and a new one takes its place\n",
                 path.c_str(), kept.c_str());
  } else {
    std::fprintf(stderr,
                 "nibblestar: the settings file %s could not be read, nor kept aside;"
                 " a new one takes its place\n",
                 path.c_str());
  }
}

}  // namespace plat

#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/sdl_window.h"

namespace plat {

namespace {

int lockFd = -1;
int listenFd = -1;
int stopPipe[2] = {-1, -1};
// Made on the heap so that a process ending without ReleaseSingleInstance
// does not meet a running thread in a static destructor.
std::thread* listener = nullptr;
std::string heldSocketPath;

// A folder nobody else can put anything in: the path itself a folder (not a
// link to one), owned by this user, closed to everyone else.
bool IsOwnFolder(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
         (status.st_mode & 077) == 0;
}

// "<folder>/<name>", or empty when there is no folder of the user's own.
std::string RuntimeBase(const char* name) {
  const std::string folder = SingleInstanceFolder(name);
  return folder.empty() ? "" : folder + "/" + name;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The second copy's knock: connect and send one byte. The first copy may
// still be starting and not listening yet; then there is nobody to raise.
void KnockOnFirstCopy(const std::string& socketPath) {
  sockaddr_un address;
  if (!FillAddress(socketPath, address)) {
    return;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return;
  }
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    const char knock = '!';
    [[maybe_unused]] const ssize_t sent = ::send(fd, &knock, 1, MSG_NOSIGNAL);
  }
  ::close(fd);
}

// Runs beside the window's thread: every knock is handed to the window as a
// wake-up. Ends when the stop pipe is written.
void Listen(int socketFd, int stopFd) {
  for (;;) {
    pollfd waits[2] = {{socketFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    if (waits[1].revents != 0) {
      return;
    }
    if ((waits[0].revents & POLLIN) != 0) {
      const int client = ::accept4(socketFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) {
        ::close(client);
        PostWakeUp();
      }
    }
  }
}

bool StartListening(const std::string& socketPath) {
  sockaddr_un address;
  if (!FillAddress(socketPath, address)) {
    return false;
  }
  ::unlink(socketPath.c_str());  // left by a copy that ended without cleaning up; we hold the lock
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return false;
  }
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0 ||
      ::pipe2(stopPipe, O_CLOEXEC) != 0) {
    ::close(fd);
    return false;
  }
  listenFd = fd;
  listener = new std::thread(Listen, listenFd, stopPipe[0]);
  heldSocketPath = socketPath;
  return true;
}

}  // namespace

bool MakeOwnFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) {
    // Just made, so ours: the mask of the process may have taken our own
    // rights away.
    ::chmod(path.c_str(), 0700);
  }
  return IsOwnFolder(path);
}

std::string SingleInstanceFolder(const char* name) {
  const char* const runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && IsOwnFolder(runtime)) {
    return runtime;
  }
  std::string folder = "/tmp/";
  for (const char* c = name; *c != '\0'; ++c) {
    folder += *c >= 'A' && *c <= 'Z' ? char(*c - 'A' + 'a') : *c;
  }
  folder += '-';
  folder += std::to_string(::geteuid());
  return MakeOwnFolder(folder) ? folder : "";
}

std::string SingleInstanceLockPath(const char* name) {
  const std::string base = RuntimeBase(name);
  return base.empty() ? "" : base + ".lock";
}

std::string SingleInstanceSocketPath(const char* name) {
  const std::string base = RuntimeBase(name);
  return base.empty() ? "" : base + ".sock";
}

bool ClaimSingleInstance(const char* name) {
  if (lockFd >= 0) {
    return true;
  }
  const std::string lockPath = SingleInstanceLockPath(name);
  if (lockPath.empty()) {
    std::fprintf(stderr,
                 "%s: found no folder of this user's own for its lock (XDG_RUNTIME_DIR is unset or not this user's,"
                 " and /tmp has someone else's file in the place of one): this copy runs without looking for"
                 " another\n",
                 name);
    return true;
  }
  // Never through a symbolic link: in /tmp anyone could have put one there.
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    return true;  // no place for a lock: run rather than refuse to
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      KnockOnFirstCopy(SingleInstanceSocketPath(name));
      std::fprintf(stderr, "%s is running already: its window is asked to the front\n", name);
      return false;
    }
    return true;
  }
  lockFd = fd;
  StartListening(SingleInstanceSocketPath(name));  // without it the copy still runs; it just cannot be raised
  return true;
}

void ReleaseSingleInstance() {
  if (listener != nullptr) {
    const char stop = 0;
    [[maybe_unused]] const ssize_t wrote = ::write(stopPipe[1], &stop, 1);
    listener->join();
    delete listener;
    listener = nullptr;
    ::unlink(heldSocketPath.c_str());  // while the lock is still ours
    heldSocketPath.clear();
  }
  for (int* fd : {&listenFd, &stopPipe[0], &stopPipe[1]}) {
    if (*fd >= 0) {
      ::close(*fd);
      *fd = -1;
    }
  }
  if (lockFd >= 0) {
    ::close(lockFd);
    lockFd = -1;
  }
}

}  // namespace plat

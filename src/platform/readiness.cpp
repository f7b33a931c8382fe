/*
 * Copies the socket name out of the environment, removes the variable and sends one datagram; a
 * failure at any step just ends the call, so the caller is never told.
 */
#include "platform/readiness.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat {

void NotifyReady() {
  const char* named = std::getenv("NOTIFY_SOCKET");
  if (named == nullptr) {
    return;
  }
  // Copied before unsetenv, after which the string from getenv may no longer be valid.
  const std::string path = named;
  ::unsetenv("NOTIFY_SOCKET");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() < 2 || path.size() >= sizeof address.sun_path || (path[0] != '/' && path[0] != '@')) {
    return;
  }
  std::memcpy(address.sun_path, path.data(), path.size());
  if (path[0] == '@') {
    address.sun_path[0] = '\0';
  }
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return;
  }
  static const char notice[] = "READY=1";
  // Counts the name alone, because trailing zeros would become part of an abstract name.
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  ::sendto(fd, notice, sizeof notice - 1, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), length);
  ::close(fd);
}

}  // namespace plat

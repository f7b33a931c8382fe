#include "platform/lost_display.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace plat {

namespace {

void (*storeHandler)() = nullptr;
std::atomic<bool> ending{false};

// Xlib's handler for a broken connection: given the display, it must not
// return (Xlib ends the process if it does).
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

int OnBrokenConnection(void* /*display*/) {
  EndForLostDisplay();
}

}  // namespace

void SetLostDisplayHandler(void (*storeWhatCan)()) {
  storeHandler = storeWhatCan;
}

void WatchForLostDisplay() {
  // The X library SDL's video already uses, reached without a link of our
  // own to it: looked up only when it is loaded.
  void* const x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (x11 == nullptr) {
    return;
  }
  if (const auto set = reinterpret_cast<SetIoErrorHandler>(::dlsym(x11, "XSetIOErrorHandler"))) {
    set(OnBrokenConnection);
  }
  ::dlclose(x11);  // it stays loaded: SDL holds it
}

void EndForLostDisplay() {
  // A second loss met while storing (the store must not touch the display,
  // but should something) ends at once.
  if (!ending.exchange(true)) {
    std::fputs("Nibblestar: the connection to the display was lost; the settings are stored and the program ends\n",
               stderr);
    std::fflush(stderr);
    if (storeHandler != nullptr) {
      storeHandler();
    }
  }
  std::fflush(nullptr);
  ::_exit(LostDisplayExitCode);
}

}  // namespace plat

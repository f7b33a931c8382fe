// The program: one window and its message loop.

#include <cstdio>

#include "app/application.h"
#include "platform/close_signals.h"
#include "platform/readiness.h"
#include "platform/single_instance.h"
#include "platform/window.h"

int main() {
  // SIGHUP, SIGINT and SIGTERM close the program as closing its window does.
  plat::CatchCloseSignals();
  app::RequestFirstScene();
  if (!app::Application.Create(nullptr)) {
    if (plat::WindowSystemMissing()) {
      std::fputs("Nibblestar: found no display to open its window on (is DISPLAY set?)\n", stderr);
      return 1;
    }
    return 0;
  }
  // The window system is up: a request to end now closes the program the
  // ordinary way.
  plat::NotifyReady();
  const int exitCode = app::RunMessageLoop();
  plat::ReleaseSingleInstance();
  return exitCode;
}

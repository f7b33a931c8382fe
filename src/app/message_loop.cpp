#include "app/application.h"

namespace app {

bool PumpMessages(int* exitCode) {
  plat::Message message;
  while (plat::PeekMessage(message)) {
    if (!plat::GetMessage(message)) {
      *exitCode = static_cast<int>(message.wParam);
      return false;
    }
    plat::TranslateMessage(message);
    plat::DispatchMessage(message);
  }
  return true;
}

int RunMessageLoop() {
  int exitCode = 0;
  while (PumpMessages(&exitCode)) {
    Application.Tick();
    // A still picture needs no frames: sleep until a message comes. The
    // first frame after it runs when it is due, as every other.
    if (Application.PictureIsStill()) {
      plat::WaitMessage();
    }
    // Rather than spin on the empty queue until the next frame is due, sleep
    // until then or until a message comes, whichever is first.
    const uint32_t wait = Application.MillisecondsUntilDue();
    if (wait > 0) {
      plat::WaitMessageTimeout(wait);
    }
  }
  return exitCode;
}

}  // namespace app

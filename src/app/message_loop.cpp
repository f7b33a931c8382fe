#include "app/application.h"

int RunMessageLoop() {
  plat::Message message;
  for (;;) {
    if (plat::PeekMessage(message)) {
      if (!plat::GetMessage(message)) {
        return static_cast<int>(message.wParam);
      }
      plat::TranslateMessage(message);
      plat::DispatchMessage(message);
      continue;
    }
    Application.Tick();
    // Rather than spin on the empty queue until the next frame is due, sleep
    // until then or until a message comes, whichever is first.
    const uint32_t wait = Application.MillisecondsUntilDue();
    if (wait > 0) {
      plat::WaitMessageTimeout(wait);
    }
  }
}

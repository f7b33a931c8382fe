// The program: one window and its message loop.

#include "app/application.h"
#include "platform/single_instance.h"

int main() {
  if (!Application.Create(nullptr)) {
    return 0;
  }
  const int exitCode = RunMessageLoop();
  plat::ReleaseSingleInstance();
  return exitCode;
}

// The entry of every test program: the tests run headless on SDL's dummy
// drivers, as ctest starts them, unless the caller chose other drivers, so a
// program started by hand or under a debugger meets the same machine.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

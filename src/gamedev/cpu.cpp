#include "gamedev/cpu.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

bool HasMmx() {
#if defined(__i386__) || defined(__x86_64__)
  // __get_cpuid_max checks that CPUID exists at all (on 32-bit processors by
  // toggling bit 21 of the flags) and gives the highest function.
  if (__get_cpuid_max(0, nullptr) < 1) {
    return false;
  }
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
    return false;
  }
  return (edx & (1u << 23)) != 0;
#else
  return true;
#endif
}

#include "platform/processor.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace plat {

namespace {

#if defined(__i386__) || defined(__x86_64__)

bool CpuidSaysMmx() {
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
}

#endif

}  // namespace

bool ProcessorRuns(InstructionSet set) {
#if defined(__i386__) || defined(__x86_64__)
  static const bool mmx = CpuidSaysMmx();
  static const bool sse2 = __builtin_cpu_supports("sse2");
  static const bool avx2 = __builtin_cpu_supports("avx2");
  static const bool avx512bw = __builtin_cpu_supports("avx512bw");
  switch (set) {
    case InstructionSet::Mmx:
      return mmx;
    case InstructionSet::Sse2:
      return sse2;
    case InstructionSet::Avx2:
      return avx2;
    case InstructionSet::Avx512bw:
      return avx512bw;
  }
  return false;
#else
  return set == InstructionSet::Mmx;
#endif
}

}  // namespace plat

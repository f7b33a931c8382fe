// The system's clocks: the monotonic clock for the millisecond clock and the
// 10 MHz performance counter, the processor's own time-stamp counter, and
// the thread's scheduling priority.

#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "platform/clock_backend.h"
#include "platform/clocks.h"

namespace plat {

namespace {

uint64_t MonotonicNanoseconds() {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t SystemMilliseconds() {
  return MonotonicNanoseconds() / 1000000ull;
}

int64_t SystemCounter() {
  return static_cast<int64_t>(MonotonicNanoseconds() / 100ull);
}

int64_t SystemFrequency() {
  return 10000000;
}

uint64_t SystemCycles() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_ia32_rdtsc();
#else
  return MonotonicNanoseconds();  // never used: there is no counter to trust
#endif
}

#if defined(__x86_64__) || defined(__i386__)
// The processor says its counter runs at one rate in every power state.
bool InvariantTimeStampCounter() {
  unsigned eax, ebx, ecx, edx;
  if (__get_cpuid(0x80000000u, &eax, &ebx, &ecx, &edx) == 0 || eax < 0x80000007u) {
    return false;
  }
  __get_cpuid(0x80000007u, &eax, &ebx, &ecx, &edx);
  return (edx & (1u << 8)) != 0;
}

// The kernel keeps its own time with it, which it does only after checking it.
bool SystemClockIsTimeStampCounter() {
  FILE* const file = std::fopen("/sys/devices/system/clocksource/clocksource0/current_clocksource", "r");
  if (file == nullptr) {
    return false;
  }
  char name[32] = {};
  const bool read = std::fgets(name, sizeof name, file) != nullptr;
  std::fclose(file);
  return read && std::strncmp(name, "tsc", 3) == 0 && (name[3] == '\n' || name[3] == '\0');
}
#endif

bool SystemCyclesTrusted() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool usable = InvariantTimeStampCounter() || SystemClockIsTimeStampCounter();
  return usable;
#else
  return false;
#endif
}

}  // namespace

const ClockBackend SystemClockBackend = {
    SystemMilliseconds, SystemCounter, SystemFrequency, SystemCycles, SystemCyclesTrusted,
};

int GetThreadPriority() {
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
  return (nice == -1 && errno != 0) ? ThreadPriorityError : nice;
}

bool SetThreadPriority(int priority) {
  return ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), priority) == 0;
}

}  // namespace plat

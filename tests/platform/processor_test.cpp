#include "platform/processor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

#if defined(__i386__) || defined(__x86_64__)
// The flags line of the first processor in /proc/cpuinfo, padded with
// spaces so that every flag stands between two; empty where there is none.
std::string KernelCpuFlags() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("flags", 0) == 0) {
      return line + " ";
    }
  }
  return "";
}
#endif

struct FlagCase {
  plat::InstructionSet set;
  const char* kernelFlag;
};

// On x86 the answers are the kernel's; a build for another processor
// decides from what it was built for, whatever /proc/cpuinfo says (under
// user-mode emulation the file is the host's, x86 flags and all).
TEST(ProcessorTest, AgreesWithTheKernelsCpuFlags) {
  const FlagCase cases[] = {
      {plat::InstructionSet::Mmx, "mmx"},
      {plat::InstructionSet::Sse2, "sse2"},
      {plat::InstructionSet::Avx2, "avx2"},
      {plat::InstructionSet::Avx512bw, "avx512bw"},
  };
#if defined(__i386__) || defined(__x86_64__)
  const std::string flags = KernelCpuFlags();
  ASSERT_FALSE(flags.empty()) << "no flags line in /proc/cpuinfo";
  for (const FlagCase& c : cases) {
    const bool kernelSays = flags.find(std::string(" ") + c.kernelFlag + " ") != std::string::npos;
    EXPECT_EQ(plat::ProcessorRuns(c.set), kernelSays) << c.kernelFlag;
  }
#else
  // The portable arithmetic stands in for MMX; no x86 set is offered.
  for (const FlagCase& c : cases) {
    EXPECT_EQ(plat::ProcessorRuns(c.set), c.set == plat::InstructionSet::Mmx) << c.kernelFlag;
  }
#endif
}

}  // namespace

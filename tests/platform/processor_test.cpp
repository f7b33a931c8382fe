#include "platform/processor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The flags line of the first processor in /proc/cpuinfo, padded with
// spaces so that every flag stands between two; empty off x86.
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

struct FlagCase {
  plat::InstructionSet set;
  const char* kernelFlag;
};

TEST(ProcessorTest, AgreesWithTheKernelsCpuFlags) {
  const std::string flags = KernelCpuFlags();
  if (flags.empty()) {
    GTEST_SKIP() << "no x86 flags line in /proc/cpuinfo";
  }
  const FlagCase cases[] = {
      {plat::InstructionSet::Mmx, "mmx"},
      {plat::InstructionSet::Sse2, "sse2"},
      {plat::InstructionSet::Avx2, "avx2"},
      {plat::InstructionSet::Avx512bw, "avx512bw"},
  };
  for (const FlagCase& c : cases) {
    const bool kernelSays = flags.find(std::string(" ") + c.kernelFlag + " ") != std::string::npos;
    EXPECT_EQ(plat::ProcessorRuns(c.set), kernelSays) << c.kernelFlag;
  }
}

}  // namespace

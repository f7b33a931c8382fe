// Reading the settings file at its largest: 1 MiB files of the shapes that
// cost most, read from disk and parsed as the store opens its key, beside a
// memcpy of the same bytes.
//
//   sections:  [s0] ... [s116000], a key per line
//   values:    one key of "vN"=dword:1 lines
//   continued: one key with a single hex value continued over 1 MiB of lines

#include <benchmark/benchmark.h>

#include "memcpy_baseline.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings_file.h"

namespace {

constexpr size_t FileLimit = 1 << 20;
constexpr const char* GameKey = "HKEY_CURRENT_USER\\Software\\Tolvane\\Nibblestar";
const std::string Header = "Windows Registry Editor Version 5.00\n\n";

// Lines made by `line(i)` after the header until the file would pass 1 MiB.
template <typename Line>
std::string FillToLimit(std::string text, Line line, size_t room = 0) {
  for (size_t i = 0;; ++i) {
    const std::string next = line(i);
    if (text.size() + next.size() + room > FileLimit) {
      return text;
    }
    text += next;
  }
}

std::string ManySections() {
  return FillToLimit(Header, [](size_t i) { return "[s" + std::to_string(i) + "]\n"; });
}

std::string ManyValues() {
  return FillToLimit(Header + "[" + GameKey + "]\n",
                     [](size_t i) { return "\"v" + std::to_string(i) + "\"=dword:1\n"; });
}

std::string OneLongContinuedValue() {
  std::string text = FillToLimit(Header + "[" + GameKey + "]\n\"Blob\"=hex:00,\\\n",
                                 [](size_t) { return std::string("  01,02,\\\n"); }, 5);
  text += "  03\n";
  return text;
}

// A settings folder of the benchmark's own, holding `text` as the file.
class SettingsFolder {
 public:
  explicit SettingsFolder(const std::string& text) {
    folder = std::filesystem::temp_directory_path() / ("nibble_settings_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "nibblestar");
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    std::ofstream(plat::SettingsFilePath(), std::ios::binary) << text;
  }
  ~SettingsFolder() { std::filesystem::remove_all(folder); }

 private:
  std::filesystem::path folder;
};

void ReadAndParse(benchmark::State& state, const std::string& text) {
  if (text.size() > FileLimit) {
    state.SkipWithError("the file is over the limit");
    return;
  }
  const SettingsFolder folder(text);
  size_t sections = 0;
  for (auto _ : state) {
    plat::RegKey key;
    plat::RegCreateKey(GameKey, key);
    sections = key.sections.size();
    benchmark::DoNotOptimize(sections);
    plat::RegCloseKey(key);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
  state.counters["sections"] = double(sections);
  state.SetLabel("vs memcpy/" + std::to_string(FileLimit));
}

void ReadManySections(benchmark::State& state) { ReadAndParse(state, ManySections()); }
void ReadManyValues(benchmark::State& state) { ReadAndParse(state, ManyValues()); }
void ReadOneLongContinuedValue(benchmark::State& state) { ReadAndParse(state, OneLongContinuedValue()); }

BENCHMARK(CopyBytes)->Name("memcpy")->Arg(int64_t(FileLimit));
BENCHMARK(ReadManySections)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadManyValues)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadOneLongContinuedValue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

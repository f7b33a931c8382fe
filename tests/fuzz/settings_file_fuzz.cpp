// Any bytes as the settings file: every value read through the store, and
// what can be read survives being written out and read back unchanged.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/scratch_file.h"
#include "settings/settings_store.h"
#include "platform/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string config = ScratchPath("nibble_settings_fuzz");
  // The lambda runs once, on the first input. The variable has to be set before SettingsFilePath
  // is first asked for below, and the folder has to exist because fopen creates a file but not the
  // directories above it.
  static const bool prepared = [] {
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::error_code failure;
    std::filesystem::create_directories(config + "/nibblestar", failure);
    return true;
  }();
  (void)prepared;

  FILE* const out = std::fopen(plat::SettingsFilePath().c_str(), "wb");
  if (out == nullptr) {
    return 0;
  }
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  for (const char* name : {settings::SettingWindowedMode, settings::SettingGameSpeed, settings::SettingSound,
                           settings::SettingHiScore, settings::SettingVersion}) {
    // The result is dropped on purpose: reading and working out the interval only have to get
    // through whatever value the bytes gave, even for settings that are no speed.
    settings::GameStepInterval(settings::ReadSetting(name, 15));
  }

  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto sections = plat::ParseRegFile(text);
  // Parsed sections are compared with parsed sections, not text with text, so input the parser
  // skips or spells differently counts as no failure.
  const auto again = plat::ParseRegFile(plat::FormatRegFile(sections));
  // The counts are compared first, since the loops below index both lists with the same s and v.
  if (again.size() != sections.size()) {
    __builtin_trap();
  }
  for (size_t s = 0; s < sections.size(); ++s) {
    if (again[s].keyPath != sections[s].keyPath || again[s].values.size() != sections[s].values.size()) {
      __builtin_trap();
    }
    for (size_t v = 0; v < sections[s].values.size(); ++v) {
      const plat::RegValue& a = sections[s].values[v];
      const plat::RegValue& b = again[s].values[v];
      if (a.name != b.name || a.type != b.type || a.data != b.data) {
        __builtin_trap();
      }
    }
  }
  return 0;
}

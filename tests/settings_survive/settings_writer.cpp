// The settings store under stress, for the scripts beside it:
//   settings_writer write   writes the values a game session writes, over and
//                           over, the high score one higher each round, until
//                           it is killed
//   settings_writer check N the settings file is one whole file as the store
//                           writes it, with every value of a round and a high
//                           score of at least N; prints the high score
// Both use $XDG_CONFIG_HOME as the program does.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/settings_file.h"
#include "settings/program_info.h"
#include "settings/settings_store.h"

namespace {

const char* const RoundValues[] = {settings::SettingVersion,   settings::SettingHomepage,
                                   settings::SettingCopyright, settings::SettingWindowedMode,
                                   settings::SettingGameSpeed, settings::SettingSound,
                                   settings::SettingHiScore};

bool HasValue(const char* name) {
  plat::RegKey key;
  plat::RegCreateKey("HKEY_CURRENT_USER\\Software\\Tolvane\\Nibblestar", key);
  uint32_t size = 0;
  const bool found = plat::RegQueryValue(key, name, nullptr, nullptr, &size) == plat::RegOk;
  plat::RegCloseKey(key);
  return found;
}

int Write() {
  for (uint32_t round = settings::ReadSetting(settings::SettingHiScore, 0) + 1;; ++round) {
    settings::WriteSettingString(settings::SettingVersion, settings::VersionText);
    settings::WriteSettingString(settings::SettingHomepage, settings::HomepageText);
    settings::WriteSettingString(settings::SettingCopyright, settings::CopyrightText);
    settings::WriteSettingDword(settings::SettingWindowedMode, round & 1);
    settings::WriteSettingDword(settings::SettingGameSpeed, 15);
    settings::WriteSettingDword(settings::SettingSound, 1);
    settings::WriteSettingDword(settings::SettingHiScore, round);
  }
}

int Check(uint32_t atLeast) {
  std::ifstream in(plat::SettingsFilePath(), std::ios::binary);
  if (!in) {
    std::printf("no settings file\n");
    return 1;
  }
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  const auto sections = plat::ParseRegFile(text);
  // The store writes its own text: a whole file is exactly what formatting
  // its values gives back, so a file cut short or run together is caught.
  if (text.empty() || plat::FormatRegFile(sections) != text || sections.size() != 1) {
    std::printf("damaged settings file (%zu bytes)\n", text.size());
    return 1;
  }
  for (const char* name : RoundValues) {
    if (!HasValue(name)) {
      std::printf("settings file without %s\n", name);
      return 1;
    }
  }
  const uint32_t hiScore = settings::ReadSetting(settings::SettingHiScore, 0);
  if (hiScore < atLeast) {
    std::printf("high score went back from %u to %u\n", atLeast, hiScore);
    return 1;
  }
  std::printf("%u\n", hiScore);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "write") == 0) {
    return Write();
  }
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) {
    return Check(static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)));
  }
  std::fprintf(stderr, "usage: settings_writer write | check N\n");
  return 2;
}

#include "settings/settings_store.h"

#include <cstring>

#include "platform/settings_file.h"

namespace {

constexpr const char* SettingsKey = "HKEY_CURRENT_USER\\Software\\Tolvane\\Nibblestar";

}  // namespace

uint32_t ReadSetting(const char* name, uint32_t defaultValue) {
  plat::RegKey key;
  plat::RegCreateKey(SettingsKey, key);
  uint8_t bytes[4] = {0, 0, 0, 0};
  uint32_t size = sizeof bytes;
  const long result = plat::RegQueryValue(key, name, nullptr, bytes, &size);
  plat::RegCloseKey(key);
  if (result != plat::RegOk) {
    return defaultValue;
  }
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void WriteSettingDword(const char* name, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  plat::RegKey key;
  plat::RegCreateKey(SettingsKey, key);
  plat::RegSetValue(key, name, plat::RegDword, bytes, sizeof bytes);
  plat::RegCloseKey(key);
}

void WriteSettingString(const char* name, const char* text) {
  plat::RegKey key;
  plat::RegCreateKey(SettingsKey, key);
  plat::RegSetValue(key, name, plat::RegSz, text, static_cast<uint32_t>(std::strlen(text) + 1));
  plat::RegCloseKey(key);
}

uint32_t GameStepInterval(uint32_t gameSpeed) {
  return 1000 / (gameSpeed != 0 ? gameSpeed : DefaultGameSpeed);
}

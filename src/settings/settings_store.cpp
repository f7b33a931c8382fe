/*
 * Reads and writes the program's persistent values as registry-style entries under a single key.
 * Each read or write opens that key afresh, does its work and closes it again, so no handle is
 * kept between calls. Numbers travel as four bytes, lowest first, whatever the machine's own byte
 * order. Reads fall back to a default, while single-value writes report success to the caller.
 */
#include "settings/settings_store.h"

#include <cstring>
#include <utility>

#include "platform/settings_file.h"

namespace settings {

namespace {

constexpr const char* SettingsKey = "HKEY_CURRENT_USER\\Software\\Tolvane\\Nibblestar";

// Every value the program keeps: never left out of a file that has to shrink.
constexpr const char* OwnValues[] = {SettingWindowedMode, SettingGameSpeed,   SettingSound,
                                     SettingHiScore,      SettingWindowWidth, SettingWindowHeight,
                                     SettingCopyright,    SettingHomepage,    SettingVersion};

void OpenSettingsKey(plat::RegKey& key) {
  plat::RegCreateKey(SettingsKey, key);
  // Set at every opening, because each caller brings a new key object that does not yet carry the
  // list.
  key.ownValues = OwnValues;
}

}  // namespace

uint32_t ReadSetting(const char* name, uint32_t defaultValue) {
  plat::RegKey key;
  OpenSettingsKey(key);
  uint8_t bytes[4] = {0, 0, 0, 0};
  uint32_t size = sizeof bytes;
  const long result = plat::RegQueryValue(key, name, nullptr, bytes, &size);
  plat::RegCloseKey(key);
  if (result != plat::RegOk) {
    return defaultValue;
  }
  // Bytes 0x20, 0x03, 0, 0 give 0x320, which is 800. The top byte is widened to unsigned first, as
  // 0x80 or more shifted by 24 would not fit a signed int.
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

bool WriteSettingDword(const char* name, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  plat::RegKey key;
  OpenSettingsKey(key);
  const bool stored = plat::RegSetValue(key, name, plat::RegDword, bytes, sizeof bytes) == plat::RegOk;
  plat::RegCloseKey(key);
  return stored;
}

bool WriteSettingString(const char* name, const char* text) {
  plat::RegKey key;
  OpenSettingsKey(key);
  // The stored size includes the terminating zero, so "3.0" takes 4 bytes; text must not be null.
  const bool stored =
      plat::RegSetValue(key, name, plat::RegSz, text, static_cast<uint32_t>(std::strlen(text) + 1)) == plat::RegOk;
  plat::RegCloseKey(key);
  return stored;
}

std::string SettingsWriteError() {
  return plat::RegWriteError();
}

namespace {

// A dword value of MinWindowSide..MaxWindowSide; false for anything else.
bool ReadWindowSide(const plat::RegKey& key, const char* name, int32_t* side) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  uint32_t size = sizeof bytes;
  uint32_t type = plat::RegNone;
  if (plat::RegQueryValue(key, name, &type, bytes, &size) != plat::RegOk || type != plat::RegDword ||
      size != sizeof bytes) {
    return false;
  }
  const uint32_t value =
      bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  // Compared while still unsigned, so a huge stored value is refused here instead of turning
  // negative in the cast below.
  if (value < uint32_t(MinWindowSide) || value > uint32_t(MaxWindowSide)) {
    return false;
  }
  *side = int32_t(value);
  return true;
}

}  // namespace

void ReadWindowSize(int32_t* width, int32_t* height) {
  plat::RegKey key;
  OpenSettingsKey(key);
  int32_t w = 0, h = 0;
  // Both sides must be valid or both defaults are used, so a stored side is never paired with a
  // default one.
  const bool read = ReadWindowSide(key, SettingWindowWidth, &w) && ReadWindowSide(key, SettingWindowHeight, &h);
  plat::RegCloseKey(key);
  *width = read ? w : DefaultWindowWidth;
  *height = read ? h : DefaultWindowHeight;
}

void StoreWindowSize(int32_t width, int32_t height) {
  plat::RegKey key;
  OpenSettingsKey(key);
  for (const auto& [name, value] : {std::pair{SettingWindowWidth, width}, std::pair{SettingWindowHeight, height}}) {
    int32_t stored = 0;
    // An unchanged side is not written again; a missing, mistyped or out-of-range one fails the
    // read and is replaced.
    if (ReadWindowSide(key, name, &stored) && stored == value) {
      continue;
    }
    const uint32_t v = uint32_t(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)};
    plat::RegSetValue(key, name, plat::RegDword, bytes, sizeof bytes);
  }
  plat::RegCloseKey(key);
}

uint32_t GameStepInterval(uint32_t gameSpeed) {
  // Whole-number division: a speed of 30 gives 33. Zero takes the default speed, which also avoids
  // dividing by zero.
  return 1000 / (gameSpeed != 0 ? gameSpeed : DefaultGameSpeed);
}

}  // namespace settings

/*
 * Keeps the settings as an in-memory copy of the whole file, which queries read and changes write
 * through to disk. Opening a key parses the file into sections and remembers the index of the
 * wanted one; queries and sets work on that section and do nothing useful until the key is open.
 * Setting a value rewrites every section, so the file's other keys survive.
 */
#include "platform/settings_file.h"

#include <cstdlib>
#include <cstring>

#include "platform/settings_file_parts.h"

namespace plat {

namespace {

std::string SettingsFolder() {
  const char* const config = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute path counts; a relative or empty value falls through to the folder under
  // HOME.
  if (config != nullptr && config[0] == '/') {
    return std::string(config) + "/nibblestar";
  }
  const char* const home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config/nibblestar";
}

}  // namespace

std::string SettingsFilePath() {
  return SettingsFolder() + "/settings.reg";
}

void RegCreateKey(const char* keyPath, RegKey& key) {
  key = RegKey{};
  key.filePath = SettingsFilePath();
  std::string text;
  const FileRead read = ReadSettingsText(key.filePath, text);
  if (read == FileRead::Read) {
    key.sections = ParseRegFile(text);
  }
  // A missing file also leaves the sections empty but does not set this flag, as there is nothing
  // to keep aside.
  key.unreadableFile = read == FileRead::Unreadable;
  for (size_t i = 0; i < key.sections.size(); ++i) {
    if (SameName(key.sections[i].keyPath, keyPath)) {
      key.section = i;
      key.open = true;
      return;
    }
  }
  key.sections.push_back(RegSection{keyPath, {}});
  key.section = key.sections.size() - 1;
  key.open = true;
}

long RegQueryValue(const RegKey& key, const char* name, uint32_t* type, void* data, uint32_t* size) {
  if (!key.open || name == nullptr || size == nullptr) {
    return RegNotFound;
  }
  for (const RegValue& value : key.sections[key.section].values) {
    if (!SameName(value.name, name)) {
      continue;
    }
    if (type != nullptr) {
      *type = value.type;
    }
    const uint32_t length = static_cast<uint32_t>(value.data.size());
    if (data == nullptr) {
      *size = length;
      return RegOk;
    }
    if (length > *size) {
      *size = length;
      return RegMoreData;
    }
    // An empty vector may hand out a null pointer, which memcpy must not get even for zero bytes.
    if (length > 0) {
      std::memcpy(data, value.data.data(), length);
    }
    *size = length;
    return RegOk;
  }
  return RegNotFound;
}

void RegSetValue(RegKey& key, const char* name, uint32_t type, const void* data, uint32_t size) {
  if (!key.open || name == nullptr) {
    return;
  }
  RegValue value;
  value.name = name;
  value.type = type;
  const uint8_t* const bytes = static_cast<const uint8_t*>(data);
  if (bytes != nullptr) {
    value.data.assign(bytes, bytes + size);
  }
  PutValue(key.sections[key.section], std::move(value));
  // This has to come before ReplaceFile, while the path still names the unreadable file. Clearing
  // the flag stops the next change from replacing the kept copy with the new file.
  if (key.unreadableFile) {
    KeepDamagedFile(key.filePath);
    key.unreadableFile = false;
  }
  ReplaceFile(key.filePath, FormatRegFile(key.sections));
}

void RegCloseKey(RegKey& key) {
  key = RegKey{};
}

}  // namespace plat

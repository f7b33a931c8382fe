#pragma once
// The per-user settings key, kept in a text file in the registry export
// syntax:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Tolvane\Nibblestar]
//   "GameSpeed"=dword:0000000f
//   "Version"="3.0"
//   "Name"=hex:01,02
//
// Every value keeps its type and its raw bytes. The file is
// $XDG_CONFIG_HOME/nibblestar/settings.reg (~/.config when XDG_CONFIG_HOME is
// unset). It is read whole when a key is opened and written whole, to a
// temporary file that is then renamed into place, on every change, so a crash
// during a write leaves the old file. A damaged file gives up what it can: a
// line that cannot be read is a missing value, never a failure. A file that
// cannot be read at all (over 1 MiB, binary, another encoding) gives no
// values, and before the first write replaces it, it is kept beside the new
// one as settings.reg.damaged (the latest only), which standard error tells.

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Value types, numbered as the registry numbers them.
inline constexpr uint32_t RegNone = 0;
inline constexpr uint32_t RegSz = 1;
inline constexpr uint32_t RegBinary = 3;
inline constexpr uint32_t RegDword = 4;

// Results of a query.
inline constexpr long RegOk = 0;
inline constexpr long RegNotFound = 2;
inline constexpr long RegMoreData = 234;

struct RegValue {
  std::string name;
  uint32_t type = RegNone;
  std::vector<uint8_t> data;
};

struct RegSection {
  std::string keyPath;  // "HKEY_CURRENT_USER\Software\..."
  std::vector<RegValue> values;
};

// An open key: the file's whole contents, so the other keys of the file are
// written back as they were.
struct RegKey {
  std::string filePath;
  std::vector<RegSection> sections;
  size_t section = 0;  // the open one
  bool open = false;
  bool unreadableFile = false;  // the file is there but gave nothing: kept aside at the first write
};

// The settings file's path (not checked for existence).
std::string SettingsFilePath();

// Opens `keyPath` ("HKEY_CURRENT_USER\Software\Tolvane\Nibblestar") in the
// settings file, creating it in memory when it is missing. Always succeeds;
// an unreadable file is an empty one.
void RegCreateKey(const char* keyPath, RegKey& key);

// Copies the value's data into `data` (room for *size bytes). On RegOk
// *size is the data's length; RegMoreData when the data is longer than
// *size (then *size is the length needed and nothing is copied);
// RegNotFound when there is no such value. `type` may be null.
long RegQueryValue(const RegKey& key, const char* name, uint32_t* type, void* data, uint32_t* size);

// Sets a value and writes the file (keeping an unreadable one aside first). A
// file that cannot be written loses the change silently; the value stays set
// in `key`.
void RegSetValue(RegKey& key, const char* name, uint32_t type, const void* data, uint32_t size);

void RegCloseKey(RegKey& key);

// The file's text and its reading, for the store and its tests.
std::string FormatRegFile(const std::vector<RegSection>& sections);
std::vector<RegSection> ParseRegFile(const std::string& text);

}  // namespace plat

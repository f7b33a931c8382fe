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
// $XDG_CONFIG_HOME/nibblestar/settings.reg, or ~/.config/nibblestar when
// XDG_CONFIG_HOME is unset: the home folder is $HOME, or the password
// database's when HOME is unset or names no folder; with no home folder at all
// nothing is read or stored, which standard error tells once. It is read whole
// when a key is opened and written whole, to a temporary file that is then
// renamed into place, on every change, so a crash during a write leaves the
// old file. A damaged file gives up what it can: a line that cannot be read is
// a missing value, never a failure. A file that cannot be read at all (over
// 1 MiB, binary, another encoding, no regular file: a pipe or a device) gives
// no values, and before the first write replaces it, it is kept beside the new
// one as settings.reg.damaged (the latest only), which standard error tells. A
// folder in the file's place gives no values and is left alone, so every write
// fails. A write that fails leaves the old file as it was; standard error
// tells where and why, once, until a write succeeds again.

#include <cstdint>
#include <span>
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
inline constexpr long RegWriteFault = 29;  // the file could not be written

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
  // The open key's values that are never left out when the file would grow
  // past what a read accepts (the value being set is always kept).
  std::span<const char* const> ownValues;
};

// The largest settings file a read accepts; a write never makes a larger one.
inline constexpr size_t MaxSettingsFileBytes = 1 << 20;

// The settings file's path (not checked for existence); empty when there is
// no home folder to keep it in.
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

// Sets a value and writes the file (keeping an unreadable one aside first).
// When the whole text would pass MaxSettingsFileBytes, other keys and values
// are left out of the file, in the file's order from the open key's other
// values on, until it fits (never the value set nor the key's ownValues), and
// standard error says how many. RegOk when the file holds the value now;
// RegWriteFault when it could not be written (RegWriteError says where and
// why): the old file stays as it was and the value stays set in `key`.
long RegSetValue(RegKey& key, const char* name, uint32_t type, const void* data, uint32_t size);

// The last failed write, "PATH: REASON"; empty once a write succeeds.
std::string RegWriteError();

void RegCloseKey(RegKey& key);

// The file's text and its reading, for the store and its tests.
std::string FormatRegFile(const std::vector<RegSection>& sections);
std::vector<RegSection> ParseRegFile(const std::string& text);

}  // namespace plat

/*
 * Keeps a whole settings file in memory inside a key: opening parses the file and picks or adds
 * one section, queries answer from memory alone, and each set changes memory first and then
 * rewrites the file. A key has to be opened before it is queried or set, since both refuse one
 * that is not open. The outcome of the latest write is shared by all keys, which lets a repeated
 * failure be printed once.
 */
#include "platform/settings_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/settings_file_parts.h"

namespace plat {

namespace {

const std::string NoHomeError = "there is no home folder to keep it in";

// A home folder is an absolute path naming a folder that is there: the store
// makes .config and its own folder in it, never the home itself.
bool UsableHome(const char* home) {
  struct stat status;
  return home != nullptr && home[0] == '/' && ::stat(home, &status) == 0 && S_ISDIR(status.st_mode);
}

// The password database's home folder of this user, looked up once.
const std::string& HomeFromPasswordDatabase() {
  static const std::string home = [] {
    const passwd* const entry = ::getpwuid(::getuid());
    return std::string(entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "");
  }();
  return home;
}

// Empty when there is no home folder.
std::string SettingsFolder() {
  const char* const config = std::getenv("XDG_CONFIG_HOME");
  // A relative value is passed over as if unset. Unlike HOME, this folder need not exist yet,
  // because ReplaceFile makes the missing ones.
  if (config != nullptr && config[0] == '/') {
    return std::string(config) + "/nibblestar";
  }
  const char* const home = std::getenv("HOME");
  if (UsableHome(home)) {
    return std::string(home) + "/.config/nibblestar";
  }
  if (UsableHome(HomeFromPasswordDatabase().c_str())) {
    return HomeFromPasswordDatabase() + "/.config/nibblestar";
  }
  static bool said = false;
  if (!said) {
    said = true;
    std::fprintf(stderr,
                 "nibblestar: found no home folder (neither XDG_CONFIG_HOME nor HOME names one, and the password"
                 " database names none that is there): the settings and the high score are not stored this time\n");
  }
  return "";
}

// The last failed write, and the one standard error last told of.
std::string writeError;
std::string toldWriteError;

// Takes an empty string for success, which also clears the error last told. The same failure twice
// in a row is therefore printed once, but failure, success and the same failure again print it
// twice.
void NoteWriteResult(const std::string& error) {
  writeError = error;
  if (error.empty() || error == toldWriteError) {
    toldWriteError = error;
    return;
  }
  toldWriteError = error;
  if (error != NoHomeError) {  // said once already where the folder is looked for
    std::fprintf(stderr,
                 "nibblestar: could not store the settings in %s; nothing there is changed, and the next change"
                 " of a setting tries again\n",
                 error.c_str());
  }
}

// Leaves out what does not fit in the file, saying so.
bool FitKey(RegKey& key, const char* name) {
  std::vector<std::string> keep = {FoldedName(name)};
  for (const char* own : key.ownValues) {
    keep.push_back(FoldedName(own));
  }
  LeftOut leftOut;
  if (!FitWithinLimit(key.sections, key.section, keep, MaxSettingsFileBytes, leftOut)) {
    return false;
  }
  std::fprintf(stderr,
               "nibblestar: the settings file %s would pass %zu bytes: %zu other keys and %zu other values are left"
               " out of it; the game's own values are all kept\n",
               key.filePath.c_str(), MaxSettingsFileBytes, leftOut.keys, leftOut.values);
  return true;
}

}  // namespace

std::string SettingsFilePath() {
  const std::string folder = SettingsFolder();
  return folder.empty() ? "" : folder + "/settings.reg";
}

std::string RegWriteError() {
  return writeError;
}

void RegCreateKey(const char* keyPath, RegKey& key) {
  // Resets `ownValues` too, so a caller has to set that after opening the key, not before.
  key = RegKey{};
  key.filePath = SettingsFilePath();
  std::string text;
  // Having no home folder counts as a missing file: the key still opens, and values can be set and
  // queried in memory.
  const FileRead read = key.filePath.empty() ? FileRead::Missing : ReadSettingsText(key.filePath, text);
  if (read == FileRead::Read) {
    key.sections = ParseRegFile(text);
  }
  // A folder in the file's place does not set this, so no write tries to keep it aside.
  key.unreadableFile = read == FileRead::Unreadable;
  for (size_t i = 0; i < key.sections.size(); ++i) {
    if (SameName(key.sections[i].keyPath, keyPath)) {
      key.section = i;
      key.open = true;
      return;
    }
  }
  // Added in memory only; the file first gets the section when a value is set.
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
    // Filled in before the size checks, so the type is also known after a size query or
    // RegMoreData.
    if (type != nullptr) {
      *type = value.type;
    }
    const uint32_t length = static_cast<uint32_t>(value.data.size());
    // Null `data` asks for the length alone and succeeds whatever *size held.
    if (data == nullptr) {
      *size = length;
      return RegOk;
    }
    // A 4-byte value with *size at 2 stops here, leaving *size at 4 for a second try.
    if (length > *size) {
      *size = length;
      return RegMoreData;
    }
    // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
    if (length > 0) {
      std::memcpy(data, value.data.data(), length);
    }
    *size = length;
    return RegOk;
  }
  return RegNotFound;
}

long RegSetValue(RegKey& key, const char* name, uint32_t type, const void* data, uint32_t size) {
  if (!key.open || name == nullptr) {
    return RegNotFound;
  }
  RegValue value;
  value.name = name;
  value.type = type;
  const uint8_t* const bytes = static_cast<const uint8_t*>(data);
  // Null `data` stores an empty value, whatever `size` says.
  if (bytes != nullptr) {
    value.data.assign(bytes, bytes + size);
  }
  // Done before any step that can fail, so a later set on this key tries to store this value again
  // along with its own.
  PutValue(key.sections[key.section], std::move(value));
  if (key.filePath.empty()) {
    NoteWriteResult(NoHomeError);
    return RegWriteFault;
  }
  std::string text = FormatRegFile(key.sections);
  if (text.size() > MaxSettingsFileBytes) {
    if (!FitKey(key, name)) {
      NoteWriteResult(key.filePath + ": the game's own values alone would pass the file's limit");
      return RegWriteFault;
    }
    // FitKey has taken entries out of the key's sections, so the text is made again; what was left
    // out is gone from memory as well.
    text = FormatRegFile(key.sections);
  }
  // Has to come before ReplaceFile, which puts the new file over the old name. Failing to keep the
  // old one does not stop the write; it only changes the message below.
  const bool kept = key.unreadableFile && KeepDamagedFile(key.filePath);
  const int error = ReplaceFile(key.filePath, text);
  if (error != 0) {
    NoteWriteResult(key.filePath + ": " + std::strerror(error));
    return RegWriteFault;
  }
  NoteWriteResult("");
  // Cleared only once the new file is in place: after a failed write the unreadable file is still
  // there, and the next set has to try keeping it again.
  if (key.unreadableFile) {
    key.unreadableFile = false;
    if (kept) {
      std::fprintf(stderr,
                   "nibblestar: the settings file %s could not be read; it is kept as %s.damaged and a new one"
                   " takes its place\n",
                   key.filePath.c_str(), key.filePath.c_str());
    } else {
      std::fprintf(stderr,
                   "nibblestar: the settings file %s could not be read, nor kept aside; a new one takes its place\n",
                   key.filePath.c_str());
    }
  }
  return RegOk;
}

// Writes nothing, as each set has already tried to; a value whose write failed is lost with the
// key.
void RegCloseKey(RegKey& key) {
  key = RegKey{};
}

}  // namespace plat

#pragma once
// What the settings file's own files share: its text (settings_file_text.cpp),
// the file on disk (settings_file_disk.cpp) and the keys read from it
// (settings_file.cpp). Only those files include this.

#include <strings.h>

#include <string>

#include "platform/settings_file.h"

namespace plat {

// Names of keys and values compare without regard to case.
inline bool SameName(const std::string& a, const char* b) {
  return ::strcasecmp(a.c_str(), b) == 0;
}

// Sets `value` in `section`, in place of one of the same name.
void PutValue(RegSection& section, RegValue value);

enum class FileRead { Missing, Read, Unreadable };

// Reads the settings file whole. A file that is there but is not our text (it
// cannot be read, is over 1 MiB, or holds a zero byte, as a binary file or
// one in UTF-16 does) is Unreadable: it gives no values.
FileRead ReadSettingsText(const std::string& path, std::string& text);

// Writes `text` as the file at `path`, making its folders: whole or not at
// all, so a reader sees the old file or the new, never half; temporaries
// that killed writers left beside it go.
void ReplaceFile(const std::string& path, const std::string& text);

// Keeps an unreadable settings file as settings.reg.damaged (replacing an
// older one) before a new file takes its name, and says so on standard error.
void KeepDamagedFile(const std::string& path);

}  // namespace plat

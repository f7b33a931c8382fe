#pragma once
// What the settings file's own files share: its text (settings_file_text.cpp),
// the file on disk (settings_file_disk.cpp), the text kept within the read
// limit (settings_file_fit.cpp) and the keys read from it (settings_file.cpp).
// Only those files include this.

#include <span>
#include <string>

#include "platform/settings_file.h"

namespace plat {

// Names of keys and values compare without regard to the case of ASCII
// letters; FoldedName is the form that compares equal for equal names.
std::string FoldedName(const std::string& name);
bool SameName(const std::string& a, const char* b);

// Sets `value` in `section`, in place of one of the same name.
void PutValue(RegSection& section, RegValue value);

// The value's line in the file, its newline included.
std::string FormatValueLine(const RegValue& value);
// The first line of the file, its newline included.
std::string FormatFileHeader();

enum class FileRead { Missing, Read, Unreadable, Folder };

// Reads the settings file whole, never waiting: only a regular file is read.
// A file that is there but is not our text (it cannot be read, is no regular
// file, is over MaxSettingsFileBytes, or holds a zero byte, as a binary file
// or one in UTF-16 does) is Unreadable: it gives no values. A folder in its
// place is Folder.
FileRead ReadSettingsText(const std::string& path, std::string& text);

// Writes `text` as the file at `path`, making its folders: whole or not at
// all, so a reader sees the old file or the new, never half; temporaries
// that killed writers left beside it go. 0 when written, else the errno of
// the step that failed.
int ReplaceFile(const std::string& path, const std::string& text);

// Keeps an unreadable settings file as settings.reg.damaged (replacing an
// older one) before a new file takes its name: true when it is kept.
bool KeepDamagedFile(const std::string& path);

// What FitWithinLimit left out.
struct LeftOut {
  size_t keys = 0;
  size_t values = 0;
};

// Leaves out of `sections` what does not fit in `limit` bytes of formatted
// text: the values of the open section (`open`, moved along) named in `keep`
// stay; of the rest, the open section's other values and then the other keys
// with their values are kept in the file's order while they fit. False when
// even the values to keep do not fit; then nothing is changed.
bool FitWithinLimit(std::vector<RegSection>& sections, size_t& open, std::span<const std::string> keep,
                    size_t limit, LeftOut& leftOut);

}  // namespace plat

#include "platform/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

constexpr const char* FileHeader = "Windows Registry Editor Version 5.00";
constexpr size_t MaxFileBytes = 1 << 20;  // far beyond any settings file we write

bool SameName(const std::string& a, const char* b) {
  return ::strcasecmp(a.c_str(), b) == 0;
}

std::string SettingsFolder() {
  const char* const config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') {
    return std::string(config) + "/nibblestar";
  }
  const char* const home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config/nibblestar";
}

enum class FileRead { Missing, Read, Unreadable };

// Reads the settings file whole. A file that is there but is not our text (it
// cannot be read, is over 1 MiB, or holds a zero byte, as a binary file or
// one in UTF-16 does) is Unreadable: it gives no values.
FileRead ReadSettingsText(const std::string& path, std::string& text) {
  text.clear();
  FILE* const file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
  }
  char buffer[4096];
  size_t got;
  bool ok = true;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (text.size() + got > MaxFileBytes) {
      ok = false;
      break;
    }
    text.append(buffer, got);
  }
  if (std::ferror(file)) {
    ok = false;
  }
  std::fclose(file);
  if (!ok || text.find('\0') != std::string::npos) {
    text.clear();
    return FileRead::Unreadable;
  }
  return FileRead::Read;
}

// Makes every folder of `path` that is missing; failures show up when the
// file is written.
void MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0700);
  }
  ::mkdir(path.c_str(), 0700);
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Writes `text` whole to a temporary file beside `path`, then renames it
// over `path`, so a reader sees either the old file or the new, never half.
bool ReplaceFileText(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

// A writer killed between making its temporary file and renaming it leaves
// the file behind under its process number; once that process is gone, the
// file is nobody's.
void RemoveStaleTemporaries(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp";
  DIR* const listing = ::opendir(folder.c_str());
  if (listing == nullptr) {
    return;
  }
  while (const dirent* const entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size() ||
        name.find_first_not_of("0123456789", prefix.size()) != std::string::npos || name.size() > prefix.size() + 9) {
      continue;
    }
    const pid_t writer = static_cast<pid_t>(std::stol(name.substr(prefix.size())));
    if (writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH) {
      ::unlink((folder + "/" + name).c_str());
    }
  }
  ::closedir(listing);
}

void ReplaceFile(const std::string& path, const std::string& text) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    MakeFolders(path.substr(0, slash));
  }
  if (ReplaceFileText(path, text)) {
    RemoveStaleTemporaries(path);
  }
}

// Copies the file's bytes, however many, to `copy`.
bool CopyFileBytes(const std::string& path, const std::string& copy) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    return false;
  }
  std::string bytes;
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(in, buffer, sizeof buffer)) != 0) {
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      ::close(in);
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(in);
  return ReplaceFileText(copy, bytes);
}

// Keeps an unreadable settings file as settings.reg.damaged (replacing an
// older one) before a new file takes its name, so a high score in a file we
// could not read is not lost for good. A second name for the same file is
// enough; where the file system has none, its bytes are copied.
void KeepDamagedFile(const std::string& path) {
  const std::string kept = path + ".damaged";
  const std::string link = kept + ".tmp" + std::to_string(::getpid());
  ::unlink(link.c_str());
  bool done = ::link(path.c_str(), link.c_str()) == 0 && ::rename(link.c_str(), kept.c_str()) == 0;
  if (!done) {
    ::unlink(link.c_str());
    done = CopyFileBytes(path, kept);
  }
  if (done) {
    std::fprintf(stderr,
                 "nibblestar: the settings file %s could not be read; it is kept as %s"
                 " and a new one takes its place\n",
                 path.c_str(), kept.c_str());
  } else {
    std::fprintf(stderr,
                 "nibblestar: the settings file %s could not be read, nor kept aside;"
                 " a new one takes its place\n",
                 path.c_str());
  }
}

// --- reading -------------------------------------------------------------

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Trim(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t' || text[first] == '\r')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t' || text[last - 1] == '\r')) --last;
  return text.substr(first, last - first);
}

// Reads a quoted string starting at text[pos] == '"'; pos ends after the
// closing quote.
bool ReadQuoted(const std::string& text, size_t& pos, std::string& out) {
  if (pos >= text.size() || text[pos] != '"') {
    return false;
  }
  out.clear();
  for (++pos; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c == '\\') {
      if (++pos >= text.size()) {
        return false;
      }
      out += text[pos];
    } else {
      out += c;
    }
  }
  return false;
}

bool ReadHexBytes(const std::string& text, std::vector<uint8_t>& out) {
  out.clear();
  size_t pos = 0;
  const std::string list = Trim(text);
  if (list.empty()) {
    return true;
  }
  while (true) {
    while (pos < list.size() && (list[pos] == ' ' || list[pos] == '\t')) ++pos;
    if (pos + 2 > list.size()) {
      return false;
    }
    const int high = HexDigit(list[pos]);
    const int low = HexDigit(list[pos + 1]);
    if (high < 0 || low < 0) {
      return false;
    }
    out.push_back(static_cast<uint8_t>(high * 16 + low));
    pos += 2;
    while (pos < list.size() && (list[pos] == ' ' || list[pos] == '\t')) ++pos;
    if (pos == list.size()) {
      return true;
    }
    if (list[pos] != ',') {
      return false;
    }
    ++pos;
  }
}

// Reads the data after '=' into `value`; false when it cannot be read.
bool ReadData(const std::string& data, RegValue& value) {
  if (!data.empty() && data[0] == '"') {
    size_t pos = 0;
    std::string text;
    if (!ReadQuoted(data, pos, text) || !Trim(data.substr(pos)).empty()) {
      return false;
    }
    value.type = RegSz;
    value.data.assign(text.begin(), text.end());
    value.data.push_back(0);
    return true;
  }
  if (data.compare(0, 6, "dword:") == 0) {
    const std::string digits = Trim(data.substr(6));
    if (digits.empty() || digits.size() > 8) {
      return false;
    }
    uint32_t number = 0;
    for (const char c : digits) {
      const int digit = HexDigit(c);
      if (digit < 0) {
        return false;
      }
      number = number * 16 + static_cast<uint32_t>(digit);
    }
    value.type = RegDword;
    value.data = {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                  static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)};
    return true;
  }
  if (data.compare(0, 4, "hex:") == 0) {
    value.type = RegBinary;
    return ReadHexBytes(data.substr(4), value.data);
  }
  if (data.compare(0, 4, "hex(") == 0) {
    const size_t close = data.find("):", 4);
    if (close == std::string::npos || close == 4 || close > 12) {
      return false;
    }
    uint32_t type = 0;
    for (size_t i = 4; i < close; ++i) {
      const int digit = HexDigit(data[i]);
      if (digit < 0) {
        return false;
      }
      type = type * 16 + static_cast<uint32_t>(digit);
    }
    value.type = type;
    return ReadHexBytes(data.substr(close + 2), value.data);
  }
  return false;
}

void PutValue(RegSection& section, RegValue value) {
  for (RegValue& existing : section.values) {
    if (SameName(existing.name, value.name.c_str())) {
      existing = std::move(value);
      return;
    }
  }
  section.values.push_back(std::move(value));
}

// --- writing -------------------------------------------------------------

// A string value is written as text when it is one line of text with its
// terminator and nothing after it; anything else keeps its bytes as hex.
bool WritableAsText(const RegValue& value) {
  if (value.type != RegSz || value.data.empty() || value.data.back() != 0) {
    return false;
  }
  for (size_t i = 0; i + 1 < value.data.size(); ++i) {
    const uint8_t c = value.data[i];
    if (c == 0 || c == '\n' || c == '\r') {
      return false;
    }
  }
  return true;
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out + "\"";
}

std::string FormatData(const RegValue& value) {
  char buffer[32];
  if (value.type == RegDword && value.data.size() == 4) {
    const uint32_t number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                            (static_cast<uint32_t>(value.data[3]) << 24);
    std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
    return buffer;
  }
  if (WritableAsText(value)) {
    return Quote(std::string(value.data.begin(), value.data.end() - 1));
  }
  std::string out;
  if (value.type == RegBinary) {
    out = "hex:";
  } else {
    std::snprintf(buffer, sizeof buffer, "hex(%x):", value.type);
    out = buffer;
  }
  for (size_t i = 0; i < value.data.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, i == 0 ? "%02x" : ",%02x", value.data[i]);
    out += buffer;
  }
  return out;
}

}  // namespace

std::vector<RegSection> ParseRegFile(const std::string& text) {
  std::vector<RegSection> sections;
  if (text.find('\0') != std::string::npos) {
    return sections;  // not our text file at all
  }
  size_t start = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    start = 3;
  }
  RegSection* current = nullptr;
  while (start < text.size()) {
    // One logical line: a trailing backslash continues hex data on the next.
    std::string line;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) {
        end = text.size();
      }
      std::string piece = Trim(text.substr(start, end - start));
      start = end + 1;
      if (!piece.empty() && piece.back() == '\\' && (line + piece).find("=hex") != std::string::npos) {
        piece.pop_back();
        line += piece;
        continue;
      }
      line += piece;
      break;
    }
    if (line.empty() || line[0] == ';') {
      continue;
    }
    if (line[0] == '[') {
      if (line.back() != ']') {
        current = nullptr;
        continue;
      }
      const std::string path = line.substr(1, line.size() - 2);
      current = nullptr;
      for (RegSection& section : sections) {
        if (SameName(section.keyPath, path.c_str())) {
          current = &section;
        }
      }
      if (current == nullptr) {
        sections.push_back(RegSection{path, {}});
        current = &sections.back();
      }
      continue;
    }
    if (current == nullptr) {
      continue;  // the header line, or values outside any key
    }
    RegValue value;
    size_t pos = 0;
    if (line[0] == '@') {
      pos = 1;
    } else if (!ReadQuoted(line, pos, value.name)) {
      continue;
    }
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size() || line[pos] != '=') {
      continue;
    }
    const std::string data = Trim(line.substr(pos + 1));
    if (data == "-") {
      continue;  // a deletion entry: the value is simply not there
    }
    if (ReadData(data, value)) {
      PutValue(*current, std::move(value));
    }
  }
  return sections;
}

std::string FormatRegFile(const std::vector<RegSection>& sections) {
  std::string text = std::string(FileHeader) + "\n";
  for (const RegSection& section : sections) {
    text += "\n[" + section.keyPath + "]\n";
    for (const RegValue& value : section.values) {
      text += (value.name.empty() ? std::string("@") : Quote(value.name)) + "=" + FormatData(value) + "\n";
    }
  }
  return text;
}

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

// The settings file's text, in the registry export syntax: read leniently,
// a line at a time, and written back in the same syntax.

#include "platform/settings_file_parts.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace plat {

namespace {

constexpr const char* FileHeader = "Windows Registry Editor Version 5.00";

// Gives -1 for a character that is no hex digit, so callers test the sign before combining digits:
// 'c' and 'C' both give 12.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A carriage return counts as blank, so lines ending in "\r\n" read the same as lines ending in
// "\n".
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string Trim(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Reads a quoted string starting at text[pos] == '"'; pos ends after the
// closing quote.
bool ReadQuoted(const std::string& text, size_t& pos, std::string& out) {
  // On this early failure pos and out are untouched; a string that never closes leaves both
  // changed, so a caller drops them on false.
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

// Reads pairs of hex digits parted by commas: "0a, ff" gives the bytes 10 and 255. An empty list
// is a value of no bytes and succeeds; a comma at the end fails, because two more digits must
// follow it.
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
    // Nothing but blanks may follow the closing quote; otherwise the value is refused.
    if (!ReadQuoted(data, pos, text) || !Trim(data.substr(pos)).empty()) {
      return false;
    }
    value.type = RegSz;
    value.data.assign(text.begin(), text.end());
    // The text in the file has no terminator, but the stored bytes do; FormatData takes it off
    // again.
    value.data.push_back(0);
    return true;
  }
  if (data.compare(0, 6, "dword:") == 0) {
    const std::string digits = Trim(data.substr(6));
    // Eight hex digits fill 32 bits exactly, so the sum below cannot overflow.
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
    // Lowest byte first, whatever the machine's own order: dword:00000102 becomes 02 01 00 00.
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
    // The type's digits start at index 4, so a close at 4 means there are none and a close at 12
    // means eight, the most that 32 bits hold.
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
  // Data in no known form makes ParseRegFile drop that one line and go on with the next.
  return false;
}


// A string value is written as text when it is one line of text with its
// terminator and nothing after it; anything else keeps its bytes as hex.
bool WritableAsText(const RegValue& value) {
  if (value.type != RegSz || value.data.empty() || value.data.back() != 0) {
    return false;
  }
  for (size_t i = 0; i + 1 < value.data.size(); ++i) {
    const uint8_t c = value.data[i];
    // A zero byte in the text would make ParseRegFile refuse the whole file, and a newline would
    // cut the value's line in two.
    if (c == 0 || c == '\n' || c == '\r') {
      return false;
    }
  }
  return true;
}

// Escapes the two characters ReadQuoted treats specially, so a\b is written as "a\\b" and reads
// back unchanged.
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
  // A RegDword whose data is not four bytes long goes on to the hex(...) form below, which keeps
  // its type and its bytes as they are.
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
  // Commas go before every byte but the first. With no data the loop adds nothing, and the bare
  // prefix reads back as an empty value.
  for (size_t i = 0; i < value.data.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, i == 0 ? "%02x" : ",%02x", value.data[i]);
    out += buffer;
  }
  return out;
}

}  // namespace

// Bytes outside A to Z stay as they are, so non-ASCII letters that differ in case remain different
// names. ParseRegFile uses the result as its map key.
std::string FoldedName(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

// Folds as FoldedName does but without building new strings; the two must agree on which names are
// equal.
bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) {
      return false;
    }
  }
  // Both must end together, so "ab" does not match "abc".
  return i == a.size() && b[i] == '\0';
}

// A replaced value keeps its place in the order but takes the new spelling of the name as well as
// the new data.
void PutValue(RegSection& section, RegValue value) {
  for (RegValue& existing : section.values) {
    if (SameName(existing.name, value.name.c_str())) {
      existing = std::move(value);
      return;
    }
  }
  section.values.push_back(std::move(value));
}

// Joins continued lines, then takes each as a key header or a value of the current key. Lines it
// cannot read are skipped without an error, so a damaged line costs no more than itself or, for a
// key header, the values under it.
std::vector<RegSection> ParseRegFile(const std::string& text) {
  std::vector<RegSection> sections;
  if (text.find('\0') != std::string::npos) {
    return sections;  // not our text file at all
  }
  // Where each key and each value already read is, by folded name (a
  // value's behind its key's number), so a file of many keys or values is
  // read in one pass.
  std::unordered_map<std::string, size_t> sectionAt;
  std::unordered_map<std::string, size_t> valueAt;
  // No line adds more than one key or value, so the line count is an upper bound and the maps need
  // not grow while reading.
  const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
  sectionAt.reserve(lines);
  valueAt.reserve(lines);
  size_t start = 0;
  // Skips a UTF-8 byte order mark, which would otherwise hide a '[' or a quote at the start of the
  // first line.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    start = 3;
  }
  constexpr size_t NoSection = size_t(-1);
  size_t current = NoSection;
  std::string line;
  while (start < text.size()) {
    // One logical line: a trailing backslash continues hex data on the next.
    line.clear();
    bool hexData = false;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) {
        end = text.size();
      }
      size_t first = start;
      size_t last = end;
      while (first < last && IsBlank(text[first])) ++first;
      while (last > first && IsBlank(text[last - 1])) --last;
      const size_t joined = line.size();
      line.append(text, first, last - first);
      start = end + 1;
      if (!hexData) {
        // Only the new piece, and the three characters before it, can
        // complete the first "=hex".
        hexData = line.find("=hex", joined < 3 ? 0 : joined - 3) != std::string::npos;
      }
      // A line "a"=hex:01, ending in a backslash and then one holding 02 join as "a"=hex:01,02. An
      // empty next piece ends the value, and without "=hex" a final backslash is ordinary text.
      if (line.size() > joined && line.back() == '\\' && hexData) {
        line.pop_back();
        continue;
      }
      break;
    }
    if (line.empty() || line[0] == ';') {
      continue;
    }
    if (line[0] == '[') {
      // Cleared before the header is checked, so values below a malformed header are dropped
      // instead of landing in the key before it.
      current = NoSection;
      if (line.back() != ']') {
        continue;
      }
      std::string path = line.substr(1, line.size() - 2);
      // A key that appears again, in whatever case, adds its values to the first section, whose
      // spelling stays.
      const auto [at, added] = sectionAt.try_emplace(FoldedName(path), sections.size());
      if (added) {
        sections.push_back(RegSection{std::move(path), {}});
      }
      current = at->second;
      continue;
    }
    if (current == NoSection) {
      continue;  // the header line, or values outside any key
    }
    RegValue value;
    size_t pos = 0;
    // The name stays empty for '@', and FormatValueLine turns an empty name back into '@'.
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
      std::vector<RegValue>& values = sections[current].values;
      const auto [at, added] =
          valueAt.try_emplace(FoldedName(value.name) + '\n' + std::to_string(current), values.size());
      if (added) {
        values.push_back(std::move(value));
      } else {
        values[at->second] = std::move(value);  // a later line of the same name wins
      }
    }
  }
  return sections;
}

std::string FormatValueLine(const RegValue& value) {
  return (value.name.empty() ? std::string("@") : Quote(value.name)) + "=" + FormatData(value) + "\n";
}

std::string FormatFileHeader() {
  return std::string(FileHeader) + "\n";
}

// The blank line, brackets and newline add four bytes to the path, the sum SectionHeaderBytes in
// settings_file_fit.cpp counts on; the two must change together.
std::string FormatRegFile(const std::vector<RegSection>& sections) {
  std::string text = FormatFileHeader();
  for (const RegSection& section : sections) {
    text += "\n[" + section.keyPath + "]\n";
    for (const RegValue& value : section.values) {
      text += FormatValueLine(value);
    }
  }
  return text;
}

}  // namespace plat

/*
 * Reads a key script from disk and turns its lines into ScriptedKey entries ordered by tick.
 * ReadKeyScript checks the kind and size of the file, loads it whole and passes the text to
 * ParseKeyScript, which can also be used on text from elsewhere. Names and motions are matched in
 * lower case, and script words and paths quoted in an error go through PrintableText first.
 * Parsing stops at the first bad line.
 */
#include "key_script.h"

#include "gamedev/keyboard.h"
#include "platform/regular_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because tolower is undefined for negative char values.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// What a file that is not a regular one is.
const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

std::string PrintableText(const std::string& text) {
  std::string shown;
  for (const unsigned char c : text) {
    // The backslash is escaped too, so that a literal \x41 in the text shows as \x5Cx41 and cannot
    // be mistaken for an escaped byte.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      // Holds the backslash, the x, two hex digits and the closing zero.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    }
  }
  return shown;
}

uint8_t ScanCodeOfKeyName(const std::string& name) {
  static const struct {
    const char* name;
    uint8_t code;
  } Names[] = {
      {"up", gamedev::DIK_UP},          {"down", gamedev::DIK_DOWN},
      {"left", gamedev::DIK_LEFT},      {"right", gamedev::DIK_RIGHT},
      {"space", gamedev::DIK_SPACE},    {"enter", gamedev::DIK_RETURN},
      {"backspace", gamedev::DIK_BACK}, {"tab", gamedev::DIK_TAB},
      {"alt", gamedev::DIK_LMENU},      {"keypadenter", gamedev::DIK_NUMPADENTER},
      {"rightalt", gamedev::DIK_RMENU},
  };
  const std::string lower = Lower(name);
  for (const auto& entry : Names) {
    if (lower == entry.name) {
      return entry.code;
    }
  }
  return 0;
}

// Appends to `keys` without clearing it, and the final sort covers entries that were there before.
// After a failure the keys of the earlier lines are still in it, unsorted.
bool ParseKeyScript(const std::string& text, std::vector<ScriptedKey>& keys, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::string where = "key script line " + std::to_string(number) + ": ";
    // Checked before comments are skipped, so an overlong comment line is refused as well.
    if (line.size() > MaxKeyScriptLine) {
      error = where + "longer than " + std::to_string(MaxKeyScriptLine) + " characters";
      return false;
    }
    std::istringstream words(line);
    std::string tickText, keyName, motionName, extra;
    if (!(words >> tickText) || tickText[0] == '#') {
      continue;
    }
    // A fourth word is an error, so a comment cannot follow a key on its line. The key comes
    // before the motion: "100 up down" presses the up arrow.
    if (!(words >> keyName >> motionName) || (words >> extra)) {
      error = where + "expected TICK KEY down|up|press";
      return false;
    }
    // At most 18 digits stay below the 64-bit limit, so stoull cannot throw on overflow; the digit
    // test rules out its other exception and a sign.
    if (!std::all_of(tickText.begin(), tickText.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; }) ||
        tickText.size() > 18) {
      error = where + "bad tick " + PrintableText(tickText);
      return false;
    }
    ScriptedKey key{};
    key.tick = std::stoull(tickText);
    key.scanCode = ScanCodeOfKeyName(keyName);
    if (key.scanCode == 0) {
      error = where + "unknown key " + PrintableText(keyName);
      return false;
    }
    const std::string motion = Lower(motionName);
    if (motion == "down") {
      key.motion = KeyMotion::Down;
    } else if (motion == "up") {
      key.motion = KeyMotion::Up;
    } else if (motion == "press") {
      key.motion = KeyMotion::Press;
    } else {
      error = where + "unknown motion " + PrintableText(motionName);
      return false;
    }
    keys.push_back(key);
  }
  // Lines of one tick keep their file order.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const ScriptedKey& a, const ScriptedKey& b) { return a.tick < b.tick; });
  return true;
}

bool ReadKeyScript(const std::string& path, std::vector<ScriptedKey>& keys, std::string& error) {
  const std::string shownPath = PrintableText(path);
  const std::string tooLarge =
      "key script " + shownPath + " is larger than " + std::to_string(MaxKeyScriptBytes >> 20) + " MiB";
  // Reads errno at the moment of the call, so it must run before anything else, such as close, can
  // change it.
  const auto cannotRead = [&shownPath] { return "cannot read key script " + shownPath + ": " + std::strerror(errno); };
  // A FIFO or a device is refused, not waited on or read without end.
  struct stat status {};
  const int fd = plat::OpenRegularFile(path, status);
  if (fd < 0) {
    // For these two codes the reason names the kind of file, taken from the mode in `status`.
    const bool otherKind = errno == EISDIR || errno == EINVAL;
    error = otherKind ? "key script " + shownPath + " is " + KindOfFile(status.st_mode) + ", not a file" : cannotRead();
    return false;
  }
  std::string text;
  if (static_cast<uint64_t>(status.st_size) > MaxKeyScriptBytes) {
    error = tooLarge;
  } else if (!plat::ReadAll(fd, MaxKeyScriptBytes, text)) {
    // Read on past the size it had (a file that grew since, or one of the
    // system's that claims none), but never beyond the limit.
    error = errno == EFBIG ? tooLarge : cannotRead();
  }
  ::close(fd);
  // `error` doubles as the failure flag here, so it must be empty when passed in.
  if (!error.empty()) {
    return false;
  }
  return ParseKeyScript(text, keys, error);
}

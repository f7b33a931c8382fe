/*
 * Turns the text of a key script into ScriptedKey entries ordered by tick. ReadKeyScript loads the
 * file and passes its text to ParseKeyScript, which splits each line into words, checks them and
 * looks the key up with ScanCodeOfKeyName. The first bad line stops the parse, and entries from
 * earlier lines then remain in keys, unsorted.
 */
#include "key_script.h"

#include "gamedev/keyboard.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char above 127 can have.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

uint8_t ScanCodeOfKeyName(const std::string& name) {
  static const struct {
    const char* name;
    uint8_t code;
  } Names[] = {
      {"up", DIK_UP},       {"down", DIK_DOWN},          {"left", DIK_LEFT},
      {"right", DIK_RIGHT}, {"space", DIK_SPACE},        {"enter", DIK_RETURN},
      {"backspace", DIK_BACK}, {"tab", DIK_TAB},         {"alt", DIK_LMENU},
      {"keypadenter", DIK_NUMPADENTER}, {"rightalt", DIK_RMENU},
  };
  const std::string lower = Lower(name);
  for (const auto& entry : Names) {
    if (lower == entry.name) {
      return entry.code;
    }
  }
  return 0;
}

bool ParseKeyScript(const std::string& text, std::vector<ScriptedKey>& keys, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so the number in an error matches the
    // line in an editor.
    ++number;
    std::istringstream words(line);
    std::string tickText, keyName, motionName, extra;
    if (!(words >> tickText) || tickText[0] == '#') {
      continue;
    }
    const std::string where = "key script line " + std::to_string(number) + ": ";
    // Exactly three words are allowed. A fourth is an error, so a comment cannot follow a key on
    // the same line.
    if (!(words >> keyName >> motionName) || (words >> extra)) {
      error = where + "expected TICK KEY down|up|press";
      return false;
    }
    // Eighteen digits at most stay below 10^18, which fits 64 bits, so stoull cannot throw here.
    if (!std::all_of(tickText.begin(), tickText.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; }) ||
        tickText.size() > 18) {
      error = where + "bad tick " + tickText;
      return false;
    }
    ScriptedKey key{};
    key.tick = std::stoull(tickText);
    key.scanCode = ScanCodeOfKeyName(keyName);
    if (key.scanCode == 0) {
      error = where + "unknown key " + keyName;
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
      error = where + "unknown motion " + motionName;
      return false;
    }
    // Entries are added to what keys already holds, and the sort below covers them all.
    keys.push_back(key);
  }
  // Lines of one tick keep their file order.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const ScriptedKey& a, const ScriptedKey& b) { return a.tick < b.tick; });
  return true;
}

bool ReadKeyScript(const std::string& path, std::vector<ScriptedKey>& keys, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read key script " + path;
    return false;
  }
  std::ostringstream text;
  // An empty file inserts nothing; str() is then empty and the parse succeeds without adding keys.
  text << file.rdbuf();
  return ParseKeyScript(text.str(), keys, error);
}

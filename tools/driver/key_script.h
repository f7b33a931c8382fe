#pragma once
// Scripted keys: lines "TICK KEY down|up|press", applied before the keyboard
// poll of that tick in file order.

#include <cstdint>
#include <string>
#include <vector>

enum class KeyMotion { Down, Up, Press };

struct ScriptedKey {
  uint64_t tick;
  uint8_t scanCode;
  KeyMotion motion;
};

// The scan code of a key name (Up, Down, Left, Right, Space, Enter,
// Backspace, Tab, Alt, and KeypadEnter, RightAlt), any case; 0 if unknown.
uint8_t ScanCodeOfKeyName(const std::string& name);

// A key script is a regular file of at most MaxKeyScriptBytes, of lines of
// at most MaxKeyScriptLine characters.
inline constexpr size_t MaxKeyScriptBytes = 16u << 20;
inline constexpr size_t MaxKeyScriptLine = 1000;

// Reads a key script; blank lines and lines starting with '#' are skipped.
// False with the reason in `error` (for a bad line, its number and its words,
// shown as printable text): a file that is not a regular one (a folder, a
// device, a FIFO) or is too large is refused without being read.
bool ReadKeyScript(const std::string& path, std::vector<ScriptedKey>& keys, std::string& error);
bool ParseKeyScript(const std::string& text, std::vector<ScriptedKey>& keys, std::string& error);

// The text as a terminal shows it harmlessly: every byte outside printable
// ASCII, and the backslash, written as \xHH.
std::string PrintableText(const std::string& text);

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

// Reads a key script; blank lines and lines starting with '#' are skipped.
// False with the line's number and reason in `error`.
bool ReadKeyScript(const std::string& path, std::vector<ScriptedKey>& keys, std::string& error);
bool ParseKeyScript(const std::string& text, std::vector<ScriptedKey>& keys, std::string& error);

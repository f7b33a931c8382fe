#pragma once
// The program's string table: every text the logo, menu and settings screens
// show, by its number. A text is loaded into one shared buffer of 260 bytes,
// so it stays valid only until the next text is loaded.

#include <cstdint>

namespace frontend {

inline constexpr int StringBufferSize = 260;

// The texts the screens ask for by name. The menu's panels are lists of
// numbers of their own: a panel's lines are 10 * (button + 1) and up, the
// welcome text's 100 and up.
inline constexpr uint32_t StringCopyright = 1;
inline constexpr uint32_t StringFirstButton = 2;  // the menu's buttons, one after the other in their order
inline constexpr uint32_t StringSpeed = 200;      // the settings' row labels: 200, 300, 400
inline constexpr uint32_t StringRowLabelStep = 100;
inline constexpr uint32_t StringSlow = 201;
inline constexpr uint32_t StringNormal = 202;
inline constexpr uint32_t StringFast = 203;
inline constexpr uint32_t StringSoundOn = 301;
inline constexpr uint32_t StringSoundOff = 302;
inline constexpr uint32_t StringWindowed = 401;
inline constexpr uint32_t StringFullScreen = 402;
inline constexpr uint32_t StringBack = 500;

// The text of `id` in the shared buffer (cut to 259 characters); an empty
// text for a number the table does not hold.
const char* LoadString(uint32_t id);

}  // namespace frontend

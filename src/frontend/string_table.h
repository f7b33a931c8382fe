#pragma once
// The program's string table: every text the logo, menu and settings screens
// show, by its number. A text is loaded into one shared buffer of 260 bytes,
// so it stays valid only until the next text is loaded.

#include <cstdint>

inline constexpr int StringBufferSize = 260;

// The text of `id` in the shared buffer (cut to 259 characters); an empty
// text for a number the table does not hold.
const char* LoadString(uint32_t id);

#pragma once
// The settings store: the program's few persistent values and the high score,
// under one key ("Software\Tolvane\Nibblestar"), kept in a registry-syntax
// file. Every access opens the key, reads or writes, and closes it again.

#include <cstdint>
#include <string>

namespace settings {

// The values and their defaults when missing.
inline constexpr const char* SettingWindowedMode = "WindowedMode";  // 0 = full screen
inline constexpr const char* SettingGameSpeed = "GameSpeed";        // steps per second
inline constexpr const char* SettingSound = "Sound";                // 0 = off
inline constexpr const char* SettingHiScore = "HiScore";
inline constexpr const char* SettingWindowWidth = "WindowWidth";    // the window's size while windowed
inline constexpr const char* SettingWindowHeight = "WindowHeight";
inline constexpr const char* SettingCopyright = "Copyright";
inline constexpr const char* SettingHomepage = "Homepage";
inline constexpr const char* SettingVersion = "Version";

inline constexpr uint32_t DefaultWindowedMode = 0;
inline constexpr uint32_t DefaultGameSpeed = 15;  // Slow 10, Normal 15, Fast 20
inline constexpr uint32_t DefaultSound = 1;
inline constexpr uint32_t DefaultHiScore = 0;
inline constexpr int32_t DefaultWindowWidth = 800;
inline constexpr int32_t DefaultWindowHeight = 600;
// A stored window size outside these counts as damaged.
inline constexpr int32_t MinWindowSide = 100;
inline constexpr int32_t MaxWindowSide = 16384;

// Reads one value as a 4-byte query: a missing value, or one whose data is
// longer than 4 bytes, gives `defaultValue`; text or binary data of up to 4
// bytes is read as its raw bytes (little-endian, zero-padded).
uint32_t ReadSetting(const char* name, uint32_t defaultValue);

// The window's size while windowed, as the player left it: "WindowWidth" and
// "WindowHeight", both dwords of MinWindowSide..MaxWindowSide. Either one
// missing or damaged (another type, another length, out of range) gives
// 800 x 600.
void ReadWindowSize(int32_t* width, int32_t* height);
// Stores the two values, each only when it differs from what is stored.
void StoreWindowSize(int32_t width, int32_t height);

// The writes are true when the file holds the value now. A write that fails
// leaves the old file; standard error tells of it once, and
// SettingsWriteError says "PATH: REASON" until a write succeeds again.

// Stores a REG_DWORD of 4 bytes.
bool WriteSettingDword(const char* name, uint32_t value);

// Stores a REG_SZ with its terminating zero included in the stored length.
bool WriteSettingString(const char* name, const char* text);

std::string SettingsWriteError();

// The game's step interval in milliseconds for a GameSpeed as read: 1000 /
// GameSpeed, integer division. The store hands out whatever number is stored
// and every writer stores it back unchanged, so an edited file can hold 0;
// a speed of 0 steps at the default rate instead (66 ms), and the stored 0
// is left as it is. Every place that turns GameSpeed into time goes through
// here.
uint32_t GameStepInterval(uint32_t gameSpeed);

}  // namespace settings

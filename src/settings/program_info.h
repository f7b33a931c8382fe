#pragma once
// What the program says about itself: its version, its maker's copyright line
// and home page. The game stores them under the settings key at every start
// of a session; the main menu shows the copyright line at the foot of the
// screen and the address on the Exit panel.

namespace settings {

inline constexpr const char* VersionText = "3.0";
inline constexpr const char* CopyrightText = "Copyright (c) Tolvane. All rights reserved.";
inline constexpr const char* HomepageText = "https://nibblestar.example.org/";

}  // namespace settings

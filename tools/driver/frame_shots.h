#pragma once
// Pictures of chosen frames: the 800 x 600 picture the game screen last
// showed, written as PNG files named for their tick.

#include <cstdint>
#include <string>
#include <vector>

// The ticks to photograph: a list ("100,200,350") or a period ("every:50").
struct FrameList {
  std::vector<uint64_t> ticks;  // ascending, no repeats
  uint64_t every = 0;           // 0: only the listed ticks

  bool Empty() const { return ticks.empty() && every == 0; }
  bool Contains(uint64_t tick) const;
};

// False with a reason on anything but a list of positive ticks or
// "every:N" with a positive N.
bool ParseFrameList(const std::string& text, FrameList& list, std::string& error);

// Makes the folder the pictures go into, when missing, and checks that a
// file can be made in it. False with a reason when it is not a folder (a
// regular file, /dev/null) or cannot be written.
bool PrepareFrameFolder(const std::string& folder, std::string& error);

// What to say of the listed ticks that have no picture, `taken` being the
// ticks that have one and `lastTick` the session's last: empty when every
// listed tick had one (for a period, when at least one picture was taken).
std::string FramesNotTaken(const FrameList& list, const std::vector<uint64_t>& taken, uint64_t lastTick);

// The path of the picture of a tick inside `folder`: frame-000100.png.
std::string FramePath(const std::string& folder, uint64_t tick);

// Writes 8-bit RGB rows (width x height x 3 bytes, top row first) as PNG.
bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                 std::string& error);

// Writes the picture last presented on the display double as PNG, whatever
// pixel format the screen was opened in. False with a reason when nothing
// was presented yet or the file cannot be written.
bool WritePresentedPicture(const std::string& path, std::string& error);

#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/close_signals.h"

namespace plat {

namespace {

bool recording = false;
int recordedCount = 0;
std::string recordedText;
std::string recordedTitle;

// A box can only be shown where there is a display to show it on.
bool HaveDisplay() {
  const char* const driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
    return false;
  }
  const char* const x11 = std::getenv("DISPLAY");
  const char* const wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

}  // namespace

void ShowErrorBox(const char* text, const char* title) {
  const char* const shownText = text != nullptr ? text : "";
  const char* const shownTitle = title != nullptr ? title : "";
  // Closing on a signal, nobody may be there to close a box: standard error
  // has it.
  const bool shown = CloseSignalCaught() == 0;
  if (recording && shown) {
    ++recordedCount;
    recordedText = shownText;
    recordedTitle = shownTitle;
    return;
  }
  std::fprintf(stderr, "%s: %s\n", shownTitle, shownText);
  std::fflush(stderr);
  if (shown && HaveDisplay() &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, shownTitle, shownText, nullptr) != 0) {
    std::fprintf(stderr, "(the box could not be shown: %s)\n", SDL_GetError());
  }
}

void RecordMessageBoxes(bool on) {
  // Switching either way clears the record, so read it back before turning recording off.
  recording = on;
  recordedCount = 0;
  recordedText.clear();
  recordedTitle.clear();
}

int RecordedMessageBoxCount() {
  return recordedCount;
}

const char* LastMessageBoxText() {
  // The pointer holds until the next recorded box or RecordMessageBoxes call changes the string.
  return recordedText.c_str();
}

const char* LastMessageBoxTitle() {
  return recordedTitle.c_str();
}

}  // namespace plat

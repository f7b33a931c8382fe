/*
 * Looks a text up by its number in a constant table and copies it into one static buffer that
 * callers read through the returned pointer. The search runs from the top and stops at the first
 * match, so a second entry with the same number would never be reached. Nothing is allocated or
 * freed, and each call overwrites the text of the call before.
 */
#include "frontend/string_table.h"

#include <cstring>

#include "settings/program_info.h"

namespace frontend {

namespace {

struct StringEntry {
  uint32_t id;
  const char* text;
};

// Numbers may have gaps, and looking up one that falls in a gap, such as 18, gives the empty text.
constexpr StringEntry StringTable[] = {
    {1, settings::CopyrightText},
    {2, "Play"},
    {3, "Tutorial"},
    {4, "Settings"},
    {5, "Exit"},
    {11, "Click it to start game"},
    {12, "If you don't know how to play, it is"},
    {13, "strongly recommended that you take a"},
    {14, "\"Tutorial\" first, or read \"Readme.htm\""},
    {15, "in the program group where the Nibblestar"},
    {16, "was installed for more information."},
    {17, "Enjoy yourself now!"},
    {21, "Click it to take a tutorial"},
    {22, "In this section, you will learn how to"},
    {23, "play through a short tutorial. You will"},
    {24, "learn:"},
    {25, "1.How to control the worm"},
    {26, "2.How to score points"},
    {27, "3.How the various magic takes effect"},
    {28, "4.When game over"},
    {31, "Click it to change settings"},
    {32, "You can change some settings here:"},
    {33, "1.Change game speed"},
    {34, "2.Turn ON/OFF sound"},
    {35, "3.Toggle Windowed/Full Screen display"},
    {36, "  mode"},
    {41, "Click it to exit game"},
    {42, "Tired? Have a break."},
    {43, "Rember to visit our web site:"},
    {44, settings::HomepageText},
    {45, "to check the latest info about Nibblestar,"},
    {46, "and share it with your friends."},
    {100, "Welcome to Nibblestar's world!"},
    {111, "It will give you fresh gaming experience!"},
    {112, "Thank you for playing this game!"},
    {200, "Speed"},
    {201, "Slow"},
    {202, "Normal"},
    {203, "Fast"},
    {300, "Sound"},
    {301, "ON"},
    {302, "OFF"},
    {400, "Display"},
    {401, "Windowed"},
    {402, "Full Screen"},
    {500, "back"},
};

char StringBuffer[StringBufferSize];

}  // namespace

const char* LoadString(uint32_t id) {
  // Emptied first, so an unknown number gives an empty text and not the one loaded before.
  StringBuffer[0] = '\0';
  for (const StringEntry& entry : StringTable) {
    if (entry.id == id) {
      std::strncpy(StringBuffer, entry.text, StringBufferSize - 1);
      // strncpy writes no terminator when the text has 259 characters or more, so the last byte is
      // set by hand.
      StringBuffer[StringBufferSize - 1] = '\0';
      break;
    }
  }
  return StringBuffer;
}

}  // namespace frontend

/*
 * Checks the reading and writing of registry-style text files and the lookup of values in what was
 * read. One test sends sections through FormatRegFile and back through ParseRegFile; the other
 * parses a hand-written file and puts the sections into a RegKey, which RegQueryValue then
 * searches.
 */
#include "platform/settings_file.h"

#include <gtest/gtest.h>

namespace {

using plat::RegValue;

// The awkward values are the point: a string with a line break or without its final zero, or a
// dword of three bytes, must come back unchanged and not be tidied into a regular value of its
// type.
TEST(SettingsFileTest, EveryValueSurvivesFormatAndParseWithItsTypeAndBytes) {
  const std::vector<plat::RegSection> sections = {
      {"HKEY_CURRENT_USER\\Software\\Tolvane\\Nibblestar",
       {
           {"GameSpeed", plat::RegDword, {0x0f, 0, 0, 0}},
           {"Version", plat::RegSz, {'3', '.', '0', 0}},
           {"Quoted \"name\\\"", plat::RegSz, {'a', '"', '\\', 'b', 0}},
           {"TwoLines", plat::RegSz, {'a', '\n', 'b', 0}},     // not one line of text
           {"Unended", plat::RegSz, {'a', 'b'}},               // no terminator
           {"ShortDword", plat::RegDword, {1, 2, 3}},          // not 4 bytes
           {"Blob", plat::RegBinary, {0x00, 0xff, 0x10}},
           {"Empty", plat::RegBinary, {}},
           {"Multi", 7, {'x', 0, 0, 0}},
           {"", plat::RegSz, {'d', 0}},                        // the key's default value
       }},
      {"HKEY_CURRENT_USER\\Software\\Other", {{"A", plat::RegDword, {1, 0, 0, 0}}}},
  };
  const std::vector<plat::RegSection> parsed = plat::ParseRegFile(plat::FormatRegFile(sections));
  ASSERT_EQ(parsed.size(), sections.size());
  for (size_t s = 0; s < sections.size(); ++s) {
    EXPECT_EQ(parsed[s].keyPath, sections[s].keyPath);
    ASSERT_EQ(parsed[s].values.size(), sections[s].values.size());
    for (size_t v = 0; v < sections[s].values.size(); ++v) {
      const RegValue& want = sections[s].values[v];
      const RegValue& got = parsed[s].values[v];
      EXPECT_EQ(got.name, want.name);
      EXPECT_EQ(got.type, want.type) << want.name;
      EXPECT_EQ(got.data, want.data) << want.name;
    }
  }
}

TEST(SettingsFileTest, ReadsExportedFilesWithContinuationsCommentsAndOddCase) {
  const std::string text =
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; written by hand\r\n"
      "[HKEY_CURRENT_USER\\Software\\Tolvane\\Nibblestar]\r\n"
      "\"Name\"=hex:01,02,\\\r\n"
      "  03,04\r\n"
      "\"gamespeed\"=dword:A\r\n"
      "\"GAMESPEED\"=dword:14\r\n"  // a later line of the same name wins
      "\"Gone\"=-\r\n";
  const auto sections = plat::ParseRegFile(text);
  ASSERT_EQ(sections.size(), 1u);
  // The two spellings of gamespeed count as one value, and the line with "-" leaves none behind.
  ASSERT_EQ(sections[0].values.size(), 2u);
  EXPECT_EQ(sections[0].values[0].data, (std::vector<uint8_t>{1, 2, 3, 4}));
  // The digits after dword: are hexadecimal, and the number is stored with its lowest byte first.
  EXPECT_EQ(sections[0].values[1].data, (std::vector<uint8_t>{0x14, 0, 0, 0}));

  plat::RegKey key;
  key.sections = sections;
  key.open = true;
  uint8_t data[2];
  uint32_t size = sizeof data;
  // The name is found whatever its case. Two bytes of room are too few for four, so the call
  // reports the size needed.
  EXPECT_EQ(plat::RegQueryValue(key, "NAME", nullptr, data, &size), plat::RegMoreData);
  EXPECT_EQ(size, 4u);
  // The call before raised size to 4, more than data can hold.
  size = sizeof data;
  EXPECT_EQ(plat::RegQueryValue(key, "Gone", nullptr, data, &size), plat::RegNotFound);
}

}  // namespace

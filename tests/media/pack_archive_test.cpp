/*
 * Checks the pack archive reader together with the tool that writes packs. An archive is the
 * signature FPX_, a little-endian entry count, then 12 bytes per entry (hash, offset, size),
 * followed by the data. OpenPack reads that directory into the global PackTable slot;
 * LoadFileBuffer then tries a loose file first and otherwise looks up the name's key in the slot.
 * Well-formed packs mostly come from WritePack, while damaged ones are put together byte by byte.
 * An open slot is not replaced by another OpenPack, so it has to be closed between tests.
 */
#include "media/pack_archive.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/errors.h"
#include "tools/packwriter/pack_writer.h"

namespace {

namespace fs = std::filesystem;

// The terminating zero is not included, so Bytes("FPX_") is exactly the four signature bytes.
std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Existing content is replaced, and the stream closes on return, so the file is complete before a
// test opens it.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The low byte comes first whatever the host's byte order: 77 gives 4D 00 00 00.
std::vector<uint8_t> Little32(uint32_t value) {
  return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// Each test works in a fresh folder that is the current directory, with the
// pack table closed afterwards.
class PackTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    EnterFreshFolder("pack");
    fs::create_directories(root / "Dat");
    media::LastError = media::ErrorNone;
  }
  void TearDown() override {
    // The slot is global. Left open, it would make the next test's OpenPack succeed while keeping
    // this test's archive.
    media::ClosePackSlot(&media::PackTable[0]);
    media::LastError = media::ErrorNone;  // the next test starts without an error on record
    WorkingFolderTest::TearDown();
  }
  void WritePackOrFail(const fs::path& path, const std::vector<PackFile>& files) {
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test carries on, and its own OpenPack
    // check is what stops it.
    ASSERT_TRUE(WritePack(path.string(), files, &error)) << error;
  }
};

TEST(NameHashTest, KnownValues) {
  // Hashes are stored inside archives, so these values are fixed: a changed function would no
  // longer find entries in packs already written.
  const struct {
    const char* text;
    uint32_t hash;
  } cases[] = {
      {"", 0x514FF88F},
      {"abc", 0x10E668B5},
      {"abcd", 0xBFDBDC66},
      {"abcde", 0x94BDF716},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(media::NameHash(c.text, std::strlen(c.text)), c.hash) << '"' << c.text << '"';
  }
  EXPECT_EQ(media::PackEntryKey("Dat\\Image/logo.jpg"), 0x506030CCu);
  // The key covers the text from the first forward slash on, after normalizing, so 9 characters
  // are hashed here. The backslash before Image does not count as the start.
  EXPECT_EQ(media::PackEntryKey("Dat\\Image/logo.jpg"), media::NameHash("\\logo.jpg", 9));
}

TEST(NameHashTest, NormalizeLowersLettersAndTurnsSlashesOnly) {
  // The characters @, [, ` and { sit directly beside the letter ranges and catch a range that is
  // one too wide. Bytes above 0x7F must also stay unchanged. The array is writable because the
  // name is changed in place.
  char name[] = "A/Zz\\@[`{/\xC4\xE9.JPG";
  media::NormalizeName(name);
  EXPECT_STREQ(name, "a\\zz\\@[`{\\\xC4\xE9.jpg");
}

TEST(NameHashTest, KeysIgnoreCaseAndSlashKindAfterTheFirstSlash) {
  const uint32_t key = media::PackEntryKey("Dat\\Image/logo.jpg");
  EXPECT_EQ(media::PackEntryKey("DAT\\IMAGE/LOGO.JPG"), key);
  EXPECT_EQ(media::PackEntryKey("anything/Logo.Jpg"), key);
  EXPECT_NE(media::PackEntryKey("Dat\\Image/logo.jpeg"), key);
  // Both names reduce to \a\b: after the first forward slash, either kind of slash counts the
  // same.
  EXPECT_EQ(media::PackEntryKey("Dat/a/b"), media::PackEntryKey("x/A\\B"));
  EXPECT_EQ(media::PackEntryKey("no-slash-at-all"), 0u);
}

TEST_F(PackTest, WrittenPackRoundTrips) {
  std::vector<uint8_t> big(70000);
  for (size_t i = 0; i < big.size(); ++i) {
    // i * 7 alone repeats after 256 bytes; the added i >> 9 shifts the pattern every 512, so data
    // read from a wrong block would differ. The size also exceeds what 16 bits can hold.
    big[i] = uint8_t(i * 7 + (i >> 9));
  }
  const std::vector<PackFile> files = {
      {"Dat\\Image/logo.jpg", Bytes("logo bytes")},
      {"Dat\\Image/mainmenu.jpg", big},
      {"Dat\\Image/empty.jpg", {}},
  };
  WritePackOrFail("Dat/Image.xpf", files);
  ASSERT_TRUE(media::OpenPack("Dat\\Image.xpf"));
  EXPECT_EQ(media::PackTable[0].entryCount, 3);

  media::FileBuffer buffer;
  for (const PackFile& file : files) {
    // One buffer serves all the loads without a release between them. The last file is empty, and
    // loading it still counts as success with size 0.
    ASSERT_TRUE(media::LoadFileBuffer(&buffer, file.name.c_str())) << file.name;
    // The header and three entries take 8 + 36 = 44 bytes, so no file's data may start earlier.
    EXPECT_GE(buffer.offset, 8u + 3 * 12) << file.name;
    ASSERT_EQ(buffer.size, file.bytes.size()) << file.name;
    EXPECT_TRUE(std::equal(file.bytes.begin(), file.bytes.end(), buffer.data)) << file.name;
  }
  // The key ignores case and the kind of slash.
  ASSERT_TRUE(media::LoadFileBuffer(&buffer, "DAT\\IMAGE\\x/LOGO.JPG"));
  EXPECT_EQ(buffer.size, 10u);
  media::ReleaseFileBuffer(&buffer);
  EXPECT_EQ(buffer.data, nullptr);
  EXPECT_EQ(buffer.size, 0u);
  EXPECT_EQ(buffer.offset, 0u);
  EXPECT_EQ(media::LastError, media::ErrorNone);
}

TEST_F(PackTest, LooseFileComesFirst) {
  WritePackOrFail("Dat/Image.xpf", {{"Dat\\Image/logo.jpg", Bytes("packed")}});
  fs::create_directories("Dat/Image");
  WriteFile("Dat/Image/logo.jpg", Bytes("loose!!"));
  ASSERT_TRUE(media::OpenPack("Dat\\Image.xpf"));

  media::FileBuffer buffer;
  ASSERT_TRUE(media::LoadFileBuffer(&buffer, "Dat\\Image/logo.jpg"));
  // Offset 0 marks a loose file, since data in a pack written by WritePack starts after its
  // header.
  EXPECT_EQ(buffer.offset, 0u);
  EXPECT_EQ(std::string(buffer.data, buffer.data + buffer.size), "loose!!");

  // A folder of that name is not a loose file: the pack answers.
  fs::remove("Dat/Image/logo.jpg");
  fs::create_directories("Dat/Image/logo.jpg");
  ASSERT_TRUE(media::LoadFileBuffer(&buffer, "Dat\\Image/logo.jpg"));
  EXPECT_NE(buffer.offset, 0u);
  EXPECT_EQ(std::string(buffer.data, buffer.data + buffer.size), "packed");
  media::ReleaseFileBuffer(&buffer);
}

TEST_F(PackTest, NameWithoutSlashIsLookedUpWithKeyZero) {
  WritePackOrFail("pack.xpf", {{"readme", Bytes("zero key")}});
  ASSERT_TRUE(media::OpenPack("pack.xpf"));
  // Without a forward slash the key is 0, for readme as for other below. The lookup compares keys
  // and not names, so asking for other returns the content of readme.
  EXPECT_EQ(media::PackTable[0].entries[0].hash, 0u);
  media::FileBuffer buffer;
  ASSERT_TRUE(media::LoadFileBuffer(&buffer, "other"));
  EXPECT_EQ(std::string(buffer.data, buffer.data + buffer.size), "zero key");
  media::ReleaseFileBuffer(&buffer);
}

TEST_F(PackTest, SecondOpenKeepsTheFirstArchive) {
  WritePackOrFail("one.xpf", {{"a/one", Bytes("1")}});
  WritePackOrFail("two.xpf", {{"a/two", Bytes("2")}});
  ASSERT_TRUE(media::OpenPack("one.xpf"));
  // With the slot taken, OpenPack reports success without switching archives, even for a file that
  // does not exist. The loads below show that the first archive still answers.
  EXPECT_TRUE(media::OpenPack("two.xpf"));
  EXPECT_TRUE(media::OpenPack("missing.xpf"));
  media::FileBuffer buffer;
  EXPECT_TRUE(media::LoadFileBuffer(&buffer, "a/one"));
  EXPECT_FALSE(media::LoadFileBuffer(&buffer, "a/two"));
  EXPECT_EQ(media::LastError, media::ErrorLoadFile);
  media::ReleaseFileBuffer(&buffer);
}

TEST_F(PackTest, EmptyArchiveOpensAndFindsNothing) {
  WritePackOrFail("empty.xpf", {});
  ASSERT_TRUE(media::OpenPack("empty.xpf"));
  EXPECT_EQ(media::PackTable[0].entryCount, 0);
  // Key 0 is a valid key, so an empty directory must give null for it and not a blank entry.
  EXPECT_EQ(media::FindPackEntry(&media::PackTable[0], 0), nullptr);
  media::FileBuffer buffer;
  EXPECT_FALSE(media::LoadFileBuffer(&buffer, "Dat\\Image/logo.jpg"));
  EXPECT_EQ(media::LastError, media::ErrorLoadFile);
  EXPECT_EQ(buffer.data, nullptr);
}

TEST_F(PackTest, FirstOfTwoEqualHashesWins) {
  // Header and directory take 8 + 2 * 12 = 32 bytes, so A lies at 32 and B at 33; the offset found
  // tells which entry was chosen.
  const std::vector<uint8_t> archive = Join({Bytes("FPX_"), Little32(2),
                                             Little32(77), Little32(32), Little32(1),
                                             Little32(77), Little32(33), Little32(1), Bytes("AB")});
  WriteFile("dup.xpf", archive);
  ASSERT_TRUE(media::OpenPack("dup.xpf"));
  const media::PackEntry* const entry = media::FindPackEntry(&media::PackTable[0], 77);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->offset, 32u);
  EXPECT_EQ(media::FindPackEntry(&media::PackTable[0], 78), nullptr);
}

TEST_F(PackTest, DamagedArchivesAreRejectedWithTheSlotClosed) {
  // The sizes decide these cases. One entry needs 8 + 12 = 20 bytes, but the cut directory ends at
  // 16. A count of 0x10000000 would need about 3.2 billion bytes of entries, and 0xFFFFFFFF is -1
  // when read as signed.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty file", {}},
      {"signature only", Bytes("FPX_")},
      {"seven bytes", Join({Bytes("FPX_"), {0, 0, 0}})},
      {"other signature", Join({Bytes("FPXY"), Little32(0)})},
      {"lower-case signature", Join({Bytes("fpx_"), Little32(0)})},
      {"directory cut short", Join({Bytes("FPX_"), Little32(1), Little32(0), Little32(20)})},
      {"count beyond the file", Join({Bytes("FPX_"), Little32(0x10000000), Little32(0)})},
      {"negative count", Join({Bytes("FPX_"), Little32(0xFFFFFFFF), Bytes("twelve bytes")})},
  };
  for (const auto& c : cases) {
    WriteFile("bad.xpf", c.bytes);
    media::LastError = media::ErrorNone;
    EXPECT_FALSE(media::OpenPack("bad.xpf")) << c.what;
    EXPECT_EQ(media::LastError, media::ErrorReadPackFile) << c.what;
    // A closed slot has file -1. If a rejected archive left it open, the next case's OpenPack
    // would return true without reading the new bytes.
    EXPECT_EQ(media::PackTable[0].file, -1) << c.what;
    EXPECT_EQ(media::PackTable[0].entries, nullptr) << c.what;
    EXPECT_EQ(media::PackTable[0].entryCount, 0) << c.what;
  }
  // A directory that exactly fills the file is fine.
  WriteFile("bad.xpf", Join({Bytes("FPX_"), Little32(1), Little32(5), Little32(8), Little32(0)}));
  // The file is 20 bytes, header plus one entry, which is the smallest size allowed for a count of
  // 1.
  EXPECT_TRUE(media::OpenPack("bad.xpf"));
}

TEST_F(PackTest, MissingArchiveIsError6ThenLoadsFailWith4) {
  EXPECT_FALSE(media::OpenPack("Dat\\Image.xpf"));
  EXPECT_EQ(media::LastError, media::ErrorOpenPackFile);
  EXPECT_EQ(media::PackTable[0].file, -1);
  media::FileBuffer buffer;
  EXPECT_FALSE(media::LoadFileBuffer(&buffer, "Dat\\Image/logo.jpg"));
  // The load replaces the earlier code: what stays on record is the failed load, not the archive
  // that could not be opened.
  EXPECT_EQ(media::LastError, media::ErrorLoadFile);
}

TEST_F(PackTest, EntryCutShortByTheFileEndIsAReadFailure) {
  // The data starts at 20 and the entry claims 100 bytes, but only 10 follow.
  WriteFile("cut.xpf", Join({Bytes("FPX_"), Little32(1), Little32(media::PackEntryKey("a/b")), Little32(20),
                             Little32(100), Bytes("only a few")}));
  ASSERT_TRUE(media::OpenPack("cut.xpf"));
  media::FileBuffer buffer;
  WriteFile("loose.txt", Bytes("old"));
  // The buffer is filled first to show that a failed read empties it and does not leave old
  // content behind.
  ASSERT_TRUE(media::LoadFileBuffer(&buffer, "loose.txt"));
  EXPECT_FALSE(media::LoadFileBuffer(&buffer, "a/b"));
  // ErrorReadFile means an entry was found but could not be read; a name with no entry gives
  // ErrorLoadFile.
  EXPECT_EQ(media::LastError, media::ErrorReadFile);
  EXPECT_EQ(buffer.data, nullptr);
  EXPECT_EQ(buffer.size, 0u);
}

TEST_F(PackTest, EntryClaimingGigabytesIsRefusedBeforeAllocating) {
  WriteFile("huge.xpf", Join({Bytes("FPX_"), Little32(1), Little32(media::PackEntryKey("a/b")), Little32(20),
                              Little32(0xFFFFFF00u), Bytes("tiny")}));
  ASSERT_TRUE(media::OpenPack("huge.xpf"));
  media::FileBuffer buffer;
  EXPECT_FALSE(media::LoadFileBuffer(&buffer, "a/b"));
  // The file ends at byte 24, far short of the claimed size. Expecting a read error, not the
  // memory error, shows that the size is checked against the file first.
  EXPECT_EQ(media::LastError, media::ErrorReadFile);
  EXPECT_EQ(buffer.data, nullptr);
}

TEST_F(PackTest, TooLongKeyPartNamesNoEntry) {
  // The entry has key 0 on purpose: if an overlong name fell back to that key, the load below
  // would wrongly succeed with this content.
  WritePackOrFail("pack.xpf", {{"readme", Bytes("zero key")}});
  ASSERT_TRUE(media::OpenPack("pack.xpf"));
  const std::string longName = "Dat/" + std::string(300, 'x');
  media::FileBuffer buffer;
  EXPECT_FALSE(media::LoadFileBuffer(&buffer, longName.c_str()));
  EXPECT_EQ(media::LastError, media::ErrorLoadFile);
}

TEST(PackWriterTest, RefusesNamesTheGameCouldNotTellApart) {
  std::vector<uint8_t> archive;
  std::string error;
  // Both names reduce to \logo.jpg, so a lookup could reach only the first of them; the writer
  // refuses such a pair.
  EXPECT_FALSE(BuildPack({{"Dat\\Image/logo.jpg", {1}}, {"other/LOGO.JPG", {2}}}, &archive, &error));
  EXPECT_NE(error.find("same key"), std::string::npos) << error;
  EXPECT_FALSE(BuildPack({{"a/" + std::string(300, 'y'), {1}}}, &archive, &error));
  EXPECT_TRUE(BuildPack({{"a/one", {1}}, {"a/two", {2, 3}}}, &archive, &error)) << error;
  // Data follows the directory without gaps, in the order given: one byte at 32, then two at 33.
  const std::vector<uint8_t> expected =
      Join({Bytes("FPX_"), Little32(2),
            Little32(media::PackEntryKey("a/one")), Little32(32), Little32(1),
            Little32(media::PackEntryKey("a/two")), Little32(33), Little32(2),
            {1, 2, 3}});
  EXPECT_EQ(archive, expected);
}

}  // namespace

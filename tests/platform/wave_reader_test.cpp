/*
 * Builds small RIFF files in memory, writes them to a temporary folder and checks what the plat
 * wave functions make of them. A reading goes through WaveOpen, WaveStartData, WaveRead and
 * WaveClose in that order, with the RIFF chunk from the open passed to the search for the data.
 * Most of the tests run that sequence through ReadWhole and compare one result code. Two of them
 * make the calls themselves, because they need the open format or several reads from one chunk.
 */
#include "platform/wave_reader.h"

#include "support/wav_builder.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using wavtest::Bytes;
using wavtest::Chunk;

class WaveReaderTest : public ::testing::Test {
 protected:
  // The folder is made anew for each test and removed with its content afterwards, so no test
  // finds a file left by another.
  void SetUp() override {
    folder = FreshTestFolder("wave");
  }
  void TearDown() override { fs::remove_all(folder); }

  // Returns the path to hand to WaveOpen. Tests that loop over cases keep the default name, so
  // each case takes the place of the one before it.
  std::string Write(const Bytes& bytes, const std::string& name = "test.wav") {
    const std::string path = (folder / name).string();
    wavtest::WriteFile(path, bytes);
    return path;
  }

  // Opens, finds the data and reads all of it; the first non-zero code of the
  // three steps, and what was read.
  static uint32_t ReadWhole(const std::string& path, plat::WaveFormat* format, Bytes* data) {
    // These start as null so that the checks after a failed open show that WaveOpen leaves no
    // half-opened file or format behind. The early return depends on that, as it closes nothing.
    plat::RiffFile* file = nullptr;
    plat::WaveFormat* read = nullptr;
    plat::RiffChunk riff{};
    uint32_t result = plat::WaveOpen(path.c_str(), &file, &read, &riff);
    if (result != plat::WaveOk) {
      EXPECT_EQ(file, nullptr);
      EXPECT_EQ(read, nullptr);
      return result;
    }
    *format = *read;
    plat::RiffChunk chunk{};
    result = plat::WaveStartData(file, &riff, &chunk);
    if (result == plat::WaveOk) {
      // The filler makes bytes that WaveRead reports but does not write show up when the caller
      // compares the data.
      data->assign(chunk.size, 0xCD);
      uint32_t bytesRead = 0;
      // WaveRead lowers chunk.size by what it delivers, so the count is checked against
      // data->size(), which still holds the full length.
      result = plat::WaveRead(file, chunk.size, data->data(), &chunk, &bytesRead);
      if (result == plat::WaveOk) {
        EXPECT_EQ(bytesRead, data->size());
      }
    }
    // Reached also when finding or reading the data failed, since the open succeeded and there is
    // something to release. WaveClose must set both pointers to null.
    plat::WaveClose(&file, &read);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(read, nullptr);
    return result;
  }

  fs::path folder;
};

TEST_F(WaveReaderTest, ReadsCommonPcmFormatsWithChunksAroundTheFormat) {
  // The lists hold extra chunks to put ahead of the format chunk and between it and the data. The
  // reader has to step over them by their sizes, including the pad byte after an odd one.
  struct Case {
    int channels, rate, bits;
    std::vector<Chunk> before, between;
  };
  const std::vector<Case> cases = {
      {1, 22050, 16, {}, {}},
      {1, 11025, 8, {wavtest::ListChunk(26)}, {}},
      {2, 44100, 16, {}, {wavtest::ListChunk(31)}},  // odd, padded
      {2, 22050, 8, {wavtest::ListChunk(10)}, {wavtest::ListChunk(9), {"fact", {4, 0, 0, 0}}}},
  };
  for (const Case& c : cases) {
    Bytes data;
    // 301 frames make 602 bytes for mono 16 bit, but 301 bytes for mono 8 bit, so the data chunk
    // itself is of odd length there and its pad byte must not be counted as data.
    for (int i = 0; i < 301 * c.channels * c.bits / 8; ++i) {
      data.push_back(static_cast<uint8_t>(i * 7));
    }
    std::vector<Chunk> chunks = c.before;
    chunks.push_back({"fmt ", wavtest::FormatBody(c.channels, c.rate, c.bits)});
    chunks.insert(chunks.end(), c.between.begin(), c.between.end());
    chunks.push_back({"data", data});
    plat::WaveFormat format{};
    Bytes read;
    ASSERT_EQ(ReadWhole(Write(wavtest::Riff(chunks)), &format, &read), plat::WaveOk)
        << c.channels << " ch " << c.rate << " Hz " << c.bits << " bits";
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.channels, c.channels);
    EXPECT_EQ(format.samplesPerSec, static_cast<uint32_t>(c.rate));
    EXPECT_EQ(format.avgBytesPerSec, static_cast<uint32_t>(c.rate * c.channels * c.bits / 8));
    EXPECT_EQ(format.blockAlign, c.channels * c.bits / 8);
    EXPECT_EQ(format.bitsPerSample, c.bits);
    // The 16-byte PCM format body has no field for an extra size, so the reader has to supply the
    // zero itself.
    EXPECT_EQ(format.extraSize, 0);
    EXPECT_EQ(read, data);
  }
}

// ReadWhole gives back a copy of the WaveFormat struct and closes the file, so this test opens the
// file itself to reach the extra bytes while the format is still held.
TEST_F(WaveReaderTest, NonPcmFormatKeepsItsExtraBytes) {
  // The body is 16 bytes of format with tag 2, then the 16-bit extra size, then the 4 extra bytes
  // it announces: 22 bytes in all.
  Bytes body = wavtest::FormatBody(1, 22050, 4, 2);
  wavtest::Put16(body, 4);
  body.insert(body.end(), {9, 8, 7, 6});
  const std::string path = Write(wavtest::Riff({{"fmt ", body}, {"data", {1, 2, 3, 4}}}));
  plat::RiffFile* file = nullptr;
  plat::WaveFormat* format = nullptr;
  plat::RiffChunk riff{};
  ASSERT_EQ(plat::WaveOpen(path.c_str(), &file, &format, &riff), plat::WaveOk);
  EXPECT_EQ(format->formatTag, 2);
  ASSERT_EQ(format->extraSize, 4);
  const uint8_t* extra = plat::WaveFormatExtra(format);
  EXPECT_EQ(Bytes(extra, extra + 4), (Bytes{9, 8, 7, 6}));
  plat::WaveClose(&file, &format);
}

TEST_F(WaveReaderTest, ReadsInPiecesAcrossTheFileBufferAndStopsAtTheChunkEnd) {
  Bytes data(20000);
  for (size_t i = 0; i < data.size(); ++i) {
    // Mixing in the high byte makes neighbouring blocks of 256 differ: byte 0 is 0 but byte 256 is
    // 1. A plain counter would hide a piece read from the wrong block.
    data[i] = static_cast<uint8_t>(i ^ (i >> 8));
  }
  const std::string path = Write(wavtest::Riff(
      {{"fmt ", wavtest::FormatBody(1, 22050, 8)}, {"data", data}, {"junk", Bytes(100, 0xEE)}}));
  plat::RiffFile* file = nullptr;
  plat::WaveFormat* format = nullptr;
  plat::RiffChunk riff{};
  ASSERT_EQ(plat::WaveOpen(path.c_str(), &file, &format, &riff), plat::WaveOk);
  plat::RiffChunk chunk{};
  ASSERT_EQ(plat::WaveStartData(file, &riff, &chunk), plat::WaveOk);
  ASSERT_EQ(chunk.size, data.size());
  Bytes read(data.size() + 500, 0);
  uint32_t total = 0;
  // The pieces ask for 28000 bytes of a 20000-byte chunk and should yield 7000, 7000, 6000 and 0.
  // Reading at the end of the chunk is therefore still WaveOk, with a count of zero.
  for (uint32_t piece : {7000u, 7000u, 7000u, 7000u}) {
    uint32_t got = 0;
    ASSERT_EQ(plat::WaveRead(file, piece, read.data() + total, &chunk, &got), plat::WaveOk);
    total += got;
  }
  EXPECT_EQ(total, data.size());
  EXPECT_EQ(chunk.size, 0u);
  EXPECT_EQ(Bytes(read.begin(), read.begin() + total), data);
  // The buffer was filled with zeros and the following chunk holds 0xEE, so one byte too many
  // would be visible here.
  EXPECT_EQ(read[total], 0);  // nothing of the next chunk was read
  plat::WaveClose(&file, &format);
}

// Damaged files: each gives its code and never reads beyond what the file
// holds (the address sanitizer build checks the second half).
TEST_F(WaveReaderTest, DamagedFilesGiveTheirCodes) {
  const Bytes pcm = wavtest::FormatBody(1, 22050, 16);
  const Bytes data(64, 0x11);
  // A PCM format needs 16 bytes; these 14 stop before the bits per sample.
  Bytes fmt14(pcm.begin(), pcm.begin() + 14);
  Bytes adpcm16 = wavtest::FormatBody(1, 22050, 4, 2);  // no room for the extra size
  Bytes adpcmOver = wavtest::FormatBody(1, 22050, 4, 2);
  wavtest::Put16(adpcmOver, 200);  // 200 extra bytes in a chunk of 20
  adpcmOver.insert(adpcmOver.end(), {1, 2});
  Bytes cut = wavtest::Riff({{"fmt ", pcm}, {"data", data}});
  // The chunk header still announces 64 bytes while 54 are left.
  cut.resize(cut.size() - 10);  // file ends inside the data chunk

  struct Case {
    const char* what;
    Bytes file;
    uint32_t code;
  };
  // A bad RIFF header or format chunk gives WaveErrNotWave, a data chunk with too few bytes
  // WaveErrDataEndsEarly, and a chunk that is absent RiffErrChunkNotFound, which also covers files
  // too short for a header. An oversized RIFF length alone is accepted as long as the chunks are
  // there.
  const std::vector<Case> cases = {
      {"not RIFF", wavtest::Riff({{"fmt ", pcm}, {"data", data}}, "WAVE", 0, "RIFX"), plat::WaveErrNotWave},
      {"not WAVE", wavtest::Riff({{"fmt ", pcm}, {"data", data}}, "AVI "), plat::WaveErrNotWave},
      {"format chunk of 14 bytes", wavtest::Riff({{"fmt ", fmt14}, {"data", data}}), plat::WaveErrNotWave},
      {"RIFF larger than the file, all chunks there", wavtest::Riff({{"fmt ", pcm}, {"data", data}}, "WAVE", 1000),
       plat::WaveOk},
      {"format chunk beyond the file", wavtest::Riff({{"fmt ", pcm, 0x7FFFFFF0}}, "WAVE", 0),
       plat::WaveErrNotWave},
      {"extra size field outside the chunk", wavtest::Riff({{"fmt ", adpcm16}, {"data", data}}),
       plat::WaveErrNotWave},
      {"extra size beyond the chunk", wavtest::Riff({{"fmt ", adpcmOver}, {"data", data}}),
       plat::WaveErrNotWave},
      {"data chunk larger than the file", wavtest::Riff({{"fmt ", pcm}, {"data", data, 0x7FFFFF00}}),
       plat::WaveErrDataEndsEarly},
      {"data chunk cut short", cut, plat::WaveErrDataEndsEarly},
      {"no format chunk", wavtest::Riff({{"data", data}}), plat::RiffErrChunkNotFound},
      {"no data chunk", wavtest::Riff({{"fmt ", pcm}}), plat::RiffErrChunkNotFound},
      {"four bytes", Bytes{'R', 'I', 'F', 'F'}, plat::RiffErrChunkNotFound},
      {"empty", Bytes{}, plat::RiffErrChunkNotFound},
  };
  for (const Case& c : cases) {
    plat::WaveFormat format{};
    Bytes read;
    EXPECT_EQ(ReadWhole(Write(c.file), &format, &read), c.code) << c.what;
  }
}

// ReadWhole also checks here that the failed open left both pointers null.
TEST_F(WaveReaderTest, MissingFileCannotBeOpened) {
  plat::WaveFormat format{};
  Bytes read;
  EXPECT_EQ(ReadWhole((folder / "missing.wav").string(), &format, &read), plat::WaveErrCannotOpen);
}

}  // namespace

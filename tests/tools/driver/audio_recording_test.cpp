// The driver's recording of a session's sound: written as a WAV file of the
// output's format, exactly as long as the session ran on its clock.

#include "game_fixture.h"

#include <fstream>
#include <iterator>

namespace {

class AudioRecordingTest : public GameTest {};

uint32_t Le(const std::vector<uint8_t>& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<size_t>(i)];
  return value;
}

TEST_F(AudioRecordingTest, TheSessionIsWrittenAsAWaveFileOfItsLength) {
  DriverOptions options;
  options.audioFile = "unused.wav";
  OpenSession(ArenaWithStart(20, 15), options);
  Ticks(29);  // 30 steps of 66 ms with the first: 1.98 s
  const size_t frames = 30 * 66 * 22050 / 1000;
  EXPECT_EQ(session->AudioSamples().size(), frames * 2);

  const std::string path = (root / "session.wav").string();
  std::string error;
  ASSERT_TRUE(session->WriteAudio(path, error)) << error;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 44 + frames * 4);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(Le(bytes, 4, 4), 36 + frames * 4);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(Le(bytes, 20, 2), 1u);      // PCM
  EXPECT_EQ(Le(bytes, 22, 2), 2u);      // stereo
  EXPECT_EQ(Le(bytes, 24, 4), 22050u);  // frames a second
  EXPECT_EQ(Le(bytes, 28, 4), 88200u);
  EXPECT_EQ(Le(bytes, 32, 2), 4u);
  EXPECT_EQ(Le(bytes, 34, 2), 16u);
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(Le(bytes, 40, 4), frames * 4);

  EXPECT_FALSE(session->WriteAudio((root / "no such folder" / "x.wav").string(), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST_F(AudioRecordingTest, WithoutTheOptionNothingIsRecorded) {
  OpenSession(ArenaWithStart(20, 15));
  Ticks(5);
  EXPECT_TRUE(session->AudioSamples().empty());
  std::string error;
  EXPECT_FALSE(session->WriteAudio((root / "x.wav").string(), error));
}

}  // namespace

/*
 * Checks that WAV files load into sound slots, play back with the right samples and are released
 * again. The fixture tests write small files, load them, start the slot's buffer and pull the
 * mixed output from a device double by hand, so no real time passes. The disk tests run the real
 * SDL device instead and read back the raw stream it wrote. In both, the device is chosen first,
 * then sound is opened, a slot loaded and played, and sound closed. The slots and the choice of
 * device are global, so each test sets the device it needs and closes sound at its end.
 */
#include "gamedev/sound.h"

#include "support/wav_builder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/headless_test.h"

#include "device_doubles.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Gives each test reset device doubles and a fresh folder for its WAV files. TearDown closes sound
// whether or not the test opened it, so no slot stays filled for the next test.
class SoundSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDeviceDoubles();
    plat::UseSoundDouble(true);
    folder = FreshTestFolder("slots");
  }
  void TearDown() override {
    gamedev::CloseSound();
    fs::remove_all(folder);
  }
  std::string Write(const std::string& name, const wavtest::Bytes& bytes) {
    const std::string path = (folder / name).string();
    wavtest::WriteFile(path, bytes);
    return path;
  }
  // The default rate equals the output rate checked below, so one sample in the file becomes one
  // output frame and results can be compared sample by sample.
  std::string Mono16(const std::string& name, const std::vector<int16_t>& samples, int rate = 22050) {
    return Write(name, wavtest::PcmWav(1, rate, 16, wavtest::Samples16(samples)));
  }
  // Pulls the next frames out of the double and keeps the left side. The mix is interleaved
  // stereo, so frame 3 has its left sample at out[6] and its right at out[7]. Each call continues
  // where the last one stopped.
  static std::vector<int16_t> MixLeft(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    plat::MixSoundDouble(out.data(), frames);
    std::vector<int16_t> left;
    for (int i = 0; i < frames; ++i) {
      left.push_back(out[static_cast<size_t>(i) * 2]);
    }
    return left;
  }
  fs::path folder;
};

TEST_F(SoundSlotTest, OpensAtTheGamesMixingFormat) {
  ASSERT_TRUE(gamedev::OpenSound());
  EXPECT_EQ(plat::SoundOutputRate(), 22050);
  EXPECT_EQ(plat::SoundOutputChannels(), 2);
}

TEST_F(SoundSlotTest, DeviceRefusingTheFormatStillOpensAtItsOwn) {
  plat::SetSoundDoubleDeviceFormat(48000, 2, false);
  ASSERT_TRUE(gamedev::OpenSound());
  EXPECT_EQ(plat::SoundOutputRate(), 48000);
  // The file is at 22050 Hz while the output runs at 48000, so loading must not depend on the two
  // rates being equal.
  ASSERT_TRUE(gamedev::LoadSoundSlot(1, Mono16("a.wav", std::vector<int16_t>(100, 5)).c_str()));
}

TEST_F(SoundSlotTest, WithoutADeviceLoadingFailsAndLeavesTheSlotAlone) {
  plat::SetSoundDoubleAvailable(false);
  EXPECT_FALSE(gamedev::OpenSound());
  // A marker that this load could not produce, as four 16-bit samples take 8 bytes. Finding it
  // again shows that the failed load wrote nothing to the slot.
  gamedev::SoundSlots[3].size = 1234;
  EXPECT_FALSE(gamedev::LoadSoundSlot(3, Mono16("a.wav", {1, 2, 3, 4}).c_str()));
  EXPECT_EQ(gamedev::SoundSlots[3].buffer, nullptr);
  EXPECT_EQ(gamedev::SoundSlots[3].size, 1234u);
}

TEST_F(SoundSlotTest, LoadedSlotHoldsTheWholeFileAndPlaysIt) {
  ASSERT_TRUE(gamedev::OpenSound());
  const std::vector<int16_t> sine = wavtest::Sine(2000, 22050, 500.0, 12000.0);
  ASSERT_TRUE(gamedev::LoadSoundSlot(7, Mono16("sine.wav", sine).c_str()));
  const gamedev::SoundSlot& slot = gamedev::SoundSlots[7];
  ASSERT_NE(slot.buffer, nullptr);
  // Sizes are in bytes: 2000 samples of two bytes each.
  EXPECT_EQ(slot.size, 4000u);
  EXPECT_EQ(slot.buffer->Size(), 4000u);
  EXPECT_EQ(slot.format.samplesPerSec, 22050u);
  EXPECT_EQ(slot.format.channels, 1);
  EXPECT_EQ(slot.format.bitsPerSample, 16);
  slot.buffer->Play(0);
  // Asks for 100 frames more than the sound has, to see that a sound played once is followed by
  // silence and does not repeat.
  std::vector<int16_t> left = MixLeft(2100);
  EXPECT_EQ(std::vector<int16_t>(left.begin(), left.begin() + 2000), sine);
  EXPECT_EQ(std::vector<int16_t>(left.begin() + 2000, left.end()), std::vector<int16_t>(100, 0));
}

TEST_F(SoundSlotTest, EightBitStereoAtElevenKilohertzPlaysAtItsOwnPitch) {
  ASSERT_TRUE(gamedev::OpenSound());
  // 8-bit WAV samples are unsigned around 128, so 200 becomes 72 and 56 becomes -72; scaled by 256
  // to 16 bits they are 18432 and -18432. Opposite signs would reveal swapped sides.
  wavtest::Bytes data;
  for (int i = 0; i < 50; ++i) {
    data.push_back(200);  // left
    data.push_back(56);   // right
  }
  ASSERT_TRUE(gamedev::LoadSoundSlot(0, Write("s8.wav", wavtest::PcmWav(2, 11025, 8, data)).c_str()));
  gamedev::SoundSlots[0].buffer->Play(0);
  // Room for ten frames beyond the expected 100. At the wrong pitch the sound would fill a
  // different number of frames: 50 if it were played at the output rate.
  std::vector<int16_t> out(2 * 110);
  plat::MixSoundDouble(out.data(), 110);
  int sounding = 0;
  for (int i = 0; i < 110; ++i) {
    if (out[2 * i] != 0) {
      ++sounding;
      EXPECT_EQ(out[2 * i], 72 * 256);
      EXPECT_EQ(out[2 * i + 1], -72 * 256);
    }
  }
  EXPECT_EQ(sounding, 100);  // 50 frames at half the output rate
}

TEST_F(SoundSlotTest, ReloadingASlotReleasesTheOldSound) {
  ASSERT_TRUE(gamedev::OpenSound());
  ASSERT_TRUE(gamedev::LoadSoundSlot(2, Mono16("loop.wav", std::vector<int16_t>(64, 3000)).c_str()));
  gamedev::SoundSlots[2].buffer->Play(gamedev::DSBPLAY_LOOPING);
  EXPECT_EQ(MixLeft(4), std::vector<int16_t>(4, 3000));
  ASSERT_TRUE(gamedev::LoadSoundSlot(2, Mono16("other.wav", std::vector<int16_t>(32, -5)).c_str()));
  EXPECT_EQ(gamedev::SoundSlots[2].size, 64u);
  // The new sound has not been started, so anything but silence here would come from the old
  // buffer.
  EXPECT_EQ(MixLeft(4), std::vector<int16_t>(4, 0));  // the looping one is gone
}

TEST_F(SoundSlotTest, LostBufferIsRestoredAndFilled) {
  ASSERT_TRUE(gamedev::OpenSound());
  plat::SetSoundDoubleBuffersLost(true);
  ASSERT_TRUE(gamedev::LoadSoundSlot(4, Mono16("lost.wav", {100, 200, 300, 400}).c_str()));
  gamedev::SoundSlots[4].buffer->Play(0);
  // Comparing the samples matters, because a load could return true and still leave a restored
  // buffer unfilled.
  EXPECT_EQ(MixLeft(4), (std::vector<int16_t>{100, 200, 300, 400}));
}

TEST_F(SoundSlotTest, UnreadableFileLeavesOnlyItsSlotEmpty) {
  ASSERT_TRUE(gamedev::OpenSound());
  ASSERT_TRUE(gamedev::LoadSoundSlot(5, Mono16("good.wav", {1, 2}).c_str()));
  wavtest::Bytes cut = wavtest::PcmWav(1, 22050, 16, wavtest::Samples16(std::vector<int16_t>(100, 9)));
  // The samples take 200 bytes, and the file now ends 20 bytes early while its header still states
  // the full length.
  cut.resize(cut.size() - 20);
  EXPECT_FALSE(gamedev::LoadSoundSlot(6, Write("cut.wav", cut).c_str()));
  EXPECT_FALSE(gamedev::LoadSoundSlot(6, (folder / "missing.wav").c_str()));
  // Format tag 2 with 4-bit samples is ADPCM, which the loader must turn down although the RIFF
  // structure is whole.
  wavtest::Bytes adpcm = wavtest::Riff({{"fmt ", wavtest::FormatBody(1, 22050, 4, 2)}, {"data", {1, 2, 3, 4}}});
  EXPECT_FALSE(gamedev::LoadSoundSlot(6, Write("adpcm.wav", adpcm).c_str()));
  EXPECT_EQ(gamedev::SoundSlots[6].buffer, nullptr);
  EXPECT_NE(gamedev::SoundSlots[5].buffer, nullptr);
  // A file that fails before its buffer is made leaves an occupied slot as
  // it was.
  EXPECT_FALSE(gamedev::LoadSoundSlot(5, Write("cut5.wav", cut).c_str()));
  ASSERT_NE(gamedev::SoundSlots[5].buffer, nullptr);
  EXPECT_EQ(gamedev::SoundSlots[5].size, 4u);
  // Slots run from 0 to 255, so these are the nearest numbers outside on either side.
  EXPECT_FALSE(gamedev::LoadSoundSlot(256, Mono16("x.wav", {1, 2}).c_str()));
  EXPECT_FALSE(gamedev::LoadSoundSlot(-1, Mono16("x.wav", {1, 2}).c_str()));
}

TEST_F(SoundSlotTest, CloseEmptiesEverySlot) {
  ASSERT_TRUE(gamedev::OpenSound());
  // The first slot, one in between and the last, so a loop in CloseSound that stops one short
  // would be noticed.
  for (int slot : {0, 100, 255}) {
    ASSERT_TRUE(gamedev::LoadSoundSlot(slot, Mono16("s.wav", {1, 2, 3}).c_str())) << slot;
  }
  gamedev::CloseSound();
  for (const gamedev::SoundSlot& slot : gamedev::SoundSlots) {
    EXPECT_EQ(slot.buffer, nullptr);
  }
  EXPECT_FALSE(plat::SoundDeviceExists());
  // Closing twice must do no harm; TearDown then closes a third time.
  gamedev::CloseSound();
}

// The real SDL device, with SDL's disk driver writing what it plays into a
// file: a sine at -6 dB must be found there at that level.
TEST(SoundDiskTest, SlotPlaysThroughSdlAtTheExpectedLevel) {
  plat::UseSoundDouble(false);  // the real device, whatever ran before
  const fs::path folder = FreshTestFolder("disk");
  const std::string output = (folder / "out.raw").string();
  // Both variables must be set before OpenSound, since SDL picks its driver and output file when
  // audio starts. The disk driver writes bare samples without a header.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

  const std::vector<int16_t> sine = wavtest::Sine(22050 / 4, 22050, 441.0, 20000.0);
  const std::string wav = (folder / "sine.wav").string();
  wavtest::WriteFile(wav, wavtest::PcmWav(1, 22050, 16, wavtest::Samples16(sine)));

  ASSERT_TRUE(gamedev::OpenSound()) << SDL_GetError();
  // The recording is compared with the source sample for sample and read in pairs, so another rate
  // or channel count would make the later figures meaningless.
  ASSERT_EQ(plat::SoundOutputRate(), 22050);
  ASSERT_EQ(plat::SoundOutputChannels(), 2);
  ASSERT_TRUE(gamedev::LoadSoundSlot(9, wav.c_str()));
  // Volume is in hundredths of a decibel: -600 is -6 dB, a factor of 10^(-0.3) or about 0.501,
  // which takes a peak of 20000 to about 10024.
  gamedev::SoundSlots[9].buffer->SetVolume(-600);
  gamedev::SoundSlots[9].buffer->Play(0);
  // The sound lasts a quarter of a second; the deadline only keeps a sound that never ends from
  // hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (gamedev::SoundSlots[9].buffer->IsPlaying() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(gamedev::SoundSlots[9].buffer->IsPlaying());
  // Sound is closed before the file is read, so the driver has finished writing it.
  gamedev::CloseSound();

  std::ifstream in(output, std::ios::binary);
  std::vector<int16_t> recorded;
  int16_t sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof(sample))) {
    recorded.push_back(sample);
  }
  ASSERT_GE(recorded.size(), sine.size() * 2);
  double sumSquares = 0;
  int peak = 0;
  size_t sounding = 0;
  for (size_t i = 0; i + 1 < recorded.size(); i += 2) {
    EXPECT_EQ(recorded[i], recorded[i + 1]);  // centred mono: the same on both sides
    sumSquares += double(recorded[i]) * recorded[i];
    peak = std::max(peak, std::abs(int(recorded[i])));
    sounding += recorded[i] != 0;
  }
  int sourcePeak = 0;
  size_t sourceSounding = 0;
  for (int16_t s : sine) {
    sourcePeak = std::max(sourcePeak, std::abs(int(s)));
    sourceSounding += s != 0;
  }
  EXPECT_NEAR(peak, sourcePeak * std::pow(10.0, -600 / 2000.0), 1.0);
  // The whole sine is there once: its energy is that of the source at -6 dB.
  const double expectedEnergy = [&] {
    double sum = 0;
    for (int16_t s : sine) sum += double(s) * s;
    // Energy goes with the square of the amplitude, hence 1000 here where the peak uses 2000:
    // 0.501 squared is about 0.251.
    return sum * std::pow(10.0, -600 / 1000.0);
  }();
  EXPECT_NEAR(sumSquares / expectedEnergy, 1.0, 0.01);
  // A cycle is 50 samples, so the samples beside a zero crossing are near 20000 * sin(7.2 degrees)
  // = 2507 and stay non-zero at half level. A lost or repeated piece would change the count.
  EXPECT_EQ(sounding, sourceSounding);

  // The front end's synchronous call plays the same file on the same driver.
  fs::remove(output);
  EXPECT_TRUE(plat::PlaySound(wav.c_str(), plat::PlaySoundSync));
  plat::PlaySound(nullptr, 0);
  fs::remove_all(folder);
}

}  // namespace

namespace {

// Leaving a game while a loop plays (Esc closes the devices with the crawl
// running): the output does not break off mid-wave, the loop fades to
// silence before the device goes.
TEST(SoundDiskTest, ClosingWhileALoopPlaysFadesItOut) {
  plat::UseSoundDouble(false);  // the real device, whatever ran before
  const fs::path folder = FreshTestFolder("disk-close");
  const std::string output = (folder / "out.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  const std::vector<int16_t> sine = wavtest::Sine(22050, 22050, 441.0, 20000.0);  // whole cycles
  int sineStep = 0;
  // The steepest rise the wave makes by itself, about 2507 between neighbours. Because the loop
  // holds 441 full cycles, the jump from its end back to its start is no larger.
  for (size_t i = 1; i < sine.size(); ++i) sineStep = std::max(sineStep, std::abs(sine[i] - sine[i - 1]));
  const std::string wav = (folder / "loop.wav").string();
  wavtest::WriteFile(wav, wavtest::PcmWav(1, 22050, 16, wavtest::Samples16(sine)));

  ASSERT_TRUE(gamedev::OpenSound()) << SDL_GetError();
  ASSERT_TRUE(gamedev::LoadSoundSlot(0, wav.c_str()));
  gamedev::SoundSlots[0].buffer->Play(gamedev::DSBPLAY_LOOPING);
  // Long enough for the loop to be heard, yet shorter than its one second, so closing catches it
  // in mid-play.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  gamedev::CloseSound();

  std::ifstream in(output, std::ios::binary);
  std::vector<int16_t> left;
  int16_t frame[2] = {};
  while (in.read(reinterpret_cast<char*>(frame), sizeof(frame))) {
    left.push_back(frame[0]);
  }
  // 4410 frames are 0.2 seconds, well under the 0.3 slept, which leaves room for the driver's
  // timing.
  ASSERT_GT(left.size(), 4410u);
  size_t last = left.size();
  while (last > 0 && left[last - 1] == 0) --last;
  // After the trailing zeros are stripped, last is one past the final sounding frame. It must
  // leave over 0.1 seconds of sound before it and some silence after it.
  ASSERT_GT(last, 2205u) << "the loop was heard";
  EXPECT_LT(last, left.size()) << "the output ends in the middle of the wave";
  int largestStep = 0;
  for (size_t i = 1; i < left.size(); ++i) largestStep = std::max(largestStep, std::abs(left[i] - left[i - 1]));
  // Breaking off near a crest would give a step of up to 20000. The extra 20 allows for the small
  // change in level that the fade adds to the wave's own step.
  EXPECT_LE(largestStep, sineStep + 20);
  fs::remove_all(folder);
}

}  // namespace

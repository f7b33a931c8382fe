#include "platform/sound_device.h"

#include "support/wav_builder.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Works out the fields that depend on others: 16-bit stereo at 22,050 Hz has 2 * 16 / 8 = 4 bytes
// a frame and 88,200 bytes a second. Odd values are passed on as they are, which the tests of
// refused formats use.
plat::WaveFormat Pcm(int channels, int rate, int bits) {
  plat::WaveFormat format{};
  format.formatTag = plat::WaveFormatPcm;
  format.channels = static_cast<uint16_t>(channels);
  format.samplesPerSec = static_cast<uint32_t>(rate);
  format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
  format.bitsPerSample = static_cast<uint16_t>(bits);
  return format;
}

// Volume and pan can be changed only on buffers made with the matching flag.
constexpr uint32_t SlotCaps = plat::SoundCapsCtrlVolume | plat::SoundCapsCtrlPan | plat::SoundCapsLocSoftware;

// The in-memory device opened the way the game opens it: 22,050 Hz, 16-bit
// stereo.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::UseSoundDouble(true);
    ASSERT_TRUE(plat::CreateSoundDevice());
    ASSERT_TRUE(plat::SetSoundCooperativeLevel(plat::SoundLevelPriority));
    ASSERT_TRUE(plat::CreatePrimarySoundBuffer());
    ASSERT_TRUE(plat::SetPrimarySoundFormat(Pcm(2, 22050, 16)));
  }
  void TearDown() override {
    plat::ReleaseSoundDevice();
    plat::UseSoundDouble(false);
  }

  // Makes a stopped buffer that holds exactly these samples; the test starts it itself. The size
  // is in bytes, two for each sample.
  static plat::SoundBuffer* Make16(const std::vector<int16_t>& samples, int channels = 1, int rate = 22050) {
    plat::SoundBuffer* buffer =
        plat::CreateSoundBuffer(Pcm(channels, rate, 16), static_cast<uint32_t>(samples.size() * 2), SlotCaps);
    EXPECT_NE(buffer, nullptr);
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(buffer->Lock(&bytes, &length), plat::SoundLockResult::Ok);
    EXPECT_EQ(length, samples.size() * 2);
    std::memcpy(bytes, samples.data(), length);
    buffer->Unlock();
    return buffer;
  }

  // Mixed frames, as (left, right) pairs.
  static std::vector<int16_t> Mix(int frames) {
    // Filled with a value that is not silence, so frames the mixer fails to write are noticed.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0x5555);
    plat::MixSoundDouble(out.data(), frames);
    return out;
  }
  // Picks one side from the interleaved pairs: 0 is left, 1 is right.
  static std::vector<int16_t> Channel(const std::vector<int16_t>& mixed, int side) {
    std::vector<int16_t> samples;
    for (size_t i = static_cast<size_t>(side); i < mixed.size(); i += 2) {
      samples.push_back(mixed[i]);
    }
    return samples;
  }
};

// Anything up to the mix's ceiling (-1 dBFS, where every sound file peaks at
// most) passes as it is.
TEST_F(MixerTest, FullVolumeCentrePlaysTheSamplesAsTheyAre) {
  const std::vector<int16_t> samples = {0, 1000, -1000, 29205, -29205, 12345, -7, 1};
  plat::SoundBuffer* buffer = Make16(samples);
  ASSERT_TRUE(buffer->Play(0));
  const std::vector<int16_t> mixed = Mix(12);
  std::vector<int16_t> expected = samples;
  expected.resize(12, 0);
  EXPECT_EQ(Channel(mixed, 0), expected);
  EXPECT_EQ(Channel(mixed, 1), expected);
  EXPECT_FALSE(buffer->IsPlaying());
}

// Volume and pan as attenuations in hundredths of a decibel: each channel
// comes out at the sample times 10^(attenuation / 2000).
TEST_F(MixerTest, VolumeAndPanAttenuateEachChannel) {
  struct Case {
    int32_t volume, pan;
    double leftDb, rightDb;  // attenuation in hundredths of a dB; -10000 silent
  };
  // A positive pan lowers the left side and a negative one the right, on top of the volume. So
  // -2000 with pan 500 gives -2500 left and -2000 right, and -9000 with pan -1000 takes the right
  // side down to -10000, which is silence.
  const Case cases[] = {
      {0, 0, 0, 0},         {-10000, 0, -10000, -10000}, {0, 1000, -1000, 0},
      {0, -1000, 0, -1000}, {-600, 0, -600, -600},       {-2000, 500, -2500, -2000},
      {0, 10000, -10000, 0}, {-9000, -1000, -9000, -10000},
  };
  const int16_t level = 20000;
  for (const Case& c : cases) {
    plat::SoundBuffer* buffer = Make16(std::vector<int16_t>(64, level));
    // Set before Play, so the sound starts at its final gain. A glide from full volume would still
    // be under way at the frame measured below.
    ASSERT_TRUE(buffer->SetVolume(c.volume));
    ASSERT_TRUE(buffer->SetPan(c.pan));
    buffer->Play(0);
    const std::vector<int16_t> mixed = Mix(64);
    const auto expect = [&](double db, int16_t got, const char* side) {
      // For -600 this is 20000 * 10^-0.3, about 10024. The tolerance of 1 leaves room for
      // rounding.
      const double want = db <= -10000 ? 0.0 : level * std::pow(10.0, db / 2000.0);
      EXPECT_NEAR(got, want, 1.0) << side << " volume " << c.volume << " pan " << c.pan;
    };
    expect(c.leftDb, mixed[2 * 32], "left");
    expect(c.rightDb, mixed[2 * 32 + 1], "right");
    // Without this the constant sound could add to the next case.
    plat::ReleaseSoundBuffer(buffer);
  }
}

TEST_F(MixerTest, PanTenDecibelsLowersTheLeftChannelByThatRatio) {
  const std::vector<int16_t> sine = wavtest::Sine(2205, 22050, 441.0, 29000.0);
  plat::SoundBuffer* buffer = Make16(sine);
  buffer->SetPan(1000);
  buffer->Play(0);
  const std::vector<int16_t> mixed = Mix(2205);
  double left = 0, right = 0;
  for (size_t i = 0; i < sine.size(); ++i) {
    left += double(mixed[2 * i]) * mixed[2 * i];
    right += double(mixed[2 * i + 1]) * mixed[2 * i + 1];
  }
  EXPECT_NEAR(10.0 * std::log10(left / right), -10.0, 0.01);
  EXPECT_EQ(Channel(mixed, 1), sine);
}

// Sounds that add up past full scale are neither wrapped nor clipped: the
// mix eases its gain down ahead of the loud part, keeps every sample under
// the ceiling, and comes back to the samples as they are once it is over.
TEST_F(MixerTest, LoudSumsAreLimitedUnderTheCeilingWithoutSteps) {
  // A quiet bed throughout, and two loud sines together for 0.2 s: 1.8
  // times full scale at their crests.
  const std::vector<int16_t> bed = wavtest::Sine(22050, 22050, 220.0, 3000.0);
  std::vector<int16_t> loud(22050, 0);
  const std::vector<int16_t> burst = wavtest::Sine(4410, 22050, 441.0, 29000.0);
  std::copy(burst.begin(), burst.end(), loud.begin() + 2205);
  plat::SoundBuffer* quiet = Make16(bed);
  plat::SoundBuffer* first = Make16(loud);
  plat::SoundBuffer* second = Make16(loud);
  quiet->Play(0);
  first->Play(0);
  second->Play(0);
  const std::vector<int16_t> left = Channel(Mix(22050), 0);

  int peak = 0, largestStep = 0, sourceStep = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(left[i])));
    if (i > 0) {
      largestStep = std::max(largestStep, std::abs(left[i] - left[i - 1]));
      const int source = bed[i] + 2 * loud[i], before = bed[i - 1] + 2 * loud[i - 1];
      sourceStep = std::max(sourceStep, std::abs(source - before));
    }
  }
  EXPECT_LE(peak, 29205);
  EXPECT_GT(peak, 27000);  // limited, not simply turned down
  // No sample jumps more than the sounds themselves do: the gain moves
  // smoothly, it does not flatten the crests.
  EXPECT_LE(largestStep, sourceStep);
  // Before the burst the bed is untouched; 0.6 s after it, again.
  for (size_t i = 0; i < 2205 - 50; ++i) {
    ASSERT_EQ(left[i], bed[i]) << i;
  }
  for (size_t i = 2205 + 4410 + 13230; i < left.size(); ++i) {
    ASSERT_EQ(left[i], bed[i]) << i;
  }
}

TEST_F(MixerTest, LoopingWrapsAndPlayOnceStopsRewound) {
  plat::SoundBuffer* buffer = Make16({1, 2, 3});
  buffer->Play(plat::SoundPlayLooping);
  // Eight frames are two full rounds of three and two more, so the next one is frame 2, at byte 4.
  EXPECT_EQ(Channel(Mix(8), 0), (std::vector<int16_t>{1, 2, 3, 1, 2, 3, 1, 2}));
  EXPECT_TRUE(buffer->IsPlaying());
  EXPECT_EQ(buffer->GetCurrentPosition(), 4u);  // frame 2 of 16-bit mono

  buffer->Play(0);  // the last round: plays out from where it is
  // Play on a buffer that is already playing only changes the looping; it does not rewind.
  EXPECT_EQ(Channel(Mix(4), 0), (std::vector<int16_t>{3, 0, 0, 0}));
  EXPECT_FALSE(buffer->IsPlaying());
  // Running out rewinds the buffer, so the next Play starts at the first sample.
  EXPECT_EQ(buffer->GetCurrentPosition(), 0u);
  buffer->Play(0);
  EXPECT_EQ(Channel(Mix(4), 0), (std::vector<int16_t>{1, 2, 3, 0}));
}

TEST_F(MixerTest, StopKeepsThePositionAndRewindStartsOver) {
  plat::SoundBuffer* buffer = Make16({10, 20, 30, 40, 50, 60});
  buffer->Play(0);
  Mix(2);
  buffer->Stop();
  Mix(200);  // its fade
  EXPECT_EQ(Channel(Mix(2), 0), (std::vector<int16_t>{0, 0}));
  EXPECT_EQ(buffer->GetCurrentPosition(), 4u);

  buffer->Play(plat::SoundPlayLooping);  // looping from where it is
  EXPECT_EQ(Channel(Mix(6), 0), (std::vector<int16_t>{30, 40, 50, 60, 10, 20}));
  buffer->Stop();
  Mix(200);

  buffer->Stop();
  ASSERT_TRUE(buffer->SetCurrentPosition(0));
  buffer->Play(0);
  EXPECT_EQ(Channel(Mix(3), 0), (std::vector<int16_t>{10, 20, 30}));
  EXPECT_TRUE(buffer->SetCurrentPosition(12));  // the end: the start again
  EXPECT_EQ(buffer->GetCurrentPosition(), 0u);
  EXPECT_FALSE(buffer->SetCurrentPosition(13));
}

// Each buffer plays at its own rate: on the 22,050 Hz output a sound of
// 11,025 Hz lasts twice as many frames (every second one halfway between its
// neighbours), one of 44,100 Hz half as many.
TEST_F(MixerTest, BuffersPlayAtTheirOwnRate) {
  plat::SoundBuffer* slow = Make16({0, 1000, 2000, 3000}, 1, 11025);
  slow->Play(0);
  // The position moves half a sample for each output frame. After the last sample there is no
  // neighbour to blend with, so 3000 is held for one more frame.
  EXPECT_EQ(Channel(Mix(10), 0), (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3000, 0, 0}));

  plat::SoundBuffer* fast = Make16({0, 100, 200, 300, 400, 500, 600, 700}, 1, 44100);
  fast->Play(0);
  // Each step skips a sample. The slow sound ran out in the mix before, so it adds nothing here.
  EXPECT_EQ(Channel(Mix(6), 0), (std::vector<int16_t>{0, 200, 400, 600, 0, 0}));
}

TEST_F(MixerTest, EightBitAndStereoSourcesAreWidened) {
  plat::SoundBuffer* eight = plat::CreateSoundBuffer(Pcm(2, 22050, 8), 6, SlotCaps);
  ASSERT_NE(eight, nullptr);
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(eight->Lock(&bytes, &length), plat::SoundLockResult::Ok);
  const uint8_t pcm[6] = {128, 200, 20, 129, 64, 192};
  std::memcpy(bytes, pcm, 6);
  eight->Play(0);
  EXPECT_EQ(Mix(3), (std::vector<int16_t>{0, 72 * 256, -108 * 256, 256, -64 * 256, 64 * 256}));
}

// A volume step while a sound plays glides over a few milliseconds rather
// than jumping, and lands exactly on the new gain.
TEST_F(MixerTest, VolumeChangeWhilePlayingGlides) {
  plat::SoundBuffer* buffer = Make16(std::vector<int16_t>(1000, 16000));
  buffer->Play(plat::SoundPlayLooping);
  // Gets the sound going at full volume first, since the glide applies to a change made while
  // playing.
  Mix(10);
  buffer->SetVolume(plat::SoundVolumeMin);
  const std::vector<int16_t> left = Channel(Mix(200), 0);
  int largestStep = 0;
  for (size_t i = 1; i < left.size(); ++i) {
    largestStep = std::max(largestStep, std::abs(left[i] - left[i - 1]));
  }
  EXPECT_GT(left[0], 0);
  // A fall of 16000 in steps of at most 160 takes at least 100 frames, about 4.5 ms, and must be
  // complete within the 200 mixed.
  EXPECT_LE(largestStep, 16000 / 100);
  EXPECT_EQ(left.back(), 0);
}

// A stop in the middle of a wave does not cut it off: the sound falls to
// silence within 5 ms without a step larger than the wave's own, while the
// buffer itself stands where it was stopped; a sound rewound and started
// at once begins exactly as it always did, the fade of the old run added.
TEST_F(MixerTest, AStopFadesOutWithinFiveMillisecondsAndKeepsThePosition) {
  const std::vector<int16_t> sine = wavtest::Sine(2205, 22050, 100.0, 20000.0);
  int sineStep = 0;
  for (size_t i = 1; i < sine.size(); ++i) sineStep = std::max(sineStep, std::abs(sine[i] - sine[i - 1]));
  struct Case {
    const char* name;
    int32_t pan;
    bool rewindAndPlay;
  };
  for (const Case& c : {Case{"stop", 0, false}, Case{"stop panned", -600, false}, Case{"replay", 0, true}}) {
    plat::SoundBuffer* buffer = Make16(sine);
    buffer->SetPan(c.pan);
    buffer->Play(plat::SoundPlayLooping);
    const std::vector<int16_t> before = Mix(52);  // 52 frames: near a crest
    const uint32_t stoppedAt = buffer->GetCurrentPosition();
    buffer->Stop();
    if (c.rewindAndPlay) {
      buffer->SetCurrentPosition(0);
      buffer->Play(0);
    } else {
      EXPECT_EQ(buffer->GetCurrentPosition(), stoppedAt) << c.name;
    }
    std::vector<int16_t> after = Mix(300);
    after.insert(after.begin(), before.end() - 2, before.end());
    for (int side = 0; side < 2; ++side) {
      const std::vector<int16_t> channel = Channel(after, side);
      int largestStep = 0;
      for (size_t i = 1; i < channel.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(channel[i] - channel[i - 1]));
      }
      EXPECT_LE(largestStep, sineStep + 20) << c.name << " side " << side;
      EXPECT_GT(std::abs(channel[1]), 8000) << c.name;  // stopped well off zero
      for (size_t i = 1 + 111; i < channel.size(); ++i) {  // 5 ms at 22,050 Hz
        if (!c.rewindAndPlay) {
          ASSERT_EQ(channel[i], 0) << c.name << " frame " << i - 1;
        } else {
          // From the start again, gain as it was: the sound's own samples.
          const double gain = side == 0 ? 1.0 : std::pow(10.0, c.pan / 2000.0);
          ASSERT_NEAR(channel[i], sine[i - 1] * gain, 1.0) << c.name << " frame " << i - 1;
        }
      }
    }
    if (!c.rewindAndPlay) {
      EXPECT_EQ(buffer->GetCurrentPosition(), stoppedAt) << c.name;
    }
    plat::ReleaseSoundBuffer(buffer);
  }
}

// Silenced by its volume, a sound is quiet within 5 ms too.
TEST_F(MixerTest, ASilencedSoundIsQuietWithinFiveMilliseconds) {
  plat::SoundBuffer* buffer = Make16(std::vector<int16_t>(4000, 29000));
  buffer->Play(plat::SoundPlayLooping);
  Mix(10);
  buffer->SetVolume(plat::SoundVolumeMin);
  const std::vector<int16_t> left = Channel(Mix(200), 0);
  EXPECT_GT(left[0], 0);
  for (size_t i = 110; i < left.size(); ++i) {
    ASSERT_EQ(left[i], 0) << i;
  }
}

// The device behind the output opens for the first sound and rests after
// two seconds with nothing to play; the next sound opens it again and is
// heard from its first frame.
TEST_F(MixerTest, TheOutputRestsAfterTwoQuietSecondsAndWakesForTheNextSound) {
  EXPECT_FALSE(plat::SoundOutputLive());
  EXPECT_EQ(plat::SoundDoubleOpenCount(), 0);
  plat::SoundBuffer* buffer = Make16(wavtest::Sine(2205, 22050, 441.0, 10000.0));
  buffer->Play(0);
  EXPECT_TRUE(plat::SoundOutputLive());
  EXPECT_EQ(plat::SoundDoubleOpenCount(), 1);
  Mix(2205 + 22050 * 2 - 600);  // the sound, then not quite two seconds
  EXPECT_TRUE(plat::SoundOutputLive());
  Mix(1000);
  EXPECT_FALSE(plat::SoundOutputLive());
  EXPECT_EQ(plat::SoundOutputRate(), 22050);  // still settled for the game

  buffer->Play(0);
  EXPECT_TRUE(plat::SoundOutputLive());
  EXPECT_EQ(plat::SoundDoubleOpenCount(), 2);
  const std::vector<int16_t> left = Channel(Mix(100), 0);
  const std::vector<int16_t> sine = wavtest::Sine(100, 22050, 441.0, 10000.0);
  EXPECT_EQ(left, sine);

  // A looping sound keeps it open, even when it is turned all the way down.
  buffer->SetVolume(plat::SoundVolumeMin);
  buffer->Play(plat::SoundPlayLooping);
  Mix(22050 * 3);
  EXPECT_TRUE(plat::SoundOutputLive());
}

TEST_F(MixerTest, BadArgumentsAreRefusedAndChangeNothing) {
  plat::SoundBuffer* buffer = Make16({1, 2});
  buffer->SetVolume(-300);
  buffer->SetPan(200);
  // Volume runs from -10000 to 0 and pan from -10000 to 10000; one step beyond is refused and the
  // earlier setting stays.
  EXPECT_FALSE(buffer->SetVolume(1));
  EXPECT_FALSE(buffer->SetVolume(-10001));
  EXPECT_FALSE(buffer->SetPan(10001));
  EXPECT_FALSE(buffer->SetPan(-10001));
  EXPECT_EQ(buffer->GetVolume(), -300);
  EXPECT_EQ(buffer->GetPan(), 200);

  // Made without the volume flag, so even a volume within the range is refused.
  plat::SoundBuffer* fixed = plat::CreateSoundBuffer(Pcm(1, 22050, 16), 8, plat::SoundCapsLocSoftware);
  ASSERT_NE(fixed, nullptr);
  EXPECT_FALSE(fixed->SetVolume(-100));

  plat::WaveFormat wrongAlign = Pcm(2, 22050, 16);
  wrongAlign.blockAlign = 2;
  plat::WaveFormat adpcm = Pcm(1, 22050, 16);
  adpcm.formatTag = 2;
  // In turn: a frame size that does not fit 16-bit stereo, a format tag that is not PCM, three
  // channels, 12-bit samples and a rate of 50 Hz.
  for (const plat::WaveFormat& format : {wrongAlign, adpcm, Pcm(3, 22050, 16), Pcm(1, 22050, 12), Pcm(1, 50, 8)}) {
    EXPECT_EQ(plat::CreateSoundBuffer(format, 64, SlotCaps), nullptr);
  }
  // A single 16-bit frame is too short for a buffer.
  EXPECT_EQ(plat::CreateSoundBuffer(Pcm(1, 22050, 16), 2, SlotCaps), nullptr);
  EXPECT_EQ(plat::CreateSoundBuffer(Pcm(1, 22050, 16), plat::SoundBufferSizeMax + 1, SlotCaps), nullptr);
}

// Each test leaves no device and the double as it found it.
class SoundDeviceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    plat::ReleaseSoundDevice();
    plat::UseSoundDouble(false);
  }
};

TEST_F(SoundDeviceTest, WithoutADeviceNothingIsMade) {
  plat::UseSoundDouble(true);
  plat::SetSoundDoubleAvailable(false);
  EXPECT_FALSE(plat::CreateSoundDevice());
  EXPECT_EQ(plat::CreateSoundBuffer(Pcm(1, 22050, 16), 64, SlotCaps), nullptr);
  EXPECT_FALSE(plat::PlaySound("anything.wav", plat::PlaySoundSync));
  EXPECT_FALSE(plat::PlaySound("anything.wav", plat::PlaySoundAsync | plat::PlaySoundNoWait));
}

// A device of its own format: mono at 44,100 Hz, refusing ours.
TEST_F(SoundDeviceTest, NormalLevelMixesIntoTheDevicesOwnFormat) {
  plat::UseSoundDouble(true);
  plat::SetSoundDoubleDeviceFormat(44100, 1, false);
  ASSERT_TRUE(plat::CreateSoundDevice());
  ASSERT_TRUE(plat::SetSoundCooperativeLevel(plat::SoundLevelPriority));
  ASSERT_TRUE(plat::CreatePrimarySoundBuffer());
  EXPECT_FALSE(plat::SetPrimarySoundFormat(Pcm(2, 22050, 16)));
  EXPECT_EQ(plat::SoundOutputRate(), 0);
  ASSERT_TRUE(plat::SetSoundCooperativeLevel(plat::SoundLevelNormal));
  EXPECT_EQ(plat::SoundOutputRate(), 44100);
  EXPECT_EQ(plat::SoundOutputChannels(), 1);

  plat::SoundBuffer* buffer = plat::CreateSoundBuffer(Pcm(1, 22050, 16), 4, SlotCaps);
  ASSERT_NE(buffer, nullptr);
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(buffer->Lock(&bytes, &length), plat::SoundLockResult::Ok);
  const int16_t samples[2] = {1000, 3000};
  std::memcpy(bytes, samples, 4);
  buffer->SetPan(-10000);  // right silent: the mono output is half the left
  buffer->Play(0);
  std::vector<int16_t> out(6, 0x5555);
  plat::MixSoundDouble(out.data(), 6);
  EXPECT_EQ(out, (std::vector<int16_t>{500, 1000, 1500, 1500, 0, 0}));
  plat::ReleaseSoundDevice();
}

class PlaySoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::UseSoundDouble(true);
    folder = FreshTestFolder("playsound");
  }
  void TearDown() override {
    plat::PlaySound(nullptr, 0);
    plat::ReleaseSoundDevice();
    plat::UseSoundDouble(false);
    fs::remove_all(folder);
  }
  std::string WriteWav(const std::string& name, const std::vector<int16_t>& samples) {
    const std::string path = (folder / name).string();
    wavtest::WriteFile(path, wavtest::PcmWav(1, 22050, 16, wavtest::Samples16(samples)));
    return path;
  }
  fs::path folder;
};

TEST_F(PlaySoundTest, AsynchronousSoundPlaysAndANewOneReplacesIt) {
  const std::string first = WriteWav("first.wav", std::vector<int16_t>(100, 1111));
  const std::string second = WriteWav("second.wav", {7, 8, 9});
  ASSERT_TRUE(plat::PlaySound(first.c_str(), plat::PlaySoundAsync | plat::PlaySoundNoWait));
  std::vector<int16_t> out(8);
  plat::MixSoundDouble(out.data(), 4);
  EXPECT_EQ(out, std::vector<int16_t>(8, 1111));
  ASSERT_TRUE(plat::PlaySound(second.c_str(), plat::PlaySoundAsync));
  plat::MixSoundDouble(out.data(), 4);
  // The first sound still had 96 frames to go. If it had not been replaced, its 1111 would be
  // added to these values.
  EXPECT_EQ(out, (std::vector<int16_t>{7, 7, 8, 8, 9, 9, 0, 0}));
  // Frames pulled by the test are not recorded; the recording is for what a synchronous sound
  // plays while the caller waits.
  EXPECT_TRUE(plat::SoundDoubleRecording().empty());
}

TEST_F(PlaySoundTest, SynchronousSoundReturnsWhenItHasFinished) {
  const std::vector<int16_t> sine = wavtest::Sine(3000, 22050, 440.0, 10000.0);
  ASSERT_TRUE(plat::PlaySound(WriteWav("sync.wav", sine).c_str(), plat::PlaySoundSync));
  const std::vector<int16_t>& recorded = plat::SoundDoubleRecording();
  // The wait may run past the end of the sound, so more frames are allowed as long as they are
  // silent.
  ASSERT_GE(recorded.size(), sine.size() * 2);
  for (size_t i = 0; i < sine.size(); ++i) {
    ASSERT_EQ(recorded[2 * i], sine[i]) << i;
  }
  for (size_t i = sine.size() * 2; i < recorded.size(); ++i) {
    ASSERT_EQ(recorded[i], 0) << i;
  }
}

TEST_F(PlaySoundTest, FilesThatAreNotPlayableReturnAtOnce) {
  const std::string text = (folder / "text.wav").string();
  wavtest::WriteFile(text, {'h', 'e', 'l', 'l', 'o'});
  EXPECT_FALSE(plat::PlaySound(text.c_str(), plat::PlaySoundSync));
  EXPECT_FALSE(plat::PlaySound((folder / "missing.wav").c_str(), plat::PlaySoundSync));
  // An empty recording shows that no time was spent playing, neither for the file that is not a
  // WAV nor for the missing one.
  EXPECT_TRUE(plat::SoundDoubleRecording().empty());
}

}  // namespace

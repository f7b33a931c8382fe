/*
 * Grows a buffer of interleaved samples along with session time and later lays it out as a WAV
 * file in memory. MixUntil takes the total time so far and only appends, so a time that is not
 * later than the last one changes nothing.
 */
#include "audio_recording.h"

#include "platform/sound_device.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value));
  Put16(out, static_cast<uint16_t>(value >> 16));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void AudioRecording::MixUntil(uint64_t ms) {
  // Counting frames from the total time keeps rounding from adding up: 1 ms gives 22 frames, but
  // 20 ms gives 441, not 440.
  const size_t due = static_cast<size_t>(ms * RecordingRate / 1000);
  const size_t have = samples.size() / 2;
  if (due <= have) {
    return;
  }
  // The new frames are zeroed first, so they stay silent when the mixer is not called.
  samples.resize(due * 2, 0);
  if (plat::SoundOutputRate() == RecordingRate && plat::SoundOutputChannels() == 2) {
    plat::MixSoundDouble(samples.data() + have * 2, static_cast<int>(due - have));
  }
}

bool AudioRecording::Write(const std::string& path, std::string& error) const {
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
  std::vector<uint8_t> file;
  file.reserve(44 + dataSize);
  PutTag(file, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8.
  Put32(file, 36 + dataSize);
  PutTag(file, "WAVE");
  PutTag(file, "fmt ");
  Put32(file, 16);
  Put16(file, 1);  // PCM
  Put16(file, 2);  // stereo
  Put32(file, RecordingRate);
  Put32(file, RecordingRate * 4);
  Put16(file, 4);
  Put16(file, 16);
  PutTag(file, "data");
  Put32(file, dataSize);
  for (const int16_t sample : samples) {
    Put16(file, static_cast<uint16_t>(sample));
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // Kept because fclose may change errno.
  const int savedErrno = errno;
  if (std::fclose(out) != 0 || !written) {
    error = "cannot write " + path + ": " + std::strerror(written ? errno : savedErrno);
    return false;
  }
  return true;
}

#pragma once
// The session's sound as the game's own mixer makes it: after each step, the
// output frames of that step's time on the simulated clock (22,050 Hz 16-bit
// stereo), as the real output would have mixed them in that time, kept for a
// WAV file.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int RecordingRate = 22050;

class AudioRecording {
 public:
  // Mixes the frames due by `ms` milliseconds of session time. Silence
  // while the output is not open at the recording's format.
  void MixUntil(uint64_t ms);
  // Interleaved left and right samples.
  const std::vector<int16_t>& Samples() const { return samples; }
  // Writes the recording as a PCM WAV file; false with a reason.
  bool Write(const std::string& path, std::string& error) const;

 private:
  std::vector<int16_t> samples;
};

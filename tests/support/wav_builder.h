#pragma once
// Builds RIFF/WAVE files for tests, chunk by chunk, so a test can put chunks
// in any order and give them any size.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace wavtest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void Put32(Bytes& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

struct Chunk {
  std::string id;
  Bytes body;
  int64_t declaredSize = -1;  // -1: the body's real size
};

inline Bytes FormatBody(int channels, int rate, int bits, uint16_t tag = 1) {
  Bytes body;
  const int blockAlign = channels * bits / 8;
  Put16(body, tag);
  Put16(body, static_cast<uint32_t>(channels));
  Put32(body, static_cast<uint32_t>(rate));
  Put32(body, static_cast<uint32_t>(rate * blockAlign));
  Put16(body, static_cast<uint32_t>(blockAlign));
  Put16(body, static_cast<uint32_t>(bits));
  return body;
}

// The chunks inside a RIFF chunk of the given form type. Odd bodies are
// padded. `riffSizeExtra` is added to the RIFF chunk's true size.
inline Bytes Riff(const std::vector<Chunk>& chunks, const std::string& form = "WAVE",
                  int64_t riffSizeExtra = 0, const std::string& riffId = "RIFF") {
  Bytes inner(form.begin(), form.end());
  for (const Chunk& chunk : chunks) {
    inner.insert(inner.end(), chunk.id.begin(), chunk.id.end());
    Put32(inner, static_cast<uint32_t>(chunk.declaredSize >= 0 ? chunk.declaredSize
                                                                 : static_cast<int64_t>(chunk.body.size())));
    inner.insert(inner.end(), chunk.body.begin(), chunk.body.end());
    if (chunk.body.size() % 2 != 0) {
      inner.push_back(0);
    }
  }
  Bytes file(riffId.begin(), riffId.end());
  Put32(file, static_cast<uint32_t>(static_cast<int64_t>(inner.size()) + riffSizeExtra));
  file.insert(file.end(), inner.begin(), inner.end());
  return file;
}

inline Chunk ListChunk(size_t length) {
  Bytes body = {'I', 'N', 'F', 'O'};
  for (size_t i = 4; i < length; ++i) {
    body.push_back(static_cast<uint8_t>('a' + i % 26));
  }
  return {"LIST", body};
}

// 16-bit samples (interleaved when stereo) as data bytes.
inline Bytes Samples16(const std::vector<int16_t>& samples) {
  Bytes body;
  for (int16_t s : samples) {
    Put16(body, static_cast<uint16_t>(s));
  }
  return body;
}

inline Bytes PcmWav(int channels, int rate, int bits, const Bytes& data) {
  return Riff({{"fmt ", FormatBody(channels, rate, bits)}, {"data", data}});
}

inline std::vector<int16_t> Sine(int frames, int rate, double frequency, double amplitude) {
  std::vector<int16_t> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    samples[static_cast<size_t>(i)] =
        static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * frequency * i / rate)));
  }
  return samples;
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace wavtest

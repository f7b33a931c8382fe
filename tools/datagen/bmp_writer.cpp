/*
 * Builds BMP, texture and WAV files in memory as byte vectors, and stores such a vector on disk.
 * Each encoder appends its fields in file order through Put16 and Put32, so the order of the calls
 * is the file layout, and moving one shifts every field after it. The encoders keep no shared
 * state and do not check sizes: the pixel vector has to hold width times height values.
 */
#include "file_writers.h"

#include <cstdio>

// Shifts put the low byte first whatever the byte order of the host; 0x1234 becomes 34 12. Bits
// above the low 16 are dropped.
static void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
static void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the expression so that the file is closed even after a short write. Its
  // result counts too, because buffered bytes may fail only at that point.
  return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> EncodeBmp24(int width, int height, const std::vector<uint32_t>& pixels) {
  // Rows are padded to a multiple of 4 bytes: width 5 gives 15 + 3 = 18, rounded down to 16, so
  // one zero byte follows the pixels.
  const uint32_t rowSize = (3u * width + 3u) & ~3u;
  const uint32_t imageSize = rowSize * height;
  std::vector<uint8_t> b;
  b.reserve(54 + imageSize);
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + imageSize);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(width));
  Put32(b, static_cast<uint32_t>(height));
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);  // uncompressed
  Put32(b, imageSize);
  Put32(b, 2835);  // 72 dpi
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = height - 1; y >= 0; --y) {
    const size_t start = b.size();
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      b.push_back(static_cast<uint8_t>(p));
      b.push_back(static_cast<uint8_t>(p >> 8));
      b.push_back(static_cast<uint8_t>(p >> 16));
    }
    while (b.size() - start < rowSize) b.push_back(0);
  }
  return b;
}

std::vector<uint8_t> EncodeBmp32(int width, int height, const std::vector<uint32_t>& pixels) {
  constexpr uint32_t headerSize = 124;  // BITMAPV5HEADER
  const uint32_t imageSize = 4u * width * height;
  const uint32_t offset = 14 + headerSize;
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, offset + imageSize);
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, headerSize);
  Put32(b, static_cast<uint32_t>(width));
  Put32(b, static_cast<uint32_t>(height));
  Put16(b, 1);
  Put16(b, 32);
  Put32(b, 3);  // bit fields
  Put32(b, imageSize);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0x00FF0000);  // red mask
  Put32(b, 0x0000FF00);  // green
  Put32(b, 0x000000FF);  // blue
  Put32(b, 0xFF000000);  // alpha
  Put32(b, 0x73524742);  // colour space 'sRGB'
  // These 36 bytes keep the later fields in place: 40 + 16 for the masks + 4 + 36 + 12 + 16 makes
  // the 124 of headerSize.
  for (int i = 0; i < 9; ++i) Put32(b, 0);  // end points
  Put32(b, 0);  // gamma red, green, blue
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 4);  // rendering intent: pictures
  Put32(b, 0);  // profile data, size, reserved
  Put32(b, 0);
  Put32(b, 0);
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) Put32(b, pixels[static_cast<size_t>(y) * width + x]);
  return b;
}

std::vector<uint8_t> EncodeTxm(const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> b;
  b.reserve(pixels.size() * 4);
  for (uint32_t p : pixels) Put32(b, p & 0x00FFFFFF);
  return b;
}

std::vector<uint8_t> EncodeWav(int sampleRate, const std::vector<int16_t>& samples) {
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataSize);
  for (char c : std::string("RIFF")) b.push_back(static_cast<uint8_t>(c));
  // Counts everything after this field: 4 for WAVE, 24 for the format chunk and 8 for the data
  // chunk's header.
  Put32(b, 36 + dataSize);
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<uint32_t>(sampleRate));
  Put32(b, static_cast<uint32_t>(sampleRate) * 2);
  Put16(b, 2);
  Put16(b, 16);
  for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
  Put32(b, dataSize);
  for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
  return b;
}

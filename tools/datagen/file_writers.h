#pragma once
// The file formats the game reads, written byte for byte.

#include <cstdint>
#include <string>
#include <vector>

// Raw bytes to a file; false on failure.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A 24-bit uncompressed bottom-up BMP of 0x00RRGGBB pixels (top row first).
std::vector<uint8_t> EncodeBmp24(int width, int height, const std::vector<uint32_t>& pixels);
// A 32-bit BMP with alpha (0xAARRGGBB pixels, top row first), with a version 5
// info header and bit masks so that loaders keep the alpha.
std::vector<uint8_t> EncodeBmp32(int width, int height, const std::vector<uint32_t>& pixels);
// A .txm texture: 128 x 128 little-endian 0x00RRGGBB words, top row first.
std::vector<uint8_t> EncodeTxm(const std::vector<uint32_t>& pixels);
// A PCM WAV file, mono, 16-bit.
std::vector<uint8_t> EncodeWav(int sampleRate, const std::vector<int16_t>& samples);
// A baseline JFIF JPEG of 0x00RRGGBB pixels.
std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint32_t>& pixels, int quality);
// An 8-bit RGB PNG of 0x00RRGGBB pixels, or RGBA of 0xAARRGGBB pixels when
// `withAlpha`; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
              bool withAlpha = false);

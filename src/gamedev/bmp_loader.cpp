#include "gamedev/bmp_loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace gamedev {

namespace {

constexpr int FileHeaderBytes = 14;
constexpr int InfoHeaderBytes = 40;
constexpr long PixelOffset = FileHeaderBytes + InfoHeaderBytes;

// A BMP file records its own size in 32 bits, so no file can carry more pixel
// data than this. A header that claims more is damaged or hostile and is
// refused before anything is allocated.
constexpr uint64_t MaxPixelBytes = 0xFFFFFFFFull - PixelOffset;

uint16_t ReadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct FileCloser {
  FILE* file;
  ~FileCloser() {
    if (file != nullptr) {
      std::fclose(file);
    }
  }
};

}  // namespace

GameImage* LoadBmpImage(const char* path) {
  if (path == nullptr) {
    return nullptr;
  }
  FileCloser closer{std::fopen(plat::MapGamePath(path).c_str(), "rb")};
  FILE* file = closer.file;
  if (file == nullptr) {
    return nullptr;
  }

  uint8_t header[PixelOffset];
  if (std::fread(header, 1, sizeof header, file) != sizeof header) {
    return nullptr;
  }
  const uint8_t* info = header + FileHeaderBytes;
  const uint16_t type = ReadU16(header);
  const uint16_t bitCount = ReadU16(info + 14);
  const uint32_t compression = ReadU32(info + 16);
  if (type != 0x4D42 || bitCount != 24 || compression != 0) {
    return nullptr;
  }

  const int32_t width = static_cast<int32_t>(ReadU32(info + 4));
  const int32_t height = static_cast<int32_t>(ReadU32(info + 8));
  // A negative height is a top-down file, which the game never uses.
  if (width < 0 || height < 0) {
    return nullptr;
  }
  const uint64_t rowBytes = (3ull * static_cast<uint64_t>(width) + 3) & ~3ull;
  if (height != 0 && rowBytes > MaxPixelBytes / static_cast<uint64_t>(height)) {
    return nullptr;
  }

  GameImage* image = CreateGameImage(width, height);
  if (image == nullptr || width == 0 || height == 0) {
    return image;  // no pixels: nothing more to read, however many empty rows
  }

  // Stored rows run bottom-up and are read a piece at a time, so a wide row
  // needs no buffer of its own size. The image starts all black: whatever a
  // short file lacks stays black.
  constexpr int32_t ChunkPixels = 1024;
  uint8_t chunk[3 * ChunkPixels];
  const int padding = static_cast<int>(rowBytes - 3ull * static_cast<uint64_t>(width));
  for (int32_t k = 0; k < height; ++k) {
    uint32_t* out = image->pixels + static_cast<size_t>(height - 1 - k) * static_cast<size_t>(width);
    for (int32_t x = 0; x < width; x += ChunkPixels) {
      const int32_t count = width - x < ChunkPixels ? width - x : ChunkPixels;
      const size_t want = 3 * static_cast<size_t>(count);
      const size_t got = std::fread(chunk, 1, want, file);
      std::memset(chunk + got, 0, want - got);
      const uint8_t* in = chunk;
      for (int32_t i = 0; i < count; ++i, in += 3) {
        out[x + i] = (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[1]) << 8) | in[0];
      }
      if (got < want) {
        return image;
      }
    }
    uint8_t pad[3];
    if (padding != 0 && std::fread(pad, 1, padding, file) != static_cast<size_t>(padding)) {
      return image;
    }
  }
  return image;
}

}  // namespace gamedev

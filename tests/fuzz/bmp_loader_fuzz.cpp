// Any bytes as a game picture: LoadBmpImage gives an image whose size and
// pixels can all be read, or null, and never reads or writes past a buffer.
//
// A header may claim up to the 4 GiB a BMP file can hold, which the loader
// accepts, so most runs would spend their time allocating and releasing huge
// black images. Cap the allocator instead: a refused allocation then makes
// the loader return null, which exercises that path too.
//   ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=64 \
//     fuzz_bmp_loader -max_total_time=300 corpus/

#include "fuzz/scratch_file.h"
#include "gamedev/bmp_loader.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const std::string path = ScratchPath("nibble_bmp_fuzz") + ".bmp";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    return 0;
  }
  std::fwrite(bytes, 1, size, out);
  std::fclose(out);

  gamedev::GameImage* image = gamedev::LoadBmpImage(path.c_str());
  if (image != nullptr) {
    if (image->width < 0 || image->height < 0) {
      std::abort();
    }
    const uint64_t pixels = static_cast<uint64_t>(image->width) * static_cast<uint64_t>(image->height);
    // Every pixel made from the file's three bytes has a zero top byte; read
    // all of them in images of a sensible size, the two ends of the rest.
    auto check = [image](uint64_t i) {
      if ((image->pixels[i] & 0xFF000000u) != 0) {
        std::abort();
      }
    };
    if (pixels <= (1u << 22)) {
      for (uint64_t i = 0; i < pixels; ++i) {
        check(i);
      }
    } else {
      check(0);
      check(pixels - 1);
    }
    FreeGameImage(image);
  }
  std::remove(path.c_str());
  return 0;
}

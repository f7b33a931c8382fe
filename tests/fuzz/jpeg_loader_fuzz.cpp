// Any bytes as a JPEG picture: decoded into a canvas that already holds one,
// which must come back either as the new picture or unchanged.

#include "media/jpeg_loader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  media::Canvas canvas;
  CreateCanvas(&canvas, 3, 2);
  if (LoadJpegCanvas(&canvas, data, uint32_t(size))) {
    // Touch every pixel of the new picture.
    uint32_t sum = 0;
    for (int32_t r = 0; r < canvas.height; ++r) {
      for (int32_t c = 0; c < canvas.width; ++c) {
        sum += canvas.pixels[r * canvas.pitch / 2 + c];
      }
    }
    volatile uint32_t keep = sum;
    (void)keep;
  } else if (canvas.width != 3 || canvas.height != 2 || canvas.pixels == nullptr) {
    __builtin_trap();
  }
  ReleaseCanvas(&canvas);
  return 0;
}

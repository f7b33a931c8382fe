#include "media/jpeg_loader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "media/errors.h"

namespace media {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back into LoadJpegCanvas instead of ending the program.
struct DecoderErrors {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};

[[noreturn]] void EscapeFromDecoder(j_common_ptr decoder) {
  std::longjmp(reinterpret_cast<DecoderErrors*>(decoder->err)->escape, 1);
}

// Warnings about damaged data are not shown; the decoder goes on.
void IgnoreMessage(j_common_ptr) {}

uint16_t To565(uint8_t red, uint8_t green, uint8_t blue) {
  return uint16_t((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

// A row of blue, green, red, spare bytes to RGB565: the top 5, 6 and 5 bits,
// no dithering.
void ConvertRow(const uint8_t* in, uint16_t* out, uint32_t width) {
  uint32_t c = 0;
#if defined(__SSE2__)
  // A pixel as a word is 0x..RRGGBB; its 565 value is built in 32-bit lanes,
  // sign-extended from 16 bits so that the saturating pack keeps it.
  const __m128i red = _mm_set1_epi32(0xF800);
  const __m128i green = _mm_set1_epi32(0x07E0);
  const __m128i blue = _mm_set1_epi32(0x001F);
  const auto pack = [&](__m128i v) {
    const __m128i p = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 8), red),
                                                _mm_and_si128(_mm_srli_epi32(v, 5), green)),
                                   _mm_and_si128(_mm_srli_epi32(v, 3), blue));
    return _mm_srai_epi32(_mm_slli_epi32(p, 16), 16);
  };
  for (; c + 8 <= width; c += 8) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * c));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * c + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), _mm_packs_epi32(pack(low), pack(high)));
  }
#endif
  for (; c < width; ++c) {
    out[c] = To565(in[4 * c + 2], in[4 * c + 1], in[4 * c]);
  }
}

// Decodes into `rows` (allocated here, stride bytes per row, pixels as blue,
// green, red and a spare byte) or returns the error code. Only plain data lives in this
// function's frame, so the jump back from the decoder is safe.
int32_t DecodeRows(const void* data, uint32_t size, uint8_t** rows, uint32_t* width, uint32_t* height,
                   size_t* stride) {
  jpeg_decompress_struct decoder;
  DecoderErrors errors;
  uint8_t* volatile buffer = nullptr;
  uint8_t* volatile line = nullptr;

  decoder.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = EscapeFromDecoder;
  errors.manager.output_message = IgnoreMessage;
  if (setjmp(errors.escape) != 0) {
    std::free(buffer);
    std::free(line);
    jpeg_destroy_decompress(&decoder);
    return ErrorLoadImage;
  }

  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, static_cast<const unsigned char*>(data), size);
  if (jpeg_read_header(&decoder, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&decoder);
    return ErrorLoadImage;
  }

  const uint32_t w = decoder.image_width;
  const uint32_t h = decoder.image_height;
  if (w == 0 || h == 0 || w > JpegMaxSide || h > JpegMaxSide || uint64_t(w) * h > JpegMaxPixels) {
    jpeg_destroy_decompress(&decoder);
    return ErrorLoadImage;
  }

  const int channels = decoder.num_components;
  if (channels == 1) {
    decoder.jpeg_color_space = JCS_GRAYSCALE;
    decoder.out_color_space = JCS_EXT_BGRX;
  } else if (channels == 3) {
    decoder.jpeg_color_space = JCS_YCbCr;
    decoder.out_color_space = JCS_EXT_BGRX;
  } else {
    // No conversion: the decoder's own components, of which the first three
    // are taken as blue, green and red.
    decoder.jpeg_color_space = JCS_UNKNOWN;
    decoder.out_color_space = JCS_UNKNOWN;
  }

  // Four bytes a pixel: the conversion below reads whole words.
  const size_t rowStride = size_t(w) * 4;
  buffer = static_cast<uint8_t*>(std::malloc(rowStride * h));
  if (buffer == nullptr) {
    jpeg_destroy_decompress(&decoder);
    return ErrorAllocateMemory;
  }

  jpeg_start_decompress(&decoder);
  const int outChannels = decoder.output_components;
  if (outChannels != 4) {
    line = static_cast<uint8_t*>(std::malloc(size_t(w) * size_t(outChannels)));
    if (line == nullptr) {
      std::free(buffer);
      jpeg_destroy_decompress(&decoder);
      return ErrorAllocateMemory;
    }
  }
  while (decoder.output_scanline < h) {
    uint8_t* const out = buffer + rowStride * decoder.output_scanline;
    JSAMPROW target = line != nullptr ? line : out;
    if (jpeg_read_scanlines(&decoder, &target, 1) != 1) {
      break;  // cannot happen with a memory source; the rest stays as it is
    }
    if (line != nullptr) {
      for (uint32_t c = 0; c < w; ++c) {
        for (int k = 0; k < 3; ++k) {
          out[4 * c + k] = line[size_t(c) * outChannels + std::min(k, outChannels - 1)];
        }
        out[4 * c + 3] = 0;
      }
    }
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
  std::free(line);

  *rows = buffer;
  *width = w;
  *height = h;
  *stride = rowStride;
  return ErrorNone;
}

}  // namespace

bool LoadJpegCanvas(Canvas* canvas, const void* data, uint32_t size) {
  uint8_t* rows = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  size_t stride = 0;
  if (data == nullptr || size == 0) {
    LastError = ErrorLoadImage;
    return false;
  }
  const int32_t error = DecodeRows(data, size, &rows, &width, &height, &stride);
  if (error != ErrorNone) {
    LastError = error;
    return false;
  }

  ReleaseCanvas(canvas);
  if (!CreateCanvas(canvas, int32_t(width), int32_t(height))) {
    std::free(rows);
    LastError = ErrorCreateImage;
    return false;
  }
  for (uint32_t r = 0; r < height; ++r) {
    ConvertRow(rows + stride * r,
               reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(canvas->pixels) + size_t(r) * size_t(canvas->pitch)),
               width);
  }
  std::free(rows);
  return true;
}

}  // namespace media

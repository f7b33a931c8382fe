/*
 * Writes packed 0xAARRGGBB words as an 8-bit PNG, one row at a time from the top, and reports
 * success as a bool. The caller must supply at least width * height pixels. libpng's errors jump
 * back to one cleanup branch, and the alpha byte is dropped unless withAlpha is set.
 */
#include "file_writers.h"

#include <cstdio>

#include <png.h>

bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels, bool withAlpha) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t channels = withAlpha ? 4 : 3;
  std::vector<png_byte> row(static_cast<size_t>(width) * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      png_byte* const out = &row[channels * x];
      // For 0x80FF4020 the row gets FF, 40, 20 and, with alpha, 80.
      out[0] = static_cast<png_byte>(p >> 16);
      out[1] = static_cast<png_byte>(p >> 8);
      out[2] = static_cast<png_byte>(p);
      if (withAlpha) out[3] = static_cast<png_byte>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // fclose flushes buffered data, so a late write error shows here.
  return std::fclose(f) == 0;
}

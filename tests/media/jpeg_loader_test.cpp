/*
 * Checks that a JPEG held in memory becomes a 16-bit canvas, and that a failed load leaves the
 * canvas as it was. Test pictures are encoded on the spot with libjpeg, loaded through the fixture
 * into its one canvas, and compared pixel by pixel with fixed values or with a second decoding by
 * libjpeg. Because that canvas lives through a whole test, a later load shows what it replaces or
 * keeps. Failures are read from the global LastError, which tests reset before provoking one.
 */
#include "media/jpeg_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "media/blit.h"
#include "media/errors.h"

namespace {

// A JPEG of width x height made by libjpeg from interleaved samples (1 or 3
// per pixel), at full quality without chroma subsampling.
std::vector<uint8_t> EncodeJpeg(int width, int height, int channels, const std::vector<uint8_t>& samples) {
  jpeg_compress_struct encoder;
  jpeg_error_mgr errors;
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // libjpeg allocates and grows the output buffer itself, and destroying the encoder does not free
  // it. It is therefore copied into the vector and released with free at the end.
  jpeg_mem_dest(&encoder, &out, &outSize);
  encoder.image_width = JDIMENSION(width);
  encoder.image_height = JDIMENSION(height);
  encoder.input_components = channels;
  encoder.in_color_space = channels == 1 ? JCS_GRAYSCALE : channels == 4 ? JCS_CMYK : JCS_RGB;
  // The defaults depend on in_color_space, so that is set first. This call also chooses quality
  // and sampling factors, so both overrides must follow it and come before jpeg_start_compress.
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, 100, TRUE);
  for (int i = 0; i < encoder.num_components; ++i) {
    encoder.comp_info[i].h_samp_factor = 1;
    encoder.comp_info[i].v_samp_factor = 1;
  }
  jpeg_start_compress(&encoder, TRUE);
  while (encoder.next_scanline < encoder.image_height) {
    // jpeg_write_scanlines advances next_scanline, which ends the loop and selects the row: with
    // 253 RGB pixels, row 2 starts at byte 2 * 253 * 3 = 1518. The cast is needed because libjpeg
    // takes non-const rows, though it only reads them here.
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(encoder.next_scanline) * width * channels);
    jpeg_write_scanlines(&encoder, &row, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  std::vector<uint8_t> bytes(out, out + outSize);
  std::free(out);
  return bytes;
}

// The number of values in colour sets the number of channels: one gives grey, three RGB, four
// CMYK.
std::vector<uint8_t> SolidJpeg(int width, int height, std::vector<uint8_t> colour) {
  std::vector<uint8_t> samples;
  for (int i = 0; i < width * height; ++i) {
    samples.insert(samples.end(), colour.begin(), colour.end());
  }
  return EncodeJpeg(width, height, int(colour.size()), samples);
}

uint16_t PixelOf(const media::Canvas& canvas, int col, int row) {
  // The pitch is in bytes and pixels take two, hence the halving. Rows may be padded: at width 3
  // the pitch is 8, so row 1 starts at index 4, not 3.
  return canvas.pixels[row * canvas.pitch / 2 + col];
}

class JpegTest : public ::testing::Test {
 protected:
  void SetUp() override { media::LastError = media::ErrorNone; }
  void TearDown() override {
    media::ReleaseCanvas(&canvas);
    media::LastError = media::ErrorNone;  // the next test starts without an error on record
  }
  bool Load(const std::vector<uint8_t>& bytes) {
    return media::LoadJpegCanvas(&canvas, bytes.data(), uint32_t(bytes.size()));
  }
  media::Canvas canvas;
};

TEST_F(JpegTest, SolidColoursDecodeToTheirRgb565) {
  // Grey 128 gives 128 >> 3 = 16 for red and blue and 128 >> 2 = 32 for green, so 16 << 11 | 32 <<
  // 5 | 16 = 0x8410.
  const struct {
    const char* what;
    std::vector<uint8_t> colour;
    uint16_t expected;
  } cases[] = {
      {"grey 255", {255}, 0xFFFF},
      {"grey 128", {128}, 0x8410},
      {"grey 0", {0}, 0x0000},
      {"white", {255, 255, 255}, 0xFFFF},
      {"pure red", {255, 0, 0}, 0xF800},
      {"mid grey in colour", {128, 128, 128}, 0x8410},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Load(SolidJpeg(16, 8, c.colour))) << c.what;
    ASSERT_EQ(canvas.width, 16);
    ASSERT_EQ(canvas.height, 8);
    for (int r = 0; r < 8; ++r) {
      for (int col = 0; col < 16; ++col) {
        ASSERT_EQ(PixelOf(canvas, col, r), c.expected) << c.what << " at " << col << "," << r;
      }
    }
  }
  EXPECT_EQ(media::LastError, media::ErrorNone);
}

// The conversion keeps the top 5, 6 and 5 bits, without dithering: every
// pixel of a grey ramp and of a colour pattern against libjpeg's own decoding.
TEST_F(JpegTest, PixelsTakeTheTopBitsOfWhatTheDecoderGives) {
  for (const int channels : {1, 3}) {
    const int width = 253, height = 8;  // not a multiple of 8: the ends of rows too
    std::vector<uint8_t> samples;
    for (int r = 0; r < height; ++r) {
      for (int c = 0; c < width; ++c) {
        if (channels == 1) {
          samples.push_back(uint8_t(c));
        } else {
          // Red rises and green falls along the row, while blue also changes with r, so swapped
          // channels or rows would show.
          samples.insert(samples.end(), {uint8_t(c), uint8_t(255 - c), uint8_t((c * 7 + r * 31) & 0xFF)});
        }
      }
    }
    const std::vector<uint8_t> bytes = EncodeJpeg(width, height, channels, samples);
    ASSERT_TRUE(Load(bytes)) << channels;

    jpeg_decompress_struct decoder;
    jpeg_error_mgr errors;
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    // The source reads straight from bytes without copying, so the vector must outlive the
    // decoder.
    jpeg_mem_src(&decoder, bytes.data(), bytes.size());
    jpeg_read_header(&decoder, TRUE);
    // Grey input is expanded to three equal samples, which lets one comparison serve both channel
    // counts.
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    std::vector<uint8_t> rgb(size_t(width) * 3);
    for (int r = 0; r < height; ++r) {
      JSAMPROW row = rgb.data();
      jpeg_read_scanlines(&decoder, &row, 1);
      for (int c = 0; c < width; ++c) {
        const uint8_t red = rgb[3 * c], green = rgb[3 * c + 1], blue = rgb[3 * c + 2];
        if (channels == 1) {
          ASSERT_TRUE(red == green && green == blue);
        }
        // For example, 200, 100, 50 becomes 25 << 11 | 25 << 5 | 6 = 0xCB26.
        ASSERT_EQ(PixelOf(canvas, c, r), uint16_t((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3)))
            << channels << " channels at " << c << "," << r;
      }
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
  }
}

TEST_F(JpegTest, CanvasGetsThePicturesSizeAndPlainMode) {
  // Blend settings are left on the canvas first, so the checks show that a successful load resets
  // them.
  canvas.blitProc = media::BlitAlpha;
  canvas.param = 128;
  ASSERT_TRUE(Load(SolidJpeg(3, 2, {10, 200, 30})));
  EXPECT_EQ(canvas.width, 3);
  EXPECT_EQ(canvas.height, 2);
  // Three pixels take 6 bytes, padded to 8; the 800-pixel row below needs exactly 1600 and gets no
  // padding.
  EXPECT_EQ(canvas.pitch, 8);
  EXPECT_EQ(canvas.x, 0);
  EXPECT_EQ(canvas.y, 0);
  EXPECT_EQ(canvas.blitProc, media::BlitCopy);
  EXPECT_EQ(canvas.param, 0u);

  ASSERT_TRUE(Load(SolidJpeg(800, 600, {40, 90, 160})));
  EXPECT_EQ(canvas.width, 800);
  EXPECT_EQ(canvas.height, 600);
  EXPECT_EQ(canvas.pitch, 1600);
}

TEST_F(JpegTest, DamagedDataIsError16AndTheCanvasKeepsItsPicture) {
  ASSERT_TRUE(Load(SolidJpeg(4, 4, {255, 0, 0})));
  canvas.blitProc = media::BlitAlpha;
  // Keeping the pointer proves that a failed load leaves the same buffer in place, not merely an
  // equal picture.
  uint16_t* const pixels = canvas.pixels;

  // Both sides are patched to 0xFF00 = 65280, which is within libjpeg's own limit. At two bytes
  // per pixel the canvas would need about 8.5 billion bytes, more than 32 bits can count.
  std::vector<uint8_t> absurd = SolidJpeg(8, 8, {1, 2, 3});
  // The frame header's height and width (SOF0: FF C0, length, precision, H, W).
  for (size_t i = 0; i + 8 < absurd.size(); ++i) {
    if (absurd[i] == 0xFF && absurd[i + 1] == 0xC0) {
      absurd[i + 5] = 0xFF;
      absurd[i + 6] = 0x00;
      absurd[i + 7] = 0xFF;
      absurd[i + 8] = 0x00;
      break;
    }
  }
  const std::vector<uint8_t> good = SolidJpeg(8, 8, {1, 2, 3});
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"not a JPEG", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8}},
      {"one byte", {0xFF}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"65280 x 65280", absurd},
  };
  for (const auto& c : cases) {
    media::LastError = media::ErrorNone;
    EXPECT_FALSE(Load(c.bytes)) << c.what;
    EXPECT_EQ(media::LastError, media::ErrorLoadImage) << c.what;
    EXPECT_EQ(canvas.pixels, pixels) << c.what;
    EXPECT_EQ(canvas.width, 4) << c.what;
    EXPECT_EQ(canvas.blitProc, media::BlitAlpha) << c.what;
    EXPECT_EQ(PixelOf(canvas, 3, 3), 0xF800) << c.what;
  }
  // A null pointer with size zero fails in the same way as damaged data.
  EXPECT_FALSE(media::LoadJpegCanvas(&canvas, nullptr, 0));
  EXPECT_EQ(media::LastError, media::ErrorLoadImage);
}

// Four components are not converted: the first three are taken as blue,
// green and red.
TEST_F(JpegTest, FourComponentsAreTakenAsTheyAre) {
  ASSERT_TRUE(Load(SolidJpeg(10, 3, {255, 0, 0, 0})));
  EXPECT_EQ(canvas.width, 10);
  EXPECT_EQ(canvas.height, 3);
  // The first component, 255, lands in the low five bits: 255 >> 3 = 31 = 0x001F.
  EXPECT_EQ(PixelOf(canvas, 9, 2), 0x001F);
}

// A file cut anywhere never crashes the decoder; whatever comes back is a
// whole canvas or a failure with the canvas untouched.
TEST_F(JpegTest, CutFilesNeverCrash) {
  const std::vector<uint8_t> good = SolidJpeg(24, 16, {90, 60, 30});
  for (size_t length = 1; length < good.size(); length += 7) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + long(length));
    media::LastError = media::ErrorNone;
    // Either result is allowed. libjpeg can fill in missing picture data with just a warning, so a
    // cut late in the file may still load, while a cut inside the headers cannot give a picture.
    if (Load(cut)) {
      EXPECT_EQ(canvas.width, 24);
      EXPECT_EQ(canvas.height, 16);
    } else {
      EXPECT_EQ(media::LastError, media::ErrorLoadImage) << length;
    }
  }
}

}  // namespace

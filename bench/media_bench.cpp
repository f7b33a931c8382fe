// The front end's media hot paths beside their baselines: memcpy of a whole
// 800 x 600 RGB565 screen, pixman's constant-opacity OVER on r5g6b5 for the
// fade, and libjpeg-turbo decoding on its own for the picture loader.
//
// Every benchmark's label names its baselines ("vs a,b"); bench/run prints
// the ratios.

#include <benchmark/benchmark.h>

#include "memcpy_baseline.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "media/blit.h"
#include "media/blit_reference.h"
#include "media/blit_rows.h"
#include "media/canvas.h"
#include "media/display.h"
#include "media/font_cache.h"
#include "media/jpeg_loader.h"

#if defined(NIBBLE_HAVE_PIXMAN)
#include <pixman.h>
#endif

namespace {

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;
constexpr size_t ScreenBytes = size_t(ScreenWidth) * ScreenHeight * 2;

// Comes to "memcpy/960000", the name the library makes from the registration below and its
// argument. Labels that carry it depend on both staying in step.
const std::string MemcpyBaseline = "memcpy/" + std::to_string(ScreenBytes);

BENCHMARK(CopyBytes)->Name("memcpy")->Arg(int64_t(ScreenBytes));

void FillRandomly(media::Canvas* canvas, uint32_t seed) {
  std::mt19937 random(seed);
  for (int r = 0; r < canvas->height; ++r) {
    for (int c = 0; c < canvas->width; ++c) {
      // The pitch is in bytes and pixels are two bytes wide, hence the half. Only the visible
      // width is written; padding at the end of a row, if there is some, is left alone.
      canvas->pixels[r * canvas->pitch / 2 + c] = uint16_t(random());
    }
  }
}

// Two screen-sized canvases with different random contents, released when the benchmark function
// ends. The different seeds keep a blit from finding source and target already equal.
struct Screens {
  media::Canvas source;
  media::Canvas target;
  Screens() {
    media::CreateCanvas(&source, ScreenWidth, ScreenHeight);
    media::CreateCanvas(&target, ScreenWidth, ScreenHeight);
    FillRandomly(&source, 1);
    FillRandomly(&target, 2);
  }
  ~Screens() {
    media::ReleaseCanvas(&source);
    media::ReleaseCanvas(&target);
  }
};

// Shared loop of the blit benchmarks. The blit's parameter travels in the source canvas, not as an
// argument, so it is set before the first call. The target is not refilled, so each round blends
// or copies onto the result of the last.
void BlitScreen(benchmark::State& state, media::BlitProc proc, uint32_t param, const std::string& label) {
  Screens screens;
  screens.source.param = param;
  for (auto _ : state) {
    proc(&screens.target, &screens.source);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(ScreenBytes));
  state.SetLabel(label);
}

void BlitCopyScreen(benchmark::State& state) {
  BlitScreen(state, media::BlitCopy, 0, "vs " + MemcpyBaseline);
}
BENCHMARK(BlitCopyScreen);

// The fade at half opacity, with the rows of each instruction set the
// processor has (0 SSE2, 1 AVX2, 2 AVX-512BW).
void BlitAlphaScreen(benchmark::State& state) {
  const media::AlphaRows* const sets[] = {media::Sse2AlphaRows(), media::Avx2AlphaRows(),
                                          media::Avx512AlphaRows()};
  const media::AlphaRows* rows = sets[state.range(0)];
  // The argument picks the table; a null entry means that this processor lacks the instruction
  // set, and the run is skipped before anything is switched.
  if (rows == nullptr) {
    state.SkipWithError("not on this processor");
    return;
  }
  const media::AlphaRows& before = media::CurrentAlphaRows();
  media::UseAlphaRows(*rows);
  BlitScreen(state, media::BlitAlpha, 128, "vs " + MemcpyBaseline + ",PixmanOverConstantMask565");
  // The chosen rows are a global setting. Without this step, later benchmarks would go on with the
  // set tested here.
  media::UseAlphaRows(before);
}
BENCHMARK(BlitAlphaScreen)->ArgName("rows")->Arg(0)->Arg(1)->Arg(2);

void ReferenceBlitAlphaScreen(benchmark::State& state) {
  // Same canvases, opacity and baselines as BlitAlphaScreen, so the two times can be compared
  // directly.
  BlitScreen(state, media::ReferenceBlitAlpha, 128, "vs " + MemcpyBaseline + ",PixmanOverConstantMask565");
}
BENCHMARK(ReferenceBlitAlphaScreen);

void FillCanvasScreen(benchmark::State& state) {
  Screens screens;
  uint32_t colour = 0x1234;
  for (auto _ : state) {
    media::FillCanvas(&screens.target, colour);
    // Alternates between 0x1234 and 0x1A75. A colour with two equal bytes could be filled
    // bytewise, which would not show the cost of a general 16-bit fill.
    colour ^= 0x0841;  // never both bytes alike
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(ScreenBytes));
  state.SetLabel("vs " + MemcpyBaseline);
}
BENCHMARK(FillCanvasScreen);

#if defined(NIBBLE_HAVE_PIXMAN)

// The fade done by pixman: OVER with a constant half-opacity mask, both
// pictures r5g6b5.
void PixmanOverConstantMask565(benchmark::State& state) {
  Screens screens;
  // pixman works directly on the canvas memory and does not own it: the unrefs below free only the
  // image objects, and Screens releases the pixels afterwards. The stride is given in bytes and
  // must be a multiple of four, as 800 x 2 = 1,600 is.
  pixman_image_t* const source = pixman_image_create_bits(
      PIXMAN_r5g6b5, ScreenWidth, ScreenHeight, reinterpret_cast<uint32_t*>(screens.source.pixels),
      screens.source.pitch);
  pixman_image_t* const target = pixman_image_create_bits(
      PIXMAN_r5g6b5, ScreenWidth, ScreenHeight, reinterpret_cast<uint32_t*>(screens.target.pixels),
      screens.target.pitch);
  // 0x8080 is the 8-bit value 0x80, or 128, widened to pixman's 16-bit channels, so the opacity
  // equals the 128 given to BlitAlpha. Only the alpha of the mask counts, so the colour channels
  // can be zero.
  const pixman_color_t half = {0, 0, 0, 0x8080};
  pixman_image_t* const mask = pixman_image_create_solid_fill(&half);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, 0, 0, 0, 0, 0, 0, ScreenWidth, ScreenHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(source);
  pixman_image_unref(target);
  pixman_image_unref(mask);
  state.SetBytesProcessed(state.iterations() * int64_t(ScreenBytes));
  state.SetLabel("vs " + MemcpyBaseline);
}
BENCHMARK(PixmanOverConstantMask565);

#endif

// Thirty lines of 32-pixel text, every glyph already in the cache after the
// first round, as a menu draws them each frame.
void DrawFontText30Lines(benchmark::State& state) {
  const plat::FontHandle font = plat::CreateFont(32, 400, "DejaVu Sans");
  media::FontCache cache;
  media::CreateFontCache(&cache, font, 16, 128);
  Screens screens;
  const char* const line = "The quick brown fox jumps over the lazy dog 0123";
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i) {
      // The lines start 20 rows apart, closer than the font size of 32, with the last at row 580.
      media::DrawFontText(&cache, &screens.target, 8, i * 20, 0xFFE0, line, false);
    }
    benchmark::ClobberMemory();
  }
  // The cache was made from the font, so it is released first.
  media::ReleaseFontCache(&cache);
  plat::DeleteFont(font);
  // An item is one line of text, not one glyph.
  state.SetItemsProcessed(state.iterations() * 30);
  state.SetLabel("vs " + MemcpyBaseline);
}
BENCHMARK(DrawFontText30Lines);

// The full-screen present's conversion into surface memory of the screen's size.
void PresentCopyScreen(benchmark::State& state) {
  Screens screens;
  std::vector<uint8_t> surface(ScreenBytes);
  media::DisplayState.width = ScreenWidth;
  media::DisplayState.height = ScreenHeight;
  // No gap between rows: the surface vector has exactly 800 x 600 x 2 bytes, so a skip would lead
  // past its end.
  media::DisplayState.rowSkip = 0;
  for (auto _ : state) {
    media::PresentCopy(&screens.source, surface.data());
    benchmark::DoNotOptimize(surface.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(ScreenBytes));
  state.SetLabel("vs " + MemcpyBaseline);
}
BENCHMARK(PresentCopyScreen);

// An 800 x 600 picture with smooth gradients and some grain, at quality 90.
const std::vector<uint8_t>& MenuPicture() {
  // Made on the first call and kept, so both JPEG benchmarks decode the very same file. They fetch
  // it before their loops, which keeps the encoding out of the timing.
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> rgb(size_t(ScreenWidth) * ScreenHeight * 3);
    std::mt19937 random(3);
    for (int r = 0; r < ScreenHeight; ++r) {
      for (int c = 0; c < ScreenWidth; ++c) {
        uint8_t* const p = &rgb[(size_t(r) * ScreenWidth + c) * 3];
        // The gradient reaches 254 at the right edge and the grain adds up to 15; sums past 255
        // wrap in the byte, so 254 + 15 = 269 is stored as 13.
        p[0] = uint8_t(c * 255 / ScreenWidth + random() % 16);
        p[1] = uint8_t(r * 255 / ScreenHeight + random() % 16);
        p[2] = uint8_t((c + r) % 256);
      }
    }
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The library allocates the output buffer and may replace it as it grows. The pointer and size
    // are final only after jpeg_finish_compress, which is why the copy is made there; the buffer
    // then belongs to the caller and goes back with free.
    jpeg_mem_dest(&encoder, &out, &size);
    encoder.image_width = ScreenWidth;
    encoder.image_height = ScreenHeight;
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
    // Picks its defaults from the input colour space, so that is set before it; the quality comes
    // after it, or the defaults would overwrite it.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 90, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
      JSAMPROW row = &rgb[size_t(encoder.next_scanline) * ScreenWidth * 3];
      // One row a call; the library advances next_scanline itself, and that ends the loop.
      jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::vector<uint8_t> made(out, out + size);
    std::free(out);
    return made;
  }();
  return bytes;
}

void LoadJpegCanvasScreen(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = MenuPicture();
  media::Canvas canvas;
  for (auto _ : state) {
    // The same canvas is passed in every round and released once after the loop, which a failed
    // decode also reaches through the break.
    if (!media::LoadJpegCanvas(&canvas, bytes.data(), uint32_t(bytes.size()))) {
      state.SkipWithError("the picture did not decode");
      break;
    }
    benchmark::ClobberMemory();
  }
  media::ReleaseCanvas(&canvas);
  state.SetLabel("vs LibjpegDecodeScreen");
}
BENCHMARK(LoadJpegCanvasScreen)->Unit(benchmark::kMillisecond);

// libjpeg-turbo alone: the same file decoded into 24-bit rows.
void LibjpegDecodeScreen(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = MenuPicture();
  std::vector<uint8_t> rows(size_t(ScreenWidth) * ScreenHeight * 3);
  for (auto _ : state) {
    // A new decoder every round, so its setup and teardown count as they would for a single
    // picture.
    jpeg_decompress_struct decoder;
    jpeg_error_mgr errors;
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, bytes.data(), bytes.size());
    jpeg_read_header(&decoder, TRUE);
    // Must stand between reading the header, which sets the default output format, and the start
    // of decoding. This libjpeg-turbo extension writes blue, green, red, three bytes a pixel,
    // which the size of the rows buffer relies on.
    decoder.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&decoder);
    while (decoder.output_scanline < decoder.output_height) {
      JSAMPROW row = &rows[size_t(decoder.output_scanline) * ScreenWidth * 3];
      jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(LibjpegDecodeScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

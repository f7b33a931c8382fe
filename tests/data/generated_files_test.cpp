// Every generated file loads with the game's own loaders, in the sizes the
// game draws it at, and the generator makes the same bytes every time.

#include <gtest/gtest.h>

#include <SDL.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "data/data_files.h"
#include "gamedev/bmp_loader.h"
#include "gamedev/game_image.h"
#include "gamedev/texture.h"
#include "media/canvas.h"
#include "media/jpeg_loader.h"
#include "media/pack_archive.h"
#include "support/emulator.h"

namespace fs = std::filesystem;

namespace {

enum class Drawn { Opaque, Keyed, Added, Subtracted };

struct PictureFile {
  std::string name;
  int width, height;
  Drawn drawn;
};

std::vector<PictureFile> Pictures() {
  std::vector<PictureFile> list;
  for (int i = 0; i <= 8; ++i) list.push_back({"bg0" + std::to_string(i), 400, 300, Drawn::Opaque});
  list.push_back({"gameover", 400, 300, Drawn::Opaque});
  list.push_back({"score", 245, 11, Drawn::Opaque});
  for (const char* arrow : {"up", "down", "left", "right"}) list.push_back({arrow, 10, 10, Drawn::Keyed});
  list.push_back({"stone", 10, 10, Drawn::Keyed});
  list.push_back({"add5", 14, 9, Drawn::Keyed});
  for (const char* bonus : {"add10", "add15", "add30", "lifeup"}) list.push_back({bonus, 18, 9, Drawn::Keyed});
  list.push_back({"shadow", 10, 10, Drawn::Subtracted});
  list.push_back({"worm", 10, 10, Drawn::Added});
  for (int i = 1; i <= 8; ++i) {
    list.push_back({"wormb" + std::to_string(i), 10, 10, Drawn::Added});
    list.push_back({"wormd" + std::to_string(i), 10, 10, Drawn::Subtracted});
  }
  return list;
}

struct ImageDeleter {
  void operator()(gamedev::GameImage* image) const { gamedev::FreeGameImage(image); }
};

class GeneratedFiles : public ::testing::Test {
 protected:
  void SetUp() override { EnterBuildDir(); }
};

int Channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 255); }

}  // namespace

TEST_F(GeneratedFiles, PicturesLoadInTheirSizesAndSuitTheWayTheyAreDrawn) {
  for (const PictureFile& pf : Pictures()) {
    SCOPED_TRACE(pf.name);
    std::unique_ptr<gamedev::GameImage, ImageDeleter> image(
        gamedev::LoadBmpImage(("DAT\\" + pf.name + ".bmp").c_str()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, pf.width);
    EXPECT_EQ(image->height, pf.height);
    const int n = image->width * image->height;
    int keyed = 0, maxChannel = 0;
    for (int i = 0; i < n; ++i) {
      const uint32_t p = image->pixels[i];
      keyed += p == gamedev::ColorKey;
      maxChannel = std::max({maxChannel, Channel(p, 16), Channel(p, 8), Channel(p, 0)});
    }
    const uint32_t corner = image->pixels[0];
    switch (pf.drawn) {
      case Drawn::Opaque:
        EXPECT_EQ(keyed, 0);
        break;
      case Drawn::Keyed:
        // Transparent round the shape, and the shape itself is there.
        EXPECT_EQ(corner, gamedev::ColorKey);
        EXPECT_GT(keyed, n / 10);
        EXPECT_GT(n - keyed, n / 5);
        break;
      case Drawn::Added:
        // Light on black: nothing added at the cell's corners.
        EXPECT_EQ(keyed, 0);
        EXPECT_EQ(corner, 0u);
        EXPECT_GT(maxChannel, 2);
        break;
      case Drawn::Subtracted:
        // Dark on black: the shadow only takes a little light away, and the
        // unkeyed subtraction of a dying worm's shadow must not punch holes.
        EXPECT_EQ(keyed, 0);
        EXPECT_EQ(corner, 0u);
        EXPECT_GT(maxChannel, 2);
        EXPECT_LT(maxChannel, 128);
        break;
    }
  }
}

TEST_F(GeneratedFiles, GlowAndShadowFramesFadeAway) {
  // wormb1..8 glow less and less under the segments behind the head and as a
  // dead segment dissolves; wormd1..8 are its fading shadow and the shadow
  // of a bean ever higher above the floor.
  for (const char* series : {"wormb", "wormd"}) {
    long long previous = -1;
    for (int frame = 8; frame >= 1; --frame) {
      SCOPED_TRACE(series + std::to_string(frame));
      std::unique_ptr<gamedev::GameImage, ImageDeleter> image(
          gamedev::LoadBmpImage(("DAT\\" + std::string(series) + std::to_string(frame) + ".bmp").c_str()));
      ASSERT_NE(image, nullptr);
      long long light = 0;
      for (int i = 0; i < image->width * image->height; ++i)
        light += Channel(image->pixels[i], 16) + Channel(image->pixels[i], 8) + Channel(image->pixels[i], 0);
      EXPECT_GT(light, previous);
      previous = light;
    }
  }
}

TEST_F(GeneratedFiles, BackgroundsAreNineDifferentDaysOfOnePond) {
  std::unique_ptr<gamedev::GameImage, ImageDeleter> first(gamedev::LoadBmpImage("DAT\\bg00.bmp"));
  ASSERT_NE(first, nullptr);
  for (int day = 1; day <= 8; ++day) {
    std::unique_ptr<gamedev::GameImage, ImageDeleter> other(
        gamedev::LoadBmpImage(("DAT\\bg0" + std::to_string(day) + ".bmp").c_str()));
    ASSERT_NE(other, nullptr);
    long long diff = 0, brightness = 0;
    for (int i = 0; i < 400 * 300; ++i) {
      for (int sh = 0; sh <= 16; sh += 8) {
        diff += std::abs(Channel(first->pixels[i], sh) - Channel(other->pixels[i], sh));
        brightness += Channel(other->pixels[i], sh);
      }
    }
    EXPECT_GT(diff / (400 * 300 * 3), 2) << "day " << day << " looks like day 0";
    // Mid-dark, so that added light shows and shadows have something to take.
    const long long mean = brightness / (400 * 300 * 3);
    EXPECT_GT(mean, 50) << "day " << day;
    EXPECT_LT(mean, 170) << "day " << day;
  }
}

TEST_F(GeneratedFiles, TexturesLoadWithSoftEdgesWhereTheyAreTransparent) {
  auto texture = std::make_unique<gamedev::Texture>();
  ASSERT_EQ(gamedev::LoadTexture(texture.get(), "DAT\\bean.txm"), 1);
  auto texel = [&](int u, int v) { return texture->texels[v * gamedev::TextureSize + u]; };
  for (int square = 0; square < 12; ++square) {
    // Beans of kinds 0..5 in the top row, the six faces below them: round
    // shapes, opaque at the middle, transparent at the corners, with
    // coverage codes between.
    const int u0 = (square % 6) * 20, v0 = (square / 6) * 20;
    SCOPED_TRACE(square);
    EXPECT_LT(texel(u0 + 10, v0 + 10), 0x80000000u);
    EXPECT_EQ(texel(u0, v0), gamedev::TransparentTexel);
    int partial = 0;
    for (int v = v0; v < v0 + 20; ++v)
      for (int u = u0; u < u0 + 20; ++u) partial += texel(u, v) >= 0x90000000u;
    EXPECT_GT(partial, 8);
  }
  ASSERT_EQ(gamedev::LoadTexture(texture.get(), "DAT\\bright.txm"), 1);
  // Glow and golden light are light on black; the sun and moon are discs.
  EXPECT_EQ(texel(2, 2) & 0xFFFFFF, 0u);
  EXPECT_GT((texel(63, 63) >> 16) & 255, 60u);
  EXPECT_GT((texel(63, 191) >> 16) & 255, 150u);
  EXPECT_EQ(texel(130, 2), gamedev::TransparentTexel);
  EXPECT_LT(texel(192, 64), 0x80000000u);
  EXPECT_EQ(texel(130, 130), gamedev::TransparentTexel);
  EXPECT_LT(texel(192, 192), 0x80000000u);
}

TEST_F(GeneratedFiles, MoonIsABrightDiscWithDarkSeasAndASoftEdge) {
  // The moon is blended at little more than half strength over the night
  // water, so only strong contrasts survive.
  const std::vector<uint8_t> txm = ReadAll(BuildDir() + "/Dat/bright.txm");
  ASSERT_EQ(txm.size(), 65536u);
  auto light = [&](int x, int y) {
    const uint32_t p = Le32(txm, (static_cast<size_t>(64 + y) * 128 + 64 + x) * 4);
    return ((p >> 16 & 255) * 0.3 + (p >> 8 & 255) * 0.59 + (p & 255) * 0.11) / 255;
  };
  std::vector<double> face;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (std::hypot(x + 0.5 - 32, y + 0.5 - 32) < 18) face.push_back(light(x, y));
  std::sort(face.begin(), face.end());
  const double bright = face[face.size() * 9 / 10], dark = face[face.size() / 10];
  std::printf("moon: 90th percentile %.2f, 10th %.2f\n", bright, dark);
  EXPECT_GT(bright, 0.85);
  EXPECT_LT(dark, 0.65 * bright) << "the seas hardly show";
  // Along every direction the light falls from the disc to the dark over
  // several texels rather than at a single step.
  for (int a = 0; a < 16; ++a) {
    const double c = std::cos(a * 3.14159265 / 8), s = std::sin(a * 3.14159265 / 8);
    int between = 0;
    for (double r = 14; r < 31; r += 0.5) {
      const int x = static_cast<int>(32 + r * c), y = static_cast<int>(32 + r * s);
      const uint32_t p = Le32(txm, (static_cast<size_t>(64 + y) * 128 + 64 + x) * 4);
      if (p == 0x00FF00FF) break;
      const double l = light(x, y);
      between += l > 0.2 * bright && l < 0.7 * bright;
    }
    EXPECT_GE(between, 3) << "a hard edge at direction " << a;
  }
}

TEST_F(GeneratedFiles, MenuPicturesComeFromThePackAsBaselineJpegs) {
  ASSERT_TRUE(media::OpenPack("Dat\\Image.xpf"));
  for (const char* name : {"Dat\\Image/logo.jpg", "Dat\\Image/mainmenu.jpg", "Dat\\Image/settings.jpg"}) {
    SCOPED_TRACE(name);
    media::FileBuffer buffer;
    ASSERT_TRUE(media::LoadFileBuffer(&buffer, name));
    EXPECT_NE(buffer.offset, 0u) << "found as a loose file, not in the pack";
    // A baseline frame header, and no progressive one.
    bool baseline = false, progressive = false;
    for (uint32_t i = 0; i + 1 < buffer.size; ++i) {
      if (buffer.data[i] != 0xFF) continue;
      baseline = baseline || buffer.data[i + 1] == 0xC0;
      progressive = progressive || buffer.data[i + 1] == 0xC2;
    }
    EXPECT_TRUE(baseline);
    EXPECT_FALSE(progressive);
    media::Canvas canvas;
    EXPECT_TRUE(media::LoadJpegCanvas(&canvas, buffer.data, buffer.size));
    EXPECT_EQ(canvas.width, 800);
    EXPECT_EQ(canvas.height, 600);
    media::ReleaseCanvas(&canvas);
    media::ReleaseFileBuffer(&buffer);
  }
}

namespace {

uint16_t At565(const media::Canvas& c, int x, int y) {
  return c.pixels[y * (c.pitch / 2) + x];
}
// Brightness 0..1 of an RGB565 pixel.
double Light565(uint16_t p) {
  return (((p >> 11) & 31) / 31.0 * 0.3 + ((p >> 5) & 63) / 63.0 * 0.59 + (p & 31) / 31.0 * 0.11);
}
double MeanLight(const media::Canvas& c, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) sum += Light565(At565(c, x, y));
  return sum / n;
}
bool LoadMenuPicture(const char* name, media::Canvas* canvas) {
  media::FileBuffer buffer;
  if (!media::OpenPack("Dat\\Image.xpf") || !media::LoadFileBuffer(&buffer, name)) return false;
  const bool ok = media::LoadJpegCanvas(canvas, buffer.data, buffer.size);
  media::ReleaseFileBuffer(&buffer);
  return ok;
}

}  // namespace

TEST_F(GeneratedFiles, MenuPicturesLeaveRoomForWhatIsDrawnOverThem) {
  media::Canvas logo, menu, settings;
  ASSERT_TRUE(LoadMenuPicture("Dat\\Image/logo.jpg", &logo));
  ASSERT_TRUE(LoadMenuPicture("Dat\\Image/mainmenu.jpg", &menu));
  ASSERT_TRUE(LoadMenuPicture("Dat\\Image/settings.jpg", &settings));
  // The logo fades in on white: its border is white.
  EXPECT_GT(MeanLight(logo, 0, 0, 800, 40), 0.98);
  EXPECT_GT(MeanLight(logo, 0, 560, 800, 600), 0.98);
  // Light areas behind the red and blue panel text and behind the copyright
  // line; dark ones behind the settings' yellow row labels. (The menu's
  // button plates are of middle lightness, for black and yellow labels both:
  // see the contrast test.)
  const struct {
    const media::Canvas* c;
    int x0, y0, x1, y1;
    bool light;
  } areas[] = {
      {&menu, 330, 230, 750, 520, true},   {&menu, 250, 578, 550, 590, true},
      {&settings, 100, 40, 220, 60, false},  {&settings, 100, 210, 220, 230, false},
      {&settings, 100, 380, 220, 400, false}, {&settings, 90, 80, 680, 160, true},
      {&settings, 90, 253, 680, 333, true},  {&settings, 90, 426, 680, 506, true}, {&settings, 360, 530, 440, 590, true},
  };
  for (const auto& a : areas) {
    const double light = MeanLight(*a.c, a.x0, a.y0, a.x1, a.y1);
    SCOPED_TRACE(std::to_string(a.x0) + "," + std::to_string(a.y0));
    if (a.light)
      EXPECT_GT(light, 0.75);
    else
      EXPECT_LT(light, 0.3);
  }
  media::ReleaseCanvas(&logo);
  ReleaseCanvas(&menu);
  ReleaseCanvas(&settings);
}

TEST_F(GeneratedFiles, IconKeepsItsAlphaThroughSdl) {
  SDL_Surface* icon = SDL_LoadBMP("icon.bmp");
  ASSERT_NE(icon, nullptr) << SDL_GetError();
  EXPECT_EQ(icon->w, 64);
  EXPECT_EQ(icon->h, 64);
  ASSERT_NE(icon->format->Amask, 0u);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  auto alpha = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(63, 63), 0);
  EXPECT_EQ(alpha(32, 32), 255);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(icon);
}

TEST_F(GeneratedFiles, FontsGuideAndFontMappingAreBesideTheProgram) {
  for (const char* font : {"kaptk.ttf", "painter.ttf"}) {
    const std::vector<uint8_t> bytes = ReadAll(font);
    ASSERT_GT(bytes.size(), 1000u) << font;
    const uint32_t tag = (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
    EXPECT_TRUE(tag == 0x00010000u || tag == 0x4F54544Fu) << font << " is not an sfnt font";  // TrueType or 'OTTO'
    const std::vector<uint8_t> licence = ReadAll(std::string(font) + ".license.txt");
    EXPECT_NE(std::string(licence.begin(), licence.end()).find("Open Font License"), std::string::npos) << font;
  }
  const std::vector<uint8_t> conf = ReadAll("fonts.conf");
  const std::string text(conf.begin(), conf.end());
  EXPECT_NE(text.find("Kaptain Kurk"), std::string::npos);
  EXPECT_NE(text.find("Painter"), std::string::npos);
  const std::vector<uint8_t> guide = ReadAll("Readme.htm");
  const std::string html(guide.begin(), guide.end());
  for (const char* part : {"<html", "How to play", "Keys", "Beans and magic", "Scoring", "Settings", "</html>"})
    EXPECT_NE(html.find(part), std::string::npos) << part;
}

TEST_F(GeneratedFiles, FontMappingLeadsTheMenusFaceNamesToTheShippedFonts) {
  // A configuration with nothing but our mapping and our two font files, as
  // on a machine without the font packages: each face name the menus ask
  // for must end up at its own file.
  FcConfig* config = FcConfigCreate();
  ASSERT_NE(config, nullptr);
  const std::string dir = BuildDir();
  ASSERT_TRUE(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>((dir + "/fonts.conf").c_str()), FcTrue));
  for (const char* file : {"/kaptk.ttf", "/painter.ttf"})
    ASSERT_TRUE(FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>((dir + file).c_str())));
  const struct {
    const char* face;
    const char* file;
  } faces[] = {{"Kaptain Kurk", "/kaptk.ttf"}, {"Painter", "/painter.ttf"}};
  for (const auto& f : faces) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(f.face));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    ASSERT_NE(match, nullptr) << f.face;
    FcChar8* matched = nullptr;
    FcPatternGetString(match, FC_FILE, 0, &matched);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(matched)), dir + f.file) << f.face;
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
}

TEST(Generator, MakesTheSameBytesEveryTime) {
  const fs::path base = fs::temp_directory_path() / ("nibble_datagen_" + std::to_string(::getpid()));
  const fs::path a = base / "a", b = base / "b";
  for (const fs::path& dir : {a, b}) {
    const std::string command = ProgramCommand(std::string("\"") + NIBBLE_DATAGEN + "\"") + " --out \"" + dir.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(a)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), a);
    SCOPED_TRACE(relative.string());
    const std::vector<uint8_t> first = ReadAll(entry.path().string());
    EXPECT_EQ(first, ReadAll((b / relative).string()));
    // The build step made the same files.
    EXPECT_EQ(first, ReadAll((fs::path(BuildDir()) / relative).string()));
    ++files;
  }
  EXPECT_GT(files, 70);
  fs::remove_all(base);
}

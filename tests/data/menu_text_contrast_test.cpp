// The texts the menus draw over their pictures stand out from them: for each
// area a text is drawn in, and each colour it is drawn in there, the
// luminance contrast between the colour and the picture behind it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "frontend/menu_scene.h"
#include "frontend/scene_resources.h"
#include "media/canvas.h"
#include "media/pack_archive.h"
#include "platform/fonts.h"

namespace {

// The relative luminance (0 black .. 1 white) of an RGB565 colour.
double Luminance565(uint16_t p) {
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(((p >> 11) & 31) / 31.0) + 0.7152 * linear(((p >> 5) & 63) / 63.0) +
         0.0722 * linear((p & 31) / 31.0);
}

double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The contrast a text colour has with the pixels of an area: the value that
// nine in ten of them reach.
double AreaContrast(const media::Canvas& picture, int x0, int y0, int x1, int y1, uint16_t colour) {
  std::vector<double> contrasts;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      contrasts.push_back(Contrast(Luminance565(picture.pixels[y * (picture.pitch / 2) + x]), Luminance565(colour)));
    }
  }
  std::sort(contrasts.begin(), contrasts.end());
  return contrasts[contrasts.size() / 10];
}

constexpr uint16_t Black = 0x0000;
constexpr uint16_t Yellow = 0xFFE0;
constexpr uint16_t Red = 0xC800;
constexpr uint16_t Blue = 0x0019;
constexpr uint16_t Purple = 0xC819;

TEST(MenuTextContrast, EveryTextColourStandsOutFromWhatIsBehindIt) {
  EnterBuildDir();
  ASSERT_TRUE(media::OpenPack("Dat\\Image.xpf"));
  media::Canvas menu, settings;
  ASSERT_TRUE(frontend::LoadScenePicture(&menu, "Dat\\Image/mainmenu.jpg"));
  ASSERT_TRUE(frontend::LoadScenePicture(&settings, "Dat\\Image/settings.jpg"));
  // The menu's labels lie in their live boxes, measured as the menu does.
  plat::AddFontResource(frontend::ButtonFontFile);
  media::FontCache buttonText;
  ASSERT_TRUE(frontend::OpenSceneFont(&buttonText, 32, frontend::ButtonFace));
  frontend::TextBox buttons[frontend::MenuButtonCount];
  for (int32_t i = 0; i < frontend::MenuButtonCount; ++i) {
    buttons[i] = frontend::MenuButtonBox(&buttonText, i);
  }
  frontend::CloseSceneFont(&buttonText);
  plat::RemoveFontResource(frontend::ButtonFontFile);
  const auto band = [](const frontend::TextBox& b) {
    return std::array<int, 4>{b.x, b.y, b.x + b.w, b.y + b.h};
  };
  // (picture, the band a text lies in, its colour there, the least contrast
  // it must keep): the labels are 32 to 36 pixels high, the panel lines 32,
  // the copyright line 12. The buttons keep what their plates have always
  // given them.
  const struct {
    const char* name;
    const media::Canvas* picture;
    std::array<int, 4> area;
    uint16_t colour;
    double least;
  } texts[] = {
      {"menu: Play", &menu, band(buttons[frontend::ButtonPlay]), Black, 4.6},
      {"menu: Play under the pointer", &menu, band(buttons[frontend::ButtonPlay]), Yellow, 4.1},
      {"menu: Tutorial", &menu, band(buttons[frontend::ButtonTutorial]), Black, 4.6},
      {"menu: Tutorial under the pointer", &menu, band(buttons[frontend::ButtonTutorial]), Yellow, 4.1},
      {"menu: Settings", &menu, band(buttons[frontend::ButtonSettings]), Black, 4.6},
      {"menu: Settings under the pointer", &menu, band(buttons[frontend::ButtonSettings]), Yellow, 4.1},
      {"menu: Exit", &menu, band(buttons[frontend::ButtonExit]), Black, 4.6},
      {"menu: Exit under the pointer", &menu, band(buttons[frontend::ButtonExit]), Yellow, 4.1},
      {"menu: panel titles", &menu, {330, 240, 750, 272}, Red, 3.0},
      {"menu: panel lines", &menu, {330, 272, 750, 496}, Blue, 3.0},
      {"menu: copyright line", &menu, {228, 584, 572, 596}, Black, 3.0},
      {"settings: row labels", &settings, {110, 30, 210, 52}, Yellow, 3.0},
      {"settings: row labels", &settings, {110, 200, 210, 222}, Yellow, 3.0},
      {"settings: row labels", &settings, {110, 370, 210, 392}, Yellow, 3.0},
      {"settings: choices", &settings, {110, 102, 660, 138}, Black, 3.0},
      {"settings: current choices", &settings, {110, 102, 660, 138}, Red, 3.0},
      {"settings: choices", &settings, {110, 275, 660, 311}, Black, 3.0},
      {"settings: choices", &settings, {110, 448, 660, 484}, Black, 3.0},
      {"settings: current choices", &settings, {110, 448, 660, 484}, Red, 3.0},
      {"settings: back", &settings, {365, 535, 435, 585}, Black, 3.0},
      {"settings: back under the pointer", &settings, {365, 535, 435, 585}, Purple, 3.0},
  };
  for (const auto& t : texts) {
    const auto [x0, y0, x1, y1] = t.area;
    const double contrast = AreaContrast(*t.picture, x0, y0, x1, y1, t.colour);
    EXPECT_GE(contrast, t.least) << t.name << " at " << x0 << "," << y0;
    std::printf("%-36s %5.2f\n", t.name, contrast);
  }
  media::ReleaseCanvas(&menu);
  ReleaseCanvas(&settings);
}

}  // namespace

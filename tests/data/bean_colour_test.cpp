// The bean kinds must stay apart for every eye: the smallest CIEDE2000
// difference between the mean colours of any two kinds, seen with normal
// vision and with simulated deuteranopia and protanopia, is at least 20.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "data/colour_science.h"
#include "data/data_files.h"
#include "gamedev/bmp_loader.h"
#include "gamedev/game_image.h"

TEST(ColourScience, Ciede2000MatchesPublishedPairs) {
  // Pairs from the CIEDE2000 test data of Sharma, Wu and Dalal (2005).
  const struct {
    Lab x, y;
    double expected;
  } pairs[] = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
      {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
      {{50.0, 2.5, 0.0}, {50.0, 3.1736, 0.5854}, 1.0000},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const auto& p : pairs) {
    EXPECT_NEAR(Ciede2000(p.x, p.y), p.expected, 1e-4);
    EXPECT_NEAR(Ciede2000(p.y, p.x), p.expected, 1e-4);
  }
}

TEST(ColourScience, ColourBlindSimulationMergesRedAndGreenButKeepsGrey) {
  double grey[3] = {128, 128, 128};
  SimulateVision(Vision::Deuteranopia, grey);
  EXPECT_NEAR(grey[0], 128, 1.5);
  EXPECT_NEAR(grey[2], 128, 1.5);
  // Pure red and a yellow-green that differ strongly to normal eyes look
  // alike to a deuteranope.
  double red[3] = {200, 60, 0}, green[3] = {120, 120, 0};
  const double normal = Ciede2000(SrgbToLab(red[0], red[1], red[2]), SrgbToLab(green[0], green[1], green[2]));
  SimulateVision(Vision::Deuteranopia, red);
  SimulateVision(Vision::Deuteranopia, green);
  const double deutan = Ciede2000(SrgbToLab(red[0], red[1], red[2]), SrgbToLab(green[0], green[1], green[2]));
  EXPECT_GT(normal, 20);
  EXPECT_LT(deutan, normal / 2);
}

namespace {

// The mean colour of each kind's texels in the bean texture.
bool BeanMeans(double mean[6][3]) {
  const std::vector<uint8_t> txm = ReadAll(BuildDir() + "/Dat/bean.txm");
  if (txm.size() != 65536u) return false;
  for (int kind = 0; kind < 6; ++kind) {
    int n = 0;
    mean[kind][0] = mean[kind][1] = mean[kind][2] = 0;
    for (int v = 0; v < 10; ++v)
      for (int u = kind * 10; u < kind * 10 + 10; ++u) {
        const uint32_t p = Le32(txm, (static_cast<size_t>(v) * 128 + u) * 4);
        if (p == 0x00FF00FF) continue;
        mean[kind][0] += (p >> 16) & 255;
        mean[kind][1] += (p >> 8) & 255;
        mean[kind][2] += p & 255;
        ++n;
      }
    if (n <= 50) return false;  // the kind is hardly there
    for (int c = 0; c < 3; ++c) mean[kind][c] /= n;
  }
  return true;
}

const char* const visionNames[3] = {"normal", "deuteranopia", "protanopia"};
const Vision visions[3] = {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia};

Lab Seen(Vision vision, const double colour[3]) {
  double rgb[3] = {colour[0], colour[1], colour[2]};
  SimulateVision(vision, rgb);
  return SrgbToLab(rgb[0], rgb[1], rgb[2]);
}

}  // namespace

TEST(BeanColours, KindsStayApartForColourBlindEyes) {
  double mean[6][3];
  ASSERT_TRUE(BeanMeans(mean));
  for (int vi = 0; vi < 3; ++vi) {
    Lab lab[6];
    for (int k = 0; k < 6; ++k) lab[k] = Seen(visions[vi], mean[k]);
    double smallest = 1e9;
    int a = 0, b = 0;
    for (int i = 0; i < 6; ++i)
      for (int j = i + 1; j < 6; ++j) {
        const double d = Ciede2000(lab[i], lab[j]);
        if (d < smallest) {
          smallest = d;
          a = i;
          b = j;
        }
      }
    std::printf("smallest CIEDE2000 (%s): %.1f between kinds %d and %d\n", visionNames[vi], smallest, a, b);
    RecordProperty(std::string("min_ciede2000_") + visionNames[vi], std::to_string(smallest));
    EXPECT_GE(smallest, 20.0) << visionNames[vi] << ": kinds " << a << " and " << b;
  }
}

TEST(BeanColours, RedKindIsRedAndGreenKindIsGreen) {
  // The game's texts call kind 0 red and kind 2 green, and the rain (kind 3)
  // is blue.
  const std::vector<uint8_t> txm = ReadAll(BuildDir() + "/Dat/bean.txm");
  ASSERT_EQ(txm.size(), 65536u);
  auto centre = [&](int kind, int shift) {
    // The lit side of the bean, clear of the mark and the highlight.
    return (Le32(txm, (static_cast<size_t>(6) * 128 + kind * 10 + 2) * 4) >> shift) & 255;
  };
  EXPECT_GT(centre(0, 16), centre(0, 8) + 60);
  EXPECT_GT(centre(2, 8), centre(2, 16) + 40);
  EXPECT_GT(centre(3, 0), centre(3, 16) + 60);
}

// A stone ends the worm, so it must never be taken for a bean, nor be lost
// on the floor, by day or by night.
namespace {

struct ImageDeleter {
  void operator()(gamedev::GameImage* image) const { gamedev::FreeGameImage(image); }
};

// A picture's pixels other than the key colour, each channel scaled by
// light / 256 as the game fades the floor.
struct Pixels {
  std::vector<std::array<double, 3>> rgb;

  double Mean(int channel) const {
    double sum = 0;
    for (const auto& p : rgb) sum += p[static_cast<size_t>(channel)];
    return sum / static_cast<double>(rgb.size());
  }
  Lab MeanLab() const { return SrgbToLab(Mean(0), Mean(1), Mean(2)); }
};

Pixels ReadPixels(const char* gamePath, int light) {
  Pixels out;
  std::unique_ptr<gamedev::GameImage, ImageDeleter> image(gamedev::LoadBmpImage(gamePath));
  if (image == nullptr) return out;
  for (int i = 0; i < image->width * image->height; ++i) {
    const uint32_t p = image->pixels[i];
    if (p == gamedev::ColorKey) continue;
    out.rgb.push_back({static_cast<double>((p >> 16 & 255) * light / 256),
                       static_cast<double>((p >> 8 & 255) * light / 256),
                       static_cast<double>((p & 255) * light / 256)});
  }
  return out;
}

}  // namespace

TEST(StoneColours, StoneIsColouredLikeNoBeanForAnyEye) {
  // The six kinds already fill the colours a small lump can have, so the
  // stone is told apart by its darkness, its rough matte faces and its
  // angular outline as much as by its colour; its colour must still not be
  // near any kind's.
  EnterBuildDir();
  double beans[6][3];
  ASSERT_TRUE(BeanMeans(beans));
  const Pixels stone = ReadPixels("DAT\\stone.bmp", 256);
  ASSERT_GT(stone.rgb.size(), 50u);
  const double mean[3] = {stone.Mean(0), stone.Mean(1), stone.Mean(2)};
  for (int vi = 0; vi < 3; ++vi) {
    double smallest = 1e9;
    int nearest = 0;
    for (int k = 0; k < 6; ++k) {
      const double d = Ciede2000(Seen(visions[vi], mean), Seen(visions[vi], beans[k]));
      if (d < smallest) {
        smallest = d;
        nearest = k;
      }
    }
    std::printf("stone against beans (%s): %.1f from kind %d\n", visionNames[vi], smallest, nearest);
    EXPECT_GE(smallest, 10.0) << visionNames[vi] << ": kind " << nearest;
  }
}

TEST(StoneColours, StoneIsFarDarkerThanThePearlAndMatte) {
  EnterBuildDir();
  double beans[6][3];
  ASSERT_TRUE(BeanMeans(beans));
  const double pearl = SrgbToLab(beans[1][0], beans[1][1], beans[1][2]).l;
  const Pixels stone = ReadPixels("DAT\\stone.bmp", 256);
  ASSERT_GT(stone.rgb.size(), 50u);
  double brightest = 0;
  for (const auto& p : stone.rgb) brightest = std::max(brightest, SrgbToLab(p[0], p[1], p[2]).l);
  const double mean = stone.MeanLab().l;
  std::printf("lightness: pearl %.1f, stone mean %.1f, brightest %.1f\n", pearl, mean, brightest);
  EXPECT_LT(mean, pearl - 45);
  // No glossy highlight: even its best-lit face stays well below the pearl.
  EXPECT_LT(brightest, pearl - 20);
}

TEST(StoneColours, StoneShowsOnEveryFloorByDayAndByNight) {
  // By day a stone is a dark lump on the floor; at night, when the floor is
  // faded and the stone is not, it is a lighter one.
  EnterBuildDir();
  const double stone = ReadPixels("DAT\\stone.bmp", 256).MeanLab().l;
  for (int day = 0; day <= 8; ++day) {
    const std::string path = "DAT\\bg0" + std::to_string(day) + ".bmp";
    const double lit = ReadPixels(path.c_str(), 256).MeanLab().l;
    const double night = ReadPixels(path.c_str(), 64).MeanLab().l;
    std::printf("floor %d lightness by day %.1f, at night %.1f; stone %.1f\n", day, lit, night, stone);
    EXPECT_LT(stone, lit - 10) << "floor " << day;
    EXPECT_GT(stone, night + 12) << "floor " << day;
  }
}

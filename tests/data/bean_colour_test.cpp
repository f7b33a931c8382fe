// The bean kinds must stay apart for every eye: the smallest CIEDE2000
// difference between the mean colours of any two kinds, seen with normal
// vision and with simulated deuteranopia and protanopia, is at least 20.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "data/colour_science.h"
#include "data/data_files.h"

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

TEST(BeanColours, KindsStayApartForColourBlindEyes) {
  const std::vector<uint8_t> txm = ReadAll(BuildDir() + "/Dat/bean.txm");
  ASSERT_EQ(txm.size(), 65536u);
  double mean[6][3] = {};
  for (int kind = 0; kind < 6; ++kind) {
    int n = 0;
    for (int v = 0; v < 10; ++v)
      for (int u = kind * 10; u < kind * 10 + 10; ++u) {
        const uint32_t p = Le32(txm, (static_cast<size_t>(v) * 128 + u) * 4);
        if (p == 0x00FF00FF) continue;
        mean[kind][0] += (p >> 16) & 255;
        mean[kind][1] += (p >> 8) & 255;
        mean[kind][2] += p & 255;
        ++n;
      }
    ASSERT_GT(n, 50) << "kind " << kind << " is hardly there";
    for (double& c : mean[kind]) c /= n;
  }
  const char* names[3] = {"normal", "deuteranopia", "protanopia"};
  const Vision visions[3] = {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia};
  for (int vi = 0; vi < 3; ++vi) {
    Lab lab[6];
    for (int k = 0; k < 6; ++k) {
      double rgb[3] = {mean[k][0], mean[k][1], mean[k][2]};
      SimulateVision(visions[vi], rgb);
      lab[k] = SrgbToLab(rgb[0], rgb[1], rgb[2]);
    }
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
    std::printf("smallest CIEDE2000 (%s): %.1f between kinds %d and %d\n", names[vi], smallest, a, b);
    RecordProperty(std::string("min_ciede2000_") + names[vi], std::to_string(smallest));
    EXPECT_GE(smallest, 20.0) << names[vi] << ": kinds " << a << " and " << b;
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

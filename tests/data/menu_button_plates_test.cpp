// The main menu's buttons look like buttons exactly where a click counts:
// each label stands on a plate of its own, fitted to the box the label
// answers the pointer in with a small margin, and the panel round the
// plates is plain paper.

#include <gtest/gtest.h>

#include <cstdio>

#include "data/data_files.h"
#include "frontend/menu_scene.h"
#include "frontend/scene_resources.h"
#include "media/canvas.h"
#include "media/pack_archive.h"
#include "platform/fonts.h"

namespace {

// The plates are slates of middle lightness, the panel light paper and the
// plates' shadow on it no darker than two thirds of it: told apart by luma
// (which the picture keeps at full resolution).
bool OnAPlate(uint16_t pixel) {
  const int red = ((pixel >> 11) & 31) * 255 / 31, green = ((pixel >> 5) & 63) * 255 / 63,
            blue = (pixel & 31) * 255 / 31;
  return 299 * red + 587 * green + 114 * blue < 140 * 1000;
}

// The margin a plate may stand off the live box, and how far beyond it the
// paper must be plain (the plate's rounded edge and soft shadow lie between).
constexpr int PlateMarginX = 8, PlateMarginY = 3, Clear = 4;

TEST(MenuButtonPlates, EachPlateIsTheLabelsLiveBoxWithASmallMargin) {
  EnterBuildDir();
  ASSERT_TRUE(media::OpenPack("Dat\\Image.xpf"));
  media::Canvas menu;
  ASSERT_TRUE(frontend::LoadScenePicture(&menu, "Dat\\Image/mainmenu.jpg"));
  plat::AddFontResource(frontend::ButtonFontFile);
  media::FontCache buttonText;
  ASSERT_TRUE(frontend::OpenSceneFont(&buttonText, 32, frontend::ButtonFace));
  const auto pixel = [&](int x, int y) { return menu.pixels[y * (menu.pitch / 2) + x]; };
  for (int32_t button = 0; button < frontend::MenuButtonCount; ++button) {
    const frontend::TextBox box = frontend::MenuButtonBox(&buttonText, button);
    SCOPED_TRACE("button " + std::to_string(button) + " at " + std::to_string(box.x) + "," +
                 std::to_string(box.y) + " " + std::to_string(box.w) + " x " + std::to_string(box.h));
    std::printf("button %d: live box %d,%d %d x %d\n", button, box.x, box.y, box.w, box.h);
    // All of the live box is plate.
    int bare = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
      for (int x = box.x; x < box.x + box.w; ++x) {
        bare += !OnAPlate(pixel(x, y));
      }
    }
    EXPECT_EQ(bare, 0) << "pixels of the live box off the plate";
    // The plate reaches no further than the margin: the button's cell and a
    // little more round it is paper beyond it (clear of the rounded corners
    // of the panel, where the pond shows).
    const int x0 = box.x - PlateMarginX - Clear, x1 = box.x + box.w + PlateMarginX + Clear;
    const int y0 = box.y - PlateMarginY - Clear, y1 = box.y + box.h + PlateMarginY + Clear;
    int stray = 0;
    for (int y = frontend::MenuCellTops[button] - 6;
         y < frontend::MenuCellTops[button] + frontend::MenuCellHeight + 6; ++y) {
      for (int x = frontend::MenuCellLeft + 12; x < frontend::MenuCellLeft + frontend::MenuCellWidth - 12;
           ++x) {
        const bool nearBox = x0 <= x && x < x1 && y0 <= y && y < y1;
        stray += !nearBox && OnAPlate(pixel(x, y));
      }
    }
    EXPECT_EQ(stray, 0) << "plate pixels beyond the margin";
    // And the plate fills its margin: its edge is seen just inside it.
    EXPECT_TRUE(OnAPlate(pixel(box.x - PlateMarginX + 2, box.y + box.h / 2)));
    EXPECT_TRUE(OnAPlate(pixel(box.x + box.w + PlateMarginX - 3, box.y + box.h / 2)));
    EXPECT_TRUE(OnAPlate(pixel(box.x + box.w / 2, box.y - PlateMarginY + 1)));
    EXPECT_TRUE(OnAPlate(pixel(box.x + box.w / 2, box.y + box.h + PlateMarginY - 2)));
  }
  frontend::CloseSceneFont(&buttonText);
  plat::RemoveFontResource(frontend::ButtonFontFile);
  media::ReleaseCanvas(&menu);
}

}  // namespace

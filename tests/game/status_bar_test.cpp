// The status bar: its text, where it is hidden and how strongly it shows,
// the spare worms and the chain.

#include "game/beans.h"
#include "game/game_assets.h"
#include "game/effects.h"
#include "game/game_flow.h"
#include "game/status_bar.h"
#include "gamedev/game_font.h"
#include "gamedev/keyboard.h"
#include "picture_fixture.h"

#include <string>

namespace {

class StatusBarTest : public PictureTest {
 public:
  // The bar drawn as in a frame, over a plane of the ground colour.
  static void DrawBar() {
    // The plane, target and clip are set anew on each call, so a test can draw the bar several
    // times without traces of the last one. The clip is reset afterwards because Draw is shared by
    // whatever is drawn next.
    Fill(gamedev::DrawPlane, GroundColor);
    gamedev::Draw.target = &gamedev::DrawPlane;
    gamedev::SetClipRect(1, 1, 398, 298);
    game::DrawStatusBar();
    gamedev::ResetClipRect();
  }
  // A pixel of the bar that only its background picture covers.
  static uint32_t PlainBarPixel() { return At(gamedev::DrawPlane, 100, 13); }
};

TEST_F(StatusBarTest, TextShowsSixDigitsAfterASpaceAndSevenFillTheSpace) {
  struct Case {
    uint32_t hi, score;
    const char* text;
  };
  // A seventh digit takes the place of the space, so the text is 27 characters long in each case
  // and what follows it does not shift.
  const Case cases[] = {
      {1234, 150, "HISCORE 001234 SCORE 000150"},
      {0, 0, "HISCORE 000000 SCORE 000000"},
      {999999, 5, "HISCORE 999999 SCORE 000005"},
      {1000000, 1000000, "HISCORE1000000 SCORE1000000"},
      {9999999, 10, "HISCORE9999999 SCORE 000010"},
  };
  for (const Case& c : cases) {
    char text[48];
    game::FormatStatusText(text, sizeof text, c.hi, c.score);
    EXPECT_STREQ(text, c.text);
  }
}

TEST_F(StatusBarTest, OpacityFollowsTheHeadsRowAndTabShowsItFully) {
  struct Case {
    int headY;
    bool tab, dissolving, abandoned;
    int opacity;
  };
  // The opacity is twice the head's distance from the top or bottom edge, at most 200: y 99 gives
  // 198, and y 290 gives 2 * (300 - 290) = 20. It is not cut off at 0, so y -8 gives -16. Tab
  // raises it to 256, but a dissolving worm or an abandoned game gives 200 even with Tab held.
  const Case cases[] = {
      {0, false, false, false, 0},      {-8, false, false, false, -16},
      {50, false, false, false, 100},   {99, false, false, false, 198},
      {100, false, false, false, 200},  {150, false, false, false, 200},
      {200, false, false, false, 200},  {201, false, false, false, 198},
      {290, false, false, false, 20},   {0, true, false, false, 256},
      {290, true, false, false, 256},   {0, true, true, false, 200},
      {290, false, false, true, 200},
  };
  // Each case sets all four inputs, so nothing carries over from the case before.
  for (const Case& c : cases) {
    game::Worm.y[0] = c.headY;
    gamedev::KeyState[gamedev::DIK_TAB] = c.tab ? gamedev::KeyDown : 0;
    game::Worm.dissolveClock = c.dissolving ? 3 : 0;
    game::Flow.aborted = c.abandoned;
    EXPECT_EQ(game::StatusBarOpacity(), c.opacity) << "head at " << c.headY << (c.tab ? " with Tab" : "");
  }
}

TEST_F(StatusBarTest, HiddenBeforeTheStartUnlessTabIsHeld) {
  PlaceWorm(20, 15, game::DirRight, 1);
  // The head's row alone would give opacity 200 here, so it is the waiting worm that hides the
  // bar.
  game::Worm.started = false;
  DrawBar();
  EXPECT_EQ(PlainBarPixel(), GroundColor);

  gamedev::KeyState[gamedev::DIK_TAB] = gamedev::KeyDown;
  DrawBar();
  EXPECT_EQ(PlainBarPixel(), ScoreBarColor);
  // The bar is 245 x 11 at (3, 3) and nothing beyond.
  EXPECT_EQ(At(gamedev::DrawPlane, 247, 13), ScoreBarColor);
  // From 3, a width of 245 ends at column 247 and a height of 11 at row 13, so column 248 and row
  // 14 are the first outside.
  EXPECT_EQ(At(gamedev::DrawPlane, 248, 13), GroundColor);
  EXPECT_EQ(At(gamedev::DrawPlane, 100, 14), GroundColor);
}

TEST_F(StatusBarTest, BlendedByTheHeadsRowOnceTheWormMoves) {
  PlaceWorm(20, 15, game::DirRight, 5);  // head at y 150: opacity 200
  DrawBar();
  EXPECT_EQ(PlainBarPixel(), Blend(ScoreBarColor, GroundColor, 200));
  // Head y 0 gives opacity 0, which leaves the ground colour untouched.
  PlaceWorm(20, 0, game::DirRight, 5);  // at the top: out of the way
  DrawBar();
  EXPECT_EQ(PlainBarPixel(), GroundColor);
}

TEST_F(StatusBarTest, ScoreAndLivesAreWrittenInBlackAfterTheIcon) {
  // Tab makes the bar opaque, so its pixels can be compared exactly with a bar drawn without
  // blending.
  gamedev::KeyState[gamedev::DIK_TAB] = gamedev::KeyDown;
  game::Flow.score = 150;
  game::Flow.hiScore = 1234;
  game::Flow.lives = 7;
  DrawBar();

  // The same bar written by hand: the picture, the text, "X" and the lives.
  static gamedev::FramePlane expected;
  Fill(expected, GroundColor);
  gamedev::Draw.target = &expected;
  gamedev::BlitImage(3, 3, game::Assets.ScoreImage);
  gamedev::Draw.color = 0x00000000;
  gamedev::DrawGameText(6, 5, "HISCORE 001234 SCORE 000150");
  gamedev::DrawGameGlyph(222, 5, 'X');
  gamedev::DrawGameNumber(230, 5, 7);
  // The target is global, so it is pointed back at the draw plane once the comparison picture is
  // done.
  gamedev::Draw.target = &gamedev::DrawPlane;

  int differing = 0;
  int black = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 260; ++x) {
      if (x >= 210 && x <= 219 && y >= 3 && y <= 12) {
        continue;  // the worm icon
      }
      differing += At(gamedev::DrawPlane, x, y) != At(expected, x, y) ? 1 : 0;
      black += At(gamedev::DrawPlane, x, y) == 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0);
  // Guards against an empty match: two bars without any text would also have no differences.
  EXPECT_GT(black, 100);
  // The icon: a segment under the upward-looking face.
  EXPECT_EQ(At(gamedev::DrawPlane, 214, 7), BeanColor);
}

TEST_F(StatusBarTest, ChainBeansShowAndBlinkAtFour) {
  struct Case {
    int count;
    int dayTimer;
    int beansShown;
  };
  // Only a chain of four blinks, four day ticks on and four off: shown at 0 to 3, hidden at 4 to
  // 7, shown again at 8. Three beans stay visible at tick 5.
  const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {3, 5, 3}, {4, 0, 4},
                        {4, 3, 4}, {4, 4, 0}, {4, 7, 0}, {4, 8, 4}};
  for (const Case& c : cases) {
    gamedev::KeyState[gamedev::DIK_TAB] = gamedev::KeyDown;
    game::Arena.chainKind = 2;
    game::Arena.chainCount = c.count;
    game::Weather.dayTimer = c.dayTimer;
    DrawBar();
    int shown = 0;
    // Looks at one place more than the longest chain, x 177 to 209 in steps of 8, so a fifth bean
    // would be counted too.
    for (int i = 0; i < 5; ++i) {
      shown += At(gamedev::DrawPlane, 177 + 8 * i, 8) == BeanColor ? 1 : 0;
    }
    EXPECT_EQ(shown, c.beansShown) << c.count << " beans at day tick " << c.dayTimer;
  }
}

}  // namespace

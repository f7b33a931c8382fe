#include "game/status_bar.h"

#include "game/arena.h"
#include "game/beans.h"
#include "game/effects.h"
#include "game/game_assets.h"
#include "game/game_flow.h"
#include "game/worm.h"
#include "gamedev/game_font.h"
#include "gamedev/keyboard.h"
#include "gamedev/textured_quad.h"

#include <cstdio>

namespace game {

gamedev::FramePlane StatusPlane;

namespace {

constexpr int BarLeft = 3;
constexpr int BarTop = 3;
constexpr int DimmedOpacity = 200;
constexpr int FullOpacity = 256;

bool TabHeld() {
  return gamedev::KeyState[gamedev::DIK_TAB] != 0;
}

// The small beans of the chain, one per bean eaten in a row; a chain of
// four, one short of its magic, blinks.
void DrawChain() {
  if (Arena.chainCount <= 0) {
    return;
  }
  if (Arena.chainCount >= 4 && !(Arena.chainCount == 4 && Weather.dayTimer % 8 < 4)) {
    return;
  }
  const int u = Arena.chainKind * 10;
  for (int i = 0; i < Arena.chainCount; ++i) {
    const int left = 174 + 8 * i;
    gamedev::DrawTexturedQuad(left, 5, left + 6, 5, left + 6, 11, left, 11, u, 0, u + 9, 0, u + 9, 9, u, 9,
                              &Assets.BeanTexture);
  }
}

}  // namespace

void FormatStatusText(char* text, size_t size, uint32_t hiScoreValue, uint32_t scoreValue) {
  std::snprintf(text, size, "HISCORE%7lu SCORE%7lu", static_cast<unsigned long>(hiScoreValue),
                static_cast<unsigned long>(scoreValue));
  for (size_t i = 0; i < size && text[i] != '\0'; ++i) {
    const bool inNumber = (i >= 8 && i <= 12) || (i >= 21 && i <= 25);
    if (inNumber && text[i] == ' ') {
      text[i] = '0';
    }
  }
}

int StatusBarOpacity() {
  if (Worm.dissolveClock != 0 || Flow.aborted) {
    return DimmedOpacity;
  }
  if (TabHeld()) {
    return FullOpacity;
  }
  // Out of the way of a head near the top, or about to come back there from
  // the bottom.
  const int y = Worm.y[0];
  if (y < 100) {
    return 2 * y;
  }
  if (y <= 200) {
    return DimmedOpacity;
  }
  return 600 - 2 * y;
}

void DrawStatusBar() {
  if (!Worm.started && !TabHeld()) {
    return;
  }
  gamedev::FramePlane* const target = gamedev::Draw.target;
  gamedev::Draw.target = &StatusPlane;
  gamedev::BlitImage(BarLeft, BarTop, Assets.ScoreImage);

  char text[48];
  FormatStatusText(text, sizeof text, Flow.hiScore, Flow.score);
  gamedev::Draw.color = 0x00000000;
  gamedev::DrawGameText(6, 5, text);

  // The worm icon: a segment with the normal face looking up.
  gamedev::BlitImageAdd(210, 3, Assets.WormImage);
  gamedev::DrawTexturedQuad(210, 3, 219, 3, 219, 12, 210, 12, 9, 19, 0, 19, 0, 10, 9, 10,
                            &Assets.BeanTexture);
  gamedev::DrawGameGlyph(222, 5, 'X');
  gamedev::DrawGameNumber(230, 5, Flow.lives);
  DrawChain();

  gamedev::GameImage* const bar = gamedev::CreateGameImage(StatusBarWidth, StatusBarHeight);
  gamedev::GrabImage(BarLeft, BarTop, bar);
  gamedev::Draw.target = target;
  // At full opacity the blend is a plain copy; at 0 or less it draws nothing.
  gamedev::BlitImageBlend(BarLeft, BarTop, bar, StatusBarOpacity());
  gamedev::FreeGameImage(bar);
}

}  // namespace game

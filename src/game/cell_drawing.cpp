/*
 * Draws what the arena's cells hold and also drives their animation, since drawing a cell advances
 * its counters. A bean's drop counter is lowered by DrawFallingBeans while above 5 and by
 * DrawBeans from 5 to 0, so one height belongs to one of the two. Each cell has a single effect
 * code and age, shared by revived beans, popping segments and score pictures, so a new effect
 * replaces the one before. Calling a walk twice in a frame would run its animations at double
 * speed.
 */
#include "game/cell_drawing.h"

#include "game/arena.h"
#include "game/game_assets.h"
#include "game/game_random.h"
#include "game/game_sound.h"
#include "gamedev/draw.h"
#include "gamedev/ripple.h"
#include "gamedev/textured_quad.h"

namespace game {

namespace {

constexpr int SinkingHeight = 5;  // below this a bean is in the water
constexpr int ShadowOffset = 4;
constexpr int RevivedFadeLast = 63;
constexpr int PopLast = 8;
constexpr int PopupOpaqueFrames = 16;
constexpr int PopupLast = 32;

// The bean picture of `kind`, grown by `grow` pixels on every side and drawn
// at `alpha` over the cell at (x, y).
void DrawBeanQuad(int kind, int x, int y, int grow, int alpha) {
  // The bean pictures lie side by side, 10 pixels apart: kind 2 uses columns 20 to 29. With a grow
  // of 5 the quad covers 20 x 20 pixels.
  const int u = kind * 10;
  gamedev::DrawTexturedQuadBlend(x - grow, y - grow, x + 9 + grow, y - grow, x + 9 + grow, y + 9 + grow,
                                 x - grow, y + 9 + grow, u, 0, u + 9, 0, u + 9, 9, u, 9, &Assets.BeanTexture,
                                 alpha);
}

// The opacity of a bean at drop height d: the higher, the fainter.
constexpr int DropAlpha(int d) {
  // Height 63 gives 3, height 5 gives 235 and a bean at rest gives 255.
  return 255 - 4 * d;
}

// Must list the same codes as PopupImage: one named only here would pass a null picture to the
// blits in DrawPopups.
bool IsPopup(uint8_t effect) {
  return effect == EffectAdd5 || effect == EffectAdd10 || effect == EffectAdd15 ||
         effect == EffectAdd30 || effect == EffectLifeUp;
}

const gamedev::GameImage* PopupImage(uint8_t effect) {
  switch (effect) {
    case EffectAdd5: return Assets.Add5Image;
    case EffectAdd10: return Assets.Add10Image;
    case EffectAdd15: return Assets.Add15Image;
    case EffectAdd30: return Assets.Add30Image;
    case EffectLifeUp: return Assets.LifeUpImage;
    default: return nullptr;
  }
}

// The "+5" picture is narrower than the others.
int PopupLeft(uint8_t effect, int x) {
  return effect == EffectAdd5 ? x - 2 : x - 4;
}

}  // namespace

void DrawShadows() {
  for (int row = 0; row < ArenaRows; ++row) {
    for (int column = 0; column < ArenaColumns; ++column) {
      const int cell = CellIndex(column, row);
      const int x = column * CellSize;
      const int y = row * CellSize;
      const uint8_t code = Arena.cells[cell];
      if (code <= CellGolden) {
        const int d = Arena.dropCounter[cell];
        // A bean in the air throws a smaller, fainter shadow the higher it is.
        const gamedev::GameImage* shadow =
            d < 6 ? Assets.ShadowImage : Assets.WormShadowImages[8 - (63 - d) / 8 - 1];
        gamedev::BlitImageSubtractKeyed(x + d + ShadowOffset, y + d + ShadowOffset, shadow);
      } else if (code == CellStone) {
        gamedev::BlitImageSubtractKeyed(x + ShadowOffset, y + ShadowOffset, Assets.ShadowImage);
      }
      // ShortenWorm has already emptied the cells of popping segments, so their shadow hangs on
      // the effect code, not the cell code.
      if (Arena.effectCode[cell] == EffectPop) {
        gamedev::BlitImageSubtractKeyed(x + ShadowOffset, y + ShadowOffset, Assets.ShadowImage);
      }
    }
  }
}

void DrawBeans() {
  for (int row = 0; row < ArenaRows; ++row) {
    for (int column = 0; column < ArenaColumns; ++column) {
      const int cell = CellIndex(column, row);
      const int x = column * CellSize;
      const int y = row * CellSize;
      const uint8_t code = Arena.cells[cell];
      if (code <= CellGolden) {
        const int d = Arena.dropCounter[cell];
        // The sound plays once because the height is lowered in this same pass. It relies on the
        // fall hitting exactly 5: a step from 6 to 4 would land silently.
        if (d == SinkingHeight) {
          PlaySlot(SlotDrop, PanOfColumn(column));  // the bean touches the water
        }
        if (d > SinkingHeight) {
          continue;  // still in the air, drawn above the water
        }
        DrawBeanQuad(code, x, y, d, DropAlpha(d));
        if (d > 0) {
          Arena.dropCounter[cell] = static_cast<int16_t>(d - 1);
          const int r = GameRandom() % 64;
          gamedev::RippleDrop(x + 4, y + 5, 3, -255 - r);
        }
      } else if (code == CellStone) {
        gamedev::BlitImageKeyed(x, y, Assets.StoneImage);
      }
    }
  }
}

void DrawFallingBeans() {
  for (int row = 0; row < ArenaRows; ++row) {
    for (int column = 0; column < ArenaColumns; ++column) {
      const int cell = CellIndex(column, row);
      const uint8_t code = Arena.cells[cell];
      const int d = Arena.dropCounter[cell];
      // Both tests are needed: EatBean empties a cell without resetting its drop counter, so a
      // height above 5 alone doesn't prove that a bean is there.
      if (code > CellGolden || d <= SinkingHeight) {
        continue;
      }
      DrawBeanQuad(code, column * CellSize, row * CellSize, d, DropAlpha(d));
      Arena.dropCounter[cell] = static_cast<int16_t>(NextDropHeight(d));
    }
  }
}

void DrawEffectLayer() {
  for (int row = 0; row < ArenaRows; ++row) {
    for (int column = 0; column < ArenaColumns; ++column) {
      const int cell = CellIndex(column, row);
      const int x = column * CellSize;
      const int y = row * CellSize;
      const uint8_t effect = Arena.effectCode[cell];
      const int n = Arena.effectCounter[cell];
      if (effect < BeanKindCount) {
        // A stone coming back to life: the bean fades in over it.
        DrawBeanQuad(effect, x, y, 0, n * 4);
        Arena.effectCounter[cell] = static_cast<int16_t>(n + 1);
        // The fade takes 64 drawings, with alpha 0 to 252. Only then does the cell take the bean's
        // code, with drop height 0 so that it doesn't fall in again.
        if (n == RevivedFadeLast) {
          Arena.effectCode[cell] = EffectNone;
          Arena.cells[cell] = effect;
          Arena.dropCounter[cell] = 0;
        }
      } else if (effect == EffectPop) {
        Arena.effectCounter[cell] = static_cast<int16_t>(n + 1);
        gamedev::RippleDrop(x + 4, y + 5, 3, GameRandom() % 256);
        // The sound comes at the end of the pop, in the drawing that clears the effect, so each
        // popping segment is heard once.
        if (n >= PopLast) {
          PlaySlot(SlotPop, PanOfColumn(column));
          Arena.effectCode[cell] = EffectNone;
        } else {
          gamedev::BlitImageAdd(x, y, Assets.WormImage);
        }
      }
    }
  }
}

void DrawPopups() {
  for (int row = 0; row < ArenaRows; ++row) {
    for (int column = 0; column < ArenaColumns; ++column) {
      const int cell = CellIndex(column, row);
      const uint8_t effect = Arena.effectCode[cell];
      if (!IsPopup(effect)) {
        continue;
      }
      const gamedev::GameImage* picture = PopupImage(effect);
      const int n = Arena.effectCounter[cell];
      const int x = PopupLeft(effect, column * CellSize);
      const int y = row * CellSize - n;
      if (n < PopupOpaqueFrames) {
        gamedev::BlitImageKeyed(x, y, picture);
      } else {
        // Alpha falls from 256 at age 16 to 16 at age 31 and reaches 0 at age 32, when the effect
        // is cleared. The picture meanwhile rises one pixel per frame.
        gamedev::BlitImageBlendKeyed(x, y, picture, (PopupLast - n) * 16);
      }
      if (n >= PopupLast) {
        Arena.effectCode[cell] = EffectNone;
      } else {
        Arena.effectCounter[cell] = static_cast<int16_t>(n + 1);
      }
    }
  }
}

}  // namespace game

#include "game/worm_drawing.h"

#include "game/arena.h"
#include "game/effects.h"
#include "game/game_assets.h"
#include "game/game_flow.h"
#include "game/game_random.h"
#include "game/game_sound.h"
#include "game/worm.h"
#include "gamedev/draw.h"
#include "gamedev/ripple.h"
#include "gamedev/textured_quad.h"

#include <algorithm>

namespace game {

namespace {

constexpr int GlowLightLimit = 250;  // from this light on the head sheds no glow
constexpr int DeadGlowShrink = 32;   // the dead worm's glow: a x tailHold / 32
constexpr int DissolveLastFrame = 8;
constexpr int HeadDissolveLast = 7;

enum Face : int32_t {
  FaceNormal = 0,
  FaceChewing = 1,
  FaceAheadRight = 2,
  FaceAheadLeft = 3,
  FaceRight = 4,
  FaceLeft = 5,
};

// The step to the left of each heading, in cells; the right is its negative.
constexpr int LeftX[4] = {-1, 0, 1, 0};
constexpr int LeftY[4] = {0, -1, 0, 1};

// Texture corners of the face picture for the screen corners top-left,
// top-right, bottom-right, bottom-left, by heading; the pictures look down.
struct FaceCorners {
  int u[4];
  int v[4];
};
constexpr FaceCorners FaceTable[4] = {
    {{9, 0, 0, 9}, {19, 19, 10, 10}},  // up
    {{9, 9, 0, 0}, {10, 19, 19, 10}},  // right
    {{0, 9, 9, 0}, {10, 10, 19, 19}},  // down
    {{0, 0, 9, 9}, {19, 10, 10, 19}},  // left
};

bool InArena(int column, int row) {
  return column >= 0 && column < ArenaColumns && row >= 0 && row < ArenaRows;
}

// The code of a cell; outside the arena there is nothing.
uint8_t CodeAt(int column, int row) {
  return InArena(column, row) ? Arena.cells[CellIndex(column, row)] : CellEmpty;
}

bool HoldsBeanAt(int column, int row) {
  return InArena(column, row) && Arena.cells[CellIndex(column, row)] < 112;
}

// A face that looked at something turns back to normal over two frames.
int32_t RelaxedFace(int32_t face) {
  switch (face) {
    case FaceChewing:
    case FaceAheadRight:
    case FaceAheadLeft: return FaceNormal;
    case FaceRight: return FaceAheadRight;
    case FaceLeft: return FaceAheadLeft;
    default: return face;
  }
}

// With nothing in the way ahead, the head looks at the nearest bean beside
// it: ahead-left, ahead-right, left, right, behind-left, behind-right.
void LookAround() {
  const int column = Worm.x[0] / CellSize;
  const int row = Worm.y[0] / CellSize;
  const int d = Worm.dir[0] & 3;
  const int fx = DirStepX[d], fy = DirStepY[d];
  const int lx = LeftX[d], ly = LeftY[d];
  if (CodeAt(column + fx, row + fy) <= CellBody) {
    return;  // a bean or the body right ahead holds the eyes
  }
  struct Look {
    int dx, dy;
    int32_t face;
  };
  const Look looks[] = {
      {fx + lx, fy + ly, FaceAheadLeft}, {fx - lx, fy - ly, FaceAheadRight},
      {lx, ly, FaceLeft},                {-lx, -ly, FaceRight},
      {lx - fx, ly - fy, FaceLeft},      {-lx - fx, -ly - fy, FaceRight},
  };
  for (const Look& look : looks) {
    if (HoldsBeanAt(column + look.dx, row + look.dy)) {
      Worm.face = look.face;
      return;
    }
  }
}

bool HeadOnCorner() {
  return Worm.x[0] % CellSize == 0 && Worm.y[0] % CellSize == 0;
}

// The bright texture's round glow centred on the head, of half-size a.
void DrawGlow(int a) {
  const int cx = Worm.x[0] + 4;
  const int cy = Worm.y[0] + 4;
  gamedev::DrawTexturedQuadAdd(cx - a, cy - a, cx + a + 1, cy - a, cx + a + 1, cy + a + 1, cx - a, cy + a + 1,
                               0, 0, 63, 0, 63, 63, 0, 63, &Assets.BrightTexture);
}

// Glow picture n (1..8) of a segment, also frame n of its dissolve.
const gamedev::GameImage* GlowImage(int n) {
  return Assets.WormGlowImages[n - 1];
}

}  // namespace

int HeadGlowHalfSize(int light) {
  return light < GlowLightLimit ? (FullLight - light) / 2 : 0;
}

void DrawWormShadows() {
  for (int i = 0; i < Worm.length; ++i) {
    gamedev::BlitImageSubtractKeyed(Worm.x[i] + 4, Worm.y[i] + 4, Assets.ShadowImage);
  }
}

void DrawHeadLight() {
  if (Weather.lightLevel < GlowLightLimit) {
    DrawGlow(HeadGlowHalfSize(Weather.lightLevel));
  }
}

void DrawWorm() {
  gamedev::BlitImageAdd(Worm.x[0], Worm.y[0], Assets.WormImage);
  const int glowing = std::min(Worm.length, 9);
  for (int i = 1; i < glowing; ++i) {
    gamedev::BlitImageAdd(Worm.x[i], Worm.y[i], GlowImage(i));
  }
  for (int i = 0; i < Worm.length; ++i) {
    gamedev::BlitImageAdd(Worm.x[i], Worm.y[i], Assets.WormImage);
  }
  DrawHead();
}

void DrawHead() {
  Worm.face = RelaxedFace(Worm.face);
  if (Worm.face != FaceDead) {
    LookAround();
  }
  if (Worm.tailHold != 0 && Worm.length >= 5 && !HeadOnCorner()) {
    Worm.face = FaceChewing;
  }

  const FaceCorners& corners = FaceTable[Worm.dir[0] & 3];
  const int x = Worm.x[0];
  const int y = Worm.y[0];
  // The dead face is the normal picture, drawn two pixels larger all round.
  const bool dead = Worm.face == FaceDead;
  const int du = dead ? 0 : Worm.face * 10;
  const int lo = dead ? -2 : 0;
  const int hi = dead ? 11 : 9;
  gamedev::DrawTexturedQuad(x + lo, y + lo, x + hi, y + lo, x + hi, y + hi, x + lo, y + hi, corners.u[0] + du,
                            corners.v[0], corners.u[1] + du, corners.v[1], corners.u[2] + du, corners.v[2],
                            corners.u[3] + du, corners.v[3], &Assets.BeanTexture);
}

void DrawDyingShadows() {
  if (Worm.dissolveFrame[Worm.length - 1] >= DissolveLastFrame) {
    return;
  }
  for (int i = 0; i < Worm.length; ++i) {
    const int k = Worm.dissolveFrame[i];
    const gamedev::GameImage* shadow = k > 0 ? Assets.WormShadowImages[k - 1] : Assets.ShadowImage;
    gamedev::BlitImageSubtract(Worm.x[i] + 4, Worm.y[i] + 4, shadow);
  }
}

void DrawDyingHeadLight() {
  if (Weather.lightLevel < GlowLightLimit && Worm.tailHold > 0) {
    // The glow shrinks away while the dead worm lies still.
    DrawGlow(HeadGlowHalfSize(Weather.lightLevel) * Worm.tailHold / DeadGlowShrink);
  }
}

void DrawDyingWorm() {
  if (Worm.tailHold > 0) {
    DrawWorm();
    Worm.tailHold -= 1;
    return;
  }
  if (Worm.dissolveClock <= HeadDissolveLast) {
    Worm.dissolveFrame[0] = Worm.dissolveClock;
    Worm.dissolveClock += 1;
  }
  const int last = Worm.length - 1;
  if (Worm.dissolveFrame[last] >= DissolveLastFrame) {
    Flow.fadeCounter = 0;  // the dead worm is gone: the death animation is over
    return;
  }
  // Each segment starts three frames after the one before it.
  for (int i = last; i >= 1; --i) {
    if (Worm.dissolveFrame[i - 1] >= 3 && Worm.dissolveFrame[i] < DissolveLastFrame) {
      Worm.dissolveFrame[i] += 1;
    }
  }
  for (int i = 0; i < Worm.length; ++i) {
    const int frame = Worm.dissolveFrame[i];
    if (frame == 1) {
      PlaySlot(SlotPop, PanOf(Worm.x[i]));
    }
    if (frame >= 2) {
      gamedev::RippleDrop(Worm.x[i] + 4, Worm.y[i] + 5, 2, GameRandom() % 512);
    }
    gamedev::BlitImageAdd(Worm.x[i], Worm.y[i], frame == 0 ? Assets.WormImage : GlowImage(frame));
  }
}

}  // namespace game

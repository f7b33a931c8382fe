// The front end's pictures: the maker's logo on white, the main menu and the
// settings screen, in the painted pond style of the game. The game-over
// picture and the window icon belong to the same family.

#include <algorithm>
#include <cmath>

#include "art.h"
#include "illustration.h"
#include "noise.h"
#include "portable_math.h"
#include "rng.h"
#include "text_render.h"

namespace {

const Rgb Paper = Hex(0xF3EAD2);

std::vector<Point> WavySpine(float x0, float y0, float x1, float y1, int segments, float amplitude, float waves) {
  std::vector<Point> spine;
  const float dx = x1 - x0, dy = y1 - y0;
  const float len = Hypot(dx, dy);
  for (int i = 0; i < segments; ++i) {
    const float t = static_cast<float>(i) / (segments - 1);
    const float off = amplitude * Sin(t * waves * 6.2831853f);
    spine.push_back({x0 + dx * t - dy / len * off, y0 + dy * t + dx / len * off});
  }
  return spine;
}

void PaintTitle(Picture& p, const Fonts& fonts, const std::string& text, int size, float cx, float cy) {
  const TextMask mask = RenderText(fonts.button, size, text, 12);
  PaintLettering(p, mask, cx, cy, Hex(0xFFE890), Hex(0xF0A030), Hex(0x18343C), 4.5f, 0.55f);
}

}  // namespace

Picture MakeLogoPicture(const Fonts& fonts) {
  Picture p(800, 600, Rgb{1, 1, 1});
  // The emblem: a drop of pond water holding a glossy bean and a ring of
  // light, over the maker's name.
  const float cx = 400, cy = 238;
  for (int y = 80; y < 340; ++y)
    for (int x = 280; x < 520; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // A drop: a round bottom drawn up into a point 150 pixels above.
      const float radius = 80, height = 150;
      float halfWidth = 0;
      if (dy >= 0)
        halfWidth = dy < radius ? std::sqrt(radius * radius - dy * dy) : 0;
      else
        halfWidth = dy > -height ? radius * Pow(1 + dy / height, 1.4f) : 0;
      const float cover = EdgeCover(std::fabs(dx) - halfWidth);
      if (cover <= 0 || halfWidth <= 0) continue;
      const float t = Clamp01((dy + 110) / 190);
      Rgb c = Mix(Hex(0x58C8C0), Hex(0x0E4A62), t);
      float d1, d2;
      Cells(x / 26.0f, y / 26.0f, 5, &d1, &d2);
      c = c + Rgb{0.6f, 0.9f, 0.85f} * (0.18f * Smoothstep(0.1f, 0.0f, d2 - d1));
      p.Blend(x, y, c, cover);
    }
  FillEllipse(p, 372, 196, 14, 30, -0.5f, Rgb{1, 1, 1}, 0.45f);  // shine on the drop
  PaintBean(p, 5, 400, 262, 30);
  for (int i = 0; i < 360; ++i) {
    const float a = i * 3.14159265f / 180;
    FillDisc(p, 400 + 48 * Cos(a), 262 + 48 * Sin(a) * 0.35f - 4, 1.6f, Hex(0xFFF4C0),
             0.5f + 0.5f * Sin(a));
  }
  const TextMask name = RenderText(fonts.panel, 92, "Tolvane", 10);
  PaintLettering(p, name, 400, 425, Hex(0x1C5A6C), Hex(0x0C2C3A), Rgb{1, 1, 1}, 0, 0.18f);
  const TextMask tag = RenderText(fonts.button, 30, "games from the pond", 6);
  PaintLettering(p, tag, 400, 487, Hex(0x4A8A88), Hex(0x3A7070), Rgb{1, 1, 1}, 0, 0.0f);
  return p;
}

Picture MakeMainMenuPicture(const Fonts& fonts) {
  Picture p(800, 600);
  PaintPond(p, 1.0f, 0.1f, 1234);
  // Lily pads round the edges, clear of the panels.
  PaintLilyPad(p, 60, 70, 58, 0.6f, 1);
  PaintLilyPad(p, 745, 95, 66, 2.4f, 2);
  PaintLilyPad(p, 770, 560, 48, 3.6f, 3);
  PaintLilyPad(p, 20, 590, 44, 5.0f, 4);
  PaintLilyPad(p, 290, 592, 30, 1.0f, 5);
  // Beans lying about, and the worm heading for one.
  PaintBean(p, 0, 150, 208, 11);
  PaintBean(p, 2, 668, 204, 11);
  PaintBean(p, 3, 296, 246, 10);
  PaintBean(p, 1, 290, 420, 10);
  PaintBean(p, 4, 776, 300, 10);
  PaintBean(p, 5, 560, 556, 12);
  PaintWorm(p, WavySpine(520, 556, 350, 548, 12, 7, 1.1f), 10);
  // The title.
  PaintTitle(p, fonts, "Nibblestar", 118, 400, 118);
  // The panels: buttons on the left, the information panel on the right.
  PaintPanel(p, 40, 258, 260, 572, 22, Paper, 0.95f);
  // The button plates: a pond-green slate of middle lightness under each
  // label, so that the black labels and the yellow one under the pointer
  // both stand out from it (over four to one each). A label answers the
  // pointer only in its own box (its measured width by the font's 32-pixel
  // cell, centred in a 200 x 50 cell from x = 50), so each plate is that
  // box and a small margin: what looks like a button is where a click
  // counts. A soft shadow below, a thin sheen along the top edge.
  const char* const labels[4] = {"Play", "Tutorial", "Settings", "Exit"};
  constexpr int LabelCell = 32, MarginX = 8, MarginY = 3;
  for (int i = 0; i < 4; ++i) {
    const int w = MeasureCellText(fonts.button, LabelCell, labels[i]);
    const int x = 50 + (200 - w) / 2, y = 270 + 80 * i + (50 - LabelCell) / 2;
    const float x0 = static_cast<float>(x - MarginX), x1 = static_cast<float>(x + w + MarginX);
    const float y0 = static_cast<float>(y - MarginY), y1 = static_cast<float>(y + LabelCell + MarginY);
    FillRoundRect(p, x0 + 2, y0 + 3, x1 + 2, y1 + 3, 12, Rgb{0.0f, 0.05f, 0.06f}, 0.3f);
    FillRoundRect(p, x0, y0, x1, y1, 12, Hex(0x2F8088), 1.0f);
    FillRoundRect(p, x0 + 9, y0 + 1, x1 - 9, y0 + 3, 1.0f, Hex(0xFFFFFF), 0.18f);
  }
  PaintPanel(p, 318, 220, 762, 530, 26, Paper, 0.93f);
  // A ribbon for the copyright line.
  FillRoundRect(p, 140, 574, 660, 595, 10, Hex(0xF8F2E0), 0.85f);
  return p;
}

Picture MakeSettingsPicture() {
  Picture p(800, 600);
  PaintPond(p, 1.0f, 0.3f, 4321);
  PaintLilyPad(p, 748, 60, 56, 2.0f, 11);
  PaintLilyPad(p, 760, 330, 40, 3.0f, 12);
  PaintLilyPad(p, 60, 575, 52, 0.3f, 13);
  PaintLilyPad(p, 730, 560, 60, 4.0f, 14);
  PaintBean(p, 3, 740, 200, 11);
  PaintBean(p, 0, 720, 440, 11);
  PaintBean(p, 2, 240, 560, 10);
  PaintBean(p, 5, 560, 575, 10);
  for (int row = 0; row < 3; ++row) {
    const float labelTop = 40 + 170.0f * row;
    const float boardTop = 80 + 173.0f * row;
    PaintPanel(p, 80, boardTop - 6, 690, boardTop + 86, 20, Paper, 0.94f);
    // Soft dividers between the row's choices.
    const float dividers[3][2] = {{286, 482}, {385, 0}, {385, 0}};
    for (float x : dividers[row]) {
      if (x == 0) continue;
      DrawLine(p, x, boardTop + 14, x, boardTop + 66, 2.0f, Paper * 0.82f, 0.8f);
      DrawLine(p, x + 1.5f, boardTop + 14, x + 1.5f, boardTop + 66, 1.0f, Hex(0xFFFFFF), 0.5f);
    }
    // A dark slate tag for the row's yellow label.
    FillRoundRect(p, 96, labelTop - 8, 226, labelTop + 28, 12, Rgb{0.0f, 0.03f, 0.05f}, 0.4f);
    FillRoundRect(p, 92, labelTop - 10, 228, labelTop + 26, 12, Hex(0x1E3440), 1.0f);
    FillRoundRect(p, 95, labelTop - 7, 225, labelTop + 23, 10, Hex(0x2A4654), 0.7f);
  }
  // The back button's plate.
  PaintPanel(p, 330, 522, 470, 596, 30, Paper, 0.95f);
  PaintWorm(p, WavySpine(700, 250, 712, 140, 8, 6, 0.8f), 9);
  return p;
}

Picture MakeGameOver(const Fonts& fonts) {
  Picture p(400, 300);
  PaintPond(p, 0.5f, 0.8f, 999);
  PaintLilyPad(p, 30, 30, 34, 0.9f, 21);
  PaintLilyPad(p, 372, 270, 40, 3.9f, 22);
  // A single bean left lying, dimmed.
  PaintBean(p, 2, 300, 214, 6);
  PaintBean(p, 0, 96, 232, 6);
  for (auto& c : p.color) c = c * 0.7f;
  // The last worm, fading into the water below the words.
  Picture ghost = p;
  PaintWorm(ghost, WavySpine(262, 206, 138, 212, 9, 5, 1.0f), 6);
  for (size_t i = 0; i < p.color.size(); ++i) {
    const float x = static_cast<float>(i % 400);
    p.color[i] = Mix(p.color[i], ghost.color[i], 0.55f * Smoothstep(120, 270, x));
  }
  Rng bubbles(31);
  for (int i = 0; i < 14; ++i) {
    const float x = static_cast<float>(bubbles.Range(150, 280)), y = static_cast<float>(bubbles.Range(60, 200));
    const float r = static_cast<float>(bubbles.Range(0.8, 2.4));
    FillDisc(p, x, y, r, Hex(0xC8E8F0), 0.25f);
    FillDisc(p, x - r * 0.3f, y - r * 0.3f, r * 0.35f, Hex(0xFFFFFF), 0.5f);
  }
  const TextMask mask = RenderText(fonts.button, 52, "GAME OVER", 8);
  PaintLettering(p, mask, 200, 138, Hex(0xF4F8FF), Hex(0x9CB8D0), Hex(0x0A1A24), 3.0f, 0.6f);
  return p;
}

// Each `factor` x `factor` block of the picture averaged into one pixel,
// the colours weighed by their cover.
static Picture AverageDown(const Picture& big, int factor) {
  Picture small(big.width / factor, big.height / factor, Rgb{}, 0.0f);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x) {
      Rgb sum{};
      float cover = 0;
      for (int v = 0; v < factor; ++v)
        for (int u = 0; u < factor; ++u) {
          const int bx = x * factor + u, by = y * factor + v;
          sum = sum + big.At(bx, by) * big.cover[static_cast<size_t>(by) * big.width + bx];
          cover += big.cover[static_cast<size_t>(by) * big.width + bx];
        }
      small.CoverAt(x, y) = cover / (factor * factor);
      if (cover > 0) small.At(x, y) = sum * (1 / cover);
    }
  return small;
}

Picture MakeIcon(int size) {
  // Below 32 pixels the worm's face is finer than a pixel: the 64-pixel icon
  // averaged down reads better than one drawn at the size.
  if (size < 32 && 64 % size == 0) return AverageDown(MakeIcon(64), 64 / size);
  Picture p(size, size, Rgb{}, 0.0f);
  // Drawn on a 64-pixel grid scaled to the size; the edges stay one pixel
  // soft at every size.
  const float s = size / 64.0f, middle = size / 2.0f;
  // A round pool with a curled worm and a golden bean.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = Hypot(x + 0.5f - middle, y + 0.5f - middle);
      const float cover = EdgeCover(d - 30 * s);
      if (cover <= 0) continue;
      Rgb c = Mix(Hex(0x4CB8B0), Hex(0x0E4A5E), Clamp01((x + y) / (100.0f * s)));
      if (d > 27.5f * s) c = Hex(0x0A2A34);
      p.At(x, y) = c;
      p.CoverAt(x, y) = cover;
    }
  // A short fat worm arching across, head up and to the right, about to
  // eat a golden bean: readable down to the 16-pixel size of a title bar.
  std::vector<Point> spine = {{40, 26}, {34, 34}, {26, 39}, {18, 41}, {11, 38}};
  for (Point& point : spine) point = Point{point.x * s, point.y * s};
  PaintWorm(p, spine, 6.2f * s);
  PaintBean(p, 5, 50 * s, 13 * s, 5.5f * s);
  // Nothing outside the pool.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = Hypot(x + 0.5f - middle, y + 0.5f - middle);
      p.CoverAt(x, y) = EdgeCover(d - 30 * s);
    }
  return p;
}

/*
 * Lays the generated pictures out on one tall sheet with their names beneath and writes it as a
 * PNG. WriteContactSheet sorts the pictures by width into groups and hands each to Sheet::Place,
 * which keeps a cursor, wraps rows and lets the pixel buffer grow as needed. Between the groups it
 * adds two scenes from MockGame, which finds its pictures by path in the same list and combines
 * them pixel by pixel on a 400 by 300 background. The order of the Place and NewRow calls
 * therefore decides the layout.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cmath>

#include "file_writers.h"
#include "text_render.h"

namespace {

// Pixels as the game sees them: keyed pictures with magenta.
std::vector<uint32_t> GamePixels(const NamedPicture& np) { return ToPixels(np.picture, np.keyed); }

// The sheet grows downwards as pictures are placed, in plain 0x00RRGGBB
// pixels so that a tall sheet stays small in memory.
struct Sheet {
  static constexpr int Width = 2480;
  static constexpr uint32_t Backdrop = 0x292A2E;
  std::vector<uint32_t> pixels;
  int x = 10, y = 10, rowHeight = 0;
  std::string font;

  int Height() const { return static_cast<int>(pixels.size() / Width); }
  // Width is fixed, so a longer vector only adds backdrop rows at the bottom and leaves the placed
  // pixels where they are. It never shrinks, so asking for fewer rows does nothing.
  void Grow(int rows) {
    if (rows > Height()) pixels.resize(static_cast<size_t>(rows) * Width, Backdrop);
  }
  void Label(const std::string& text, int lx, int ly) {
    const TextMask m = RenderText(font, 11, text, 1);
    // Has to come before the reference d is taken below, since a resize may move the pixels.
    Grow(ly + m.height);
    for (int j = 0; j < m.height; ++j)
      for (int i = 0; i < m.width && lx + i < Width; ++i) {
        const float a = m.cover[static_cast<size_t>(j) * m.width + i];
        uint32_t& d = pixels[static_cast<size_t>(ly + j) * Width + lx + i];
        d = ToPixel(Mix(Hex(d), Rgb{0.9f, 0.9f, 0.9f}, a));
      }
  }
  void Place(const std::string& name, int w, int h, const std::vector<uint32_t>& px, int scale) {
    // Wraps when the picture would pass the right margin at 2470. With 800-pixel pictures at scale
    // 1, x runs 10, 822, 1634; the third ends at 2434 and fits, and the fourth starts a new row.
    // The 22 added to the row height leaves room for the label, which rowHeight does not count.
    if (x + w * scale > Width - 10) {
      x = 10;
      y += rowHeight + 22;
      rowHeight = 0;
    }
    Grow(y + h * scale);
    // Integer division repeats source pixels: at scale 2, columns 0 and 1 both read source column
    // 0, and columns 2 and 3 read column 1.
    for (int j = 0; j < h * scale; ++j)
      for (int i = 0; i < w * scale && x + i < Width; ++i)
        pixels[static_cast<size_t>(y + j) * Width + x + i] = px[static_cast<size_t>(j / scale) * w + i / scale];
    Label(name + (scale > 1 ? " 2x" : ""), x, y + h * scale + 2);
    // Narrow pictures still take 60 pixels, to give their labels room: one 20 wide moves x on by
    // 72.
    x += std::max(w * scale, 60) + 12;
    rowHeight = std::max(rowHeight, h * scale);
  }
  void NewRow() {
    x = 10;
    y += rowHeight + 22;
    rowHeight = 0;
  }
};

// The path must match exactly. The result points into the vector, so it holds only until the
// vector changes; null means no match.
const NamedPicture* Find(const std::vector<NamedPicture>& all, const std::string& path) {
  for (const NamedPicture& np : all)
    if (np.path == path) return &np;
  return nullptr;
}

uint8_t Byte(uint32_t p, int shift) { return static_cast<uint8_t>(p >> shift); }

// A few cells of play drawn with the game's own operations: shadows
// subtracted, beans and stones keyed, segments and glows added.
std::vector<uint32_t> MockGame(const std::vector<NamedPicture>& all, int light) {
  std::vector<uint32_t> plane = GamePixels(*Find(all, "Dat/bg00.bmp"));
  // Draws a picture with its top left corner at x0, y0, clipped to the plane; a missing one is
  // skipped. Mode 0 replaces, 1 adds and 2 subtracts, each channel on its own and held within 0 to
  // 255: 200 + 100 gives 255, and 40 - 100 gives 0.
  auto op = [&](const std::string& name, int x0, int y0, int mode) {
    const NamedPicture* np = Find(all, name);
    if (!np) return;
    const std::vector<uint32_t> px = GamePixels(*np);
    for (int j = 0; j < np->picture.height; ++j)
      for (int i = 0; i < np->picture.width; ++i) {
        const int x = x0 + i, y = y0 + j;
        if (x < 0 || y < 0 || x >= 400 || y >= 300) continue;
        const uint32_t s = px[static_cast<size_t>(j) * np->picture.width + i];
        uint32_t& t = plane[static_cast<size_t>(y) * 400 + x];
        if (mode != 3 && s == ColorKey && mode != 4) continue;
        uint32_t out = 0;
        for (int sh = 0; sh <= 16; sh += 8) {
          const int a = Byte(t, sh), b = Byte(s, sh);
          int v = b;
          if (mode == 1) v = std::min(255, a + b);
          if (mode == 2) v = std::max(0, a - b);
          out |= static_cast<uint32_t>(v) << sh;
        }
        t = out;
      }
  };
  // Darken by the light level first, as the game does with the background.
  for (uint32_t& p : plane) {
    uint32_t out = 0;
    // A light of 256 leaves a channel as it is, and 64 turns 200 into 50. Above 256 a channel
    // could spill into its neighbour. Only the background is dimmed; what is drawn later keeps its
    // full brightness.
    for (int sh = 0; sh <= 16; sh += 8) out |= static_cast<uint32_t>(Byte(p, sh) * light / 256) << sh;
    p = out;
  }
  const Picture bean = MakeBeanTexture();
  const std::vector<uint32_t> tex = ToPixels(bean, true);
  auto texQuad = [&](int u0, int v0, int x0, int y0, int rot) {
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 10; ++i) {
        int u = i, v = j;
        // Turns the place that is read, not the one written: for the top left pixel of the target,
        // one turn reads cell pixel (0, 9) and two turns read (9, 9).
        for (int r = 0; r < rot; ++r) {  // rot quarter turns
          const int nu = v, nv = 9 - u;
          u = nu;
          v = nv;
        }
        const uint32_t s = tex[static_cast<size_t>(v0 + v) * 128 + u0 + u];
        if (s == ColorKey) continue;
        const int x = x0 + i, y = y0 + j;
        if (x >= 0 && y >= 0 && x < 400 && y < 300) plane[static_cast<size_t>(y) * 400 + x] = s;
      }
  };
  // Beans of every kind and stones, with their shadows.
  for (int k = 0; k < 6; ++k) op("Dat/shadow.bmp", 40 + 20 * k + 4, 44, 2);
  for (int k = 0; k < 4; ++k) op("Dat/shadow.bmp", 40 + 20 * k + 4, 74, 2);
  // Comes after the shadows, which subtract and would otherwise darken the beans.
  for (int k = 0; k < 6; ++k) texQuad(10 * k, 0, 40 + 20 * k, 40, 0);
  for (int k = 0; k < 4; ++k) op("Dat/stone.bmp", 40 + 20 * k, 70, 0);
  // A worm of ten segments moving right along row 12, head at the right.
  const int length = 10, hx = 160, hy = 120;
  for (int i = 0; i < length; ++i) op("Dat/shadow.bmp", hx - 10 * i + 4, hy + 4, 2);
  // Stops at wormb8, so the tenth segment gets no picture from this series.
  for (int i = 1; i < std::min(length, 9); ++i) op("Dat/wormb" + std::to_string(i) + ".bmp", hx - 10 * i, hy, 1);
  op("Dat/worm.bmp", hx, hy, 1);
  for (int i = 0; i < length; ++i) op("Dat/worm.bmp", hx - 10 * i, hy, 1);
  texQuad(0, 10, hx, hy, 1);
  // Each face, moving down, in a row.
  for (int f = 0; f < 6; ++f) {
    op("Dat/worm.bmp", 40 + 20 * f, 160, 1);
    texQuad(10 * f, 10, 40 + 20 * f, 160, 0);
  }
  // Start arrows round a head, bonus pictures, the status bar.
  op("Dat/up.bmp", 220, 150, 0);
  op("Dat/down.bmp", 220, 170, 0);
  op("Dat/left.bmp", 210, 160, 0);
  op("Dat/right.bmp", 230, 160, 0);
  op("Dat/worm.bmp", 220, 160, 1);
  texQuad(0, 10, 220, 160, 2);
  const char* bonus[5] = {"add5", "add10", "add15", "add30", "lifeup"};
  for (int b = 0; b < 5; ++b) op(std::string("Dat/") + bonus[b] + ".bmp", 40 + 26 * b, 200, 0);
  op("Dat/score.bmp", 3, 3, 0);
  op("Dat/worm.bmp", 210, 3, 1);
  texQuad(0, 10, 210, 3, 2);
  return plane;
}

}  // namespace

bool WriteContactSheet(const std::string& path, const std::vector<NamedPicture>& pictures, const std::string& labelFont) {
  Sheet sheet;
  sheet.font = labelFont;
  // Game pictures at twice their size and at their own, small ones first.
  for (int scale = 2; scale >= 1; --scale) {
    // The factor passed on is scale * 2, so these small pictures appear at 4 and then 2 times
    // their size.
    for (const NamedPicture& np : pictures)
      if (np.picture.width < 100 && np.path.find(".bmp") != std::string::npos)
        sheet.Place(np.path.substr(4), np.picture.width, np.picture.height, GamePixels(np), scale * 2);
    sheet.NewRow();
  }
  for (int scale = 2; scale >= 1; --scale) {
    // Cuts the name after the last slash. Without a slash rfind gives npos, and adding 1 wraps to
    // 0, which keeps the whole path.
    for (const NamedPicture& np : pictures)
      if (np.picture.width >= 100 && np.picture.width < 800)
        sheet.Place(np.path.substr(np.path.rfind('/') + 1), np.picture.width, np.picture.height, GamePixels(np), scale);
    sheet.NewRow();
  }
  sheet.Place("mock: day", 400, 300, MockGame(pictures, 256), 2);
  sheet.Place("mock: night", 400, 300, MockGame(pictures, 64), 2);
  sheet.NewRow();
  for (int scale = 1; scale <= 2; ++scale) {
    for (const NamedPicture& np : pictures)
      if (np.picture.width == 800) sheet.Place(np.path.substr(np.path.rfind('/') + 1), 800, 600, GamePixels(np), scale);
    sheet.NewRow();
  }
  // NewRow has moved y below the last labels, so this adds the bottom margin.
  sheet.Grow(sheet.y + 10);
  return WritePng(path, Sheet::Width, sheet.Height(), sheet.pixels);
}

// The tutorial's captions: for each window of ticks, the texts, pointers and
// key diagrams written over the frame on DrawPlane.
//
// Places in the table are written as they are meant, in terms of the sizes
// of the status bar and arrow pictures (wS x hS of the status bar, wU x hU of
// the up arrow, wL x hL of the left arrow, with halves rounded down), and are
// worked out with the sizes of the pictures this session loaded.

#include "game/game_assets.h"
#include "game/game_flow.h"
#include "game/tutorial.h"
#include "gamedev/draw.h"
#include "gamedev/game_font.h"

#include <array>
#include <cstdint>

namespace game {

namespace {

constexpr uint32_t White = 0x00FFFFFF;
constexpr uint32_t Green = 0x0000FF00;

// The picture sizes a place may be counted from.
enum Measure : uint8_t {
  HalfScoreWidth,
  ScoreHeight,
  UpWidth,
  HalfUpWidth,
  UpHeight,
  LeftWidth,
  LeftHeight,
  HalfLeftHeight,
  MeasureCount,
};

// A coordinate: a number of pixels plus whole multiples of picture sizes.
struct Place {
  // A plain number is a place of its own.
  constexpr Place(int count = 0) : pixels(count) {}
  static constexpr Place Of(Measure measure) {
    Place place;
    place.times[measure] = 1;
    return place;
  }
  int pixels = 0;
  std::array<int8_t, MeasureCount> times{};
};

constexpr Place operator+(Place a, const Place& b) {
  a.pixels += b.pixels;
  for (int m = 0; m < MeasureCount; ++m) {
    a.times[m] = static_cast<int8_t>(a.times[m] + b.times[m]);
  }
  return a;
}
constexpr Place operator*(int factor, Place a) {
  a.pixels *= factor;
  for (int8_t& t : a.times) {
    t = static_cast<int8_t>(t * factor);
  }
  return a;
}
constexpr Place operator-(const Place& a, const Place& b) { return a + -1 * b; }

constexpr Place halfWS = Place::Of(HalfScoreWidth);
constexpr Place hS = Place::Of(ScoreHeight);
constexpr Place wU = Place::Of(UpWidth);
constexpr Place halfWU = Place::Of(HalfUpWidth);
constexpr Place hU = Place::Of(UpHeight);
constexpr Place wL = Place::Of(LeftWidth);
constexpr Place hL = Place::Of(LeftHeight);
constexpr Place halfHL = Place::Of(HalfLeftHeight);

enum class ItemKind : uint8_t { None, Text, GreenText, UpPointer, LeftPointer, KeyDiagram };
enum class Key : uint8_t { Up, Left, Down, Right };

struct Item {
  ItemKind kind = ItemKind::None;
  Place x, y;
  const char* text = nullptr;
  Key blinkingKey = Key::Up;  // of a key diagram
};

constexpr Item Text(Place x, Place y, const char* text) { return {ItemKind::Text, x, y, text}; }
constexpr Item GreenText(Place x, Place y, const char* text) {
  return {ItemKind::GreenText, x, y, text};
}
constexpr Item Up(Place x, Place y) { return {ItemKind::UpPointer, x, y}; }
constexpr Item Left(Place x, Place y) { return {ItemKind::LeftPointer, x, y}; }
constexpr Item Keys(Place x, Place y, Key blinking) {
  return {ItemKind::KeyDiagram, x, y, nullptr, blinking};
}

// The ticks first..last, inclusive; the pointers and the diagram's blinking
// key are drawn only when (t + blinkPhase) & 8 is non-zero.
struct CaptionWindow {
  uint32_t first, last;
  int blinkPhase;
  std::array<Item, 6> items;  // in drawing order; the rest stay None
};

// Texts centred by the game already have their shift of 3 pixels per
// character in their x.
const CaptionWindow Captions[] = {
    {1, 59, 0, {Up(halfWS, hS + 5), Text(halfWS + halfWU - 30, hS + hU + 5, "STATUS BAR")}},
    {61, 119, 0, {Text(210, 140, "START POINT")}},
    {121, 169, 8, {Keys(209, 129, Key::Up), Text(209, 2 * hU + 136, "PRESS UP KEY")}},
    {185, 234, 11, {Keys(209, 99, Key::Left), Text(209, 2 * hU + 106, "PRESS LEFT KEY")}},
    {315, 364, 11,
     {Up(160, hS + 5), Up(172, hS + 5), Up(78, 130), Text(halfWU + 154, hS + hU + 5, "+5"),
      Text(wU + 172, hS + hU - 2, "EAT 1 GREEN BEAN"), Text(halfWU + 57, hU + 130, "GROW UP")}},
    {396, 444, 11, {Up(355 - halfWU, 65), Text(316, hU + 65, "FOLLOW A BEAN")}},
    {456, 504, 7, {Keys(324, 134, Key::Up), Text(324, 2 * hU + 141, "PRESS UP KEY")}},
    {545, 594, 1,
     {Up(160, hS + 5), Up(172, hS + 5), Up(355 - halfWU, 110), Text(halfWU + 154, hS + hU + 5, "+5"),
      Text(wU + 172, hS + hU - 2, "RESET, EAT 1 RED BEAN"), Text(334, hU + 110, "GROW UP")}},
    {720, 769, 0,
     {Up(160, hS + 5), Up(181, hS + 5), Up(265 - halfWU, 260), Text(halfWU + 154, hS + hU + 5, "+5"),
      Text(wU + 181, hS + hU - 2, "EAT 1 RED BEAN MORE"), Text(244, hU + 260, "GROW UP")}},
    {890, 924, 10, {Up(197, hS + 5), Text(wU + 197, hS + hU - 2, "MAGIC EDGE")}},
    {930, 975, 2,
     {Up(172, hS + 5), Left(205, 30), Text(wU + 172, hS + hU - 2, "RESET"),
      GreenText(wL + 205, 30, "RUSH MAGIC"), Text(wL + 205, 40, "SPEED UP")}},
    {1058, 1107, 2,
     {Up(160, hS + 5), Left(282, 282 - halfHL), Text(halfWU + 151, hS + hU + 5, "+10"),
      Text(wL + 282, 278, "+5 ADDITIONAL")}},
    {1138, 1187, 2,
     {Up(305 - wU, 115), Text(248, 125, "EAT 1 RED BEAN MORE"),
      GreenText(251, 135, "RUSH MAGIC STOPPED"), Text(278, 145, "SLOW DOWN")}},
    {1778, 1827, 2,
     {Left(30, 160), GreenText(wL + 30, 160, "RAIN MAGIC"),
      Text(wL + 30, 170, "BEGIN TO RAIN, FALL 5 BEANS ADDITIONAL IN THE RAIN")}},
    {1993, 2042, 9,
     {Up(160, hS + 5), Left(295, 102 - halfHL), Text(halfWU + 151, hS + hU + 5, "+15"),
      Text(wL + 295, 98, "+10 ADDITIONAL")}},
    {2623, 2672, 15,
     {Left(50, 85 - hL), GreenText(wL + 50, 81, "GOLDEN LIGHT MAGIC"),
      Text(wL + 50, 91, "LAUNCH GOLDEN LIGHT")}},
    {2713, 2762, 9,
     {Up(160, hS + 5), Left(55, 142 - halfHL), Text(halfWU + 151, hS + hU + 5, "+30"),
      Text(wL + 55, 138, "+30 ADDITIONAL")}},
    {2808, 2857, 8,
     {Up(75 - wU, 165), Text(wU + 70, 165, "ECDYSIS - LAST 20/25 OF BODIES"),
      Text(wU + 130, 175, "CHANGE TO STONE BEANS")}},
    {3113, 3162, 9,
     {Left(50, 35 - halfHL), GreenText(wL + 50, 35 - halfHL, "REVIVE MAGIC"),
      Text(wL + 50, 45 - halfHL, "REVIVE 5 STONE BEANS")}},
    {3423, 3472, 15,
     {Left(150, 65 - hL), GreenText(wL + 150, 61, "SHORTEN MAGIC"),
      Text(wL + 150, 71, "SHORTEN HALF LENGTH")}},
    {3543, 3592, 7, {Left(160, 145 - halfHL), Text(wL + 160, 145 - halfHL, "LOST A WORM")}},
    {3603, 3652, 0, {Text(160, 171, "NEW WORM")}},
    {3728, 3777, 0, {Up(45 - wU, 120), Text(12, hU + 120, "LOST A WORM")}},
    {3788, 3837, 0, {Text(90, 121, "NEW WORM")}},
    {3898, 3927, 10, {Up(165 - wU, 130), Text(90, hU + 130, "LOST ALL WORMS, GAME OVER")}},
};

int WidthOf(const gamedev::GameImage* image) { return image != nullptr ? image->width : 0; }
int HeightOf(const gamedev::GameImage* image) { return image != nullptr ? image->height : 0; }

struct PictureSizes {
  std::array<int, MeasureCount> of;
};

PictureSizes LoadedSizes() {
  PictureSizes sizes{};
  sizes.of[HalfScoreWidth] = WidthOf(Assets.ScoreImage) / 2;
  sizes.of[ScoreHeight] = HeightOf(Assets.ScoreImage);
  sizes.of[UpWidth] = WidthOf(Assets.UpImage);
  sizes.of[HalfUpWidth] = WidthOf(Assets.UpImage) / 2;
  sizes.of[UpHeight] = HeightOf(Assets.UpImage);
  sizes.of[LeftWidth] = WidthOf(Assets.LeftImage);
  sizes.of[LeftHeight] = HeightOf(Assets.LeftImage);
  sizes.of[HalfLeftHeight] = HeightOf(Assets.LeftImage) / 2;
  return sizes;
}

int Resolve(const Place& place, const PictureSizes& sizes) {
  int value = place.pixels;
  for (int m = 0; m < MeasureCount; ++m) {
    value += place.times[m] * sizes.of[m];
  }
  return value;
}

// The four arrows as a keyboard cluster at (x, y): Up above Down, Left and
// Right beside Down, each key its picture and a white frame round it.
void DrawKeyDiagram(int x, int y, Key blinking, bool blinkOn) {
  const int wLeft = WidthOf(Assets.LeftImage), wUp = WidthOf(Assets.UpImage),
            wDown = WidthOf(Assets.DownImage), wRight = WidthOf(Assets.RightImage);
  const int hLeft = HeightOf(Assets.LeftImage), hUp = HeightOf(Assets.UpImage),
            hDown = HeightOf(Assets.DownImage), hRight = HeightOf(Assets.RightImage);
  struct KeyPlace {
    Key key;
    const gamedev::GameImage* picture;
    int pictureX, pictureY;
    int frameLeft, frameTop, frameRight, frameBottom;
  };
  // The frames are not all the same margin round their pictures: the last
  // column or row of a picture may lie under its frame, which is drawn last.
  const KeyPlace keys[] = {
      {Key::Up, Assets.UpImage, x + wLeft + 4, y + 1, x + wLeft + 3, y, x + wLeft + wUp + 3, y + hUp + 1},
      {Key::Left, Assets.LeftImage, x + 1, y + hUp + 4, x, y + hUp + 3, x + wLeft + 1, y + hUp + hLeft + 3},
      {Key::Down, Assets.DownImage, x + wLeft + 4, y + hUp + 4, x + wLeft + 3, y + hUp + 3,
       x + wLeft + wDown + 3, y + hUp + hDown + 3},
      {Key::Right, Assets.RightImage, x + wLeft + wDown + 6, y + hUp + 4, x + wLeft + wDown + 5, y + hUp + 3,
       x + wLeft + wDown + wRight + 5, y + hUp + hRight + 3},
  };
  for (const KeyPlace& key : keys) {
    if (key.key == blinking && !blinkOn) {
      continue;
    }
    gamedev::BlitImageKeyed(key.pictureX, key.pictureY, key.picture);
    gamedev::DrawRect(key.frameLeft, key.frameTop, key.frameRight, key.frameBottom);
  }
}

void DrawItem(const Item& item, const PictureSizes& sizes, bool blinkOn) {
  const int x = Resolve(item.x, sizes);
  const int y = Resolve(item.y, sizes);
  switch (item.kind) {
    case ItemKind::None:
      break;
    case ItemKind::Text:
      gamedev::DrawGameText(x, y, item.text);
      break;
    case ItemKind::GreenText:
      gamedev::Draw.color = Green;
      gamedev::DrawGameText(x, y, item.text);
      gamedev::Draw.color = White;
      break;
    case ItemKind::UpPointer:
      if (blinkOn) {
        gamedev::BlitImageKeyed(x, y, Assets.UpImage);
      }
      break;
    case ItemKind::LeftPointer:
      if (blinkOn) {
        gamedev::BlitImageKeyed(x, y, Assets.LeftImage);
      }
      break;
    case ItemKind::KeyDiagram:
      DrawKeyDiagram(x, y, item.blinkingKey, blinkOn);
      break;
  }
}

}  // namespace

void TutorialCaptions() {
  gamedev::Draw.target = &gamedev::DrawPlane;
  gamedev::Draw.color = White;
  const uint32_t t = Flow.tickCount;
  for (const CaptionWindow& window : Captions) {
    if (t < window.first || t > window.last) {
      continue;
    }
    const PictureSizes sizes = LoadedSizes();
    const bool blinkOn = ((t + static_cast<uint32_t>(window.blinkPhase)) & 8) != 0;
    for (const Item& item : window.items) {
      DrawItem(item, sizes, blinkOn);
    }
  }
}

void DrawTutorialMark() {
  constexpr int MarkX = gamedev::PlaneWidth - 8 * 6;  // 352: right-aligned
  constexpr int MarkY = 292;                 // the bottom row band
  {
    const gamedev::DrawStateSaver drawn;
    gamedev::ResetClipRect();
    gamedev::Draw.target = &gamedev::DisplayPlane;
    gamedev::Draw.color = Green;
    gamedev::DrawGameText(MarkX, MarkY, "TUTORIAL");
  }
  gamedev::Draw.color = Green;
}

}  // namespace game

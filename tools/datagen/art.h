#pragma once
// Everything the generator makes, by kind. Each maker is deterministic: the
// same call gives the same picture or sound.

#include <cstdint>
#include <string>
#include <vector>

#include "picture.h"

// The look shared by the game pictures, the textures and the menus.
namespace palette {
// The base colours of the bean kinds 0..5: red (rush), pearl (golden light),
// sea green (revive), blue (rain), black pearl (shorten), gold. They were
// chosen to stay apart for red-green colour-blind eyes as well.
inline const Rgb bean[6] = {Hex(0xCD1E23), Hex(0xF6FAFF), Hex(0x19A587), Hex(0x3A6CFA), Hex(0x2D2037), Hex(0xFFD232)};
inline const Rgb wormGlow = Hex(0x7FD0A0);  // the light of a segment
inline const Rgb wormSkin = Hex(0xC8F0C8);  // the head, lit
inline const Rgb pondDeep = Hex(0x0E3A44);
inline const Rgb sand = Hex(0x9C8E68);
}  // namespace palette

struct NamedPicture {
  std::string path;  // relative to the output folder, '/'-separated
  Picture picture;
  bool keyed;  // magenta where less than half covered
};

struct Fonts {
  std::string button;  // the playful display face ("Kaptain Kurk")
  std::string panel;   // the brush face ("Painter")
};

// The game's BMP pictures.
std::vector<NamedPicture> MakeBackgrounds();
Picture MakeGameOver(const Fonts& fonts);
std::vector<NamedPicture> MakeSprites();
// The 128 x 128 textures (keyed: magenta where transparent).
Picture MakeBeanTexture();
Picture MakeBrightTexture();
// The bean pictures themselves, also used by the menus and the icon: a
// `size` x `size` lit sphere of kind 0..5 with its mark.
Picture MakeBean(int kind, int size);
// The 800 x 600 menu pictures.
Picture MakeLogoPicture(const Fonts& fonts);
Picture MakeMainMenuPicture(const Fonts& fonts);
Picture MakeSettingsPicture();
// The icon, `size` x `size` (64 for the window's) with alpha in `cover`.
Picture MakeIcon(int size = 64);

struct NamedSound {
  std::string path;
  std::vector<int16_t> samples;  // 22,050 Hz mono
  bool loops;
};
constexpr int SampleRate = 22050;
std::vector<NamedSound> MakeSounds();

std::vector<uint8_t> MakeStandardScene();
std::string MakeReadme();
std::string MakeFontsConf();

// datagen: makes every file the game loads into one folder.
//
//   datagen [--out DIR] [--contact-sheet FILE.png]
//
// Font files and their licences come from the system's font packages; their
// paths are set at build time and may be overridden with --button-font,
// --panel-font, --button-licence and --panel-licence.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "art.h"
#include "contact_sheet.h"
#include "file_writers.h"

#ifdef NIBBLE_HAVE_PACKWRITER
#include "pack_writer.h"
#endif

namespace fs = std::filesystem;

namespace {

// Replaces whatever the vector held, so one buffer can serve several files. When the file cannot
// be opened the old contents stay, and the caller must not use them.
bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool Write(const fs::path& out, const std::string& relative, const std::vector<uint8_t>& bytes) {
  const fs::path target = out / relative;
  std::error_code ec;
  // The error code is not looked at, because a folder that could not be made shows up as a failed
  // WriteBytes just below. It also keeps create_directories from throwing on a file system error.
  fs::create_directories(target.parent_path(), ec);
  if (!WriteBytes(target.string(), bytes)) {
    std::fprintf(stderr, "datagen: cannot write %s\n", target.c_str());
    return false;
  }
  return true;
}

bool WriteText(const fs::path& out, const std::string& relative, const std::string& text) {
  return Write(out, relative, std::vector<uint8_t>(text.begin(), text.end()));
}

// 0xAARRGGBB, the cover as alpha.
std::vector<uint32_t> IconPixels(const Picture& icon) {
  // The alpha sits in the top byte and the colour is put beneath it with OR, which needs ToPixel
  // to leave that byte zero. The cover must have an entry for each colour.
  std::vector<uint32_t> pixels(icon.color.size());
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = (static_cast<uint32_t>(ToByte(icon.cover[i])) << 24) | ToPixel(icon.color[i]);
  return pixels;
}

}  // namespace

// Carries on after a failed file so that one run reports as many problems as it can; ok remembers
// the failure. Returns 0 when everything was written, 1 when something failed and 2 for a bad
// command line.
int main(int argc, char** argv) {
  std::string outDir = ".", sheetPath;
  Fonts fonts{NIBBLE_BUTTON_FONT, NIBBLE_PANEL_FONT};
  std::string buttonLicence = NIBBLE_BUTTON_LICENCE, panelLicence = NIBBLE_PANEL_LICENCE;
  std::string labelFont = NIBBLE_LABEL_FONT;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that comes last without its value matches no branch and ends in the usage message,
    // so argv[++i] stays within the arguments.
    const bool hasValue = i + 1 < argc;
    if (arg == "--out" && hasValue) outDir = argv[++i];
    else if (arg == "--contact-sheet" && hasValue) sheetPath = argv[++i];
    else if (arg == "--button-font" && hasValue) fonts.button = argv[++i];
    else if (arg == "--panel-font" && hasValue) fonts.panel = argv[++i];
    else if (arg == "--button-licence" && hasValue) buttonLicence = argv[++i];
    else if (arg == "--panel-licence" && hasValue) panelLicence = argv[++i];
    else {
      std::fprintf(stderr, "usage: datagen [--out DIR] [--contact-sheet FILE.png] [--button-font F] [--panel-font F]\n");
      return 2;
    }
  }
  const fs::path out(outDir);
  bool ok = true;

  // Fonts first: the lettering of the pictures is drawn with them.
  std::vector<uint8_t> bytes;
  // Filled after the arguments are read, so that font and licence paths given there take effect.
  const struct {
    std::string from, to;
  } copies[4] = {{fonts.button, "kaptk.ttf"},
                 {fonts.panel, "painter.ttf"},
                 {buttonLicence, "kaptk.ttf.license.txt"},
                 {panelLicence, "painter.ttf.license.txt"}};
  for (const auto& c : copies) {
    if (!ReadFile(c.from, &bytes)) {
      std::fprintf(stderr, "datagen: cannot read %s (is its font package installed?)\n", c.from.c_str());
      ok = false;
      continue;
    }
    // The call stands before && ok so that it runs even after an earlier failure; the other way
    // round, the first error would stop all later files from being written.
    ok = Write(out, c.to, bytes) && ok;
  }
  ok = WriteText(out, "fonts.conf", MakeFontsConf()) && ok;

  // This list serves twice: its entries are written as BMP files below, and at the end it goes to
  // the contact sheet, whose mock-up looks pictures up by these same paths.
  std::vector<NamedPicture> pictures = MakeBackgrounds();
  for (NamedPicture& np : MakeSprites()) pictures.push_back(std::move(np));
  pictures.push_back({"Dat/gameover.bmp", MakeGameOver(fonts), false});
  for (const NamedPicture& np : pictures) {
    const Picture& p = np.picture;
    ok = Write(out, np.path, EncodeBmp24(p.width, p.height, ToPixels(p, np.keyed))) && ok;
  }

  const Picture beanTexture = MakeBeanTexture(), brightTexture = MakeBrightTexture();
  ok = Write(out, "Dat/bean.txm", EncodeTxm(ToPixels(beanTexture, true))) && ok;
  ok = Write(out, "Dat/bright.txm", EncodeTxm(ToPixels(brightTexture, true))) && ok;
  // Added only after the BMP loop, so the textures reach the contact sheet without being written a
  // second time as BMP files.
  pictures.push_back({"Dat/bean.txm", beanTexture, true});
  pictures.push_back({"Dat/bright.txm", brightTexture, true});

  for (const NamedSound& s : MakeSounds()) ok = Write(out, s.path, EncodeWav(SampleRate, s.samples)) && ok;

  // The menu pictures, packed as the front end looks them up.
  const struct {
    const char* name;
    Picture picture;
  } menus[3] = {{"logo.jpg", MakeLogoPicture(fonts)},
                {"mainmenu.jpg", MakeMainMenuPicture(fonts)},
                {"settings.jpg", MakeSettingsPicture()}};
#ifdef NIBBLE_HAVE_PACKWRITER
  std::vector<PackFile> packed;
  // The entry names mix a backslash and a slash, as in Dat\Image/logo.jpg. They are names inside
  // the pack and not paths on disk, so they must stay as the reader spells them.
  for (const auto& m : menus)
    packed.push_back({std::string("Dat\\Image/") + m.name, EncodeJpeg(800, 600, ToPixels(m.picture, false), 92)});
  std::error_code ec;
  // The pack does not pass through Write, so its folder is made here.
  fs::create_directories(out / "Dat", ec);
  std::string error;
  if (!WritePack((out / "Dat/Image.xpf").string(), packed, &error)) {
    std::fprintf(stderr, "datagen: cannot write the pack: %s\n", error.c_str());
    ok = false;
  }
#else
  // Without the pack writer the same JPEG data goes into loose files under Dat/Image.
  for (const auto& m : menus)
    ok = Write(out, std::string("Dat/Image/") + m.name, EncodeJpeg(800, 600, ToPixels(m.picture, false), 92)) && ok;
#endif
  for (const auto& m : menus) pictures.push_back({std::string("Image/") + m.name, m.picture, false});

  ok = Write(out, "Scenes/standard.scn", MakeStandardScene()) && ok;
  ok = WriteText(out, "Readme.htm", MakeReadme()) && ok;

  // The window's icon, and the desktop's in the sizes of its icon theme.
  const Picture icon = MakeIcon();
  ok = Write(out, "icon.bmp", EncodeBmp32(icon.width, icon.height, IconPixels(icon))) && ok;
  pictures.push_back({"icon.bmp", icon, false});
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    // Each size is made by its own MakeIcon call, not scaled from the window's icon.
    const Picture themed = MakeIcon(size);
    const fs::path path = out / "icons" / ("nibblestar-" + std::to_string(size) + ".png");
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (!WritePng(path.string(), size, size, IconPixels(themed), true)) {
      std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
      ok = false;
    }
  }

  // Comes last because the list is complete only now. The sheet's path is used as given, not
  // placed under the output folder.
  if (!sheetPath.empty() && !WriteContactSheet(sheetPath, pictures, labelFont)) {
    std::fprintf(stderr, "datagen: cannot write %s\n", sheetPath.c_str());
    ok = false;
  }
  return ok ? 0 : 1;
}

// mediashow [--fullscreen] [--switch] [--seconds N]
// Shows a menu picture from the pack with text in both menu fonts (or the
// fonts that stand in for them), the small font and the fade, windowed or
// full screen, for N seconds (default 5) or until the window is closed.
// With --switch the mode flips every two seconds, as Alt+Enter does. Mouse
// clicks are printed in picture coordinates.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "media/blit.h"
#include "media/canvas.h"
#include "media/display.h"
#include "media/errors.h"
#include "media/font_cache.h"
#include "media/jpeg_loader.h"
#include "media/pack_archive.h"
#include "media/small_font.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/window.h"

namespace {

// The link between ShowProc and the loop in main: the window procedure clears it, and main tests
// it after each batch of messages.
bool running = true;

intptr_t ShowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == plat::WM_LBUTTONDOWN) {
    // Each half of lParam goes through int16_t so that a point left of or above the origin prints
    // as negative: 0xFFFF becomes -1, not 65535. The flush makes clicks appear at once even when
    // the output is a pipe.
    std::printf("click %d,%d\n", int(int16_t(lParam & 0xFFFF)), int(int16_t((lParam >> 16) & 0xFFFF)));
    std::fflush(stdout);
  }
  if (message == plat::WM_DESTROY || (message == plat::WM_KEYDOWN && wParam == plat::VK_ESCAPE)) {
    running = false;
    return 0;
  }
  return plat::DefWindowProc(window, message, wParam, lParam);
}

// The file buffer is released whether or not decoding works. On false, main builds a plain
// background instead.
bool LoadPicture(media::Canvas* canvas, const char* name) {
  media::FileBuffer file;
  if (!media::LoadFileBuffer(&file, name)) {
    return false;
  }
  const bool loaded = LoadJpegCanvas(canvas, file.data, file.size);
  media::ReleaseFileBuffer(&file);
  return loaded;
}

// A line of text centred on x, with its face's name.
void Caption(media::FontCache* cache, media::Canvas* screen, int32_t y, uint32_t colour,
             const std::string& text) {
  // On an 800-wide screen a text 300 wide starts at 250; one wider than the screen gets a negative
  // x.
  DrawFontText(cache, screen, (screen->width - MeasureText(cache, text.c_str())) / 2, y, colour, text.c_str(), false);
}

}  // namespace

// Sets up the window, display, pictures and fonts, then draws a frame at a time until the time is
// up or the window goes, and finally releases everything. Only a missing window gives exit code 1;
// a display or picture that fails is replaced and the run goes on.
int main(int argc, char** argv) {
  bool fullScreen = false;
  bool flip = false;
  double seconds = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fullscreen") == 0) {
      fullScreen = true;
    } else if (std::strcmp(argv[i], "--switch") == 0) {
      flip = true;
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      // atof gives 0 for a word that is not a number, which ends the loop before its first frame.
      // A trailing --seconds without a value is ignored, as are unknown arguments.
      seconds = std::atof(argv[++i]);
    }
  }
  // Comes before the pack and the font files are opened, because they are given by relative names.
  plat::EnterProgramFolder();
  const plat::WindowHandle window = plat::CreateMainWindow("Nibblestar", 800, 600, ShowProc);
  if (window == nullptr) {
    std::fprintf(stderr, "mediashow: no window\n");
    return 1;
  }
  // The last argument means windowed, hence the negation. A refused full-screen mode falls back to
  // a window rather than ending the program.
  if (!media::OpenDisplay(window, 800, 600, !fullScreen)) {
    std::fprintf(stderr, "mediashow: %s; windowed instead\n", media::ErrorTexts[media::LastError]);
    media::OpenDisplay(window, 800, 600, true);
  }

  media::OpenPack("Dat\\Image.xpf");
  media::Canvas background;
  if (!LoadPicture(&background, "Dat\\Image/mainmenu.jpg")) {
    media::CreateCanvas(&background, 800, 600);
    media::FillCanvas(&background, 0x2945);
  }
  media::Canvas panel;
  media::CreateCanvas(&panel, 560, 300);
  media::FillCanvas(&panel, 0x0000);
  // The blend is set on the panel itself, since the DrawCanvas call in the loop has no argument
  // for it.
  panel.blitProc = media::BlitAlpha;
  panel.param = 144;

  // The font files are registered before CreateFont asks for their families by name. If a family
  // is not found, another font may stand in, and the captions print the family really in use.
  plat::AddFontResource("kaptk.ttf");
  plat::AddFontResource("painter.ttf");
  const plat::FontHandle buttonFont = plat::CreateFont(32, 400, "Kaptain Kurk");
  const plat::FontHandle panelFont = plat::CreateFont(32, 400, "Painter");
  const plat::FontHandle labelFont = plat::CreateFont(20, 400, "DejaVu Sans");
  media::FontCache buttonText, panelText, plainText;
  media::CreateFontCache(&buttonText, buttonFont, 16, 128);
  CreateFontCache(&panelText, panelFont, 16, 128);
  CreateFontCache(&plainText, labelFont, 0, 128);

  media::Canvas screen;
  media::CreateCanvas(&screen, 800, 600);
  // A steady clock keeps the run time right even if the system time is changed meanwhile.
  const auto start = std::chrono::steady_clock::now();
  int frame = 0;
  double nextSwitch = 2;
  while (running) {
    plat::Message message;
    // Empties the whole queue before each frame, so input does not lag behind the drawing.
    while (plat::PeekMessage(message)) {
      if (!plat::GetMessage(message)) {
        running = false;
        // Leaves only the message loop; the test of `running` below ends the outer one.
        break;
      }
      plat::TranslateMessage(message);
      plat::DispatchMessage(message);
    }
    if (!running) {
      break;  // the window is gone: nothing more may be drawn into it
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (elapsed >= seconds) {
      break;
    }
    // Stepping nextSwitch by 2 from its last value, not from `elapsed`, keeps the flips at 2, 4, 6
    // seconds without drift. The default run of 5 seconds flips twice.
    if (flip && elapsed >= nextSwitch) {
      // As the shell does on Alt+Enter: the other mode, or back if it fails.
      media::DisplayState.windowed = !media::DisplayState.windowed;
      // The flag is flipped before the attempt, so a failure has to flip it back before the former
      // mode is reopened.
      if (!media::OpenDisplay(window, 800, 600, media::DisplayState.windowed)) {
        media::DisplayState.windowed = !media::DisplayState.windowed;
        media::OpenDisplay(window, 800, 600, media::DisplayState.windowed);
      }
      // Only the caption in the loop reads this from here on.
      fullScreen = !media::DisplayState.windowed;
      nextSwitch += 2;
    }

    media::FillCanvas(&screen, 0xFFFF);
    media::DrawCanvas(&background, &screen, media::KeepField, media::KeepField, media::KeepField,
                      media::KeepField, media::KeepField, media::KeepField);
    // Centres the 560 x 300 panel: (800 - 560) / 2 = 120 and (600 - 300) / 2 = 150. It spans y 150
    // to 450, so the caption rows from 170 to 410 start inside it.
    media::DrawCanvas(&panel, &screen, 120, 150, 0, 0, media::KeepField, media::KeepField);
    Caption(&buttonText, &screen, 170, 0xFFE0, "Play  Tutorial  Settings  Exit");
    Caption(&buttonText, &screen, 210, 0xFFFF, "\"Kaptain Kurk\" is " + plat::FontFamily(buttonFont));
    Caption(&panelText, &screen, 270, 0x07FF, "Game speed, sound, full screen");
    Caption(&panelText, &screen, 310, 0xFFFF, "\"Painter\" is " + plat::FontFamily(panelFont));
    Caption(&plainText, &screen, 370, 0xF81F, "Two-level text: " + plat::FontFamily(labelFont));
    media::CanvasPrintf(&screen, 130, 410, 0xFFFF, "Small font: frame %05d, %s", frame,
                        fullScreen ? "full screen" : "windowed");
    media::PresentCanvas(&screen);
    ++frame;
    // The pause caps the rate at about 50 frames a second and keeps the loop from using a whole
    // processor core.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // Teardown runs from user to used: caches before the fonts they were made from, fonts before
  // their registered files, canvases before the display, and the window after the display.
  media::ReleaseFontCache(&buttonText);
  ReleaseFontCache(&panelText);
  ReleaseFontCache(&plainText);
  plat::DeleteFont(buttonFont);
  plat::DeleteFont(panelFont);
  plat::DeleteFont(labelFont);
  plat::RemoveFontResource("kaptk.ttf");
  plat::RemoveFontResource("painter.ttf");
  media::ReleaseCanvas(&screen);
  media::ReleaseCanvas(&panel);
  ReleaseCanvas(&background);
  media::CloseDisplay();
  plat::DestroyWindow(window);
  media::ShowLastError();
  return 0;
}

#pragma once
// The logo: the first scene of every run. It opens the picture archive the
// front end reads from, fades the maker's logo in and out on white over 13
// seconds and then asks for the main menu. A left or right click, Enter,
// Space or Esc skips straight to the menu, and is used up doing so.

#include <cstdint>

#include "shell/section.h"
#include "media/canvas.h"
#include "media/timer.h"

namespace frontend {

// The fade level (0..254, the logo's opacity for the alpha blit) at t timer
// units after the scene was entered, given the level of the frame before:
// nothing for 2 s, rising over 3 s, held from 5 s to 10 s, falling over
// 3 s. The level never reaches 255: (t - 20,000) x 0.0085 stays below it.
int32_t LogoFadeLevel(uint32_t t, int32_t previousLevel);

// From this time on (timer units) the logo is over and the menu is asked for.
inline constexpr uint32_t LogoEndUnits = 130000;

class CSectionLogo : public shell::CSection {
 public:
  bool Enter() override;
  bool Leave() override;
  bool Frame() override;

  media::Canvas picture;  // drawn with the alpha blit while the scene runs
  int32_t level = 0;  // the picture's opacity, its param
  media::Timer timer;
  uint32_t elapsed = 0;  // timer units since Enter

 private:
  bool timerMade = false;
};

extern CSectionLogo LogoScene;

}  // namespace frontend

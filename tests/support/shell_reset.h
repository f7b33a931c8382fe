#pragma once
// The shell's module state as it is at start, for a test that ran the
// shell: no scene asked for or active, an empty input record, no window, the
// game scenes' slots empty and the front end owning the display; and what it
// keeps of the media layer: no display, no error, no archive open, the timer to be measured
// again (on whichever clock the next test runs). The scenes are left first
// (as at shutdown), so none keeps its resources.

#include <memory>

#include "shell/front_end_screen.h"
#include "shell/scene_slots.h"
#include "shell/scene_step.h"
#include "shell/shell_state.h"
#include "media/display.h"
#include "media/errors.h"
#include "media/pack_archive.h"
#include "media/timer.h"

inline void PutBackShell() {
  shell::SceneShutdown();
  shell::InputState = shell::InputRecord{};
  shell::AppActive = false;
  shell::AppWindow = nullptr;
  shell::GameScenes = shell::GameSceneSlots{};
  shell::FrontEndDisplay = true;
  media::CloseDisplay();
  media::DisplayState = media::DisplayRecord{};
  media::LastError = media::ErrorNone;
  for (media::PackSlot& slot : media::PackTable) {
    ClosePackSlot(&slot);
  }
  media::ForgetTimerCalibration();
}

// A scene object as a fresh process has it, made anew in its place: for the
// scenes, whose pictures and fonts cannot be copied. Only for a scene that
// has been left (its resources are let go then).
template <class Scene>
void RenewScene(Scene& scene) {
  std::destroy_at(&scene);
  std::construct_at(&scene);
}

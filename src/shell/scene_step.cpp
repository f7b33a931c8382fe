#include "shell/scene_step.h"

#include <typeinfo>

namespace shell {

// The first scene is handed in at start-up.
CSection* RequestScene = nullptr;
CSection* ActiveScene = nullptr;

bool SceneStep() {
  if (RequestScene == nullptr) {
    return true;
  }
  if (ActiveScene == nullptr) {
    ActiveScene = RequestScene;
    if (!ActiveScene->Enter()) {
      return false;
    }
  }
  // One instance per class, so the same class is the same scene.
  if (typeid(*RequestScene) != typeid(*ActiveScene)) {
    if (!ActiveScene->Leave()) {
      return false;
    }
    ActiveScene = RequestScene;
    if (!ActiveScene->Enter()) {
      return false;
    }
  }
  return ActiveScene->Frame();
}

void SceneShutdown() {
  if (ActiveScene != nullptr) {
    ActiveScene->Leave();
  }
  ActiveScene = nullptr;
  RequestScene = nullptr;
}

}  // namespace shell

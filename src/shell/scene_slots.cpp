#include "shell/scene_slots.h"

namespace shell {

GameSceneSlots GameScenes;

}  // namespace shell

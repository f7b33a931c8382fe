/*
 * Turns Enter into a request for the game scene, clearing the key so that it acts once.
 */
#include "app/plain_scene.h"

#include "app/application.h"
#include "app/interim_play_scene.h"
#include "app/scene_step.h"
#include "platform/window.h"

CSectionPlain PlainScene;

bool CSectionPlain::Frame() {
  if (InputState.lastKeyDown == plat::VK_RETURN) {
    InputState.lastKeyDown = 0;
    RequestScene = &InterimPlayScene;
  }
  return true;
}

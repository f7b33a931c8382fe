/*
 * Gives the shared scene slots their one definition, both null at first.
 */
#include "shell/scene_slots.h"

GameSceneSlots GameScenes;

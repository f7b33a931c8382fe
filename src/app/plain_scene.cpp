#include "app/plain_scene.h"

CSectionPlain PlainScene;

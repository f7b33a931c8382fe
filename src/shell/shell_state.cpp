/*
 * Defines the state shared with the scenes, initially without input, activity or window.
 */
#include "shell/shell_state.h"

InputRecord InputState;
bool AppActive = false;
plat::WindowHandle AppWindow = nullptr;

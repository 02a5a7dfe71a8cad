// The UI state every event loop and drawing call shares (ui_state.cpp).
#pragma once

#include "bgi/graphics.h"

extern SDL_Event sdlev;   // the one event record of every event loop
extern viewporttype info;   // the current window's drawing area

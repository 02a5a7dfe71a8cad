// The UI state every event loop and drawing call shares.
#include "toolkit/ui_state.h"

SDL_Event sdlev;
viewporttype info;

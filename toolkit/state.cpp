// Program-wide state shared by every subsystem.
#include "toolkit/toolkit.h"

SDL_Event sdlev;
int keyb_gr = 1;
viewporttype info;
rgb_triple bkxr, chxr, slxr;
rgb_triple bkxr1, chxr1, slxr1;

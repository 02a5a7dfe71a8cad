// Program-wide state shared by every subsystem.
#include "toolkit/toolkit.h"

SDL_Event sdlev;
int keyb_gr = 1;
viewporttype info;
rgb_triple bkxr, chxr, slxr;
rgb_triple bkxr1, chxr1, slxr1;
char path_name[1024];
char user_path[512];
char file_1[1024], file_2[1024];
char str1024[1024], str1kb[1386];
char big_char[8192];

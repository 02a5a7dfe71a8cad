// Process entry. There are no command-line options: the arguments are not
// read, nor the environment but for whether SDL_VIDEODRIVER asks for a
// video driver (start-up, entry.cpp).
#include "startup/startup.h"

int main() { kalvento_main(); }

// Process entry. Until start-up is complete this opens the main window and
// waits for it to be closed.
#include "toolkit/toolkit.h"

int main() {
  setwinoptions("Kalvento", -1, -1, -1);
  if (initwindow(1280, 760) < 0) return 1;
  for (;;) {
    if (bgi_pollevent(&sdlev) && (sdlev.type == SDL_QUIT ||
        (sdlev.type == SDL_WINDOWEVENT && sdlev.window.event == SDL_WINDOWEVENT_CLOSE)))
      break;
  }
  restorecrtmode();
  return 0;
}

/* The least an SDL program does to show a window like the main window: SDL
 * video, a 1280 x 760 window centred on the screen, one frame of the main
 * window's first colour presented through the window surface (the graphics
 * library's own path, without acceleration), then the wait for its close.
 * bench/startup_bench.sh times it beside the program, so that the program's
 * start-up reads as a multiple of this one on any machine. */
#include <SDL2/SDL.h>

int main(void) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window *w =
      SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 760, SDL_WINDOW_SHOWN);
  SDL_Surface *s = w ? SDL_GetWindowSurface(w) : NULL;
  if (!s) return 1;
  SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 159, 155, 116));
  SDL_UpdateWindowSurface(w);
  SDL_Event e;
  while (SDL_WaitEvent(&e))
    if (e.type == SDL_QUIT) break;
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

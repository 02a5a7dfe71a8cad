// The notes editor until it is built: it shows the notes in its box, in gouv
// and the list colours, from the line of `start`, and closes on Escape, on a
// press outside the box or on a quit request, leaving the text as it was and
// putting the screen back.
#include "editor/editor.h"

#include "bgi/graphics.h"
#include "model/colours.h"
#include "model/memory.h"
#include "toolkit/textbox.h"
#include "toolkit/ui_state.h"

int input(mytext *text, int *x1, int *y1, int *x2, int *y2, int max_glyphs, int16_t /*extra*/, uint16_t start) {
  if (max_glyphs < 1) return 0;
  const int left = *x1, top = *y1, right = *x2, bottom = *y2;
  block_ptr save(static_cast<unsigned char *>(block_alloc(imagesize(left, top, right, bottom))));
  if (!save) return 0;
  getimage(left, top, right, bottom, save.get());
  _txt_show(text, start, static_cast<short>(left), static_cast<short>(top), static_cast<short>(right),
            static_cast<short>(bottom), static_cast<uint16_t>(max_glyphs > 60000 ? 60000 : max_glyphs), &chxr,
            &bkxr, nullptr);
  refresh();

  while (!bgi_quit_requested()) {
    if (!bgi_waitevent(&sdlev)) continue;
    if (sdlev.type == SDL_KEYDOWN && sdlev.key.keysym.scancode == SDL_SCANCODE_ESCAPE) break;
    if (sdlev.type == SDL_MOUSEBUTTONDOWN) {
      const int x = sdlev.button.x, y = sdlev.button.y;
      if (x < left || x > right || y < top || y > bottom) break;
    }
    if (sdlev.type == SDL_WINDOWEVENT) refresh();
  }
  if (sdlev.type == SDL_KEYDOWN || sdlev.type == SDL_MOUSEBUTTONDOWN) bgi_drain_presses(&sdlev, BGI_RELEASE_WAIT_MS);
  putimage(left, top, save.get(), COPY_PUT);
  refresh();
  return start;
}

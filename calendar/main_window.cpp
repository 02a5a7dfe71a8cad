// The main calendar window: runs the event loop of the main window until the
// user closes it or SDL reports quit.
//
// For now the window only keeps itself shown; the month grid, the panels and
// the menu draw into it once they exist.
#include "calendar/calendar.h"

#include "model/colours.h"
#include "toolkit/fonts.h"
#include "toolkit/ui_state.h"

namespace {

bool ends_loop(const SDL_Event &ev) {
  if (ev.type == SDL_QUIT) return true;
  return ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE &&
         ev.window.windowID == sdlwin1;
}

}  // namespace

void lumeta_calendar(int16_t /*unused*/) {
  glyph_record *gouv_at_entry = gouv;
  bkxr1 = bkxr;
  chxr1 = chxr;
  slxr1 = slxr;
  SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
  refresh();

  for (;;) {
    if (!bgi_waitevent(&sdlev)) continue;
    if (ends_loop(sdlev)) break;
    if (sdlev.type == SDL_WINDOWEVENT && sdlev.window.event == SDL_WINDOWEVENT_EXPOSED) refresh();
  }

  bgi_drain_presses(&sdlev, 0);   // presses still queued must not reach the caller
  gouv = gouv_at_entry;
  bkxr = bkxr1;
  chxr = chxr1;
  slxr = slxr1;
  bgi_set_cursor(CURSOR_ARROW);
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
}

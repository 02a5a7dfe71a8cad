// Scrolling text panes: the main window's feasts, names and notes boxes, on
// the pane engine (pane_engine.h). A scroll bar right of the box shows while
// the text overflows; arrows mark hidden text when the pane ends.
#include <algorithm>
#include <cstdio>
#include "dialogs/dialogs.h"
#include "dialogs/message_box.h"
#include "dialogs/modal_loop.h"
#include "dialogs/pane_engine.h"
#include "model/colours.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/textbox.h"
#include "toolkit/ui_state.h"

namespace {

// Left of or above the drawing area: positions the pane ignores.
bool off_info(int x, int y) { return x < info.left || y < info.top; }

/*=== events ===*/

// The main window's panes, over the engine's pane, with the pane's loop.
struct main_pane {
  text_pane p;
  const rgb_triple *panel = nullptr;   // wipes the unused arrow places
  bool search = false;   // txt_scrollsearch: a left click on the text ends it
  int32_t *font_request = nullptr;
  bool negated = false;   // ended by that click: the result is negated

  // The newest of a burst of motions counts (the loop's rule).
  modal_step on_motion(const SDL_MouseMotionEvent &e) {
    if (off_info(e.x, e.y)) return modal_step::go_on();
    return pane_in_area(p, e.x, e.y) ? modal_step::go_on() : modal_step::close();
  }

  modal_step on_wheel(const SDL_MouseWheelEvent &) {
    pane_wheel(p);
    return modal_step::go_on();
  }

  modal_step on_left_press(int x, int y) {
    if (off_info(x, y)) return modal_step::go_on();
    if (!pane_in_area(p, x, y)) return modal_step::close();
    if (p.bar == pane_bar::shown && pane_in_bar_zone(p, x, y)) {
      pane_bar_press(p, y);
      return modal_step::go_on();
    }
    if (!search) return modal_step::go_on();
    negated = true;
    return modal_step::close();
  }

  modal_step on_press(const SDL_MouseButtonEvent &b) {
    if (b.button == SDL_BUTTON_LEFT) return on_left_press(b.x, b.y);
    if (b.button == SDL_BUTTON_RIGHT) *font_request = 1;
    return modal_step::close();
  }

  modal_step on_key(const SDL_KeyboardEvent &k) {
    switch (k.keysym.scancode) {
      case SDL_SCANCODE_UP:
        if (p.first == 0) return modal_step::close();
        pane_step(p, pane_scroll_up(p, 1));
        break;
      case SDL_SCANCODE_DOWN: pane_step(p, pane_scroll_down(p, 1)); break;
      case SDL_SCANCODE_PAGEUP: pane_step(p, pane_scroll_up(p, p.lines)); break;
      case SDL_SCANCODE_PAGEDOWN: pane_step(p, pane_page_down(p)); break;
      default: return modal_step::close();
    }
    return modal_step::go_on();
  }
};

/*=== the pane ===*/

// An empty text draws nothing and waits for the pointer to leave the frame,
// or for a quit request, which it leaves to its caller. Every other event is
// taken and ignored, window events included.
struct empty_pane {
  int x1, y1, x2, y2;
  modal_step on_motion(const SDL_MouseMotionEvent &e) const {
    if (off_info(e.x, e.y)) return modal_step::go_on();
    return e.x < x1 || e.x > x2 || e.y < y1 || e.y > y2 ? modal_step::close() : modal_step::go_on();
  }
  modal_step on_window(const SDL_WindowEvent &) const { return modal_step::go_on(); }
};

int wait_empty(int x1, int y1, int x2, int y2) {
  empty_pane pane{x1, y1, x2, y2};
  modal_loop(pane, {.drain_closing_press = false});
  return 1;
}

// The top line's first glyph + 1; the bar's place put back and the arrows drawn.
int finish(main_pane &m) {
  text_pane &p = m.p;
  int i = p.first;
  if (i != 0) {
    while (i > 0 && p.pos[static_cast<size_t>(i)].y > p.top) i--;
    while (i > 0 && p.pos[static_cast<size_t>(i)].x > p.left) i--;
  }
  pane_put_back_bar(p);
  p.under_bar.reset();

  const int a = p.right + 7;   // the arrow column: xa + 2 .. xa + 11, xa = right + 5
  setrgbcolor(dbblack);
  if (p.pos[0].y < p.top) hidden_text_arrow_up(a, p.top - 1);
  else _bareacls(a, p.top - 1, a + 9, p.top + 10, m.panel);
  setrgbcolor(dbblack);
  if (p.pos[static_cast<size_t>(p.n) - 1].y >= p.limit) hidden_text_arrow_down(a, p.bottom);
  else _bareacls(a, p.bottom - 10, a + 9, p.bottom, m.panel);
  refresh();
  return i + 1;
}

int run_pane(mytext *text, uint16_t first, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t maxlen,
             int32_t *font_request, const rgb_triple *ink, const rgb_triple *background, const rgb_triple *panel,
             bool search) {
  if (text[0] == MY_END) return wait_empty(x1, y1, x2, y2);

  main_pane m;
  m.panel = panel;
  m.search = search;
  m.font_request = font_request;
  text_pane &p = m.p;
  p.s = text;
  p.ink = ink, p.background = background;
  p.end = pane_end::last_glyph;
  const wrap_metrics wm = wrap_metrics_of(gouv);
  pane_setup(p, x1, y1, x2, y2, wm.height, wm.widest, 6);
  if (!pane_save_bar_place(p)) {
    console_error("Memory Problem");
    return 1;
  }

  _bareacls(p.left, p.top, p.right, p.bottom, background);
  p.n = cut_wrapped_text(text, maxlen);
  if (p.n == 0) {   // an end code other than 255 came first: as an empty text
    p.under_bar.reset();
    refresh();
    return wait_empty(x1, y1, x2, y2);
  }
  pane_layout(p, std::min<int>(first, p.n - 1));
  pane_first_draw(p);
  refresh();

  // A quit, also one taken inside a thumb drag, ends the pane.
  modal_loop(m, {.newest_motion = true, .drain_closing_press = false});
  const int result = finish(m);
  return m.negated ? -result : result;
}

}   // namespace

int txt_scroll_min(mytext *text, uint16_t first, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t maxlen,
                   int32_t *font_request, const rgb_triple *ink, const rgb_triple *background,
                   const rgb_triple *panel) {
  return run_pane(text, first, x1, y1, x2, y2, maxlen, font_request, ink, background, panel, false);
}

int txt_scrollsearch(mytext *text, uint16_t first, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t maxlen,
                     int32_t *font_request, const rgb_triple *ink, const rgb_triple *background,
                     const rgb_triple *panel) {
  return run_pane(text, first, x1, y1, x2, y2, maxlen, font_request, ink, background, panel, true);
}

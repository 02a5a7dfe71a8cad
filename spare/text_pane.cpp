// The help pane `hlp_txt_scroll` of the help windows and the scrollable text
// field `field_txt_scroll`: two front ends on the scrolling panes' engine
// (dialogs/pane_engine.h). Both run until the pointer leaves them, a left
// press falls outside or Escape, and hand back the index to start from next
// time; the end of the text counts where the place behind its last glyph
// comes into view.
#include <algorithm>
#include <cstdio>
#include "dialogs/modal_loop.h"
#include "dialogs/pane_engine.h"
#include "model/program.h"
#include "spare/spare.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/textbox.h"
#include "toolkit/ui_state.h"

namespace {

constexpr int BAR_GAP = 2;   // the bar's frame starts two columns right of the text box

enum class kind { help, field };

void draw_frame(int x1, int y1, int x2, int y2, const rgb_triple &c) {
  setcolor(COLOR(c.r, c.g, c.b));
  rectangle(x1, y1, x2, y2);
}

// The frame's colour while a pane runs: its background inverted.
rgb_triple inverted(const rgb_triple &c) { return {255 - c.r, 255 - c.g, 255 - c.b}; }

// The glyphs before the first code that is neither a glyph nor a line
// break, at most len: a stray code would read past the font's glyphs.
int drawable_length(const mytext *s, int len) {
  int n = 0;
  while (n < len && (s[n] <= MY_GREEK_LAST || s[n] == MY_NEWLINE)) n++;
  return n;
}

bool off_info(int x, int y) { return x < info.left || y < info.top; }

/*=== the loop ===*/

struct pane_loop {
  text_pane &p;
  kind k;

  // The pane ends once the pointer leaves it.
  modal_step on_motion(const SDL_MouseMotionEvent &e) {
    return off_info(e.x, e.y) || pane_in_area(p, e.x, e.y) ? modal_step::go_on() : modal_step::close();
  }
  modal_step on_wheel(const SDL_MouseWheelEvent &) {
    pane_wheel(p);
    return modal_step::go_on();
  }
  modal_step on_press(const SDL_MouseButtonEvent &b) {
    const bool inside = pane_in_area(p, b.x, b.y);
    if (b.button == SDL_BUTTON_LEFT) {
      if (!inside) return modal_step::close();
      if (p.bar == pane_bar::shown && pane_in_bar_zone(p, b.x, b.y)) pane_bar_press(p, b.y);
      return modal_step::go_on();
    }
    // The help pane also ends on a right press outside; the field on no other button.
    return k == kind::help && b.button == SDL_BUTTON_RIGHT && !inside ? modal_step::close() : modal_step::go_on();
  }
  modal_step on_key(const SDL_KeyboardEvent &key) {
    switch (key.keysym.scancode) {
      case SDL_SCANCODE_ESCAPE: return modal_step::close();
      case SDL_SCANCODE_PAGEUP: pane_step(p, pane_scroll_up(p, p.lines)); break;
      case SDL_SCANCODE_PAGEDOWN: pane_step(p, pane_page_down(p)); break;
      case SDL_SCANCODE_DOWN: pane_step(p, pane_scroll_down(p, 1)); break;
      case SDL_SCANCODE_UP: pane_step(p, pane_scroll_up(p, 1)); break;
      default: refresh(); break;
    }
    return modal_step::go_on();
  }
};

// The text laid out from `first` (clamped to the last glyph), drawn with its
// bar, then the loop; a quit (also one taken inside a thumb drag) is the
// pane's cancel: the window around it closes on the request. The bar's
// place is put back at the end.
int run(text_pane &p, int first, kind k) {
  pane_layout(p, std::min(first, p.n - 1));
  pane_first_draw(p);
  if (p.bar == pane_bar::shown) bgi_set_cursor(CURSOR_HAND);
  refresh();
  pane_loop loop{p, k};
  modal_loop(loop, {.newest_motion = true, .drain_closing_press = false});
  return p.first;
}

void leave(text_pane &p) {
  pane_put_back_bar(p);
  p.under_bar.reset();
  refresh();
  bgi_set_cursor(CURSOR_ARROW);
}

void memory_problem() { console_error("Memory Problem"); }

}   // namespace

/*=== the help pane ===*/

uint16_t hlp_txt_scroll(int16_t font, uint16_t first, const mytext *text, uint16_t len, int16_t x1, int16_t y1,
                        int16_t x2, int16_t y2, const rgb_triple *fg, const rgb_triple *bg) {
  if (font < 0 || font >= FONT_SLOTS) return 0;
  const font_scope pane_font(font);
  draw_frame(x1, y1, x2, y2, inverted(*bg));

  text_pane p;
  p.s = text;
  p.ink = fg, p.background = bg;
  p.end = pane_end::end_place;
  pane_setup(p, x1, y1, x2, y2, myfont_hei[font], myfont_wid[font], BAR_GAP);
  if (!pane_save_bar_place(p)) {
    memory_problem();
    return 0;
  }
  _bareacls(p.left, p.top, p.right, p.bottom, bg);
  refresh();

  p.n = drawable_length(text, len);
  const int result = p.n == 0 ? 0 : run(p, first, kind::help);
  leave(p);
  draw_frame(x1, y1, x2, y2, *bg);   // the frame erased
  refresh();
  return static_cast<uint16_t>(result);
}

/*=== the scrollable field ===*/

uint16_t field_txt_scroll(mytext *text, uint16_t first, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t maxlen,
                          const rgb_triple *fg, const rgb_triple *bg) {
  const wrap_metrics m = wrap_metrics_of(gouv);
  draw_frame(x1, y1, x2, y2, inverted(*bg));

  text_pane p;
  p.s = text;
  p.ink = fg, p.background = bg;
  p.end = pane_end::end_place;
  pane_setup(p, x1, y1, x2, y2, m.height, m.widest, BAR_GAP);
  if (!pane_save_bar_place(p)) {
    memory_problem();
    return 0;
  }
  _bareacls(p.left, p.top, p.right, p.bottom, bg);

  p.n = text[0] == MY_END ? 0 : cut_wrapped_text(text, maxlen);
  const int result = p.n == 0 ? 0 : run(p, first, kind::field);
  leave(p);
  return static_cast<uint16_t>(result);
}

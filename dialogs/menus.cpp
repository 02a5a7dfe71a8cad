// Pop-up menus: a modal list of one-line entries under a title bar, moved to
// lie inside the window; a highlight follows the pointer or the arrow keys.
#include <algorithm>
#include <cstring>
#include <vector>
#include "dialogs/dialogs.h"
#include "dialogs/message_box.h"
#include "dialogs/modal_loop.h"
#include "model/expect.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/render.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

/*=== looks of the two variants ===*/

namespace {

constexpr int NO_ROW = 20;   // stands for no row; so at most 20 entries
constexpr int ROW_H = 20;

struct row_look {
  rgb_triple ink, bar;
};

struct menu_look {
  int caption_font;
  int frame_colour;   // standard colour of the frame lines
  rgb_triple title_ink;
  rgb_triple row_area;
  row_look rest, hl, pressed;   // enabled entries
  row_look rest_off, hl_off, pressed_off;   // disabled entries
};

// fastmenu_show_opt: the main menu and the days-of-notice choices.
constexpr menu_look OPT_LOOK = {
    14,
    BLACK,
    {240, 240, 240},
    {68, 70, 71},
    {{255, 255, 255}, {68, 70, 71}},   // at rest
    {{50, 0, 0}, {170, 170, 0}},   // highlighted
    {{255, 0, 0}, {0, 130, 0}},   // chosen
    {{40, 120, 130}, {68, 70, 71}},   // disabled at rest
    {{40, 120, 130}, {68, 70, 71}},   // disabled highlighted: no visible change
    {{40, 120, 130}, {50, 0, 0}},   // disabled chosen
};

// fastmenu_show: the notes editor's web-link choices; no disabled entries.
constexpr menu_look PLAIN_LOOK = {
    0,
    MAGENTA,
    {255, 0, 135},
    {100, 100, 100},
    {{0, 0, 0}, {100, 100, 100}},
    {{0, 0, 255}, {168, 224, 0}},
    {{255, 0, 0}, {0, 30, 232}},
    {{0, 0, 0}, {100, 100, 100}},
    {{0, 0, 255}, {168, 224, 0}},
    {{255, 0, 0}, {0, 30, 232}},
};

constexpr rgb_triple TITLE_BAR = {35, 81, 36};
constexpr rgb_triple BODY = {30, 130, 170};

enum class row_state { rest, hl, pressed };

/*=== geometry and drawing ===*/

struct menu {
  const menu_look &look;
  int n;
  const short *flags;   // nullptr: every entry enabled
  std::vector<mytext> glyphs;   // n captions of 120 bytes, converted
  int px = 0, py = 0, W = 0;

  int rx() const { return px + W - 1; }
  int by() const { return py + n * ROW_H + 38; }
  int lx() const { return px + 9; }
  int lrx() const { return rx() - 9; }
  int lty() const { return py + 29; }
  int lend() const { return lty() + n * ROW_H; }
  bool enabled(int r) const { return !flags || flags[r] != 0; }

  void draw_row(int r, row_state st) const {
    expect(r >= 0 && r < n);
    const bool on = enabled(r);
    const row_look &rl = st == row_state::rest ? (on ? look.rest : look.rest_off)
                         : st == row_state::hl ? (on ? look.hl : look.hl_off)
                                               : (on ? look.pressed : look.pressed_off);
    const int top = lty() + ROW_H * r;
    _bareacls(lx() + 1, top, lrx() - 1, top + ROW_H - 1, &rl.bar);
    _outmystr_center_col(look.caption_font, &glyphs[120 * r], static_cast<uint16_t>(lx() + 1),
                         static_cast<uint16_t>(top), static_cast<uint16_t>(lrx() - 1),
                         static_cast<uint16_t>(top + ROW_H), &rl.ink, &rl.bar);
  }

  void draw(const mytext *title) const {
    const int R = rx(), B = by();
    _bareacls(px + 1, py + 1, R - 1, py + 19, &TITLE_BAR);
    setcolor(look.frame_colour);
    rectangle(px, py, R, B);
    _areacls(px + 1, py + 21, R - 1, B - 1, BODY.r, BODY.g, BODY.b);
    setcolor(look.frame_colour);
    line(px + 1, py + 18, R - 1, py + 18);
    line(px + 1, py + 19, R - 1, py + 19);
    setcolor(CYAN);
    line(px + 1, py + 20, R - 1, py + 20);
    setcolor(look.frame_colour);
    rectangle(px + 8, py + 28, R - 8, B - 8);
    _outmystr_center_col(13, title, static_cast<uint16_t>(px + 9), static_cast<uint16_t>(py + 2),
                         static_cast<uint16_t>(R - 9), static_cast<uint16_t>(py + 20), &look.title_ink, &TITLE_BAR);
    _bareacls(lx(), lty(), lrx(), lend(), &look.row_area);
    for (int r = 0; r < n; r++) draw_row(r, row_state::rest);
    refresh();
  }
};

/*=== events ===*/

// The menu's loop state: the current row (last set by the pointer over the
// rows or by Up/Down), the highlighted row, the keyboard choice that Return
// takes, and whether the pointer was last seen off the rows.
struct menu_loop {
  menu &m;
  int cur = NO_ROW, hl = NO_ROW;
  int key_choice = -1;
  bool outside = true;
  press_reach reach{35};   // a click counts only near where the pointer was last seen moving

  void unhighlight() {
    if (hl != NO_ROW) m.draw_row(hl, row_state::rest);
  }

  // Down starts at the top and wraps from the last entry to the first; Up
  // starts at the bottom and wraps from the first to the last.
  void step_by_key(bool down) {
    const bool both_rows = cur != NO_ROW && hl != NO_ROW;
    if (down) cur = both_rows && cur < m.n - 1 ? cur + 1 : 0;
    else cur = both_rows && cur != 0 ? cur - 1 : m.n - 1;
    unhighlight();
    key_choice = cur;
    m.draw_row(cur, row_state::hl);
    refresh();
    hl = cur;
  }

  modal_step on_key(const SDL_KeyboardEvent &k) {
    switch (k.keysym.scancode) {
      case SDL_SCANCODE_RETURN: return key_choice >= 0 ? modal_step::answer(key_choice) : modal_step::go_on();
      case SDL_SCANCODE_ESCAPE: return modal_step::close();
      case SDL_SCANCODE_DOWN: step_by_key(true); break;
      case SDL_SCANCODE_UP: step_by_key(false); break;
      default: break;
    }
    return modal_step::go_on();
  }

  // Off the rows the highlight goes (the keyboard choice stays for Return).
  void off_rows() {
    if (hl != NO_ROW) {
      m.draw_row(hl, row_state::rest);
      refresh();
      hl = NO_ROW;
    }
    if (!outside) {
      outside = true;
      bgi_set_cursor(CURSOR_ARROW);
    }
  }

  void on_row(int row) {
    outside = false;
    key_choice = -1;
    cur = row;
    if (cur == hl) return;
    bgi_set_cursor(CURSOR_HAND);
    unhighlight();
    m.draw_row(cur, row_state::hl);
    refresh();
    hl = cur;
  }

  modal_step on_motion(const SDL_MouseMotionEvent &e) {
    reach.moved(e.x, e.y);
    if (e.x < info.left || e.y < info.top) return modal_step::go_on();
    if (e.x <= m.lx() || e.x >= m.lrx() || e.y <= m.lty() || e.y >= m.lend()) off_rows();
    else on_row((e.y - m.lty()) / ROW_H);
    return modal_step::go_on();
  }

  modal_step on_press(const SDL_MouseButtonEvent &b) {
    if (b.button == SDL_BUTTON_RIGHT) return modal_step::close();
    if (b.button != SDL_BUTTON_LEFT) return modal_step::go_on();
    if (b.x < m.px || b.x > m.rx() || b.y < m.py || b.y > m.by()) return modal_step::close();
    if (!reach.counts(b.x, b.y) || hl == NO_ROW || cur != hl) return modal_step::go_on();
    bgi_set_cursor(CURSOR_HAND);
    m.draw_row(hl, row_state::pressed);
    refresh();
    return modal_step::answer(hl);
  }

  modal_step on_window(const SDL_WindowEvent &) {
    hide_help(hdhlpxt, hdhlpyt);
    refresh();
    return modal_step::go_on();
  }

  // Releases, the wheel and the rest.
  modal_step on_other(const SDL_Event &) {
    bgi_set_cursor(CURSOR_ARROW);
    return modal_step::go_on();
  }
};

/*=== the menu ===*/

// The captions converted into m.glyphs; the glyph count of the longest.
int convert_captions(menu &m, const char (*captions)[120]) {
  int maxlen = 0;
  for (int r = 0; r < m.n; r++) {
    char caption[120];
    memcpy(caption, captions[r], sizeof caption);
    caption[119] = 0;
    maxlen = std::max(maxlen, normtext_tomy(static_cast<const char *>(caption), &m.glyphs[120 * r]));
  }
  return maxlen;
}

int run_menu(const menu_look &look, short n, const short *flags, const char (*captions)[120], const char *title,
             short x, short y) {
  if (n < 1 || bgi_quit_requested()) return result_cancelled;   // nothing to choose, or the program is quitting
  modal_window window({.font = look.caption_font, .arrow_at_close = false});

  menu m{look, n, flags, std::vector<mytext>(static_cast<size_t>(n) * 120)};
  const int maxlen = convert_captions(m, captions);
  const int w = look.caption_font == 14 ? maxlen * 2 * myfont_wid[14] / 3 : maxlen * myfont_wid[0];
  m.W = menu_width(w);
  if (!window.screen.reserve(m.W, n * ROW_H + 39)) {
    information(msg::no_memory, nullptr, nullptr);
    return result_failed;
  }

  m.py = static_cast<uint16_t>(y);
  while (m.py + n * ROW_H + 38 > info.bottom - 1 && m.py > info.top) m.py--;
  m.px = x;
  while (m.px + m.W > info.right) m.px--;
  window.screen.grab(m.px, m.py);
  m.draw(reinterpret_cast<const mytext *>(title));

  menu_loop loop{m};
  return modal_loop(loop, {.cancel = result_cancelled});
}

}   // namespace

/*=== the width rule ===*/

int menu_width(int text_width) { return text_width <= 233 ? 250 : text_width <= 500 ? text_width + 8 : 492; }

/*=== the two variants ===*/

int fastmenu_show_opt(short n, const short *flags, const char (*captions)[120], const char *title, short x, short y) {
  return run_menu(OPT_LOOK, n, flags, captions, title, x, y);
}

int fastmenu_show(short n, const char (*captions)[120], const char *title, short x, short y) {
  return run_menu(PLAIN_LOOK, n, nullptr, captions, title, x, y);
}

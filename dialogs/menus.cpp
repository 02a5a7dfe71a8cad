// Pop-up menus: a modal list of one-line entries under a title bar, moved to
// lie inside the window; a highlight follows the pointer or the arrow keys.
#include <cstdlib>
#include <cstring>
#include <vector>
#include "dialogs/dialogs.h"
#include "dialogs/message_box.h"
#include "model/program.h"
#include "model/expect.h"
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
  int frame_colour;           // standard colour of the frame lines
  rgb_triple title_ink;
  rgb_triple row_area;
  row_look rest, hl, pressed;            // enabled entries
  row_look rest_off, hl_off, pressed_off;  // disabled entries
};

// fastmenu_show_opt: the main menu and the days-of-notice choices.
constexpr menu_look OPT_LOOK = {
    14, BLACK, {240, 240, 240}, {68, 70, 71},
    {{255, 255, 255}, {68, 70, 71}},   // at rest
    {{50, 0, 0}, {170, 170, 0}},       // highlighted
    {{255, 0, 0}, {0, 130, 0}},        // chosen
    {{40, 120, 130}, {68, 70, 71}},    // disabled at rest
    {{40, 120, 130}, {68, 70, 71}},    // disabled highlighted: no visible change
    {{40, 120, 130}, {50, 0, 0}},      // disabled chosen
};

// fastmenu_show: the notes editor's web-link choices; no disabled entries.
constexpr menu_look PLAIN_LOOK = {
    0, MAGENTA, {255, 0, 135}, {100, 100, 100},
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
  const short *flags;            // nullptr: every entry enabled
  std::vector<mytext> glyphs;    // n captions of 120 bytes, converted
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
                         static_cast<uint16_t>(R - 9), static_cast<uint16_t>(py + 20), &look.title_ink,
                         &TITLE_BAR);
    _bareacls(lx(), lty(), lrx(), lend(), &look.row_area);
    for (int r = 0; r < n; r++) draw_row(r, row_state::rest);
    refresh();
  }
};

/*=== the modal loop ===*/

int run_menu(const menu_look &look, short n, const short *flags, const char (*captions)[120],
             const char *title, short x, short y) {
  if (n < 1 || bgi_quit_requested()) return -2;   // nothing to choose, or the program is quitting
  glyph_record *const kept_font = gouv;
  gouv = myfont[look.caption_font];

  menu m{look, n, flags, std::vector<mytext>(static_cast<size_t>(n) * 120)};
  int maxlen = 0;
  for (int r = 0; r < n; r++) {
    char caption[120];
    memcpy(caption, captions[r], sizeof caption);
    caption[119] = 0;
    int len = normtext_tomy(static_cast<const char *>(caption), &m.glyphs[120 * r]);
    if (len > maxlen) maxlen = len;
  }
  const int w = look.caption_font == 14 ? maxlen * 2 * myfont_wid[14] / 3 : maxlen * myfont_wid[0];
  m.W = menu_width(w);

  block_ptr save(static_cast<unsigned char *>(block_alloc(imagesize(0, 0, m.W - 1, n * ROW_H + 38))));
  if (!save) {
    information(2 - keyb_gr, nullptr, nullptr);
    gouv = kept_font;
    return -1;
  }

  m.py = static_cast<uint16_t>(y);
  while (m.py + n * ROW_H + 38 > info.bottom - 1 && m.py > info.top) m.py--;
  m.px = x;
  while (m.px + m.W > info.right) m.px--;
  getimage(m.px, m.py, m.rx(), m.by(), save.get());
  m.draw(reinterpret_cast<const mytext *>(title));

  int cur = NO_ROW, hl = NO_ROW;
  int key_choice = -1, result = -1;
  bool outside = true, seen_motion = false;
  int last_x = 0, last_y = 0;
  for (bool done = false; !done;) {
    if (!bgi_waitevent(&sdlev)) continue;
    switch (sdlev.type) {
      case SDL_QUIT:   // cancelled; the request stays for the caller
        result = -2, done = true;
        break;
      case SDL_KEYDOWN: {
        SDL_Scancode sc = sdlev.key.keysym.scancode;
        if (sc == SDL_SCANCODE_RETURN) {
          if (key_choice >= 0) result = key_choice, done = true;
        } else if (sc == SDL_SCANCODE_ESCAPE) {
          result = -2, done = true;
        } else if (sc == SDL_SCANCODE_DOWN || sc == SDL_SCANCODE_UP) {
          const bool both_rows = cur != NO_ROW && hl != NO_ROW;
          if (sc == SDL_SCANCODE_DOWN)
            cur = both_rows && cur < n - 1 ? cur + 1 : 0;
          else
            cur = both_rows && cur != 0 ? cur - 1 : n - 1;
          if (hl != NO_ROW) m.draw_row(hl, row_state::rest);
          key_choice = cur;
          m.draw_row(cur, row_state::hl);
          refresh();
          hl = cur;
        }
        break;
      }
      case SDL_MOUSEMOTION: {
        const int mx = sdlev.motion.x, my = sdlev.motion.y;
        last_x = mx, last_y = my, seen_motion = true;
        if (mx < info.left || my < info.top) break;
        if (mx <= m.lx() || mx >= m.lrx() || my <= m.lty() || my >= m.lend()) {
          if (hl != NO_ROW) {
            m.draw_row(hl, row_state::rest);
            refresh();
            hl = NO_ROW;
          }
          if (!outside) {
            outside = true;
            bgi_set_cursor(CURSOR_ARROW);
          }
        } else {
          outside = false;
          key_choice = -1;
          cur = (my - m.lty()) / ROW_H;
          if (cur != hl) {
            bgi_set_cursor(CURSOR_HAND);
            if (hl != NO_ROW) m.draw_row(hl, row_state::rest);
            m.draw_row(cur, row_state::hl);
            refresh();
            hl = cur;
          }
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN: {
        const int bx = sdlev.button.x, by = sdlev.button.y;
        if (sdlev.button.button == SDL_BUTTON_RIGHT) {
          result = -2, done = true;
        } else if (sdlev.button.button == SDL_BUTTON_LEFT) {
          if (bx < m.px || bx > m.rx() || by < m.py || by > m.by()) {
            result = -2, done = true;
          } else if (seen_motion && abs(bx - last_x) <= 35 && abs(by - last_y) <= 35 && hl != NO_ROW &&
                     cur == hl) {
            // a click counts only near where the pointer was last seen moving
            bgi_set_cursor(CURSOR_HAND);
            m.draw_row(hl, row_state::pressed);
            refresh();
            result = hl, done = true;
          }
        }
        break;
      }
      case SDL_WINDOWEVENT:
        hide_help(hdhlpxt, hdhlpyt);
        refresh();
        break;
      default:
        bgi_set_cursor(CURSOR_ARROW);
        break;
    }
  }

  if (!bgi_quit_requested()) bgi_drain_presses(&sdlev, BGI_RELEASE_WAIT_MS);   // the release of the choosing press
  putimage(m.px, m.py, save.get(), COPY_PUT);
  save.reset();
  refresh();
  gouv = kept_font;
  return result;
}

}  // namespace

/*=== the width rule ===*/

int menu_width(int text_width) { return text_width <= 233 ? 250 : text_width <= 500 ? text_width + 8 : 492; }

/*=== the two variants ===*/

int fastmenu_show_opt(short n, const short *flags, const char (*captions)[120], const char *title,
                      short x, short y) {
  return run_menu(OPT_LOOK, n, flags, captions, title, x, y);
}

int fastmenu_show(short n, const char (*captions)[120], const char *title, short x, short y) {
  return run_menu(PLAIN_LOOK, n, nullptr, captions, title, x, y);
}

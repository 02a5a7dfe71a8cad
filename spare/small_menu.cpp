// The small pop-up menu `smmenu_show`: a title bar with a move icon, up to
// 15 entries and an OK icon. A choice takes two steps: an entry is marked
// (a click, Return) and then confirmed (the OK icon, Return again, a double
// click); Escape cancels.
#include <algorithm>
#include <cstring>
#include <vector>
#include "dialogs/dialogs.h"
#include "dialogs/modal_loop.h"
#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "spare/spare.h"
#include "spare/window_parts.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/render.h"
#include "toolkit/rubber.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

namespace {

/*=== looks and sizes ===*/

constexpr int MAX_ENTRIES = 15;
constexpr int ENTRY_BYTES = 100;   // an entry's glyphs and its 255
constexpr int CAPTION_BYTES = 120;
constexpr int ROW_H = 20;
constexpr int FONT = 0;
// One value stands for "no row" in the selection fields and for a result, so confirming with
// nothing marked returns result_failed without a test of its own.
constexpr int NONE = result_failed;
constexpr int FRAME_COLOUR = MAGENTA;

constexpr rgb_triple TITLE_BAR = {35, 81, 36};
constexpr rgb_triple TITLE_INK = {255, 0, 135};

struct look {
  rgb_triple row, ink;
};
constexpr look NORMAL = {{100, 100, 100}, {0, 0, 0}};
constexpr look HIGHLIGHT = {{168, 224, 0}, {0, 0, 255}};
constexpr look MARKED = {{0, 30, 232}, {255, 0, 0}};

uint16_t u16(int v) { return static_cast<uint16_t>(v); }

/*=== the menu ===*/

struct small_menu {
  int n = 0;
  std::vector<mytext> entries;   // n slots of ENTRY_BYTES
  const mytext *title = nullptr;
  int x = 0, y = 0, W = 0;

  // The edges are worked out from x, y, W and n at each call, so a new corner shifts them all
  // together. With n = 5, B() is y + 169, which makes the 170 lines that smmenu_show reserves.
  int R() const { return x + W - 1; }
  int B() const { return y + ROW_H * n + 69; }
  int L() const { return x + 9; }
  int Q() const { return R() - 9; }
  int T() const { return y + 28; }
  int ok_x() const { return R() - 46; }
  int ok_y() const { return B() - 42; }

  screen_save *under = nullptr;   // the window's screen save, which follows a move
  hover_icon hand;   // the move icon
  ok_icon ok;

  // selection
  int highlighted = NONE;   // drawn highlighted or marked
  int current = NONE;   // last set by the pointer over the list or by Up/Down
  int keyboard = NONE;   // last reached with Up/Down
  int marked = NONE;   // what a confirmation returns
  int previous = NONE;   // a second single click on it unmarks it

  // pointer
  bool arrow_shown = true;
  press_reach reach{WINDOW_CLICK_REACH};

  const mytext *entry(int i) const { return &entries[ENTRY_BYTES * static_cast<size_t>(i)]; }

  // the loop's handlers (events)
  modal_step on_motion(const SDL_MouseMotionEvent &e);
  modal_step on_press(const SDL_MouseButtonEvent &b);
  modal_step on_key(const SDL_KeyboardEvent &k);
  modal_step on_window(const SDL_WindowEvent &);
  modal_step on_other(const SDL_Event &);
};

// The captions as glyphs, each cut to 99; the widest entry's glyph count.
int convert_entries(small_menu &m, const char (*captions)[CAPTION_BYTES]) {
  // Each slot starts full of end marks, so a caption cut to 99 glyphs still has one after it in
  // its 100 bytes.
  m.entries.assign(ENTRY_BYTES * static_cast<size_t>(m.n), MY_END);
  int widest = 0;
  for (int i = 0; i < m.n; i++) {
    char caption[CAPTION_BYTES];
    memcpy(caption, captions[i], sizeof caption);
    caption[CAPTION_BYTES - 1] = 0;   // a caption that fills its slot ends there
    mytext glyphs[CAPTION_BYTES];
    normtext_tomy(static_cast<const char *>(caption), glyphs);
    widest = std::max(widest, mystrcpy_lim(&m.entries[ENTRY_BYTES * static_cast<size_t>(i)], glyphs, ENTRY_BYTES - 1));
  }
  return widest;
}

void draw_entry(const small_menu &m, int i, const look &l) {
  const int top = m.T() + ROW_H * i;
  _outmystr_center_col(FONT, m.entry(i), u16(m.L() + 1), u16(top), u16(m.Q() - 1), u16(top + ROW_H), &l.ink, &l.row);
}

// Fills all 20 lines of the row before the caption goes on; row 2 takes T() + 40 to T() + 59, so
// its neighbours keep their looks.
void draw_row(const small_menu &m, int i, const look &l) {
  const int top = m.T() + ROW_H * i;
  _bareacls(m.L() + 1, top, m.Q() - 1, top + ROW_H - 1, &l.row);
  draw_entry(m, i, l);
}

// Takes either look off the row but leaves marked alone and does not refresh: the caller clears
// the mark where needed and refreshes once after its own drawing.
void unhighlight(small_menu &m) {
  if (m.highlighted == NONE) return;
  draw_row(m, m.highlighted, NORMAL);
  m.highlighted = NONE;
}

void draw_title_and_list(const small_menu &m) {
  _puticon(m.x + 1, m.y + 1, m.hand.image.get());
  _outmystr_center_col(FONT, m.title, u16(m.L()), u16(m.y + 2), u16(m.Q()), u16(m.y + 20), &TITLE_INK, &TITLE_BAR);
  _bareacls(m.L(), m.T(), m.Q(), m.T() + ROW_H * m.n, &NORMAL.row);
  _bareacls(m.L(), m.T() + ROW_H * m.n + 2, m.Q(), m.B() - 9, &WINDOW_STRIP);
}

void draw_entries_and_ok(const small_menu &m) {
  for (int i = 0; i < m.n; i++) draw_entry(m, i, NORMAL);
  setcolor(FRAME_COLOUR);
  line(m.L(), m.T() + ROW_H * m.n + 1, m.Q(), m.T() + ROW_H * m.n + 1);
  _puticon(m.ok_x(), m.ok_y(), m.ok.image.get());
  refresh();
}

/*=== icons under the pointer ===*/

void clear_hand(small_menu &m) { m.hand.clear(m.x + 1, m.y + 1); }
void clear_ok(small_menu &m) { m.ok.clear(m.ok_x(), m.ok_y()); }

void hand_cursor(small_menu &m) {
  bgi_set_cursor(CURSOR_HAND);
  m.arrow_shown = false;
}

void arrow_cursor(small_menu &m) {
  bgi_set_cursor(CURSOR_ARROW);
  m.arrow_shown = true;
}

modal_step confirm(small_menu &m) {
  m.ok.press(m.ok_x(), m.ok_y());
  return modal_step::answer(m.marked);
}

/*=== events ===*/

modal_step small_menu::on_motion(const SDL_MouseMotionEvent &e) {
  small_menu &m = *this;
  const int px = e.x, py = e.y;
  m.reach.moved(px, py);
  if (px < info.left || py < info.top) return modal_step::go_on();

  if (inside(px, py, m.L(), m.T(), m.Q(), m.T() + ROW_H * m.n + 1)) {
    // The pointer takes over from the arrow keys here, so a later Return no longer falls back to
    // the row they reached.
    m.keyboard = NONE;
    if (m.hand.lit) clear_hand(m);
    else clear_ok(m);
    // Gives 0 to n - 1 on the entries, but the area goes on to the separator: with n = 5 a pointer
    // at T() + 100 gives 5, which must not reach draw_row.
    m.current = (py - m.T()) / ROW_H;
    // current goes on following the pointer while highlighted stays on the marked row; on_press
    // compares the two to ignore presses on other rows.
    if (m.marked != NONE) {   // the mark holds the highlight where it is
      if (m.current == m.highlighted) hand_cursor(m);
      else arrow_cursor(m);
      return modal_step::go_on();
    }
    if (m.current == m.n) {   // below the last entry
      if (m.highlighted != NONE) {
        unhighlight(m);
        refresh();
        arrow_cursor(m);
      }
    } else if (m.current != m.highlighted) {
      hand_cursor(m);
      // The old row must go back to normal before highlighted is set, since unhighlight finds its
      // row there and resets it to NONE.
      unhighlight(m);
      draw_row(m, m.current, HIGHLIGHT);
      refresh();
      m.highlighted = m.current;
    }
    return modal_step::go_on();
  }
  // A marked row keeps its look when the pointer leaves, so the choice still shows on the way to
  // the OK icon.
  if (m.highlighted != NONE && m.marked == NONE) {
    unhighlight(m);
    refresh();
  }
  // Tested after the list, which wins where the two overlap: with n = 5 the icon starts at y + 127
  // and the list area ends at y + 129.
  if (inside(px, py, m.ok_x(), m.ok_y(), m.R() - 11, m.B() - 9)) {
    clear_hand(m);
    if (!m.ok.lit) {
      m.ok.hover(m.ok_x(), m.ok_y());
      hand_cursor(m);
    }
    return modal_step::go_on();
  }
  clear_ok(m);
  if (inside(px, py, m.x, m.y - 1, m.x + 18, m.y + 19)) {
    if (!m.hand.lit) {
      hand_cursor(m);
      m.hand.light(m.x + 1, m.y + 1, keyb_gr == 1 ? " Μετακίνηση παραθύρου " : " Move the window ", m.x, m.y + 19);
    }
    return modal_step::go_on();
  }
  clear_hand(m);
  if (!m.arrow_shown) arrow_cursor(m);
  return modal_step::go_on();
}

modal_step small_menu::on_press(const SDL_MouseButtonEvent &b) {
  small_menu &m = *this;
  hide_tooltip();
  if (b.button != SDL_BUTTON_LEFT || !m.reach.counts(b.x, b.y)) return modal_step::go_on();
  if (m.highlighted != NONE && !m.hand.lit && !m.ok.lit) {
    if (m.current != m.highlighted) return modal_step::go_on();
    bgi_set_cursor(CURSOR_HAND);
    m.marked = m.highlighted;
    // After a click marks row 2, previous is 2 as well, so the next single click on it ends here.
    // The second press of a double click carries clicks == 2, passes this test and goes on to
    // confirm.
    if (m.marked == m.previous && b.clicks == 1) {   // a second single click takes the mark away
      m.marked = m.previous = NONE;
      unhighlight(m);
      refresh();
      return modal_step::go_on();
    }
    draw_row(m, m.marked, MARKED);
    m.previous = m.marked;
    refresh();
    if (b.clicks >= 2) return confirm(m);
  } else if (m.ok.lit) {
    return confirm(m);
  } else if (m.hand.lit) {
    move_window_image(m.x, m.y, m.R(), m.B(), *m.under);   // selection, hover and looks stay as they were
  }
  return modal_step::go_on();
}

void on_up_down(small_menu &m, bool down) {
  if (m.hand.lit) clear_hand(m);
  else clear_ok(m);
  // Wraps at both ends and copes with current == n, left by a pointer below the last entry: with n
  // = 5, Down from 4 or 5 gives 0, and Up from 0 or 5 gives 4.
  if (down) m.current = m.current == NONE || m.current >= m.n - 1 ? 0 : m.current + 1;
  else m.current = m.current == NONE || m.current == 0 ? m.n - 1 : m.current - 1;
  // Happens, for instance, when the mark is on 2, the pointer has moved to 1 and Down gives 2. An
  // unmarked row already has its look; a marked one loses the mark and is drawn again below as
  // highlighted.
  if (m.current == m.highlighted) {
    if (m.marked == NONE) return;
    m.marked = m.previous = NONE;
    unhighlight(m);
    refresh();
  }
  unhighlight(m);
  m.keyboard = m.current;
  m.marked = m.previous = NONE;
  draw_row(m, m.current, HIGHLIGHT);
  refresh();
  m.highlighted = m.current;
}

modal_step small_menu::on_key(const SDL_KeyboardEvent &k) {
  small_menu &m = *this;
  hide_tooltip();
  switch (k.keysym.scancode) {
    case SDL_SCANCODE_RETURN: {
      // Return confirms a mark, and also confirms when there is no row to mark. Otherwise it marks
      // the highlighted row or, once the pointer has left the list, the row last reached with the
      // arrows.
      if (m.marked != NONE || (m.highlighted == NONE && m.keyboard == NONE)) return confirm(m);
      const int row = m.highlighted != NONE ? m.highlighted : m.keyboard;
      m.keyboard = m.highlighted = m.marked = m.previous = row;
      draw_row(m, row, MARKED);
      refresh();
      break;
    }
    case SDL_SCANCODE_ESCAPE: return modal_step::close();
    case SDL_SCANCODE_DOWN: on_up_down(m, true); break;
    case SDL_SCANCODE_UP: on_up_down(m, false); break;
    // Dropping the mark makes the next Return mark the row again instead of confirming it.
    default: m.marked = m.previous = NONE; break;   // the row keeps its look
  }
  return modal_step::go_on();
}

modal_step small_menu::on_window(const SDL_WindowEvent &) {
  hide_tooltip();
  refresh();
  return modal_step::go_on();
}

modal_step small_menu::on_other(const SDL_Event &) {
  arrow_cursor(*this);
  return modal_step::go_on();
}

// The window wiped and the screen put back; its icons freed.
void close_menu(small_menu &m, modal_window &window) {
  hide_tooltip();
  drain_press();
  window.close();
  m.hand.image.reset(), m.ok.image.reset();
}

}   // namespace

int smmenu_show(int16_t n, const char (*captions)[120], const mytext *title, int16_t x, int16_t y) {
  if (n < 1 || n > MAX_ENTRIES) return NONE;
  if (bgi_quit_requested()) return result_cancelled;
  modal_window window({.font = FONT, .arrow_at_close = false});
  small_menu m;
  m.n = n;
  m.title = title;
  m.W = menu_width(convert_entries(m, captions) * myfont_wid[FONT]);
  if (!window.screen.reserve(m.W, ROW_H * n + 70)) {
    report_message(msg::no_memory, nullptr, nullptr);
    return NONE;
  }
  // The corner moves one pixel at a time until the bottom is 30 lines above info.bottom and the
  // right edge is inside info.right. It stops at info.top and info.left, so a window too large for
  // the screen runs over the bottom or right.
  m.x = x, m.y = y;
  while (m.B() > info.bottom - 30 && m.y > info.top) m.y--;
  while (m.x + m.W > info.right && m.x > info.left) m.x--;

  // Saved at the final corner and before any drawing, as this is what closing puts back.
  window.screen.grab(m.x, m.y);
  window.close_wipe = bkxr;
  m.under = &window.screen;
  draw_window_frame(m.x, m.y, m.R(), m.B(), TITLE_BAR);
  m.hand.image = load_program_icon("ICD/hand_17.ico");
  if (m.hand.image) {
    draw_title_and_list(m);
    m.ok.image = load_program_icon("ICD/Sym_OK_35.ico");
  }
  int result = NONE;
  // The window is already partly drawn at this point, so a missing icon does not return early but
  // goes on to close_menu, with result still NONE.
  if (!m.hand.image || !m.ok.image) {
    report_message(msg::no_memory, nullptr, nullptr);
  } else {
    draw_entries_and_ok(m);
    result = modal_loop(m, {.cancel = result_cancelled, .newest_motion = true, .drain_closing_press = false});
  }
  close_menu(m, window);
  return result;
}

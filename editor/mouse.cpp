// The notes editor's mouse: hovered looks and tooltips of the title-bar
// icons and the toolbar's close and resize slots, the system pointer by
// place, the wheel, and the left button -- the toolbar, the title-bar tools,
// the move icon, a press outside (closes), the scroll bar (pages, or a thumb
// drag) and the text, where a press places the cursor, a drag marks a block
// and a double click marks a paragraph.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include "dialogs/modal_loop.h"
#include "editor/notes_state.h"
#include "model/colours.h"
#include "model/expect.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

namespace {

enum toolbar_slot { SLOT_LAYOUT = 0, SLOT_CAPS = 1, SLOT_OVERWRITE = 2, SLOT_CLOSE = 3, SLOT_RESIZE = 4 };

constexpr int WHEEL_LINES = 3;   // lines a wheel step scrolls, at most the visible ones

// The toolbar slots' hovered look: their image pixels greener and bluer.
constexpr int SLOT_TINT_GREEN = 20, SLOT_TINT_BLUE = 60;
constexpr int SLOT_ROWS_FIRST = 4, SLOT_ROWS_LAST = 30;   // image rows of the tinted slots
constexpr int CLOSE_COLS_FIRST = 136, CLOSE_COLS_LAST = 177;
constexpr int RESIZE_COLS_FIRST = 182, RESIZE_COLS_LAST = 222;

/*=== the hoverable controls ===*/

// One control: the zone that hovers it (exclusive bounds), what shows its
// hovered look, and its tooltip.
struct hover_spot {
  editor_control id;
  int x1, x2, y1, y2;   // hovered while x1 < mx < x2 and y1 < my < y2
  const uint32_t *icon;   // a title-bar icon drawn inverted; nullptr for a toolbar slot
  int look_x, look_y;   // where the icon stands, or the slot's saved look
  int tip_x, tip_y;
  const char *greek, *english;
};

// The search icon's tooltip names the present search sample (at most 20
// bytes of it).
std::string search_tooltip(bool greek) {
  char sample[21];
  mytext_tonorm(normdeigma, sample, 20);
  return greek ? text_printf("Αριστ. κλικ : Αναζήτηση [%s] - Δεξί κλικ : Εισαγωγή του προς αναζήτηση δείγματος", sample)
               : text_printf("Left Click : Search [%s] - Right Click : Input text sample for searching", sample);
}

// The seven controls in the order the pointer is tested against them.
std::array<hover_spot, 7> hover_spots(const notes_session &s) {
  const int L = s.L, T = s.T, R = s.R, B = s.B, tx = s.toolbar_x, ty = s.toolbar_y;
  return {{
      {editor_control::move, L + 1, L + 19, T, T + 21, s.move_icon.get(), L + 1, T + 1, L + 1, T + 31,
       "Μετακίνηση Παραθύρου", "Move Window"},
      {editor_control::stats, R - 19, R, T, T + 21, s.stats_icon.get(), R - 18, T + 1, R - 19, T + 31,
       "Γενικά στοιχεία για το κείμενο", "General info for the text"},
      {editor_control::search, R - 37, R - 19, T, T + 21, s.search_icon.get(), R - 36, T + 1, R - 19, T + 31, nullptr,
       nullptr},   // built when shown
      {editor_control::font, R - 55, R - 37, T, T + 21, s.font_icon.get(), R - 54, T + 1, R - 55, T + 31,
       "Επιλογή Γραμματοσειράς (προσωρινή χρήση)", "Choose Font (temporary use)"},
      {editor_control::link, L + 19, L + 38, T, T + 21, s.link_icon.get(), L + 19, T + 1, L + 20, T + 31,
       "Επιλεγμένο κείμενο ως διαδικτυακός σύνδεσμος", "Selected text as a WEB link"},
      {editor_control::close, tx + 135, tx + 180, B + 2, B + 35, nullptr, tx + CLOSE_COLS_FIRST, ty + SLOT_ROWS_FIRST,
       tx + 135, B + 36, "Kλείσιμο παραθύρου", "Close window"},   // a Latin K, as the caption always had it
      {editor_control::resize, tx + 182, R, B + 2, B + 35, nullptr, tx + RESIZE_COLS_FIRST, ty + SLOT_ROWS_FIRST,
       tx + 182, B + 36, "Αλλαγή Διαστάσεων", "Change Dimensions"},
  }};
}

const hover_spot *spot_at(const std::array<hover_spot, 7> &spots, int mx, int my) {
  for (const hover_spot &h : spots)
    if (h.x1 < mx && mx < h.x2 && h.y1 < my && my < h.y2) return &h;
  return nullptr;
}

// The toolbar image's columns first..last, rows 4..30, greener and bluer.
void tint_slot(const notes_session &s, int first, int last) {
  const uint32_t *img = s.toolbar_image.get();
  if (!img || img[0] <= static_cast<uint32_t>(last) || img[1] <= SLOT_ROWS_LAST) return;
  for (int row = SLOT_ROWS_FIRST; row <= SLOT_ROWS_LAST; row++)
    for (int col = first; col <= last; col++) {
      const uint32_t p = img[2 + static_cast<size_t>(row) * img[0] + col];
      setcolor(COLOR((p >> 16) & 255, ((p >> 8) & 255) + SLOT_TINT_GREEN, (p & 255) + SLOT_TINT_BLUE));
      _putpixel(s.toolbar_x + col, s.toolbar_y + row);
    }
  refresh();
}

void draw_hovered_look(const notes_session &s, const hover_spot &h) {
  if (h.icon) {
    putNOTicon(h.look_x, h.look_y, h.icon);
  } else if (h.id == editor_control::close) {
    tint_slot(s, CLOSE_COLS_FIRST, CLOSE_COLS_LAST);
  } else {
    tint_slot(s, RESIZE_COLS_FIRST, RESIZE_COLS_LAST);
  }
}

void draw_normal_look(const notes_session &s, const hover_spot &h) {
  if (h.icon) {
    puticon(h.look_x, h.look_y, h.icon);
    return;
  }
  const block_ptr &save = h.id == editor_control::close ? s.close_save : s.resize_save;
  if (!save) return;
  putimage(h.look_x, h.look_y, save.get(), COPY_PUT);
  refresh();
}

void show_tooltip(notes_session &s, const hover_spot &h) {
  const bool greek = keyb_gr == 1;
  const std::string text = h.id == editor_control::search ? search_tooltip(greek) : greek ? h.greek : h.english;
  show_help(text.c_str(), static_cast<uint16_t>(h.tip_x), static_cast<uint16_t>(h.tip_y), &s.tip_x, &s.tip_y);
}

// The pointer where no control is: the hand over the layout flag (which
// switches only under the Greek language) and the scroll bar, the I-beam
// over the text, the arrow elsewhere.
int pointer_by_place(const notes_session &s, int mx, int my) {
  const int tx = s.toolbar_x;
  if (keyb_gr == 1 && tx + 2 < mx && mx < tx + 43 && s.B + 2 < my && my < s.B + 35) return CURSOR_HAND;
  if (s.scroll_shown && s.R + 2 < mx && mx < s.R + 13 && s.T + 21 < my && my < s.B - 1) return CURSOR_HAND;
  if (s.L + 1 < mx && mx < s.R - 1 && s.T + 21 < my && my < s.B - 1) return CURSOR_IBEAM;
  return CURSOR_ARROW;
}

/*=== wheel ===*/

void set_cursor_top_left(notes_session &s, int i) {
  notes_kept.cur = static_cast<uint16_t>(i);
  s.cur_x = s.text_area.left;
  s.cur_y = s.text_area.top;
}

// n lines back; the cursor goes to the start of the new top line.
void wheel_up(notes_session &s, int n) {
  notes_kept_state &k = notes_kept;
  if (k.cur == 0) return;
  hide_cursor(s);
  const int top = s.text_area.top;
  if (s.pos[0].y == top) {   // the text's first line is on top: to its start
    set_cursor_top_left(s, 0);
    return;
  }
  const int target = top - n * s.line_hei;
  int i = top_line_start(s, k.cur) - 1;   // the last glyph above the view
  while (i > 0 && s.pos[i - 1].y >= target) i--;
  shift_lines(s, (top - s.pos[i].y) / s.line_hei * s.line_hei);
  set_cursor_top_left(s, i);
  repaint_text(s, i);
}

// n lines on, unless the end of the text is in view: then to the end.
void wheel_down(notes_session &s, int n) {
  notes_kept_state &k = notes_kept;
  if (k.cur == k.ar) return;
  hide_cursor(s);
  if (s.pos[k.ar].y < s.lines_bottom) {
    k.cur = k.ar;
    s.cur_x = s.pos[k.ar].x;
    s.cur_y = s.pos[k.ar].y;
    return;
  }
  const int target = s.text_area.top + n * s.line_hei;
  int i = top_line_start(s, k.cur);
  while (s.pos[i].y < target) i++;   // the end lies at or below lines_bottom, so below target
  shift_lines(s, -n * s.line_hei);
  set_cursor_top_left(s, i);
  repaint_text(s, i);
}

/*=== drags ===*/

// One reading of a drag, from the event in sdlev: it and the motions queued
// behind it (and a release right behind them); the pointer follows each mouse
// event. true once the left button is released, or a quit was asked, which
// ends the drag as a release would and stays asked. Other events are
// dropped: keys typed while the button is held go nowhere.
bool take_reading(int &x, int &y) {
  for (;;) {
    if (sdlev.type == SDL_MOUSEMOTION) {
      x = sdlev.motion.x;
      y = sdlev.motion.y;
    } else if (sdlev.type == SDL_MOUSEBUTTONDOWN || sdlev.type == SDL_MOUSEBUTTONUP) {
      x = sdlev.button.x;
      y = sdlev.button.y;
    }
    if (sdlev.type == SDL_MOUSEBUTTONUP && sdlev.button.button == SDL_BUTTON_LEFT) return true;
    if (bgi_quit_requested()) return true;
    if (sdlev.type != SDL_MOUSEMOTION) return false;
    SDL_Event next;
    if (!bgi_peekevent(&next) || (next.type != SDL_MOUSEMOTION && next.type != SDL_MOUSEBUTTONUP)) return false;
    bgi_pollevent(&sdlev);
  }
}

// A drag on the modal-loop skeleton: every event, window events too, is a
// reading, after which step(x, y) acts on the pointer; the drag ends on the
// release, a quit (after one last step) or when step answers false.
template <typename Step>
struct drag_loop {
  int x, y;
  Step step;

  modal_step reading() {
    const bool released = take_reading(x, y);
    const bool more = step(x, y);
    return released || !more ? modal_step::close() : modal_step::go_on();
  }
  modal_step on_window(const SDL_WindowEvent &) { return reading(); }
  modal_step on_other(const SDL_Event &) { return reading(); }
  void on_quit() { step(x, y); }
};

template <typename Step>
void run_drag(int x, int y, Step step) {
  drag_loop<Step> drag{x, y, step};
  modal_loop(drag, {.drain_closing_press = false});
}

/*=== scroll bar ===*/

int thumb_middle(const notes_session &s) { return s.thumb_top + (s.thumb_bottom - s.thumb_top + 1) / 2; }

// The view moved by the thumb's displacement d in pixels, in whole lines,
// never past either end of the text. true when it moved (the cursor then
// stands at the start of the new top line, not yet repainted).
bool scroll_by_thumb(notes_session &s, int d) {
  notes_kept_state &k = notes_kept;
  const text_rect &a = s.text_area;
  const int lh = s.line_hei, track = a.bottom - a.top - 1;
  const int t = top_line_start(s, k.cur);
  if (d < 0) {
    if (k.cur == 0) return false;
    if (t == 0) {   // the first line is on top already
      k.cur = 0;
      return false;
    }
    int n = s.scroll_total / lh * -d / track;
    while (n > 0 && s.pos[0].y > a.top - n * lh) n--;
    if (n == 0) return false;
    shift_lines(s, n * lh);
    int i = t;
    while (i > 0 && s.pos[i - 1].y >= a.top) i--;
    k.cur = static_cast<uint16_t>(i);
    return true;
  }
  if (k.cur == k.ar || s.pos[k.ar].y < s.lines_bottom) return false;
  int n = s.scroll_total / lh * d / track;
  while (n > 0 && s.pos[k.ar].y < a.top + n * lh) n--;
  if (n == 0) return false;
  shift_lines(s, -n * lh);
  int i = t;
  while (s.pos[i].y < a.top) i++;
  k.cur = static_cast<uint16_t>(i);
  return true;
}

// Follows the pointer until the button is released; the thumb's middle is
// the grip. Ends early when the text no longer needs the bar.
void thumb_drag(notes_session &s, int press_y) {
  hide_cursor(s);
  int grip = thumb_middle(s);
  run_drag(0, press_y, [&s, &grip](int, int &y) {
    y = std::clamp(y, s.text_area.top, s.text_area.bottom);
    if (y == grip || !scroll_by_thumb(s, y - grip)) return true;
    s.cur_x = s.text_area.left;
    s.cur_y = s.text_area.top;
    repaint_text(s, notes_kept.cur);
    if (!s.scroll_shown) return false;
    grip = thumb_middle(s);
    return true;
  });
  clear_accents(s.keys);
  bgi_set_cursor(CURSOR_ARROW);
  s.cur_x = s.pos[notes_kept.cur].x;
  s.cur_y = s.pos[notes_kept.cur].y;
}

void scroll_bar_press(notes_session &s, int my) {
  bgi_set_cursor(CURSOR_HAND);
  if (my < s.thumb_top) cursor_key(s, SDL_SCANCODE_PAGEUP);
  else if (my > s.thumb_bottom) cursor_key(s, SDL_SCANCODE_PAGEDOWN);
  else thumb_drag(s, my);
}

/*=== text ===*/

// The y of the display line under my, or -1 for the partly shown line below
// the last whole one; a place below the text is on its last line.
int line_under(const notes_session &s, int my) {
  const int ly = s.text_area.top + s.line_hei * ((my - s.text_area.top) / s.line_hei);
  if (ly >= s.lines_bottom) return -1;
  return std::min(ly, s.pos[notes_kept.ar].y);
}

// The glyph whose left edge lies nearest to mx on the line at ly (the
// walk stops at the first distance that does not fall). The end position
// counts as a place; landing on it gives the last glyph, past_end true.
struct pointed {
  int glyph;
  bool past_end;
};
pointed glyph_under(const notes_session &s, int ly, int mx) {
  const int ar = notes_kept.ar;
  int i = top_line_start(s, notes_kept.cur);
  while (i < ar && s.pos[i].y < ly) i++;
  int best = 2 * s.text_area.right;
  while (i <= ar && s.pos[i].y == ly) {
    const int d = std::abs(s.pos[i].x - mx);
    if (d >= best) break;
    best = d;
    i++;
  }
  const int glyph = i - 1;
  return glyph >= ar ? pointed{ar - 1, true} : pointed{glyph, false};
}

bool inside_text_area(const notes_session &s, int x, int y) {
  const text_rect &a = s.text_area;
  return a.left <= x && x <= a.right && a.top <= y && y <= a.bottom;
}

// A block marked by dragging: anchor A and a moving end E, forward (A first)
// or backward (A last). Only the glyphs that enter or leave it are painted.
struct drag_block {
  int anchor;
  bool marked = false, forward = true;
  int end = 0;
};

void paint_span(const notes_session &s, int first, int last, bool on) { paint_cells(s, first, last, on ? slxr : bkxr); }

void drag_to(const notes_session &s, drag_block &b, int P) {
  const int A = b.anchor;
  if (!b.marked) {
    if (P == A) return;
    b.marked = true;
    b.forward = P > A;
    b.end = P;
    paint_span(s, std::min(A, P), std::max(A, P), true);
    return;
  }
  const int E = b.end;
  if (P == E) return;
  if (P == A) {
    paint_span(s, std::min(A, E), std::max(A, E), false);
    b.marked = false;
    return;
  }
  if (b.forward != (P > A)) {   // across the anchor: the block turns round
    paint_span(s, std::min(A, E), std::max(A, E), false);
    b.forward = P > A;
    b.end = P;
    paint_span(s, std::min(A, P), std::max(A, P), true);
    return;
  }
  if (b.forward) {
    if (P > E) paint_span(s, E + 1, P, true);
    else paint_span(s, P + 1, E, false);
  } else {
    if (P < E) paint_span(s, P, E, true);
    else paint_span(s, E, P - 1, false);
  }
  b.end = P;
}

// The drag after a single press on glyph A, until the button is released.
void drag_select(notes_session &s, int A) {
  drag_block b{A};
  run_drag(0, 0, [&s, &b](int x, int y) {
    if (!inside_text_area(s, x, y)) return true;
    const int ly = line_under(s, y);
    if (ly >= 0) drag_to(s, b, glyph_under(s, ly, x).glyph);
    return true;
  });
  if (b.marked)
    notes_kept.vam = {1, static_cast<uint16_t>(std::min(A, b.end)), static_cast<uint16_t>(std::max(A, b.end))};
}

// A double click: the paragraph of glyph A, with its closing line break.
// Returns the start of A's display line, or -1 when nothing was marked (an
// empty line, a one-glyph paragraph at the end of the text).
int mark_paragraph(notes_session &s, int A) {
  const mytext *t = s.text;
  int line = A;
  while (s.pos[line].x != s.text_area.left) line--;
  int j = line;
  while (j != 0 && t[j] != MY_NEWLINE) j--;
  const int first = j == 0 ? 0 : j + 1;
  int q = line;
  while (t[q] < MY_NEWLINE) q++;
  const int last = t[q] == MY_NEWLINE ? q : notes_kept.ar - 1;
  if (last <= first) return -1;
  notes_kept.vam = {1, static_cast<uint16_t>(first), static_cast<uint16_t>(last)};
  hide_cursor(s);
  mark_block(s);
  return line;
}

void text_press(notes_session &s, const SDL_MouseButtonEvent &press) {
  notes_kept_state &k = notes_kept;
  clear_accents(s.keys);
  drop_block(s);
  drop_hits(s);
  k.cur_ghost = 0;
  if (k.ar == 0) return;
  const int ly = line_under(s, press.y);
  if (ly < 0) return;
  hide_cursor(s);
  const pointed A = glyph_under(s, ly, press.x);
  int cur = A.glyph;
  if (press.clicks >= 2) {
    cur = mark_paragraph(s, A.glyph);
    if (cur < 0) return;
  } else {
    drag_select(s, A.glyph);
  }
  if (k.vam.flag == 1) {
    if (press.clicks < 2) cur = k.vam.first;
    s.block_marks[0] = s.block_marks[1] = -1;   // a pending Block Start is forgotten
    k.pre_cur = static_cast<uint16_t>(top_line_start(s, k.vam.first));
  } else if (A.past_end && cur == k.ar - 1) {
    cur = k.ar;
  }
  k.cur = static_cast<uint16_t>(cur);
  s.cur_x = s.pos[cur].x;
  s.cur_y = s.pos[cur].y;
}

/*=== toolbar ===*/

notes_end toolbar_press(notes_session &s, int mx) {
  switch ((mx - s.toolbar_x) / TOOLBAR_SLOT) {
    case SLOT_LAYOUT:
      if (keyb_gr != 1) break;
      set_layout(s, !s.keys.greek);
      clear_accents(s.keys);
      draw_layout_flag(s);   // shows with the next refresh
      break;
    case SLOT_CLOSE:
      if (inp_mem_ghost) notes_kept.cur_ghost = 0;
      return notes_end::close_wiped;
    case SLOT_RESIZE: return notes_end::reopen_resize;
    default: break;   // the lamps
  }
  return notes_end::stay;
}

// The hovered control's normal look back, its flag cleared, the tooltip hidden.
void unhover(notes_session &s) {
  if (s.hovered == editor_control::none) return;
  for (const hover_spot &h : hover_spots(s))
    if (h.id == s.hovered) draw_normal_look(s, h);
  s.hovered = editor_control::none;
  hide_tooltip(s);
}

bool is_title_tool(editor_control c) {
  return c == editor_control::stats || c == editor_control::search || c == editor_control::font ||
         c == editor_control::link;
}

}   // namespace

/*=== hover ===*/

void hide_tooltip(const notes_session &s) {
  if (mem_small) hide_help(s.tip_x, s.tip_y);
}

void notes_motion(notes_session &s, int mx, int my) {
  const auto spots = hover_spots(s);
  const hover_spot *h = spot_at(spots, mx, my);
  if (!h) {
    unhover(s);
    hide_tooltip(s);
    bgi_set_cursor(pointer_by_place(s, mx, my));
    return;
  }
  if (s.hovered == h->id) return;   // drawn already: further motion draws nothing
  unhover(s);
  bgi_set_cursor(CURSOR_HAND);
  s.hovered = h->id;
  draw_hovered_look(s, *h);
  show_tooltip(s, *h);
}

/*=== wheel ===*/

void notes_wheel(notes_session &s, int dy) {
  hide_tooltip(s);
  if (dy == 0) return;
  clear_accents(s.keys);
  const int n = std::min(WHEEL_LINES, s.vis_lines);
  if (dy > 0) wheel_up(s, n);
  else wheel_down(s, n);
}

/*=== left button ===*/

notes_end notes_left_press(notes_session &s, const SDL_MouseButtonEvent &press) {
  const int mx = press.x, my = press.y;
  if (s.toolbar_x < mx && mx < s.R && s.B - 1 < my && my < s.B + 35) return toolbar_press(s, mx);
  // A title-bar tool acts only while it shows its hovered look.
  if (is_title_tool(s.hovered)) return title_tool_press(s);
  if (s.L + 1 < mx && mx < s.L + 19 && s.T < my && my < s.T + 21) return notes_end::reopen_move;
  if (mx < s.L || mx > s.R + 13 || my < s.T + 1 || my > s.B) return notes_end::close;
  if (s.scroll_shown && s.R + 2 < mx && mx < s.R + 13 && s.T + 21 < my && my < s.B - 1) {
    scroll_bar_press(s, my);
    return notes_end::stay;
  }
  if (inside_text_area(s, mx, my)) text_press(s, press);
  return notes_end::stay;
}

// The notes editor `input`: a movable, resizable window over the main
// window's notes box in which the user edits the notes text. This file holds
// the state kept between calls, the set-up of a call, its event loop and
// every way a call ends: closed (the result is the first index of the top
// line) or re-opened (editor_reopen: the caller calls again at once and the state
// carries over).
#include "editor/editor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include "dialogs/modal_loop.h"
#include "editor/notes_state.h"
#include "model/colours.h"
#include "model/expect.h"
#include "model/program.h"
#include "model/text.h"
#include "model/user_files.h"
#include "toolkit/fills.h"
#include "toolkit/render.h"
#include "toolkit/rubber.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

notes_kept_state notes_kept;
notes_session *notes_running = nullptr;

namespace {

/*=== looks ===*/

constexpr rgb_triple TITLE_FILL = {44, 31, 22};
constexpr rgb_triple TITLE_INK = {100, 149, 237};
constexpr rgb_triple FRAME = {180, 0, 0};
constexpr rgb_triple WIPE = {0, 0, 0};   // the spiral wipe of a closing button or Ctrl+Enter
constexpr int TITLE_FONT = 0;
constexpr const char *TITLE_GREEK = "Επεξεργασία Σημειώσεων";
constexpr const char *TITLE_ENGLISH = "Edit Notes";

// The title-bar icons and the images of the toolbar, by file.
constexpr const char *MOVE_ICON = "ICD/hand_17.ico";
constexpr const char *LINK_ICON = "ICD/ext_link.ico";
constexpr const char *FONT_ICON = "ICD/Fonter_17.ico";
constexpr const char *SEARCH_ICON = "ICD/Search_17.ico";
constexpr const char *STATS_ICON = "ICD/info_17.ico";
constexpr const char *TOOLBAR_IMAGE = "ICD/und_inp.ico";
constexpr const char *GR_FLAG_IMAGE = "ICD/gr_flag.ico";
constexpr const char *USA_FLAG_IMAGE = "ICD/usa_flag.ico";
constexpr const char *MENU_IMAGE = "ICD/Inp_menu.ico";

int channel(int v) { return std::min(v, 255); }

void set_palette(int entry, int r, int g, int b) { setrgbpalette(entry, channel(r), channel(g), channel(b)); }

icon_ptr load_icon(const char *rel) { return icon_ptr(icontomem(program_path(rel).c_str())); }

block_ptr screen_area(int x1, int y1, int x2, int y2) {
  block_ptr save(static_cast<unsigned char *>(block_alloc(imagesize(x1, y1, x2, y2))));
  if (save) getimage(x1, y1, x2, y2, save.get());
  return save;
}

/*=== the text on entry ===*/

// Ends the text at its 255, after maxchars glyphs, or at the first byte that
// is neither a glyph nor a line break. Returns the length; *cut tells
// whether anything but the 255 ended it.
int validate_text(mytext *text, int maxchars, bool *cut) {
  const void *end = memchr(text, MY_END, static_cast<size_t>(maxchars) + 1);
  const int n = cut_wrapped_text(text, maxchars);
  *cut = end == nullptr || static_cast<const mytext *>(end) - text != n;
  return n;
}

/*=== the notes on disk ===*/

// The closed notes go to disk at once, through the same save as the exit
// step (a synced temporary file renamed over the old one; a file start-up
// reported and kept is saved beside itself), so a crash later in the
// session loses nothing of what was closed. Only the program's own notes.
void save_closed_notes(const mytext *text) {
  if (text == notes_str) save_notes_file();
}

/*=== drawing the window ===*/

void draw_title_bar(notes_session &s) {
  s.move_icon = load_icon(MOVE_ICON);
  s.link_icon = load_icon(LINK_ICON);
  s.font_icon = load_icon(FONT_ICON);
  s.search_icon = load_icon(SEARCH_ICON);
  s.stats_icon = load_icon(STATS_ICON);
  _bareacls(s.L, s.T, s.R, s.T + 19, &TITLE_FILL);
  setcolor(COLOR(FRAME.r, FRAME.g, FRAME.b));
  rectangle(s.L, s.T, s.R, s.T + 19);
  const struct {
    const icon_ptr &icon;
    int x;
  } icons[] = {
      {s.move_icon, s.L + 1},    {s.link_icon, s.L + 19},  {s.font_icon, s.R - 54},
      {s.search_icon, s.R - 36}, {s.stats_icon, s.R - 18},
  };
  for (const auto &i : icons)
    if (i.icon) _puticon(i.x, s.T + 1, i.icon.get());
  const char *title = keyb_gr == 1 ? TITLE_GREEK : TITLE_ENGLISH;
  mytext my[64];
  normtext_tomy(title, my);
  _outmystr_center_col(TITLE_FONT, my, static_cast<uint16_t>(s.L + 37), static_cast<uint16_t>(s.T + 1),
                       static_cast<uint16_t>(s.R - 87), static_cast<uint16_t>(s.T + 19), &TITLE_INK, &TITLE_FILL);
  refresh();
}

void draw_text_frame(notes_session &s) {
  _bareacls(s.L, s.T + 20, s.R, s.B, &bkxr);
  setcolor(COLOR(FRAME.r, FRAME.g, FRAME.b));
  rectangle(s.L, s.T + 20, s.R, s.B);
  s.text_area = {s.L + 1, s.T + 21, s.R - 1, s.B - 1};
  s.vis_lines = (s.text_area.bottom - s.text_area.top + 1) / s.line_hei;
  s.lines_bottom = s.text_area.top + s.vis_lines * s.line_hei;
  refresh();
}

/*=== set-up pieces ===*/

// The rectangle kept inside the drawing area, at least one line and the
// toolbar's width large, room left below for the toolbar and right for the
// scroll bar.
void clamp_rectangle(notes_session &s) {
  const viewporttype &v = info;
  int &L = s.L, &T = s.T, &R = s.R, &B = s.B;
  if (B + 34 >= v.bottom) B = v.bottom - 34;
  if (R >= v.right - 15) R = v.right - 15;
  if (B - T < s.line_hei + 22) {
    T = B - s.line_hei - 22;
    while (T < v.top + 1 && B < v.bottom - 35) {
      B++;
      T = B - s.line_hei - 22;
    }
  }
  if (R - L <= TOOLBAR_W - 1) {
    L = R - TOOLBAR_W;
    while (L < v.left + 1 && R < v.right - 15) {
      R++;
      L = R - TOOLBAR_W;
    }
  }
}

// The cursor colours follow the caller's colours: each the inverse of the
// mean of the selection colour and the background (insert) or the ink
// (overwrite).
void set_colours(notes_session &s) {
  set_palette(BLOCK_ENTRY, slxr.r, slxr.g, slxr.b);
  set_palette(HIT_ENTRY, slxr.r + 20, slxr.g + 20, slxr.b + 20);
  set_palette(CURSOR_INSERT_ENTRY, 255 - (bkxr.r + slxr.r) / 2, 255 - (bkxr.g + slxr.g) / 2,
              255 - (bkxr.b + slxr.b) / 2);
  set_palette(CURSOR_OVERWRITE_ENTRY, 255 - (chxr.r + slxr.r) / 2, 255 - (chxr.g + slxr.g) / 2,
              255 - (chxr.b + slxr.b) / 2);
  s.copied_colour = {channel(slxr.r + 70), channel(slxr.g + 50), channel(slxr.b + 40)};
}

void layout_from_langex(notes_session &s) {
  switch (langex) {
    case 1: notes_kept.gr_flag = false; break;
    case 2: notes_kept.gr_flag = true; break;
    case 0: notes_kept.gr_flag = keyb_gr == 1; break;
    default: break;   // as the previous call left it
  }
  s.keys = typing_state{};
  s.keys.greek = notes_kept.gr_flag;
}

// The top line at entry: the line of wherp after a re-open, else the line of
// the caller's start index (the cursor then at its start); then down until
// the cursor's line is in view.
void place_top_line(notes_session &s, uint16_t start) {
  notes_kept_state &k = notes_kept;
  if (k.wherp != 0) {
    k.wherp = std::min(k.wherp, k.ar);
    line_to_top(s, k.wherp);
    k.wherp = static_cast<uint16_t>(line_start(s, k.wherp));
  } else if (start != 0) {
    line_to_top(s, std::min<int>(start, k.ar));
    k.wherp = k.cur = static_cast<uint16_t>(line_start(s, std::min<int>(start, k.ar)));
  }
  expect(k.cur <= k.ar);
  if (s.pos[k.cur].y >= s.lines_bottom) scroll_to_cursor(s, k.wherp);
}

// Loads the images, saves the screen under the toolbar and draws it; false
// (after a console line, with the screen put back) when a buffer is short.
bool open_toolbar(notes_session &s) {
  s.toolbar_image = load_icon(TOOLBAR_IMAGE);
  if (keyb_gr == 1) s.gr_flag_image = load_icon(GR_FLAG_IMAGE);
  s.usa_flag_image = load_icon(USA_FLAG_IMAGE);
  s.menu_image = load_icon(MENU_IMAGE);

  const int tx = s.toolbar_x = s.R - (TOOLBAR_W - 1), ty = s.toolbar_y = s.B + 2;
  s.toolbar_save = screen_area(tx, ty, s.R, s.B + 35);
  if (s.toolbar_save && s.toolbar_image) {
    putimage(tx, ty, s.toolbar_image.get(), COPY_PUT);
    refresh();
  }
  s.close_save = screen_area(tx + 136, ty + 4, tx + 179, ty + 30);
  s.resize_save = screen_area(tx + 182, ty + 4, tx + 223, ty + 30);
  s.scroll_save = screen_area(s.R + 2, s.T + 20, s.R + 12, s.B - 1);
  if (s.toolbar_save && s.close_save && s.resize_save && s.scroll_save) return true;
  console_error("%s", s.toolbar_save && s.close_save && s.resize_save ? "Memory Problem" : "Out of memory");
  if (s.toolbar_save) putimage(tx, ty, s.toolbar_save.get(), COPY_PUT);
  putimage(s.L, s.T, s.screen_save.get(), COPY_PUT);
  refresh();
  return false;
}

// A quit asked before the editor opened: it closes as it would, without
// drawing. The result keeps the caller's top line.
int close_before_opening(mytext *text, int maxchars, uint16_t start) {
  bool cut = false;
  const int n = validate_text(text, maxchars, &cut);
  const int top = std::min<int>(notes_kept.wherp != 0 ? notes_kept.wherp : start, n);
  free(inp_mem_ghost);
  inp_mem_ghost = nullptr;
  reset_editor_state();
  save_closed_notes(text);
  return top;
}

/*=== endings ===*/

// What both endings put back and give up: the screen under the window, the
// toolbar and the scroll bar, every buffer and image of the call, and the
// layout for the next field or editor.
void put_back(notes_session &s) {
  s.text[notes_kept.ar] = MY_END;
  if (s.toolbar_save) putimage(s.toolbar_x, s.toolbar_y, s.toolbar_save.get(), COPY_PUT);
  putimage(s.L, s.T, s.screen_save.get(), COPY_PUT);
  if (s.scroll_shown) putimage(s.R + 2, s.T + 20, s.scroll_save.get(), COPY_PUT);
  s.cursor_shown = false;
  s.screen_save.reset();
  s.toolbar_save.reset();
  s.close_save.reset();
  s.resize_save.reset();
  s.scroll_save.reset();
  s.cursor_save.reset();
  for (icon_ptr *icon : {&s.move_icon, &s.link_icon, &s.font_icon, &s.search_icon, &s.stats_icon, &s.toolbar_image,
                         &s.gr_flag_image, &s.usa_flag_image, &s.menu_image})
    icon->reset();
  typing_end(s.keys);
}

int close_editor(notes_session &s, bool wipe) {
  const int result = top_line_start(s, notes_kept.cur);
  free(inp_mem_ghost);
  inp_mem_ghost = nullptr;
  hide_tooltip(s);
  if (wipe) {
    const text_rect &a = s.text_area;
    fidicls(a.left, a.top, a.right, a.bottom, WIPE.r, WIPE.g, WIPE.b);
  }
  put_back(s);
  bgi_set_cursor(CURSOR_ARROW);
  refresh();
  reset_editor_state();
  save_closed_notes(s.text);
  return result;
}

// Load Snapshot's re-open: the state is emptied (the hit mask too) so that
// the reload at the next entry decides it.
int reopen_for_reload(notes_session &s) {
  notes_kept_state &k = notes_kept;
  hide_tooltip(s);
  hide_cursor(s);
  put_back(s);
  k.ar = k.cur = 0;
  k.vam = block_range{};
  k.wherp = k.pre_cur = 0;
  k.ins = 0;
  free(inp_mem_ghost);
  inp_mem_ghost = nullptr;
  k.cur_ghost = 0;
  bgi_set_cursor(CURSOR_ARROW);
  refresh();
  return editor_reopen;
}

int reopen_editor(notes_session &s, notes_end how) {
  hide_tooltip(s);
  hide_cursor(s);
  notes_kept.wherp = static_cast<uint16_t>(top_line_start(s, notes_kept.cur));
  if (how == notes_end::reopen_move) change_pos(s.x1, s.y1, s.x2, s.y2);
  if (how == notes_end::reopen_resize) change_dim(s.L + 1, s.T, s.x2, s.y2);
  put_back(s);
  refresh();
  return editor_reopen;
}

}   // namespace

/*=== kept state ===*/

void reset_editor_state() {
  notes_kept_state &k = notes_kept;
  k.cur = k.ar = 0;
  k.vam = block_range{};
  k.wherp = k.pre_cur = 0;
  k.ins = 0;
  k.undo = 0;
  k.undo_firfile = 1;
  k.undo_lasfile = 0;
  k.text_after_edit.clear();
  k.edit_to_note = false;
}

void notes_reset_for_tests() { notes_kept = notes_kept_state{}; }

void set_layout(notes_session &s, bool greek) {
  s.keys.greek = greek;
  notes_kept.gr_flag = greek;
}

/*=== a call ===*/

bool notes_open(notes_session &s, mytext *text, int *x1, int *y1, int *x2, int *y2, int maxchars, uint16_t start,
                int *result) {
  notes_kept_state &k = notes_kept;
  *result = 0;
  layout_from_langex(s);
  if (maxchars >= 1) {
    reload_saved_state(text, maxchars, x1, y1, x2, y2, &start);
    set_layout(s, k.gr_flag);   // a reloaded state brings its own layout
  }
  s.font = gouv;
  const wrap_metrics m = wrap_metrics_of(s.font);
  expect(m.height > 0 && m.widest > 0);
  s.line_hei = m.height;
  s.widest = m.widest;
  set_colours(s);
  s.L = *x1, s.T = *y1, s.R = *x2, s.B = *y2;
  clamp_rectangle(s);
  if (maxchars < 1) return false;
  expect(maxchars <= 65535);   // indices are 16-bit
  if (bgi_quit_requested()) {
    *result = close_before_opening(text, maxchars, start);
    return false;
  }
  s.text = text;
  s.maxchars = maxchars;
  s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
  *x1 = s.L, *y1 = s.T, *x2 = s.R, *y2 = s.B;
  s.word_limit = (s.R - s.L) / s.widest;

  s.screen_save = screen_area(s.L, s.T, s.R, s.B);
  s.cursor_save.reset(static_cast<unsigned char *>(block_alloc(imagesize(0, 0, 1, s.line_hei - 1))));
  if (!s.screen_save || !s.cursor_save) {
    console_error("Out of memory");
    return false;
  }
  draw_title_bar(s);
  draw_text_frame(s);
  if (!open_toolbar(s)) return false;

  wait_for_modifier_release();
  s.keys.caps = caps_lock_state(bgi_modstate());
  if (s.keys.caps) {
    draw_caps_lamp(s);
    refresh();
  }

  s.cursor_colour = CURSOR_INSERT_ENTRY;
  s.pos.reserve(static_cast<size_t>(maxchars) + 1);
  s.old_pos.reserve(static_cast<size_t>(maxchars) + 1);
  bool cut = false;
  const int n = text[0] == MY_END ? 0 : validate_text(text, maxchars, &cut);
  if (n == 0) {
    reset_editor_state();
    layout_text(s);
  } else {
    // The same text as when the editor last asked to be opened again:
    // everything kept resumes. Any other text starts afresh.
    if (k.ar == 0 || n != k.ar || cut) {
      reset_editor_state();
      k.ar = static_cast<uint16_t>(n);
    }
    layout_text(s);
    place_top_line(s, start);
    repaint_text(s, k.wherp);
  }
  if (s.keys.greek) {
    draw_layout_flag(s);
    refresh();
  }
  if (k.ins == 1) {
    s.cursor_colour = CURSOR_OVERWRITE_ENTRY;
    draw_overwrite_lamp(s);
    refresh();
  }
  s.cur_x = s.pos[k.cur].x;
  s.cur_y = s.pos[k.cur].y;
  s.blink_at = bgi_ticks();
  return true;
}

int notes_finish(notes_session &s, notes_end how) {
  switch (how) {
    case notes_end::close: return close_editor(s, false);
    case notes_end::close_wiped: return close_editor(s, true);
    case notes_end::reopen_move:
    case notes_end::reopen_resize:
    case notes_end::reopen_font: return reopen_editor(s, how);
    case notes_end::reopen_reload: return reopen_for_reload(s);
    case notes_end::stay: break;
  }
  expect(how != notes_end::stay);
  return 0;
}

namespace {

// The editor's handlers on the modal-loop skeleton: the cursor blinks on the
// clock, and the first event that ends the call keeps how it ends.
struct notes_loop {
  notes_session &s;
  notes_end how = notes_end::stay;

  modal_step ends(notes_end h) {
    if (h == notes_end::stay) return modal_step::go_on();
    how = h;
    return modal_step::close();
  }
  Uint64 next_timer() const { return s.blink_at + NOTES_BLINK_MS; }
  modal_step on_timer() {
    blink(s);
    return modal_step::go_on();
  }
  // The modifiers the key came with: those of now may be of keys still
  // queued behind it.
  modal_step on_key(const SDL_KeyboardEvent &e) { return ends(notes_key(s, e.keysym.scancode, e.keysym.mod)); }
  modal_step on_window(const SDL_WindowEvent &) {
    hide_tooltip(s);
    refresh();
    return modal_step::go_on();
  }
  modal_step on_press(const SDL_MouseButtonEvent &e) {
    hide_tooltip(s);
    if (e.button == SDL_BUTTON_LEFT) return ends(notes_left_press(s, e));
    if (e.button == SDL_BUTTON_RIGHT) return ends(notes_right_press(s, e.x, e.y));
    return modal_step::go_on();
  }
  modal_step on_wheel(const SDL_MouseWheelEvent &e) {
    notes_wheel(s, e.y);
    return modal_step::go_on();
  }
  modal_step on_motion(const SDL_MouseMotionEvent &e) {
    notes_motion(s, e.x, e.y);
    return modal_step::go_on();
  }
  // A quit, taken here or by a box opened from here, closes the editor.
  void on_quit() { how = notes_end::close; }
};

}   // namespace

int input(mytext *text, int *x1, int *y1, int *x2, int *y2, int max_glyphs, int16_t extra, uint16_t start) {
  (void)extra;   // kept for the callers' sake; it changes nothing
  notes_session s;
  int result = 0;
  if (!notes_open(s, text, x1, y1, x2, y2, max_glyphs, start, &result)) return result;
  struct running_scope {
    explicit running_scope(notes_session *s) { notes_running = s; }
    ~running_scope() { notes_running = nullptr; }
  } running(&s);
  // A burst of motions is one pointer position; what follows it stays queued.
  notes_loop loop{s};
  modal_loop(loop, {.newest_motion = true, .drain_closing_press = false});
  return notes_finish(s, loop.how);
}

// The list-window engine's frame: opening (rows, sizing, placing, the screen
// save, the frame and its icons), the event loop and the frame's controls
// (hover, tooltips, OK, move, height, font), and the closing that puts the
// screen, the font and the colours back.
#include <algorithm>
#include <cstring>
#include "dialogs/dialogs.h"
#include "dialogs/modal_loop.h"
#include "lists/list_engine.h"
#include "model/colours.h"
#include "model/expect.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/fills.h"
#include "toolkit/render.h"
#include "toolkit/rubber.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

const char *Header = nullptr;

namespace {

/*=== looks ===*/

constexpr rgb_triple TITLE_BAR = {132, 130, 0};
constexpr rgb_triple TITLE_INK = {0, 0, 0};
constexpr rgb_triple BODY = {30, 130, 170};
constexpr rgb_triple LIST_BOX = {0, 89, 0};   // under the rows until their background covers it
constexpr rgb_triple BLACK_RGB = {0, 0, 0};

constexpr int FRAME_H = 100;   // window height besides its rows
constexpr int FIRST_LINES = 15;   // rows of a window never sized before
constexpr int GROWN_LINES = 31;   // rows a window grows back to at each opening
constexpr int MIN_LINES = 5;
constexpr int CLICK_REACH = 35;   // a left press counts this near the last motion
constexpr int OK_SIZE = 35;   // the OK icon's square

// In the order they are loaded; the second sort picture is the descriptor's.
constexpr const char *ICON_FILES[list_window::ICON_COUNT] = {
    "ICD/hand_17.ico",     "ICD/Sym_OK_35.ico",   "ICD/sortascend.ico", nullptr,
    "ICD/delete_35.ico",   "ICD/sort_arrows.ico", "ICD/Sort_vice.ico",  "ICD/Sort_versa.ico",
    "ICD/sortdescend.ico", "ICD/UpDown.ico",      "ICD/Search_30.ico",  "ICD/Fonter_17.ico"};

const char *text_of(const char *greek, const char *english) { return keyb_gr == 1 ? greek : english; }

bool inside(int x, int y, int l, int t, int r, int b) { return x > l && x < r && y > t && y < b; }   // strict

uint16_t u16(int v) { return static_cast<uint16_t>(v); }

/*=== sizing and placing ===*/

int rows_height(const list_window &w, int lines) { return lines * w.g.rowh + FRAME_H; }

bool too_tall(const list_window &w, int lines) {
  return rows_height(w, lines) + w.desc.place->yt1 >= info.bottom - w.desc.fit_margin;
}

// The rows at opening: 15 for a window never sized, the list's own count
// when it is shorter, otherwise grown back to 31; then fewer rows, and then
// a higher place, while the window would reach the bottom margin.
void fit_rows_at_opening(list_window &w) {
  list_place &pl = *w.desc.place;
  int lines = pl.lines > 0 ? pl.lines : FIRST_LINES;
  if (lines > w.rows) lines = std::max(w.rows, 1);   // an empty list still shows one (empty) row
  else
    while (lines < w.rows && lines < GROWN_LINES) lines++;
  while (too_tall(w, lines) && lines > MIN_LINES) lines--;
  while (too_tall(w, lines) && pl.yt1 > info.top) pl.yt1--;
  pl.lines = static_cast<int16_t>(lines);
}

// After a font change the window first moves up, then loses rows; it never gains any.
void fit_rows_after_font(list_window &w) {
  list_place &pl = *w.desc.place;
  int lines = pl.lines;
  while (too_tall(w, lines) && pl.yt1 > info.top) pl.yt1--;
  while (too_tall(w, lines) && lines > MIN_LINES) lines--;
  pl.lines = static_cast<int16_t>(lines);
}

// Room on the right for the scroll bar and one more pixel.
void keep_bar_inside(list_window &w) {
  int xt = w.desc.place->xt;
  while (xt > 0 && xt + w.W + 11 > info.right) xt--;
  w.desc.place->xt = u16(xt);
}

void place_window(list_window &w) {
  list_place &pl = *w.desc.place;
  if (pl.xt == 0) pl.xt = u16(std::max((info.right - info.left - w.W) / 2, 0));
  if (pl.yt1 == 0) pl.yt1 = (info.bottom - info.top - rows_height(w, pl.lines)) / 2;
  keep_bar_inside(w);
}

void font_metrics(list_window &w) {
  w.g.rowh = myfont_hei[w.font] + 2;
  w.g.wid = myfont_wid[w.font];
  w.W = list_width(w.desc, w.g.wid);
}

/*=== buffers ===*/

block_ptr take_block(size_t n) { return block_ptr(static_cast<unsigned char *>(block_alloc(n))); }

bool save_under_window(list_window &w) {
  const list_geometry &g = w.g;
  w.under_window = take_block(imagesize(g.x1, g.y1, g.x2, g.y2));
  if (!w.under_window) return false;
  getimage(g.x1, g.y1, g.x2, g.y2, w.under_window.get());
  w.drawn = true;
  return true;
}

bool save_under_bar(list_window &w) {
  const list_geometry &g = w.g;
  w.pager.under_bar = take_block(imagesize(g.x2 + 1, g.ly1, g.x2 + 10, g.lyb));
  if (!w.pager.under_bar) return false;
  getimage(g.x2 + 1, g.ly1, g.x2 + 10, g.lyb, w.pager.under_bar.get());
  return true;
}

// The screen as it was before the window (and its scroll bar) came; both saves freed.
void put_back_screen(list_window &w) {
  const list_geometry &g = w.g;
  if (w.drawn) putimage(g.x1, g.y1, w.under_window.get(), COPY_PUT);
  if (w.pager.bar_shown) putimage(g.x2 + 1, g.ly1, w.pager.under_bar.get(), COPY_PUT);
  refresh();
  w.drawn = false;
  w.under_window.reset();
  w.pager.under_bar.reset();
  w.pager.bar_shown = false;
}

/*=== the frame ===*/

icon_ptr load_icon(const char *rel) { return icon_ptr(icontomem(program_path(rel).c_str(), 255)); }

const uint32_t *icon(const list_window &w, int id) { return w.icons[static_cast<size_t>(id)].get(); }

// Edge, title bar, body and the list box, before any icon.
void draw_frame_lines(list_window &w) {
  const list_geometry &g = w.g;
  _bareacls(g.x1 + 1, g.y1 + 1, g.x2 - 1, g.y1 + 17, &TITLE_BAR);
  setcolor(w.desc.colours.frame);
  rectangle(g.x1, g.y1, g.x2, g.y2);
  _bareacls(g.x1 + 1, g.y1 + 20, g.x2 - 1, g.y2 - 1, &BODY);
  setcolor(w.desc.colours.frame);
  line(g.x1 + 1, g.y1 + 18, g.x2 - 1, g.y1 + 18);
  line(g.x1 + 1, g.y1 + 19, g.x2 - 1, g.y1 + 19);
  rectangle(g.x1 + 8, g.y1 + 27, g.x2 - 8, g.y2 - 8);
  _bareacls(g.lx1, g.ly1, g.lx2, g.lyb - 1, &LIST_BOX);
}

// The title, then the list colours with the rows' background and the icon strip.
void draw_title_and_list(list_window &w) {
  const list_geometry &g = w.g;
  chxr = TITLE_INK, bkxr = TITLE_BAR;
  if (w.desc.title) _outdarun_center_col(w.desc.title_font, w.desc.title, u16(g.lx1), u16(g.y1 + 1), u16(g.lx2));
  const list_colours &c = w.desc.colours;
  chxr = c.ink, bkxr = c.back, slxr = c.hover;
  _bareacls(g.lx1, g.ly1, g.lx2, g.lyb - 1, &bkxr);
  _bareacls(g.lx1, g.lyb + 1, g.lx2, g.y2 - 9, &BLACK_RGB);
  refresh();
}

void draw_icons(list_window &w) {
  const list_geometry &g = w.g;
  if (w.desc.with_delete) _puticon(g.x1 + 11, g.y2 - 46, icon(w, list_window::DELETE));
  _puticon(g.sortx, g.y2 - 52, list_sort_image(w));
  _puticon(g.arrx, g.y2 - 46, icon(w, list_window::ARROWS));
  list_draw_direction_mark(w);
  _puticon(g.okx, g.y2 - 46, icon(w, list_window::OK));
  _puticon(g.x2 - 38, g.y2 - 38, icon(w, list_window::UPDOWN));
  _puticon(g.sx, g.y2 - 38, icon(w, list_window::SEARCH));
  _puticon(g.x2 - 19, g.y1 + 1, icon(w, list_window::FONTER));
  if (w.desc.draw_extras) w.desc.draw_extras(w);
  refresh();
}

// The whole frame again over the screen already saved (height and font
// changes), and the rows from the same first position and direction.
bool redraw_window(list_window &w) {
  w.hovered = -1;
  w.hover = list_control::none;
  draw_frame_lines(w);
  _puticon(w.g.x1 + 1, w.g.y1 + 1, icon(w, list_window::HAND));
  draw_title_and_list(w);
  draw_icons(w);
  w.pager.bar_shown = false;
  w.pager.bar_a = w.pager.bar_b = -1;
  if (!save_under_bar(w)) return false;
  w.page_from(w.pager.top);
  return true;
}

/*=== the OK icon ===*/

// Every icon pixel with any alpha in (r, g, b), or, with g < 0, in its own
// red and blue without green; over the icon's 35 x 35 square.
void tint_ok(const list_window &w, int r, int g, int b) {
  const uint32_t *ic = icon(w, list_window::OK);
  const int iw = static_cast<int>(ic[0]), ih = static_cast<int>(ic[1]);
  for (int row = 0; row < std::min(ih, OK_SIZE); row++)
    for (int col = 0; col < std::min(iw, OK_SIZE); col++) {
      const uint32_t p = ic[2 + row * iw + col];
      if (!(p >> 24)) continue;
      setcolor(g < 0 ? COLOR((p >> 16) & 255, 0, p & 255) : COLOR(r, g, b));
      _putpixel(w.g.okx + col, w.g.y2 - 46 + row);
    }
}

/*=== controls ===*/

list_control control_at(const list_window &w, int x, int y) {
  const list_geometry &g = w.g;
  const bool near = w.desc.layout == list_icon_layout::near;
  if (w.desc.with_delete && inside(x, y, g.x1 + 11, g.y2 - 46, g.x1 + 46, g.y2 - 9)) return list_control::del;
  if (w.desc.sortable && inside(x, y, g.sortx, g.y2 - 52, g.sortx + (near ? 43 : 34), g.y2 - 9))
    return list_control::sort;
  if (inside(x, y, g.arrx, g.y2 - 46, g.arrx + 35, g.y2 - 9)) return list_control::direction;
  if (inside(x, y, g.okx, g.y2 - 46, g.okx + 35, g.y2 - 9)) return list_control::ok;
  if (inside(x, y, g.x1, g.y1 - 1, g.x1 + 18, g.y1 + 19)) return list_control::move;
  if (inside(x, y, g.x2 - 38, g.y2 - 38, g.x2, g.y2)) return list_control::height;
  if (inside(x, y, g.sx, g.y2 - 38, g.sx + 30, g.y2 - 8)) return list_control::search;
  if (inside(x, y, g.x2 - 19, g.y1 + 1, g.x2, g.y1 + 19)) return list_control::font;
  if (w.pager.bar_shown && inside(x, y, g.x2, g.ly1, g.x2 + 11, g.lyb)) return list_control::bar;
  return list_control::none;
}

void show_tooltip(list_window &w, list_control c) {
  const list_geometry &g = w.g;
  auto tip = [](const char *text, int x, int y) { show_help(text, u16(x), u16(y), &hdhlpxt, &hdhlpyt); };
  switch (c) {
    case list_control::del: tip(text_of("Διαγραφή στοιχείου", "Delete element"), g.x1 + 11, g.y2); break;
    case list_control::sort: tip(text_of(w.desc.sort_tip_gr, w.desc.sort_tip_en), g.sortx, g.y2); break;
    case list_control::direction:
      tip(text_of("Από την αρχή προς το τέλος ή αντίστροφα", "From the start to the end or vice-verca "), g.arrx, g.y2);
      break;
    case list_control::move: tip(text_of("Μετακίνηση παραθύρου", "Move the window"), g.x1, g.y1 + 19); break;
    case list_control::height:
      tip(text_of("Αλλαγή Ύψους Παραθύρου", "Change Window Height"), g.x2 - 30, g.y2 + 2);
      break;
    case list_control::search: list_search_tooltip(w); break;
    case list_control::font: tip(text_of(" Επιλογή Γραμματοσειράς ", " Choose Font "), g.x2 - 19, g.y1 + 19); break;
    case list_control::ok:
    case list_control::bar:
    case list_control::none: break;
  }
}

void enter_control(list_window &w, list_control c) {
  w.arrow_shown = false;
  if (c == w.hover) return;
  list_leave_control(w);
  w.hover = c;
  list_draw_control(w, c, true);
  show_tooltip(w, c);
  bgi_set_cursor(CURSOR_HAND);
}

/*=== pointer, keys and buttons ===*/

void on_motion(list_window &w, int x, int y) {
  w.last_x = x, w.last_y = y;
  w.moved = true;
  if (x < info.left || y < info.top) return;
  const list_geometry &g = w.g;
  if (inside(x, y, g.lx1, g.ly1, g.lx2, g.lyb)) {
    list_rows_motion(w, x, y);
    return;
  }
  w.unhover_row();
  const list_control c = control_at(w, x, y);
  if (c != list_control::none) {
    enter_control(w, c);
    return;
  }
  list_leave_control(w);
  if (!w.arrow_shown) {
    bgi_set_cursor(CURSOR_ARROW);
    w.arrow_shown = true;
  }
}

void change_height(list_window &w);
void change_font(list_window &w);
void move_window(list_window &w);

void on_press(list_window &w, const SDL_MouseButtonEvent &b) {
  hide_help(hdhlpxt, hdhlpyt);
  if (b.button == SDL_BUTTON_RIGHT) {
    if (w.hover == list_control::search) list_search_ask(w);
    return;
  }
  if (b.button != SDL_BUTTON_LEFT || !w.counts(b.x, b.y)) return;
  // The press acts on what the last motion left hovered, not on its own place.
  if (w.hovered >= 0 && w.hover == list_control::none) {
    if ((w.last_y - w.g.ly1) / w.g.rowh != w.hovered) return;   // the list box's bottom pixel row
    bgi_set_cursor(CURSOR_HAND);
    const int d = w.data_at_row(w.hovered);
    w.paint_row(w.hovered, list_look::clicked);
    refresh();
    if (w.desc.chosen) w.desc.chosen(w, d);
    w.accept(d);
    return;
  }
  switch (w.hover) {
    case list_control::del:
      if (w.desc.on_delete) w.desc.on_delete(w);
      break;
    case list_control::sort: list_toggle_sort(w); break;
    case list_control::direction: list_toggle_direction(w); break;
    case list_control::ok: w.accept(list_closed); break;
    case list_control::move: move_window(w); break;
    case list_control::height: change_height(w); break;
    case list_control::font: change_font(w); break;
    case list_control::bar: list_bar_click(w, b.y); break;
    case list_control::search: list_search_run(w); break;
    case list_control::none: break;
  }
}

// The engine's handlers on the modal loop. A descriptor's before_event sees
// each event first and may take it; after_event sees what the engine handled
// while the window is still open.
struct list_loop {
  list_window &w;

  template <typename Handle>
  modal_step handled(Handle handle) {
    if (w.desc.before_event && w.desc.before_event(w, sdlev)) return step();
    handle();
    if (w.desc.after_event && !w.done) w.desc.after_event(w, sdlev);
    return step();
  }
  modal_step step() const { return w.done ? modal_step::answer(w.result) : modal_step::go_on(); }

  modal_step on_motion(const SDL_MouseMotionEvent &m) {
    return handled([&] { ::on_motion(w, m.x, m.y); });
  }
  modal_step on_window(const SDL_WindowEvent &) {
    return handled([] {
      hide_help(hdhlpxt, hdhlpyt);
      refresh();
    });
  }
  modal_step on_key(const SDL_KeyboardEvent &k) {
    return handled([&] { list_key(w, k.keysym.scancode); });
  }
  modal_step on_press(const SDL_MouseButtonEvent &b) {
    return handled([&] { ::on_press(w, b); });
  }
  modal_step on_wheel(const SDL_MouseWheelEvent &e) {
    return handled([&] { list_wheel(w, e.y); });
  }
  modal_step on_other(const SDL_Event &) {
    return handled([&] {
      bgi_set_cursor(CURSOR_ARROW);
      w.arrow_shown = true;
    });
  }
};

/*=== move, height, font ===*/

// The outline of the window and its scroll-bar strip follows the pointer;
// the window's pixels (and the bar's) are copied to the new place.
void move_window(list_window &w) {
  list_geometry &g = w.g;
  int x1 = g.x1, y1 = g.y1, x2 = g.x2 + 10, y2 = g.y2;
  if (change_pos(&x1, &y1, &x2, &y2) != 1) return;
  block_ptr copy = take_block(imagesize(g.x1, g.y1, g.x2, g.y2));
  block_ptr bar;
  if (copy && w.pager.bar_shown) bar = take_block(imagesize(g.x2 + 1, g.ly1, g.x2 + 10, g.lyb));
  if (!copy || (w.pager.bar_shown && !bar)) {
    list_message(in_user_language(msg::no_memory), nullptr, nullptr);
    return;
  }
  if (bar) {
    getimage(g.x2 + 1, g.ly1, g.x2 + 10, g.lyb, bar.get());
    putimage(g.x2 + 1, g.ly1, w.pager.under_bar.get(), COPY_PUT);
  }
  getimage(g.x1, g.y1, g.x2, g.y2, copy.get());
  putimage(g.x1, g.y1, w.under_window.get(), COPY_PUT);
  w.desc.place->xt = u16(x1);
  w.desc.place->yt1 = y1;
  list_set_geometry(w);
  getimage(g.x1, g.y1, g.x2, g.y2, w.under_window.get());
  putimage(g.x1, g.y1, copy.get(), COPY_PUT);
  getimage(g.x2 + 1, g.ly1, g.x2 + 10, g.lyb, w.pager.under_bar.get());
  if (bar) w.pager.draw_bar();   // the thumb's rows at the new place
  w.hovered = -1;
  refresh();
}

// The bottom edge follows the pointer; the window is drawn again with the
// rows that fit (at least 5).
void change_height(list_window &w) {
  list_geometry &g = w.g;
  int bottom = g.y2;
  if (change_hei(g.x1, g.y1, g.x2 + (w.pager.bar_shown ? 10 : 0), &bottom) != 1) return;
  const int h = std::max(bottom - g.y1 + 1, MIN_LINES * g.rowh + FRAME_H);
  put_back_screen(w);
  w.desc.place->lines = static_cast<int16_t>((h - FRAME_H) / g.rowh);
  list_set_geometry(w);
  if (!save_under_window(w) || !redraw_window(w)) {
    list_message(in_user_language(msg::no_memory), nullptr, nullptr);
    w.finish(list_closed);
  }
}

// The font chooser in the descriptor's colours or the list's own; the list
// colours come back as they were (the chooser sets its own).
int choose_font(const list_window &w) {
  const list_colours_scope kept;
  const std::array<rgb_triple, 3> colours =
      w.desc.chooser_colours.value_or(std::array<rgb_triple, 3>{chxr, bkxr, slxr});
  return fonts_show(Header, dbfnt.list, dbfnt.chosen, dbfnt.byte_count, dbfnt.max_glyphs, dbfnt.title, &dbfnt.sort_flag,
                    0, &colours[0], &colours[1], &colours[2]);
}

void change_font(list_window &w) {
  list_draw_control(w, list_control::font, false);
  w.hover = list_control::none;
  const int slot = choose_font(w);
  if (slot < 0 || slot >= FONT_SLOTS) return;
  w.font = slot;
  gouv = myfont[slot];
  if (w.desc.store_font) *w.desc.font = slot;
  if (w.desc.font_chosen) w.desc.font_chosen(slot);
  put_back_screen(w);
  font_metrics(w);
  fit_rows_after_font(w);
  keep_bar_inside(w);
  list_set_geometry(w);
  if (!save_under_window(w) || !redraw_window(w)) {
    list_message(in_user_language(msg::no_memory), nullptr, nullptr);
    w.finish(list_closed);
  }
}

}   // namespace

/*=== shared with the engine's other files ===*/

int list_width(const list_descriptor &d, int wid) {
  const int C = d.width_factor;
  int W = 0;
  switch (d.width_rule) {
    case list_width_rule::thirds: W = 2 * C * wid / 3; break;
    case list_width_rule::linear: W = C * wid; break;
    case list_width_rule::catalogue: W = C * wid; return W <= 319 ? 320 : W <= 600 ? W + 8 : 592;
  }
  return W <= 319 ? 320 : std::min(W, info.right - info.left - 18);
}

void list_set_geometry(list_window &w) {
  list_geometry &g = w.g;
  const list_place &pl = *w.desc.place;
  g.lines = pl.lines;
  g.x1 = pl.xt;
  g.y1 = pl.yt1;
  g.x2 = g.x1 + w.W - 1;
  g.y2 = g.y1 + rows_height(w, g.lines) - 1;
  g.lx1 = g.x1 + 9;
  g.ly1 = g.y1 + 28;
  g.lx2 = g.x2 - 9;
  g.lyb = g.ly1 + g.lines * g.rowh + 1;
  g.sx = g.x1 + (w.desc.with_delete ? 51 : 11);
  g.sortx = g.sx + (w.desc.layout == list_icon_layout::near ? 35 : 45);
  g.arrx = g.sortx + 56;
  g.okx = g.x2 - 118;
  w.cols = w.desc.columns(g);
  list_pager &p = w.pager;
  p.count = w.rows;
  p.order = w.order;
  p.page_rows = g.lines;
  p.row_h = g.rowh;
  p.left = g.lx1, p.right = g.lx2;
  p.top_y = g.ly1, p.bottom_y = g.lyb;
  p.bar_x = g.x2;
}

void list_draw_control(list_window &w, list_control c, bool lit) {
  const list_geometry &g = w.g;
  auto button = [lit](int x, int y, const uint32_t *ic) {
    if (lit) putNOTicon(x, y, ic);
    else puticon(x, y, ic);
  };
  switch (c) {
    case list_control::del: button(g.x1 + 11, g.y2 - 46, icon(w, list_window::DELETE)); break;
    case list_control::sort: button(g.sortx, g.y2 - 52, list_sort_image(w)); break;
    case list_control::direction: button(g.arrx, g.y2 - 46, icon(w, list_window::ARROWS)); break;
    case list_control::move: button(g.x1 + 1, g.y1 + 1, icon(w, list_window::HAND)); break;
    case list_control::height: button(g.x2 - 38, g.y2 - 38, icon(w, list_window::UPDOWN)); break;
    case list_control::search: button(g.sx, g.y2 - 38, icon(w, list_window::SEARCH)); break;
    case list_control::font: button(g.x2 - 19, g.y1 + 1, icon(w, list_window::FONTER)); break;
    case list_control::ok:
      // The tint also reaches half-transparent pixels, which puticon leaves
      // alone: the icon's square is black again first.
      if (lit) {
        tint_ok(w, 0, -1, 0);
      } else {
        _areacls(g.okx, g.y2 - 46, g.okx + OK_SIZE - 1, g.y2 - 46 + OK_SIZE - 1, 0, 0, 0);
        _puticon(g.okx, g.y2 - 46, icon(w, list_window::OK));
      }
      refresh();
      break;
    case list_control::bar:
    case list_control::none: break;
  }
}

void list_leave_control(list_window &w) {
  if (w.hover == list_control::none) return;
  hide_help(hdhlpxt, hdhlpyt);
  list_draw_control(w, w.hover, false);
  w.hover = list_control::none;
}

void list_message(int msg_no, const char *text1, const char *text2) { report_message(msg_no, text1, text2); }

/*=== the window ===*/

list_window::list_window(list_descriptor &d) : desc(d) {}

void list_window::leave_control() { list_leave_control(*this); }

bool list_window::counts(int x, int y) const {
  return moved && std::abs(x - last_x) <= CLICK_REACH && std::abs(y - last_y) <= CLICK_REACH;
}

void list_window::accept(int r) {
  tint_ok(*this, 0, 0, 255);
  refresh();
  finish(r);
}

bool list_window::open() {
  expect(desc.text && desc.columns && desc.font && desc.place);
  expect(desc.count <= 65536);   // display positions map to 16-bit data indices
  font = std::clamp(static_cast<int>(*desc.font), 0, FONT_SLOTS - 1);
  gouv = myfont[font];
  rows = std::max(desc.count, 0);
  normtext_tomy(keyb_gr == 1 ? "KENO" : "EMPTY", empty_name);

  // Rows: the display order, sorted in the caller's mode, and the search copies.
  order_block = take_block(sizeof(uint16_t) * static_cast<size_t>(std::max(rows, 1)));
  order = reinterpret_cast<uint16_t *>(order_block.get());
  mode = desc.sortable && desc.sort_mode ? *desc.sort_mode : 0;
  if (!order || !list_sort(*this, mode)) {
    list_message(in_user_language(msg::no_memory), nullptr, nullptr);
    return false;
  }
  list_build_search(*this);
  list_connect_pager(*this);

  // Size and place; the screen under the window is saved.
  font_metrics(*this);
  fit_rows_at_opening(*this);
  place_window(*this);
  list_set_geometry(*this);
  if (!save_under_window(*this)) {
    list_message(in_user_language(msg::no_memory), nullptr, nullptr);
    return false;
  }

  // The frame and its icons.
  draw_frame_lines(*this);
  icons[HAND] = load_icon(ICON_FILES[HAND]);
  if (!icons[HAND]) {
    list_message(in_user_language(msg::no_memory), nullptr, nullptr);   // after the loader's own message with the path
    return false;
  }
  _puticon(g.x1 + 1, g.y1 + 1, icons[HAND].get());
  draw_title_and_list(*this);
  for (int id = OK; id < ICON_COUNT; id++) {
    if (id == DELETE && !desc.with_delete) continue;
    const char *file = id != FIRST_ORDER                                  ? ICON_FILES[id]
                       : desc.first_order == list_first_order::list_order ? "ICD/unsorted.ico"
                                                                          : "ICD/dates_sort.ico";
    icons[static_cast<size_t>(id)] = load_icon(file);
    if (!icons[static_cast<size_t>(id)]) {
      list_message(in_user_language(msg::no_memory), nullptr, nullptr);
      return false;
    }
  }
  draw_icons(*this);

  // The rows and, when some are hidden, the scroll bar.
  if (!save_under_bar(*this)) {
    list_message(in_user_language(msg::no_memory), nullptr, nullptr);
    return false;
  }
  list_first_paint(*this);
  return true;
}

bool list_window::rebuild(int new_count) {
  rows = std::max(new_count, 0);
  order_block = take_block(sizeof(uint16_t) * static_cast<size_t>(std::max(rows, 1)));
  order = reinterpret_cast<uint16_t *>(order_block.get());
  mode = desc.sortable && desc.sort_mode ? *desc.sort_mode : 0;
  if (!order || !list_sort(*this, mode)) {
    list_message(in_user_language(msg::no_memory), nullptr, nullptr);
    finish(list_closed);
    return false;
  }
  list_build_search(*this);
  pager.count = rows;
  pager.order = order;
  hovered = -1;
  page_from(pager.top);
  return true;
}

// A quit (the window manager's close, or one taken inside a box or a drag)
// closes the window; the request stays for the caller.
void list_window::run() {
  list_loop loop{*this};
  finish(modal_loop(loop, {.cancel = list_closed, .newest_motion = true, .drain_closing_press = false}));
}

int list_window::close() {
  hide_help(hdhlpxt, hdhlpyt);
  drain_press();   // the release of the closing click or key is taken here, not by the caller
  if (drawn) {
    // Wiped in the background the window leaves behind (caller_colours puts it back).
    fidicls(g.x1, g.y1, g.x2, g.y2, bkxr1.r, bkxr1.g, bkxr1.b);
    putimage(g.x1, g.y1, under_window.get(), COPY_PUT);
  }
  if (pager.bar_shown && pager.under_bar) putimage(g.x2 + 1, g.ly1, pager.under_bar.get(), COPY_PUT);
  drawn = false;
  pager.bar_shown = false;
  under_window.reset();
  pager.under_bar.reset();
  order_block.reset();
  order = nullptr;
  for (icon_ptr &ic : icons) ic.reset();
  refresh();
  return result;
}

list_window *list_window_now = nullptr;

int list_show(list_descriptor &desc) {
  if (bgi_quit_requested()) return list_closed;
  list_window w(desc);
  list_window *const outer = list_window_now;
  list_window_now = &w;
  if (w.open()) w.run();
  const int result = w.close();
  list_window_now = outer;
  return result;
}

// The reminder list `butpers_show`: every personal reminder in three columns
// (its place in the order, its text, its date with the first year), sorted
// by date or by text, forwards or backwards, searchable by text; a window on
// the list engine. Unlike the other lists a click only selects a row: the
// selected reminder is then opened in the main window (a double click, OK,
// Return), handed to the editor (Modify) or deleted after a yes (Delete); New
// adds one through the editor; an exit icon closes like Escape. Every change
// of the table is saved at once.
#include "reminders/reminders.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include "bgi/graphics.h"
#include "dialogs/dialogs.h"
#include "engine/engine.h"
#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/icons.h"
#include "toolkit/render.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

list_place butpers_show_place;

namespace {

/*=== looks and texts ===*/

constexpr rgb_triple button_hover_fill = {196, 46, 0};
constexpr rgb_triple button_hover_ink = {116, 255, 101};
constexpr rgb_triple strip_black = {0, 0, 0};   // the icon strip, which the exit icon blends into
constexpr int button_font = 2;
constexpr int date_text_bytes = 24;   // "31 Σεπ. 2500" and its 255
constexpr int number_text_bytes = 4;   // "730" and its 255

constexpr const char *title_text = "Πίνακας Προσωπικών Επετείων & Υπομνήσεων";
constexpr const char *new_caption = "Νέα Επέτειος";
constexpr const char *modify_caption = "Τροποποίηση";
constexpr const char *delete_question = "Θέλετε να διαγραφεί η επέτειος ;";
constexpr const char *delete_sure = "Σίγουρα ;";
constexpr const char *nothing_chosen = "Δεν έχετε επιλέξει κάποια επέτειο !";
constexpr const char *go_there = " Μετάβαση..";

uint16_t u16(int v) { return static_cast<uint16_t>(v); }

/*=== the window's own controls ===*/

struct box {
  int l, t, r, b;
  bool holds(int x, int y) const { return l < x && x < r && t < y && y < b; }   // strict
};

enum class own_control { none, new_button, modify_button, exit };

box new_box(const list_geometry &g) { return {g.x1 + 240, g.lyb + 8, g.x1 + 340, g.lyb + 26}; }
box modify_box(const list_geometry &g) { return {g.x1 + 240, g.lyb + 34, g.x1 + 340, g.lyb + 52}; }
box exit_area(const list_geometry &g) { return {g.x2 - 198, g.y2 - 32, g.x2 - 104, g.y2 + 4}; }
box ok_area(const list_geometry &g) { return {g.okx, g.y2 - 46, g.okx + 35, g.y2 - 9}; }
bool in_rows(const list_geometry &g, int x, int y) { return box{g.lx1, g.ly1, g.lx2, g.lyb}.holds(x, y); }

// The number, text and date cells, with a rule between each two.
list_columns reminder_columns(const list_geometry &g) {
  const int w = g.wid;
  const int n = g.x1 + 9 + 9 * w / 4, d = g.x2 - 9 - 39 * w / 4;
  return {{{g.x1 + 10, n, g.x1 + 10}, {n + 4, d - 3, n + 4}, {d + 1, g.x2 - 9, d + 1}}, {n + 2, d - 1}};
}

/*=== state of one opening ===*/

struct reminder_list {
  int16_t day, month, year;   // passed on to the editor

  // By record index: the date cell and the date key (first year, month, day).
  std::array<std::array<mytext, date_text_bytes>, max_reminders> date_text{};
  std::array<uint32_t, max_reminders> key{};
  // By display position: the number cell, the place in the ascending order.
  std::array<std::array<mytext, number_text_bytes>, max_reminders> number{};

  mytext title[96], new_text[32], modify_text[32];
  icon_ptr exit_icon;

  int selected = -1;   // the selected display position, -1 none
  own_control hover = own_control::none;
  enum class tip { none, row, ok } tip_shown = tip::none;
  int tip_row = -1;   // the visible row whose feast name the tooltip shows
};

void build_row(reminder_list &L, int d) {
  const reminder_record &r = pers[d];
  const int day = dm_day(r.date), month = dm_month(r.date);
  const std::string text =
      text_printf("%02d %s %04d", day, month >= 1 && month <= 12 ? omonth[month] : "", int{r.first_year});
  mytext glyphs[64];
  const int n = normtext_tomy(text.c_str(), glyphs);
  mystrcpy_lim(L.date_text[static_cast<size_t>(d)].data(), glyphs, std::min(n, date_text_bytes - 1));
  L.key[static_cast<size_t>(d)] = static_cast<uint32_t>(r.first_year) << 16 | r.date;
}

/*=== tooltips ===*/

void hide_tip(reminder_list &L) {
  hide_help(hdhlpxt, hdhlpyt);
  L.tip_shown = reminder_list::tip::none;
  L.tip_row = -1;
}

// The hovered row's feast name below the list, for a reminder of a movable date.
void show_row_tip(reminder_list &L, list_window &w, int row) {
  const reminder_record &r = pers[w.data_at_row(row)];
  if (r.reminder_kind == fixed_date_reminder || r.feast_name[0] == MY_END) return;
  char name[141];
  mytext_tonorm(r.feast_name, name, 140);
  const list_geometry &g = w.geometry();
  show_help(name, u16(g.x1 + 375), u16(g.lyb + 21), &hdhlpxt, &hdhlpyt);
  L.tip_shown = reminder_list::tip::row;
  L.tip_row = row;
}

/*=== drawing the own controls ===*/

void draw_button(const reminder_list &L, const list_geometry &g, own_control c, bool lit) {
  const box b = c == own_control::new_button ? new_box(g) : modify_box(g);
  setcolor(BLUE);
  rectangle(b.l, b.t, b.r, b.b);
  setcolor(GREEN);
  rectangle(b.l - 1, b.t - 1, b.r + 1, b.b + 1);
  const rgb_triple &back = lit ? button_hover_fill : bkxr;
  _bareacls(b.l + 1, b.t + 1, b.r - 1, b.b - 1, &back);
  _outmystr_center_col(button_font, c == own_control::new_button ? L.new_text : L.modify_text, u16(b.l + 1),
                       u16(b.t + 1), u16(b.r - 1), u16(b.b), lit ? &button_hover_ink : &chxr, &back);
}

void draw_exit(const reminder_list &L, const list_geometry &g, bool lit) {
  if (lit) _RNputicon(g.x2 - 198, g.y2 - 32, L.exit_icon.get(), &strip_black);
  else _Rputicon(g.x2 - 198, g.y2 - 32, L.exit_icon.get(), &strip_black);
}

void own_look(reminder_list &L, const list_geometry &g, own_control c, bool lit) {
  if (c == own_control::exit) draw_exit(L, g, lit);
  else if (c != own_control::none) draw_button(L, g, c, lit);
}

void leave_own(reminder_list &L, const list_geometry &g) {
  if (L.hover == own_control::none) return;
  own_look(L, g, L.hover, false);
  L.hover = own_control::none;
  refresh();
}

own_control own_at(const list_geometry &g, int x, int y) {
  if (new_box(g).holds(x, y)) return own_control::new_button;
  if (modify_box(g).holds(x, y)) return own_control::modify_button;
  if (exit_area(g).holds(x, y) && !ok_area(g).holds(x, y)) return own_control::exit;   // OK lies over its edge
  return own_control::none;
}

/*=== the selection ===*/

// The visible row of a display position, -1 when it is not on the page.
int row_of(const list_window &w, int position) {
  const int r = w.backward() ? w.first_position() - position : position - w.first_position();
  return r >= 0 && r < w.rows_shown() ? r : -1;
}

int position_of(const list_window &w, int row) {
  return w.backward() ? w.first_position() - row : w.first_position() + row;
}

void clear_selection(reminder_list &L, list_window &w) {
  if (L.selected < 0) return;
  const int r = row_of(w, L.selected);
  L.selected = -1;
  if (L.tip_shown == reminder_list::tip::ok) hide_tip(L);
  if (r >= 0) {
    w.repaint_row(r);
    refresh();
  }
}

void select_row(reminder_list &L, list_window &w, int row) {
  hide_tip(L);
  L.selected = position_of(w, row);
  w.paint_row(row, list_look::clicked);
  w.hovered = -1;   // the row now has the selected look, not the hovered one
  refresh();
}

// The pointer over the rows while a reminder is selected: no highlight, the
// hand over the selected row and the arrow elsewhere.
void selected_motion(reminder_list &L, list_window &w, int y) {
  w.leave_control();
  hide_tip(L);
  const int pointed = (y - w.geometry().ly1) / w.geometry().rowh;
  const bool on_selected = pointed == row_of(w, L.selected);
  bgi_set_cursor(on_selected ? CURSOR_HAND : CURSOR_ARROW);
  w.arrow_shown = !on_selected;
}

void accept_selected(reminder_list &L, list_window &w) {
  hide_tip(L);
  w.accept(w.order[L.selected]);
}

/*=== changes of the table ===*/

// The window's colours, kept around a window opened from it (which resets
// them from the user's copies as it closes).
class kept_colours {
 public:
  kept_colours() : ink_(chxr), back_(bkxr), select_(slxr) {}
  ~kept_colours() { chxr = ink_, bkxr = back_, slxr = select_; }
  kept_colours(const kept_colours &) = delete;
  kept_colours &operator=(const kept_colours &) = delete;

 private:
  rgb_triple ink_, back_, select_;
};

// The rows made again after a change: order, sort, search copies (hit marks
// cleared), and the page from the same first position.
void rows_changed(reminder_list &L, list_window &w) {
  L.selected = -1;
  w.rebuild(ar_per);
}

void delete_selected(reminder_list &L, list_window &w) {
  if (L.selected < 0) {
    report_message(msg::nothing_selected, nullptr, nullptr);
    return;
  }
  int answer;
  {
    const kept_colours keep;
    answer = alert(0, delete_question, delete_sure);
  }
  if (answer != 1 || bgi_quit_requested()) return;
  const int r = w.order[L.selected];
  const int count = ar_per;
  for (int i = r; i < count - 1; i++) {
    pers[i] = pers[i + 1];
    pers1[i] = pers1[i + 1];
    L.date_text[static_cast<size_t>(i)] = L.date_text[static_cast<size_t>(i) + 1];
    L.key[static_cast<size_t>(i)] = L.key[static_cast<size_t>(i) + 1];
  }
  ar_per = static_cast<int16_t>(count - 1);
  save_reminders_file();
  if (ar_per == 0) {
    L.selected = -1;
    w.finish(list_closed);
    return;
  }
  rows_changed(L, w);
}

void modify_selected(reminder_list &L, list_window &w) {
  if (L.selected < 0) {
    report_message(0, nothing_chosen, nullptr);
    return;
  }
  const int r = w.order[L.selected];
  const int shown = L.selected + 1;
  clear_selection(L, w);
  int result;
  {
    const kept_colours keep;
    result = pers_inp(-1, static_cast<int16_t>(r), static_cast<int16_t>(shown), L.day, L.month, L.year);
  }
  draw_button(L, w.geometry(), own_control::modify_button, false);
  refresh();
  if (result != 1) return;
  build_row(L, r);
  rows_changed(L, w);
}

void add_new(reminder_list &L, list_window &w) {
  if (ar_per >= max_reminders) return;
  clear_selection(L, w);
  int result;
  {
    const kept_colours keep;
    result = pers_inp(ar_per, -1, static_cast<int16_t>(ar_per + 1), L.day, L.month, L.year);
  }
  draw_button(L, w.geometry(), own_control::new_button, false);
  refresh();
  if (result != 1) return;
  // The record joins the table even when its save failed (the failure has
  // been shown): the list shows what the session holds.
  count_new_reminder();
  build_row(L, ar_per - 1);
  rows_changed(L, w);
}

/*=== events ===*/

bool on_motion(reminder_list &L, list_window &w, int x, int y) {
  const list_geometry &g = w.geometry();
  // A feast-name tooltip goes before anything else may show one.
  if (L.tip_shown == reminder_list::tip::row && (!in_rows(g, x, y) || (y - g.ly1) / g.rowh != L.tip_row)) hide_tip(L);
  const own_control c = own_at(g, x, y);
  if (c != own_control::none) {
    w.last_x = x, w.last_y = y;
    w.moved = true;
    w.unhover_row();
    w.leave_control();
    bgi_set_cursor(CURSOR_HAND);
    w.arrow_shown = false;
    if (c != L.hover) {
      leave_own(L, g);
      L.hover = c;
      own_look(L, g, c, true);
      refresh();
    }
    return true;
  }
  leave_own(L, g);
  if (L.selected >= 0 && in_rows(g, x, y)) {
    w.last_x = x, w.last_y = y;
    w.moved = true;
    selected_motion(L, w, y);
    return true;
  }
  return false;
}

// A left press within reach of the last motion, with no control hovered.
void row_press(reminder_list &L, list_window &w, const SDL_MouseButtonEvent &b) {
  const list_geometry &g = w.geometry();
  const int pointed = (w.last_y - g.ly1) / g.rowh;
  if (L.selected < 0) {
    const int h = w.hovered_row();
    if (h < 0 || pointed != h) return;
    select_row(L, w, h);
    if (b.clicks > 1) accept_selected(L, w);
    return;
  }
  if (pointed != row_of(w, L.selected)) return;   // another row: nothing
  if (b.clicks > 1) {
    accept_selected(L, w);
    return;
  }
  clear_selection(L, w);
  bgi_set_cursor(CURSOR_HAND);
}

bool on_press(reminder_list &L, list_window &w, const SDL_MouseButtonEvent &b) {
  const list_geometry &g = w.geometry();
  if (L.hover != own_control::none) {
    hide_tip(L);
    if (L.hover == own_control::exit) {   // any button
      w.finish(list_escaped);
      return true;
    }
    if (b.button != SDL_BUTTON_LEFT || !w.counts(b.x, b.y)) return true;
    if (L.hover == own_control::new_button) add_new(L, w);
    else modify_selected(L, w);
    L.hover = own_control::none;
    w.arrow_shown = true;   // the editor leaves the arrow pointer
    return true;
  }
  const list_control c = w.hovered_control();
  if (b.button == SDL_BUTTON_RIGHT) {
    if (c == list_control::search) clear_selection(L, w);
    return false;
  }
  if (b.button != SDL_BUTTON_LEFT || !w.counts(b.x, b.y)) return false;
  switch (c) {
    case list_control::ok:
      if (L.selected < 0) return false;
      accept_selected(L, w);
      return true;
    case list_control::sort:
    case list_control::direction:
    case list_control::height:
    case list_control::font:
    case list_control::bar:
    case list_control::search: clear_selection(L, w); return false;
    case list_control::none:
      if (!in_rows(g, w.last_x, w.last_y)) return false;
      hide_tip(L);
      row_press(L, w, b);
      return true;
    case list_control::del:
    case list_control::move: return false;
  }
  return false;
}

bool on_key(reminder_list &L, list_window &w, SDL_Scancode key) {
  hide_tip(L);
  if (key == SDL_SCANCODE_RETURN && L.selected >= 0) {
    const int r = row_of(w, L.selected);
    if (r >= 0) w.repaint_row(r);   // a key first gives the selected row its normal look
    accept_selected(L, w);
    return true;
  }
  if (key != SDL_SCANCODE_RETURN && key != SDL_SCANCODE_ESCAPE) clear_selection(L, w);
  return false;
}

bool before_event(reminder_list &L, list_window &w, const SDL_Event &e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: return on_motion(L, w, e.motion.x, e.motion.y);
    case SDL_MOUSEBUTTONDOWN: return on_press(L, w, e.button);
    case SDL_KEYDOWN: return on_key(L, w, e.key.keysym.scancode);
    case SDL_MOUSEWHEEL:
      hide_tip(L);
      clear_selection(L, w);
      return false;
    case SDL_WINDOWEVENT: L.tip_shown = reminder_list::tip::none; return false;   // the engine hides it
    default: return false;
  }
}

// After the engine's motion: the tooltips of the hovered row and of OK.
void after_event(reminder_list &L, list_window &w, const SDL_Event &e) {
  if (e.type != SDL_MOUSEMOTION) return;
  if (!mem_small) L.tip_shown = reminder_list::tip::none;
  if (w.hovered_control() == list_control::ok) {
    if (L.selected >= 0 && L.tip_shown != reminder_list::tip::ok) {
      const list_geometry &g = w.geometry();
      show_help(go_there, u16(g.x2 - 138), u16(g.y2 - 68), &hdhlpxt, &hdhlpyt);
      L.tip_shown = reminder_list::tip::ok;
    }
    return;
  }
  const int h = w.hovered_row();
  if (h < 0 || L.selected >= 0) {
    if (L.tip_shown == reminder_list::tip::row) hide_tip(L);
    return;
  }
  if (L.tip_shown == reminder_list::tip::row && L.tip_row == h) return;
  if (L.tip_shown == reminder_list::tip::row) hide_tip(L);
  show_row_tip(L, w, h);
}

// The buttons at rest and the exit icon, with every drawing of the frame.
void draw_extras(reminder_list &L, list_window &w) {
  const list_geometry &g = w.geometry();
  draw_button(L, g, own_control::new_button, false);
  draw_button(L, g, own_control::modify_button, false);
  draw_exit(L, g, false);
  L.hover = own_control::none;
  L.selected = -1;   // a frame drawn anew (height, font) shows its rows afresh
}

}   // namespace

/*=== the window ===*/

int butpers_show(int16_t *sort, int16_t day, int16_t month, int16_t year) {
  if (bgi_quit_requested()) return list_closed;
  auto L = std::make_unique<reminder_list>();
  L->day = day, L->month = month, L->year = year;
  const std::string exit_path = program_path("ICD/go_5421.ico");
  L->exit_icon.reset(icontomem(exit_path.c_str(), 255));
  if (!L->exit_icon) {
    report_message(msg::no_memory, exit_path.c_str(), nullptr);
    chxr = chxr1, bkxr = bkxr1, slxr = slxr1;
    return list_closed;
  }
  normtext_tomy(title_text, L->title);
  normtext_tomy(new_caption, L->new_text);
  normtext_tomy(modify_caption, L->modify_text);
  const int count = std::clamp<int>(ar_per, 0, max_reminders);
  for (int d = 0; d < count; d++) build_row(*L, d);
  for (int p = 0; p < max_reminders; p++)
    normtext_tomy(text_printf("%03d", p + 1).c_str(), L->number[static_cast<size_t>(p)].data());

  reminder_list &state = *L;
  list_descriptor d;
  d.count = count;
  d.text = [&state](int i, int p, int cell) -> const mytext * {
    if (cell == 0) return state.number[static_cast<size_t>(p)].data();
    if (cell == 1) return pers[i].text;
    return state.date_text[static_cast<size_t>(i)].data();
  };
  d.name = [](int i) -> const mytext * { return pers[i].text; };
  d.columns = reminder_columns;
  d.first_order = list_first_order::by_date32;
  d.date32 = [&state](int i) { return state.key[static_cast<size_t>(i)]; };
  d.sort_mode = sort;
  d.search_subject = subject_reminder;
  d.title = L->title;
  d.title_font = 13;
  d.width_rule = list_width_rule::linear;
  d.width_factor = 58;
  d.fit_margin = 16;
  d.font = &personal_font;
  d.place = &butpers_show_place;
  d.with_delete = true;
  d.layout = list_icon_layout::near;
  d.sort_tip_gr = " Εναλλαγή Ταξινόμησης ";
  d.sort_tip_en = " ReSorting ";
  d.on_delete = [&state](list_window &w) { delete_selected(state, w); };
  d.before_event = [&state](list_window &w, const SDL_Event &e) { return before_event(state, w, e); };
  d.after_event = [&state](list_window &w, const SDL_Event &e) { after_event(state, w, e); };
  d.draw_extras = [&state](list_window &w) { draw_extras(state, w); };
  return list_show(d);
}

// The date picker `mini_calendar`: a small modal window in which the user
// picks one day between 1 January 2000 and 31 December 2500 for a reminder.
// It shows the date as a strip, the year between two arrows, day arrows, a
// TODAY button, the month grid, twelve month buttons, a GO TO panel with
// year, month and day fields, a panel that adds or subtracts a number of
// days, a move handle, an icon that copies the main window's panel date, OK
// and exit. Every control reacts to the pointer hovering it; a press acts on
// the hovered control.
#include "reminders/reminders.h"

#include <algorithm>
#include <array>
#include <string>
#include "bgi/graphics.h"
#include "dialogs/dialogs.h"
#include "dialogs/modal_loop.h"
#include "engine/engine.h"
#include "model/colours.h"
#include "model/memory.h"
#include "model/program.h"
#include "model/text.h"
#include "reminders/picker_dates.h"
#include "toolkit/fills.h"
#include "toolkit/fonts.h"
#include "toolkit/hold_repeat.h"
#include "toolkit/icons.h"
#include "toolkit/render.h"
#include "toolkit/rubber.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

mini_calendar_corner mini_calendar_place = {0, 0};

namespace {

/*=== looks ===*/

// The window covers (0, 0)..(307, 365) from its corner; every position
// below is relative to the corner and inclusive.
constexpr int win_right = 307, win_bottom = 365;

constexpr rgb_triple window_background = {86, 77, 60};   // also of the fields and panels
constexpr rgb_triple lime = {168, 224, 0};   // date strip, selected day and month, TODAY on today
constexpr rgb_triple cream = {231, 227, 181};   // year box and grid
constexpr rgb_triple black_ink = {0, 0, 0};   // date strip and year
constexpr rgb_triple white_ink = {255, 255, 255};   // month names, GO TO labels, field values
constexpr rgb_triple title_ink = {0, 197, 202};   // panel titles
constexpr rgb_triple chosen_month_ink = {67, 67, 229};   // the selected month's name; Saturdays
constexpr rgb_triple sunday_ink = {160, 67, 67};   // TODAY on today; Sundays
constexpr rgb_triple other_day_ink = {86, 110, 136};   // TODAY on another day
constexpr rgb_triple weekday_ink = {67, 67, 67};   // the other grid numbers
constexpr rgb_triple cell_hover = {159, 155, 116};   // the hovered cell's frame
inline int underline_colour() { return COLOR(67, 67, 249); }

// Font slots.
constexpr int month_font = 2, value_font = 12, today_font = 13, strip_font = 26, title_font = 40;

struct box {
  int l, t, r, b;
  bool holds(int x, int y) const { return l < x && x < r && t < y && y < b; }   // strictly inside
  box inner() const { return {l + 1, t + 1, r - 1, b - 1}; }
  box outer() const { return {l - 1, t - 1, r + 1, b + 1}; }
};

constexpr box strip_box = {30, 4, 194, 24};
constexpr box year_box = {56, 33, 169, 51};   // the year's cream inside
constexpr box today_box = {75, 56, 150, 76};
constexpr box grid_box = {6, 85, 230, 193};
constexpr int grid_days_top = 103;   // below the weekday row
constexpr int cell_w = 32, cell_h = 18;

// Month button m: x 240..300, top 35 + 24 (m - 1), 20 high.
constexpr int month_left = 240, month_right = 300, month_top = 35, month_pitch = 24, month_height = 20;
constexpr box month_buttons_area = {240, 35, 300, 319};
box month_button_box(int m) {
  const int top = month_top + month_pitch * (m - 1);
  return {month_left, top, month_right, top + month_height};
}

/*=== texts ===*/

const char *text_of(const char *greek, const char *english) { return keyb_gr == 1 ? greek : english; }

constexpr const char *greek_months[13] = {"",      "Ιαν.", "Φεβ.", "Μαρ.", "Απρ.", "Μάι.", "Ιούν.",
                                          "Ιούλ.", "Αύγ.", "Σεπ.", "Οκτ.", "Νοε.", "Δεκ."};
constexpr const char *english_months[13] = {"",     "Jan.", "Feb.", "Mar.", "Apr.", "Mai", "Jun",
                                            "July", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};

/*=== icons and controls ===*/

enum icon_id { HAND, NEXT, PREVIOUS, SEARCH, OK, EXIT, SYNC, ICON_COUNT };
// In the order they are loaded.
constexpr std::array<const char *, ICON_COUNT> icon_files = {
    "ICD/hand_17.ico",  "ICD/go_right_2020.ico", "ICD/go_left_2020.ico", "ICD/Search_2020.ico",
    "ICD/Yes_3221.ico", "ICD/go_5421.ico",       "ICD/sync_2121.ico"};

enum class control {
  none,
  grid,
  month_button,
  year_field,
  month_field,
  day_field,
  days_field,
  move,
  previous_year,
  next_year,
  previous_day,
  next_day,
  go_to_search,
  add_search,
  ok,
  exit,
  panel_date,
  today
};

struct icon_button {
  control c;
  icon_id icon;
  int x, y, w, h;   // the corner and the hit area
};
constexpr icon_button icon_buttons[] = {
    {control::move, HAND, 6, 4, 17, 17},
    {control::previous_year, PREVIOUS, 30, 32, 20, 20},
    {control::next_year, NEXT, 174, 32, 20, 20},
    {control::previous_day, PREVIOUS, 50, 56, 20, 20},
    {control::next_day, NEXT, 154, 56, 20, 20},
    {control::go_to_search, SEARCH, 191, 229, 20, 20},
    {control::add_search, SEARCH, 167, 289, 20, 20},
    {control::ok, OK, 257, 330, 32, 21},
    {control::exit, EXIT, 15, 330, 54, 21},
    {control::panel_date, SYNC, 150, 330, 20, 20},
};

const icon_button *icon_button_of(control c) {
  for (const icon_button &b : icon_buttons)
    if (b.c == c) return &b;
  return nullptr;
}

enum field_id { YEAR_FIELD, MONTH_FIELD, DAY_FIELD, DAYS_FIELD, FIELD_COUNT };
struct field_look {
  control c;
  box frame;   // the white rectangle
  box edit;   // the box the number field edits in
  int glyphs;
  int mode;   // num_input: 0 digits, 2 a leading minus too
};
// The number field keeps a glyph only while it ends 2 pixels inside the box:
// the month and day boxes start far enough left for two digits of font 12.
constexpr field_look fields[FIELD_COUNT] = {
    {control::year_field, {25, 233, 85, 253}, {45, 234, 84, 252}, 4, 0},
    {control::month_field, {106, 233, 136, 253}, {108, 234, 135, 252}, 2, 0},
    {control::day_field, {154, 233, 184, 253}, {156, 234, 183, 252}, 2, 0},
    {control::days_field, {70, 293, 160, 313}, {80, 294, 159, 312}, 6, 2},
};

/*=== window state ===*/

struct picker {
  uint16_t *year;   // in: the panel date; out: the result
  int16_t *month, *day, *weekday;
  int xt = 0, yt = 0;   // the window's corner on the screen
  selected_date d{};   // the shown date
  bool today_look = true;   // the TODAY button shows its today look

  control hover = control::none;   // at most one control is hovered
  int hover_month = -1;   // the hovered month button 1..12
  int hover_cell = -1;   // the hovered day of the grid
  bool arrow = true;   // the arrow pointer is shown: presses do nothing

  mytext text[FIELD_COUNT][8];   // each field's digits, ended by 255
  int32_t value[FIELD_COUNT] = {};   // target year, month, day; days to add; 0 = nothing typed
  bool days_backward = false;   // the days field was last written for a negative value

  bool pending_press = false;   // a press that ended a field, still to act on
  bool closing = false;
  // The screen under the window, gouv and the list colours, given back
  // however the picker ends, with the arrow pointer.
  modal_window window;
  std::array<icon_ptr, ICON_COUNT> icon;
};

/*=== drawing helpers ===*/

box on_screen(const picker &p, const box &b) { return {p.xt + b.l, p.yt + b.t, p.xt + b.r, p.yt + b.b}; }

void fill(const picker &p, const box &b, const rgb_triple &c) {
  const box s = on_screen(p, b);
  _bareacls(s.l, s.t, s.r, s.b, &c);
}

void frame(const picker &p, const box &b) {
  const box s = on_screen(p, b);
  rectangle(s.l, s.t, s.r, s.b);
}

void hline(const picker &p, int x1, int x2, int y) { line(p.xt + x1, p.yt + y, p.xt + x2, p.yt + y); }
void vline(const picker &p, int x, int y1, int y2) { line(p.xt + x, p.yt + y1, p.xt + x, p.yt + y2); }

// A UTF-8 text centred in the box.
void text_in(const picker &p, int font, const std::string &utf8, const box &b, const rgb_triple &ink,
             const rgb_triple &back) {
  mytext glyphs[128];
  if (utf8.size() >= sizeof glyphs) return;
  normtext_tomy(utf8.c_str(), glyphs);
  const box s = on_screen(p, b);
  _outmystr_center_col(font, glyphs, static_cast<uint16_t>(s.l), static_cast<uint16_t>(s.t), static_cast<uint16_t>(s.r),
                       static_cast<uint16_t>(s.b), &ink, &back);
}

/*=== the date's controls ===*/

void draw_date_strip(const picker &p) {
  fill(p, {31, 5, 193, 23}, lime);
  const selected_date &d = p.d;
  const std::string shown = keyb_gr == 1
                                ? text_printf("%s , %02u-%02u-%04u", weekday_name(d.sel_weekday, 1),
                                              unsigned{d.sel_day}, unsigned{d.sel_month}, unsigned{d.sel_year})
                                : text_printf("%s , %02u-%02u-%04u", weekday_name(d.sel_weekday, 0),
                                              unsigned{d.sel_month}, unsigned{d.sel_day}, unsigned{d.sel_year});
  text_in(p, strip_font, shown, {31, 5, 193, 24}, black_ink, lime);
}

void draw_year(const picker &p) {
  fill(p, year_box, cream);
  text_in(p, title_font, text_printf("%04u", unsigned{p.d.sel_year}), year_box, black_ink, cream);
}

void draw_today_button(const picker &p) {
  const rgb_triple &back = p.today_look ? lime : window_background;
  fill(p, today_box.inner(), back);
  text_in(p, today_font, text_of("ΣΗΜΕΡΑ", "TODAY"), today_box.inner(), p.today_look ? sunday_ink : other_day_ink,
          back);
}

enum class month_look { first, normal, selected };

// The first drawing has white frames; a change of month draws the old
// button normal and the new one selected, frame and shadow lines in magenta.
void draw_month_button(const picker &p, int m, month_look look) {
  const box b = month_button_box(m);
  const bool selected = look == month_look::selected || (look == month_look::first && m == p.d.sel_month);
  const rgb_triple &back = selected ? lime : window_background;
  fill(p, {b.l + 1, b.t + 1, b.r - 1, b.b - 1}, back);
  text_in(p, month_font, text_of(greek_months[m], english_months[m]), {b.l, b.t + 1, b.r, b.b},
          selected ? chosen_month_ink : white_ink, back);
  if (look == month_look::first) {
    setrgbcolor(dbaspro);
    frame(p, b);
    return;
  }
  if (look == month_look::selected) setrgbcolor(dbmag);
  else setrgbcolor(dbaspro);
  frame(p, b);
  if (look == month_look::normal) setcolor(COLOR(window_background.r, window_background.g, window_background.b));
  vline(p, b.l - 1, b.t + 1, b.b + 1);
  hline(p, b.l - 1, b.r, b.b + 1);
}

void draw_grid(const picker &p) {
  _mini_show_month(static_cast<uint16_t>(p.xt + grid_box.l), static_cast<uint16_t>(p.yt + grid_box.t), p.d.sel_year,
                   p.d.sel_month, p.d.sel_day, p.d.first_weekday);
}

// Compares the shown date with the computer's own date (not the one kept
// inside the picker's calendar) and gives the TODAY button its look.
void update_today_look(picker &p) {
  const bool is_today = is_local_date(p.d, picker_today());
  if (is_today == p.today_look) return;
  p.today_look = is_today;
  draw_today_button(p);
  refresh();
}

// Everything that shows the date, after a change from `before`.
void show_date(picker &p, const selected_date &before) {
  if (before.sel_year != p.d.sel_year) draw_year(p);
  if (before.sel_month != p.d.sel_month) {
    draw_month_button(p, before.sel_month, month_look::normal);
    draw_month_button(p, p.d.sel_month, month_look::selected);
  }
  draw_grid(p);
  draw_date_strip(p);
  refresh();
  update_today_look(p);
}

/*=== grid cells ===*/

// The corner of day d's cell: the 1st in column 1 of the first day row.
void cell_corner(int d, int *cx, int *cy) {
  int c = d % 7, r = d / 7 + 1;
  if (c == 0) c = 7, r = d / 7;
  *cx = grid_box.l + cell_w * (c - 1);
  *cy = grid_box.t + cell_h * r;
}

// The day under (x, y) inside the grid, or -1 (the weekday row, an empty cell).
int day_at(const picker &p, int x, int y) {
  if (y < grid_days_top) return -1;
  const int d = 7 * ((y - grid_days_top) / cell_h) + (x - grid_box.l) / cell_w + 1;
  return d <= p.d.month_days[p.d.sel_month] ? d : -1;
}

const rgb_triple &day_ink(const picker &p, int d) {
  const int column = (d - 1) % 7 + 1;
  const int sunday_column = (weekday_sunday - p.d.first_weekday + 7) % 7 + 1;
  const int saturday_column = (weekday_saturday - p.d.first_weekday + 7) % 7 + 1;
  if (column == saturday_column) return chosen_month_ink;
  if (column == sunday_column) return sunday_ink;
  return weekday_ink;
}

void paint_cell(const picker &p, int d, const rgb_triple &back) {
  int cx, cy;
  cell_corner(d, &cx, &cy);
  fill(p, {cx + 1, cy + 1, cx + cell_w - 1, cy + cell_h - 1}, back);
  text_in(p, value_font, std::to_string(d), {cx, cy, cx + cell_w - 1, cy + cell_h}, day_ink(p, d), back);
}

// The double frame inside day d's cell, in the current colour.
void cell_frame(const picker &p, int d) {
  int cx, cy;
  cell_corner(d, &cx, &cy);
  frame(p, {cx + 1, cy + 1, cx + cell_w - 1, cy + cell_h - 1});
  frame(p, {cx + 2, cy + 2, cx + cell_w - 2, cy + cell_h - 2});
}

void hover_cell_frame(const picker &p, int d, bool lit) {
  if (d < 1) return;
  const bool selected = d == p.d.sel_day;
  if (lit) {
    if (selected) setrgbcolor(dbblack);
    else setcolor(COLOR(cell_hover.r, cell_hover.g, cell_hover.b));
  } else {
    const rgb_triple &c = selected ? lime : cream;
    setcolor(COLOR(c.r, c.g, c.b));
  }
  cell_frame(p, d);
}

/*=== hover ===*/

control control_at(const picker &p, int x, int y, int *month) {
  if (grid_box.holds(x, y)) return control::grid;
  if (month_buttons_area.holds(x, y)) {
    *month = std::min((y - month_top) / month_pitch + 1, 12);
    return control::month_button;
  }
  for (const field_look &f : fields)
    if (f.frame.holds(x, y)) return f.c;
  for (const icon_button &b : icon_buttons)
    if (box{b.x, b.y, b.x + b.w, b.y + b.h}.holds(x, y)) return b.c;
  if (!p.today_look && today_box.holds(x, y)) return control::today;
  return control::none;
}

void draw_today_lines(const picker &p) {
  // Inset 3, 15, 30, 40, 50 and 60 pixels from each end of the button.
  static constexpr int lines[6][2] = {{78, 147}, {90, 135}, {105, 120}, {115, 110}, {125, 100}, {135, 90}};
  for (int i = 0; i < 6; i++) hline(p, lines[i][0], lines[i][1], today_box.b + 1 + i);
}

// The hover look of the control (lit) or its normal look; no refresh.
void control_look(const picker &p, control c, bool lit) {
  switch (c) {
    case control::none: return;
    case control::grid:
      setrgbcolor(lit ? dbmag : dbaspro);
      frame(p, grid_box);
      hover_cell_frame(p, p.hover_cell, lit);
      return;
    case control::month_button: {
      const box b = month_button_box(p.hover_month);
      setrgbcolor(lit ? dbmag : dbaspro);
      frame(p, b);
      if (!lit) setcolor(COLOR(window_background.r, window_background.g, window_background.b));
      vline(p, b.l - 1, b.t + 1, b.b + 1);
      hline(p, b.l - 1, b.r, b.b + 1);
      return;
    }
    case control::year_field:
    case control::month_field:
    case control::day_field:
    case control::days_field:
      for (const field_look &f : fields)
        if (f.c == c) {
          setrgbcolor(lit ? dbmag : dbaspro);
          frame(p, f.frame);
          if (!lit) setcolor(COLOR(window_background.r, window_background.g, window_background.b));
          frame(p, f.frame.outer());
        }
      return;
    case control::today:
      if (lit) setrgbcolor(dbred);
      else setcolor(COLOR(window_background.r, window_background.g, window_background.b));
      draw_today_lines(p);
      return;
    case control::move: {
      const icon_button *b = icon_button_of(c);
      if (lit) _putNOTicon(p.xt + b->x, p.yt + b->y, p.icon[HAND].get());
      else _puticon(p.xt + b->x, p.yt + b->y, p.icon[HAND].get());
      return;
    }
    default: {
      const icon_button *b = icon_button_of(c);
      if (!b) return;
      if (lit) _RNputicon(p.xt + b->x, p.yt + b->y, p.icon[b->icon].get(), &window_background);
      else _Rputicon(p.xt + b->x, p.yt + b->y, p.icon[b->icon].get(), &window_background);
      return;
    }
  }
}

void show_tooltip(const picker &p, control c) {
  const char *tip = nullptr;
  int x = 0, y = 0;
  switch (c) {
    case control::move:
      tip = text_of(" Αλλαγή Θέσης Παραθύρου ", " Change Window Position ");
      x = 6, y = keyb_gr == 1 ? 22 : 24;
      break;
    case control::go_to_search:
      if (p.text[YEAR_FIELD][0] != MY_END) tip = " Κλικ για Μετάβαση ", x = 191, y = 254;
      break;
    case control::add_search:
      if (p.value[DAYS_FIELD] != 0) tip = " Κλικ για Μετάβαση ", x = 167, y = 314;
      break;
    case control::panel_date:
      tip = text_of(" Λήψη Ημερομηνίας από το Πάνελ ", " Get Date from Panel ");
      x = 150, y = 365;
      break;
    default: break;
  }
  if (tip) show_help(tip, static_cast<uint16_t>(p.xt + x), static_cast<uint16_t>(p.yt + y), &hdhlpxt, &hdhlpyt);
}

// Gives the hovered control back its normal look and hides its tooltip.
void end_hover(picker &p) {
  if (p.hover == control::none) return;
  hide_help(hdhlpxt, hdhlpyt);
  control_look(p, p.hover, false);
  p.hover = control::none;
  p.hover_month = p.hover_cell = -1;
  refresh();
}

void start_hover(picker &p, control c, int month, int cell) {
  end_hover(p);
  p.hover = c;
  p.hover_month = month;
  p.hover_cell = cell;
  control_look(p, c, true);
  refresh();
  show_tooltip(p, c);
}

void pointer(picker &p, bool arrow) {
  if (p.arrow == arrow) return;
  p.arrow = arrow;
  bgi_set_cursor(arrow ? CURSOR_ARROW : CURSOR_HAND);
}

void on_motion(picker &p, int sx, int sy) {
  if (sx < info.left || sy < info.top) return;
  const int x = sx - p.xt, y = sy - p.yt;
  int month = -1;
  const control c = control_at(p, x, y, &month);
  if (c == control::none) {
    end_hover(p);
    pointer(p, true);
    return;
  }
  pointer(p, false);
  const int cell = c == control::grid ? day_at(p, x, y) : -1;
  if (c == p.hover && month == p.hover_month) {
    if (c == control::grid && cell != p.hover_cell) {   // another cell of the grid
      hover_cell_frame(p, p.hover_cell, false);
      p.hover_cell = cell;
      hover_cell_frame(p, cell, true);
      refresh();
    }
    return;
  }
  start_hover(p, c, month, cell);
}

// Before a key acts: nothing hovered, no tooltip, the arrow pointer.
void quiet_pointer(picker &p) {
  end_hover(p);
  hide_help(hdhlpxt, hdhlpyt);
  pointer(p, true);
}

/*=== actions on the date ===*/

// A day of the shown month, from a press on the grid or an arrow key; the
// grid is not drawn anew, only the two cells.
void select_day(picker &p, int target, bool by_key) {
  if (target != p.d.sel_day) {
    paint_cell(p, p.d.sel_day, cream);
    p.d.sel_day = static_cast<uint16_t>(target);
    paint_cell(p, target, lime);
    setrgbcolor(dbblack);
    cell_frame(p, target);
    p.d.sel_weekday = static_cast<uint16_t>(weekday_from_first(p.d.first_weekday, target, p.d.sel_year, p.d.sel_month));
    draw_date_strip(p);
    if (by_key) {
      p.hover_cell = -1;
    } else {   // the pointer is still over the grid
      setrgbcolor(dbmag);
      frame(p, grid_box);
    }
    refresh();
  }
  update_today_look(p);
}

// An arrow: one step at once, then more while the button stays down.
void hold_arrow(picker &p, bool (*step)(selected_date &)) {
  hold_repeat(
      [&p, step] {
        const selected_date before = p.d;
        if (!step(p.d)) return false;
        show_date(p, before);
        return true;
      },
      &sdlev);
}

void choose_month(picker &p, int m) {
  if (m == p.d.sel_month) return;
  const selected_date before = p.d;
  p.d = select_date({p.d.sel_year, m, p.d.sel_day});
  show_date(p, before);
}

void go_to_today(picker &p) {
  if (p.hover == control::today) {
    setcolor(COLOR(window_background.r, window_background.g, window_background.b));
    draw_today_lines(p);
    p.hover = control::none;
  }
  refresh();
  const selected_date before = p.d;
  p.d = picker_date_of(picker_today());
  show_date(p, before);
}

/*=== fields ===*/

void draw_field_value(const picker &p, field_id f) {
  const box &frame_box = fields[f].frame;
  fill(p, frame_box.inner(), window_background);
  if (p.text[f][0] == MY_END) return;
  const int32_t v = p.value[f];
  const std::string shown = f == DAYS_FIELD   ? picker_days_text(v, p.days_backward)
                            : f == YEAR_FIELD ? text_printf("%04u", static_cast<unsigned>(v))
                                              : text_printf("%02u", static_cast<unsigned>(v));
  text_in(p, value_font, shown, {frame_box.l + 1, frame_box.t + 1, frame_box.r - 1, frame_box.b}, white_ink,
          window_background);
}

// The field takes the value: its digits rewritten ("%d") and shown in its own form.
void set_field(picker &p, field_id f, int32_t v, bool backward = false) {
  p.value[f] = v;
  if (f == DAYS_FIELD) p.days_backward = backward;
  normtext_tomy(text_printf("%d", int{v}).c_str(), p.text[f]);
  draw_field_value(p, f);
}

int32_t field_value_of(picker &p, field_id f, long typed) {
  switch (f) {
    case YEAR_FIELD: return picker_year_value(typed);
    case MONTH_FIELD: return month_field_value(typed);
    case DAY_FIELD:
      if (p.value[MONTH_FIELD] == 0) set_field(p, MONTH_FIELD, 1);
      return day_field_value(typed, static_cast<uint16_t>(p.value[MONTH_FIELD]), p.d.month_days);
    default: return picker_days_value(typed);
  }
}

// Edits the field pressed; Tab in a field that was not left empty goes on
// from year to month to day. A press outside the field that ends the
// editing is acted on afterwards, as if the field had not held it.
void edit_field(picker &p, field_id f) {
  bool chained = false;
  for (;;) {
    const field_look &look = fields[f];
    chxr = white_ink, bkxr = window_background, slxr = lime;
    gouv = myfont[value_font];
    const box inside = on_screen(p, look.frame.inner());
    bareacls(inside.l, inside.t, inside.r, inside.b, &window_background);
    const box edit = on_screen(p, look.edit);
    const bool tab = num_input(p.text[f], edit.l, edit.t, edit.r, edit.b, look.glyphs, look.mode) == field_tab;
    const int length = mylen(p.text[f]);
    if (length == 0 && !chained) {   // left empty: nothing typed
      p.value[f] = 0;
      refresh();
      break;
    }
    const long typed = length ? static_cast<long>(convert_str(static_cast<int16_t>(length), p.text[f])) : 0;
    const int32_t v = field_value_of(p, f, typed);
    set_field(p, f, v, v < 0);
    refresh();
    if (!tab || f == DAY_FIELD || f == DAYS_FIELD) break;
    const field_id next = f == YEAR_FIELD ? MONTH_FIELD : DAY_FIELD;
    end_hover(p);
    start_hover(p, fields[next].c, -1, -1);
    f = next;
    chained = true;
  }
  if (sdlev.type == SDL_MOUSEBUTTONDOWN) p.pending_press = true;
}

void go_to_typed_date(picker &p) {
  go_to_fields typed{static_cast<uint16_t>(p.value[YEAR_FIELD]), static_cast<uint16_t>(p.value[MONTH_FIELD]),
                     static_cast<uint16_t>(p.value[DAY_FIELD])};
  uint16_t julian_day = 0;   // the main window's report; the picker has none
  const selected_date before = p.d;
  const go_to_outcome out = go_to(p.d, typed, julian_day);
  if (!out.moved) return;
  if (out.month_filled) set_field(p, MONTH_FIELD, 1);
  if (out.day_filled || out.day_cut) set_field(p, DAY_FIELD, typed.field_day);
  show_date(p, before);
}

void add_typed_days(picker &p) {
  const int32_t days = p.value[DAYS_FIELD];
  if (days == 0) return;
  const selected_date before = p.d;
  const add_days_outcome out = picker_add_days(p.d, days);
  if (!out.moved) return;
  if (out.value_changed) set_field(p, DAYS_FIELD, out.value, days < 0);
  show_date(p, before);
}

void take_panel_date(picker &p) {
  const int year = *p.year, month = *p.month, day = *p.day;
  if (year < picker_first_year) {
    information(0, "Η ημερομηνία του πάνελ είναι πριν το έτος 2000!",
                "Οι υπομνήσεις του χρήστη πρέπει να ορίζονται μετά από το έτος 2000.");
    return;
  }
  if (year > max_year || month < 1 || month > 12 || day < 1) return;   // no date of the calendar
  if (year == p.d.sel_year && month == p.d.sel_month && day == p.d.sel_day) return;
  const selected_date before = p.d;
  p.d = select_date({year, month, day});
  show_date(p, before);
}

/*=== moving ===*/

void move_window(picker &p) {
  block_ptr image(static_cast<unsigned char *>(block_alloc(imagesize(0, 0, win_right, win_bottom))));
  if (!image) {
    information(msg::no_memory, nullptr, nullptr);
    return;
  }
  getimage(p.xt, p.yt, p.xt + win_right, p.yt + win_bottom, image.get());
  int x1 = p.xt, y1 = p.yt, x2 = p.xt + win_right, y2 = p.yt + win_bottom;
  if (change_pos(&x1, &y1, &x2, &y2) < 0) return;
  putimage(p.xt, p.yt, p.window.screen.pixels(), COPY_PUT);
  // The bottom edge stays more than 50 pixels above the bottom of the drawing area.
  while (y1 + win_bottom >= info.bottom - 50 && y1 > info.top) y1--;
  p.xt = x1, p.yt = y1;
  mini_calendar_place = {p.xt, p.yt};
  p.window.screen.grab(p.xt, p.yt);
  putimage(p.xt, p.yt, image.get(), COPY_PUT);
  refresh();
}

/*=== presses and keys ===*/

void give_result(picker &p, bool accepted) {
  *p.year = accepted ? p.d.sel_year : 0;
  *p.month = static_cast<int16_t>(accepted ? p.d.sel_month : 0);
  *p.day = static_cast<int16_t>(accepted ? p.d.sel_day : 0);
  *p.weekday = static_cast<int16_t>(accepted ? p.d.sel_weekday : 0);
  hide_help(hdhlpxt, hdhlpyt);
  p.closing = true;
}

void on_press(picker &p) {
  hide_help(hdhlpxt, hdhlpyt);
  if (p.arrow) return;
  switch (p.hover) {
    case control::grid:
      if (p.hover_cell > 0) select_day(p, p.hover_cell, false);
      break;
    case control::month_button: choose_month(p, p.hover_month); break;
    case control::previous_day: hold_arrow(p, picker_previous_day); break;
    case control::next_day: hold_arrow(p, picker_next_day); break;
    case control::previous_year: hold_arrow(p, picker_previous_year); break;
    case control::next_year: hold_arrow(p, picker_next_year); break;
    case control::today: go_to_today(p); break;
    case control::year_field: edit_field(p, YEAR_FIELD); break;
    case control::month_field: edit_field(p, MONTH_FIELD); break;
    case control::day_field: edit_field(p, DAY_FIELD); break;
    case control::days_field: edit_field(p, DAYS_FIELD); break;
    case control::go_to_search: go_to_typed_date(p); break;
    case control::add_search: add_typed_days(p); break;
    case control::panel_date: take_panel_date(p); break;
    case control::move: move_window(p); break;
    case control::ok: give_result(p, true); break;
    case control::exit: give_result(p, false); break;
    case control::none: break;
  }
}

// The key pressed acts; it never leaves the shown month.
void on_key(picker &p) {
  hide_help(hdhlpxt, hdhlpyt);
  const int day = p.d.sel_day, length = p.d.month_days[p.d.sel_month];
  int target = 0;
  switch (sdlev.key.keysym.scancode) {
    case SDL_SCANCODE_ESCAPE: give_result(p, false); return;
    case SDL_SCANCODE_HOME:
      quiet_pointer(p);
      go_to_today(p);
      return;
    case SDL_SCANCODE_LEFT: target = day > 1 ? day - 1 : 0; break;
    case SDL_SCANCODE_RIGHT: target = day < length ? day + 1 : 0; break;
    case SDL_SCANCODE_UP: target = day - 7 > 0 ? day - 7 : 0; break;
    case SDL_SCANCODE_DOWN: target = day + 7 <= length ? day + 7 : 0; break;
    default: break;
  }
  if (target == 0) return;
  quiet_pointer(p);
  select_day(p, target, true);
}

/*=== opening and closing ===*/

void draw_panels(const picker &p) {
  setrgbcolor(dbaspro);
  frame(p, {6, 198, 230, 257});
  text_in(p, title_font, text_of("ΑΝΑΖΗΤΗΣΗ", "GO TO"), {26, 196, 210, 215}, title_ink, window_background);
  setcolor(underline_colour());
  hline(p, 56, 180, 212);
  text_in(p, strip_font, text_of("Έτος", "Year"), {25, 213, 85, 233}, white_ink, window_background);
  text_in(p, strip_font, text_of("Μήνας", "Month"), {96, 213, 146, 233}, white_ink, window_background);
  text_in(p, strip_font, text_of("Ημέρα", "Day"), {139, 213, 199, 233}, white_ink, window_background);

  setrgbcolor(dbaspro);
  frame(p, {6, 261, 230, 318});
  text_in(p, title_font, text_of("Προσθαφαίρεση Ημερών", "Add/Subtract Days"), {12, 263, 224, 288}, title_ink,
          window_background);
  setcolor(underline_colour());
  hline(p, 26, 210, 281);
  setrgbcolor(dbaspro);
  for (const field_look &f : fields) frame(p, f.frame);
}

void draw_window(const picker &p) {
  setcolor(MAGENTA);
  frame(p, {0, 0, win_right, win_bottom});
  setcolor(GREEN);
  frame(p, {1, 1, win_right - 1, win_bottom - 1});
  setcolor(MAGENTA);
  frame(p, {2, 2, win_right - 2, win_bottom - 2});
  fill(p, {3, 3, win_right - 3, win_bottom - 3}, window_background);

  setcolor(CYAN);
  frame(p, strip_box);
  draw_date_strip(p);
  setrgbcolor(dbred);
  frame(p, {54, 31, 171, 53});
  setrgbcolor(dbaspro);
  frame(p, {55, 32, 170, 52});
  draw_year(p);
  setrgbcolor(dbaspro);
  frame(p, today_box);
  draw_today_button(p);
  refresh();

  draw_grid(p);
  draw_panels(p);
  for (int m = 1; m <= 12; m++) draw_month_button(p, m, month_look::first);
  refresh();
}

bool load_icons(picker &p) {
  for (int i = 0; i < ICON_COUNT; i++) {
    const std::string path = program_path(icon_files[i]);
    p.icon[i].reset(icontomem(path.c_str(), 255));
    if (!p.icon[i]) {
      information(msg::no_memory, path.c_str(), nullptr);
      return false;
    }
  }
  return true;
}

void draw_icons(const picker &p) {
  for (const icon_button &b : icon_buttons) {
    if (b.c == control::move) _puticon(p.xt + b.x, p.yt + b.y, p.icon[HAND].get());
    else _realputicon(p.xt + b.x, p.yt + b.y, p.icon[b.icon].get());
  }
  refresh();
}

// The picker's handlers on the modal loop; each ends it once a result is given.
struct picker_loop {
  picker &p;

  modal_step step() const { return p.closing ? modal_step::close() : modal_step::go_on(); }
  modal_step on_window(const SDL_WindowEvent &) {
    hide_help(hdhlpxt, hdhlpyt);
    refresh();
    return modal_step::go_on();
  }
  modal_step on_motion(const SDL_MouseMotionEvent &m) {
    ::on_motion(p, m.x, m.y);
    return modal_step::go_on();
  }
  modal_step on_press(const SDL_MouseButtonEvent &b) {
    if (p.pending_press) {   // the press that ended a field acts where it was made
      p.pending_press = false;
      ::on_motion(p, b.x, b.y);
    }
    ::on_press(p);
    return p.pending_press ? modal_step::again() : step();
  }
  modal_step on_key(const SDL_KeyboardEvent &) {
    ::on_key(p);
    return step();
  }
  void on_quit() { give_result(p, false); }   // also one taken inside a field or a box
};

}   // namespace

/*=== the window ===*/

int mini_calendar(uint16_t *year, int16_t *month, int16_t *day, int16_t *weekday) {
  picker p;
  p.year = year, p.month = month, p.day = day, p.weekday = weekday;
  if (bgi_quit_requested()) {   // closes as a cancel before it opens
    give_result(p, false);
    return 1;
  }
  if (!p.window.screen.reserve(win_right + 1, win_bottom + 1)) {
    information(msg::no_memory, nullptr, nullptr);
    return 0;
  }

  if (mini_calendar_place.xt == 0 && mini_calendar_place.yt == 0)
    mini_calendar_place = {(info.right - info.left - win_right) / 2, (info.bottom - info.top - win_bottom) / 2};
  p.xt = mini_calendar_place.xt, p.yt = mini_calendar_place.yt;
  p.window.screen.grab(p.xt, p.yt);
  for (auto &t : p.text) t[0] = MY_END;

  p.d = picker_date_of(picker_today());
  p.today_look = is_local_date(p.d, picker_today());
  draw_window(p);
  if (load_icons(p)) {
    draw_icons(p);
    bgi_set_cursor(CURSOR_ARROW);
    picker_loop loop{p};
    modal_loop(loop, {.newest_motion = true});   // the release of the closing click or key is taken here
  } else {
    give_result(p, false);
  }
  hide_help(hdhlpxt, hdhlpyt);
  p.window.close();
  return 1;
}

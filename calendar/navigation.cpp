// Date navigation in the main window: the selected day moved by a click on
// the grid and by the arrow keys and Home, the day and year arrows that
// repeat while held, the month buttons, the TODAY button, and the jump that
// the menu and the year table ask for. Every move redraws only what shows
// the date; the panels follow at the next loop top.
#include <cstdio>
#include "calendar/main_window.h"

#include "model/colours.h"
#include "model/program.h"
#include "toolkit/fills.h"
#include "toolkit/hold_repeat.h"
#include "toolkit/render.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

namespace {

constexpr int day_number_font = 30;
constexpr int month_caption_font = 32;
constexpr int october_1582_shift = 4;   // cells 5..18 stay empty: days 15..31 stand 4 cells on

const rgb_triple &column_ink(const main_window_state &w, int column) {
  if (column == w.saturday_column) return colour::ink_blue;
  if (column == w.sunday_column) return colour::ink_red;
  return colour::ink_grey;
}

int day_of_cell(const main_window_state &w, int cell) {
  return w.oct1582_shown && cell > october_1582_shift ? cell - october_1582_shift : cell;
}

// A day's cell filled and its number drawn on the ground (no refresh).
void paint_cell(const main_window_state &w, int cell, const rgb_triple &ground) {
  const rect r = w.lay.grid_cell(cell);
  _bareacls(r.x1 + 1, r.y1 + 1, r.x2, r.y2 - 1, &ground);
  char number[4];
  snprintf(number, sizeof number, "%d", day_of_cell(w, cell));
  mytext glyphs[4];
  normtext_tomy(number, glyphs);
  _outmystr_center_col(day_number_font, glyphs, static_cast<uint16_t>(r.x1), static_cast<uint16_t>(r.y1),
                       static_cast<uint16_t>(r.x2), static_cast<uint16_t>(r.y2),
                       &column_ink(w, grid_column_of_cell(cell)), &ground);
}

bool is_today(const selected_date &s) {
  const struct tm t = read_today();
  return s.sel_year == t.tm_year + 1900 && s.sel_month == t.tm_mon + 1 && s.sel_day == t.tm_mday;
}

/*=== keys ===*/

// Takes the queued auto-repeats of the key just pressed, so that a key held
// while the window was busy moves the selection once; any other event ends
// the run and stays queued.
void take_repeats_of(SDL_Scancode sc) {
  SDL_Event next;
  while (bgi_peekevent(&next) && next.type == SDL_KEYDOWN && next.key.repeat && next.key.keysym.scancode == sc)
    bgi_pollevent(&next);
}

// The key's action, or none where it would leave the shown month.
nav_key key_of(const main_window_state &w, SDL_Scancode sc) {
  const selected_date &s = w.cal.sel;
  const int day = s.sel_day, length = s.month_days[s.sel_month];
  switch (sc) {
    case SDL_SCANCODE_HOME: return nav_home;
    case SDL_SCANCODE_RIGHT: return day < length ? nav_right : nav_none;
    case SDL_SCANCODE_LEFT: return day > 1 ? nav_left : nav_none;
    case SDL_SCANCODE_DOWN: return day + 7 <= length ? nav_down : nav_none;
    case SDL_SCANCODE_UP: return day - 7 > 0 ? nav_up : nav_none;
    default: return nav_none;
  }
}

// The cell a key moves to; in October 1582 a move into the empty cells goes
// on to the day across the gap.
int cell_of_key(const main_window_state &w, nav_key k) {
  int cell = selected_cell(w);
  switch (k) {
    case nav_left: cell -= 1; break;
    case nav_right: cell += 1; break;
    case nav_up: cell -= 7; break;
    case nav_down: cell += 7; break;
    default: break;
  }
  if (w.oct1582_shown && cell >= 5 && cell <= 18) cell = k == nav_left || k == nav_up ? 4 : 19;
  return cell;
}

/*=== arrow steps ===*/

bool year_step(selected_date &s, int by) {
  const int year = s.sel_year + by;
  if (year < 1 || year > max_year) return false;
  s = select_date({year, s.sel_month, s.sel_day});   // 29 February becomes 28 in a common year
  return true;
}

bool take_step(selected_date &s, date_arrow a) {
  switch (a) {
    case date_arrow::day_left: return step_day_back(s);
    case date_arrow::day_right: return step_day_forward(s);
    case date_arrow::year_left: return year_step(s, -1);
    case date_arrow::year_right: return year_step(s, +1);
  }
  return false;
}

}   // namespace

/*=== drawing pieces ===*/

int selected_cell(const main_window_state &w) { return grid_cell_of_day(w.cal.sel.sel_day, w.oct1582_shown != 0); }

bool cell_holds_day(const main_window_state &w, int cell) {
  if (cell < 1 || cell > 35) return false;
  if (w.oct1582_shown) return cell < 5 || cell > 18;
  return cell <= w.cal.sel.month_days[w.cal.sel.sel_month];
}

void frame_cell(const main_window_state &w, int cell) {
  const rect r = w.lay.grid_cell(cell);
  rectangle(r.x1 + 1, r.y1 + 1, r.x2, r.y2 - 1);
  rectangle(r.x1 + 2, r.y1 + 2, r.x2 - 1, r.y2 - 2);
}

void draw_month_button(const main_window_state &w, int m, bool shown_month) {
  const rect b = w.lay.month_button(m);
  const rgb_triple &ground = shown_month ? colour::light_green : colour::brown;
  _bareacls(b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1, &ground);
  _outmystr_center_col(month_caption_font, w.month_caption[m], static_cast<uint16_t>(b.x1),
                       static_cast<uint16_t>(b.y1 + 1), static_cast<uint16_t>(b.x2), static_cast<uint16_t>(b.y2),
                       shown_month ? &colour::ink_blue : &colour::white, &ground);
  if (shown_month) setrgbcolor(dbmag);
  else setrgbcolor(dbaspro);
  rectangle(b.x1, b.y1, b.x2, b.y2);
  if (!shown_month) set_ink(colour::brown);
  line(b.x1 - 1, b.y1 + 1, b.x1 - 1, b.y2 + 1);
  line(b.x1 - 1, b.y2 + 1, b.x2, b.y2 + 1);
}

bool _update_today_state(main_window_state &w) {
  const bool today = is_today(w.cal.sel);
  if (today == w.today_lit) return false;
  w.today_lit = today;
  draw_today_button(w, today);
  return true;
}

void show_moved_date(main_window_state &w, const selected_date &before) {
  const selected_date &s = w.cal.sel;
  if (s.sel_year != before.sel_year) draw_year_box(w);
  if (s.sel_month != before.sel_month) {
    draw_month_button(w, before.sel_month, false);
    draw_month_button(w, s.sel_month, true);
  }
  draw_month_grid(w);
  draw_date_line(w);
  _update_today_state(w);
  refresh();
}

/*=== the selected day ===*/

void move_selection(main_window_state &w, int cell) {
  const int old = selected_cell(w);
  if (cell != old) {
    paint_cell(w, old, colour::beige);
    selected_date &s = w.cal.sel;
    s.sel_day = static_cast<uint16_t>(day_of_cell(w, cell));
    paint_cell(w, cell, colour::light_green);
    setrgbcolor(dbblack);
    frame_cell(w, cell);
    s.sel_weekday = static_cast<uint16_t>(weekday_from_first(s.first_weekday, s.sel_day, s.sel_year, s.sel_month));
    draw_date_line(w);
    if (w.key_action == nav_none) {
      // The pointer is still in the grid.
      const rect g = w.lay.grid_box();
      setrgbcolor(dbmag);
      rectangle(g.x1, g.y1, g.x2, g.y2);
    } else {
      w.hover_cell = -1;
      w.key_action = nav_none;
    }
  }
  if (_update_today_state(w) || cell != old) refresh();
}

void main_window_key(main_window_state &w) {
  const SDL_Scancode sc = sdlev.key.keysym.scancode;
  take_repeats_of(sc);
  const nav_key k = key_of(w, sc);
  if (k == nav_none) return;
  w.key_action = k;
  quiet_pointer(w);
  if (k == nav_home) select_today(w);
  else move_selection(w, cell_of_key(w, k));
}

/*=== arrows, month buttons, TODAY ===*/

void hold_date_arrow(main_window_state &w, date_arrow a) {
  hold_repeat(
      [&w, a] {
        const selected_date before = w.cal.sel;
        if (!take_step(w.cal.sel, a)) return false;
        show_moved_date(w, before);
        return true;
      },
      &sdlev);
}

void choose_month(main_window_state &w, int month) {
  const selected_date before = w.cal.sel;
  if (month == before.sel_month) return;
  w.cal.sel = select_date({before.sel_year, month, before.sel_day});
  show_moved_date(w, before);
}

void select_today(main_window_state &w) {
  end_hover(w, hover_today);
  w.today_lit = true;
  w.key_action = nav_none;
  refresh();
  const selected_date before = w.cal.sel;
  w.cal.sel = today_selection();
  // Drawn lit even when today was selected already: Home redraws it all.
  draw_today_button(w, true);
  show_moved_date(w, before);
}

/*=== go_to_date ===*/

void go_to_date(main_window_state &w, civil_date target) {
  const selected_date before = w.cal.sel;
  if (target.year == 0) return;
  if (target == civil_of(before) && !w.panel_refresh) return;
  w.cal.sel = select_date(target);
  if (w.cal.sel.sel_day != target.day) {
    // The Day field shows the day reached; the value typed there stays.
    show_field_value(w, date_field::day, w.cal.sel.sel_day);
    refresh();
  }
  show_moved_date(w, before);
}

void go_to_date(main_window_state &w, uint16_t year, uint16_t month, uint16_t day) {
  go_to_date(w, {year, month, day});
}

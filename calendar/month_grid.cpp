// The month grid of the main window: the weekday header turned so that the
// 1st stands in column 1, the day numbers inked by their column (Sunday red,
// Saturday blue), the marked day's cell light green, October 1582 with its
// ten missing days left empty; and the reminder markers of the shown month.
#include <cstdio>
#include "calendar/main_window.h"

#include "model/colours.h"
#include "model/expect.h"
#include "model/program.h"
#include "model/text.h"
#include "model/user_files.h"
#include "toolkit/fills.h"
#include "toolkit/render.h"

namespace {

constexpr int last_drawn_year = 2800;
constexpr int header_font = 30;   // the weekday names of ordinary columns and every day number
constexpr int weekend_header_font = 31;

// The 8-byte weekday abbreviations of the header, 1 Sunday .. 7 Saturday.
constexpr const char *greek_days[8] = {"", "Κυρ", "Δευ", "Τρι", "Τετ", "Πεμ", "Παρ", "Σαβ"};
constexpr const char *english_days[8] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}   // namespace

const char *weekday_abbreviation(int weekday) {
  expect(weekday >= 1 && weekday <= 7);
  return (keyb_gr ? greek_days : english_days)[weekday];
}

namespace {

const rgb_triple &column_ink(const month_grid &g, int column) {
  if (column == g.sunday_column) return colour::ink_red;
  if (column == g.saturday_column) return colour::ink_blue;
  return colour::ink_grey;
}

void centred(int font, const mytext *s, int x1, int y1, int x2, int y2, const rgb_triple &fg, const rgb_triple &bg) {
  _outmystr_center_col(font, s, static_cast<uint16_t>(x1), static_cast<uint16_t>(y1), static_cast<uint16_t>(x2),
                       static_cast<uint16_t>(y2), &fg, &bg);
}

}   // namespace

/*=== the grid ===*/

int _show_month(uint16_t x, uint16_t y, uint16_t year, uint16_t month, uint16_t marked_day, uint16_t first_weekday) {
  if (year == 0 || year > last_drawn_year) return -1;
  month_table days;
  set_month_table(days, marked_day, month, year);
  const month_grid g = month_grid_of(year, month, first_weekday, days[month]);
  const int right = x + 7 * grid_column_width, bottom = y + 6 * grid_row_height;

  // No refresh: the caller shows the whole grid with the rest of its step
  // in one screen update, never a blank grid first.
  _bareacls(x, y, right, bottom, &colour::beige);
  setrgbcolor(dbaspro);
  rectangle(x, y, right, bottom);

  mytext text[8];
  for (int r = 0; r <= 5; r++) {
    setrgbcolor(dbaspro);
    line(x, y + grid_row_height * r, right, y + grid_row_height * r);
    if (r != 0) continue;
    for (int c = 1; c <= 7; c++) {
      const int cx = x + grid_column_width * (c - 1);
      setrgbcolor(dbaspro);
      line(cx, y, cx, bottom);
      const int weekday = g.header[c];
      normtext_tomy(weekday_abbreviation(weekday), text);
      const bool weekend = c == g.sunday_column || c == g.saturday_column;
      centred(weekend ? weekend_header_font : header_font, text, cx, y, cx + grid_column_width - 1, y + grid_row_height,
              column_ink(g, c), colour::beige);
    }
  }

  const int marked_cell = grid_cell_of_day(marked_day, g.october_1582);
  for (int cell = 1; cell <= 35; cell++) {
    const int day = g.cell_day[cell];
    if (day == 0) continue;   // October 1582's missing days, or past the month's end
    const int column = grid_column_of_cell(cell);
    const int cx = x + grid_column_width * (column - 1), cy = y + grid_row_height * grid_row_of_cell(cell);
    const rgb_triple *ground = &colour::beige;
    if (cell == marked_cell) {
      ground = &colour::light_green;
      _bareacls(cx + 1, cy + 1, cx + grid_column_width - 1, cy + grid_row_height - 1, ground);
    }
    char number[4];
    snprintf(number, sizeof number, "%d", day);
    normtext_tomy(number, text);
    centred(header_font, text, cx, cy, cx + grid_column_width - 1, cy + grid_row_height, column_ink(g, column),
            *ground);
  }

  setrgbcolor(dbaspro);
  line(x, bottom, right, bottom);
  return g.october_1582 ? 1 : 0;
}

void draw_month_grid(main_window_state &w) {
  const selected_date &s = w.cal.sel;
  w.oct1582_shown =
      static_cast<int16_t>(_show_month(static_cast<uint16_t>(w.lay.grid.x), static_cast<uint16_t>(w.lay.grid.y),
                                       s.sel_year, s.sel_month, s.sel_day, s.first_weekday));
  int weekday = s.first_weekday;
  for (int c = 1; c <= 7; c++, weekday = next_weekday(weekday)) {
    if (weekday == weekday_sunday) w.sunday_column = c;
    if (weekday == weekday_saturday) w.saturday_column = c;
  }
}

/*=== reminder markers ===*/

void draw_reminder_markers(const main_window_state &w) {
  const selected_date &s = w.cal.sel;
  const int x0 = w.lay.grid.x, y0 = w.lay.grid.y;
  for (int d = 1; d <= s.month_days[s.sel_month]; d++) {
    const int r = (d - 1) / 7, c = (d - 1) % 7;
    const int x = x0 + grid_column_width * c + 51, y = y0 + grid_row_height * (r + 1) + 16;
    const rgb_triple *look = w.cal.only[s.sel_month][d] ? &colour::cyan
                             : d == s.sel_day           ? &colour::light_green
                                                        : &colour::beige;
    _bareacls(x, y, x + 5, y + 5, look);
  }
  refresh();
}

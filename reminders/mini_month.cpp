// The date picker's month grid: 7 columns by 6 rows of 32 x 18 cells, the
// weekday row on top and the days below it. The 1st always stands in the
// first column and the weekday row turns to match, so five rows hold any
// month.
#include "reminders/reminders.h"

#include <string>
#include "bgi/graphics.h"
#include "engine/engine.h"
#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/fills.h"
#include "toolkit/render.h"

namespace {

/*=== looks ===*/

constexpr int cell_w = 32, cell_h = 18;
constexpr int grid_w = 7 * cell_w, grid_h = 6 * cell_h;   // right and bottom edges: x + 224, y + 108
constexpr int grid_font = 12;

constexpr rgb_triple grid_background = {231, 227, 181};
constexpr rgb_triple selected_day = {168, 224, 0};
constexpr rgb_triple saturday_ink = {67, 67, 229};
constexpr rgb_triple sunday_ink = {160, 67, 67};
constexpr rgb_triple weekday_ink = {67, 67, 67};

// Weekday abbreviations, 1 Sunday .. 7 Saturday.
constexpr const char *greek_abbreviations[8] = {"", "Κυρ", "Δευ", "Τρι", "Τετ", "Πεμ", "Παρ", "Σαβ"};
constexpr const char *english_abbreviations[8] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

const rgb_triple &column_ink(const month_grid &g, int column) {
  if (column == g.saturday_column) return saturday_ink;
  if (column == g.sunday_column) return sunday_ink;
  return weekday_ink;
}

// A UTF-8 text centred in the cell whose top-left corner is (cx, cy).
void cell_text(const char *utf8, int cx, int cy, const rgb_triple &ink, const rgb_triple &back) {
  mytext glyphs[16];
  normtext_tomy(utf8, glyphs);
  _outmystr_center_col(grid_font, glyphs, static_cast<uint16_t>(cx), static_cast<uint16_t>(cy),
                       static_cast<uint16_t>(cx + cell_w - 1), static_cast<uint16_t>(cy + cell_h), &ink, &back);
}

}   // namespace

/*=== the grid ===*/

int16_t _mini_show_month(uint16_t x, uint16_t y, uint16_t year, uint16_t month, uint16_t day, uint16_t first_weekday) {
  if (year < 1600 || year > max_year) return -1;
  month_table month_days;
  set_month_table(month_days, 1, month, year);
  const int length = month_days[month];
  const month_grid g = month_grid_of(year, month, first_weekday, length);

  bareacls(x, y, x + grid_w, y + grid_h, &grid_background);
  setrgbcolor(dbaspro);
  rectangle(x, y, x + grid_w, y + grid_h);

  int n = 1;   // the next day to place
  for (int row = 0; row < 6; row++) {
    const int cy = y + cell_h * row;
    setrgbcolor(dbaspro);
    line(x, cy, x + grid_w, cy);
    for (int column = 1; column <= 7; column++) {
      const int cx = x + cell_w * (column - 1);
      if (row == 0) {
        setrgbcolor(dbaspro);
        line(cx, y, cx, y + grid_h);
        const int w = g.header[column];
        cell_text(keyb_gr == 1 ? greek_abbreviations[w] : english_abbreviations[w], cx, y, column_ink(g, column),
                  grid_background);
        continue;
      }
      if (n > length) break;
      const bool selected = n == day;
      if (selected) _bareacls(cx + 1, cy + 1, cx + cell_w - 1, cy + cell_h - 1, &selected_day);
      cell_text(std::to_string(n).c_str(), cx, cy, column_ink(g, column), selected ? selected_day : grid_background);
      n++;
    }
  }
  setrgbcolor(dbaspro);
  line(x, y + grid_h, x + grid_w, y + grid_h);
  return 0;
}

// The rows shared by the feast, name and world-day windows: a name and its
// date (and a name's feast), with the date's text.
#include "lists/dated_rows.h"

#include <algorithm>
#include <cstdio>
#include "model/colours.h"
#include "model/text.h"

void make_date_text(day_month date, mytext out[date_text_bytes]) {
  // Day and month read as signed bytes, as the tables store them (the sign
  // extension is meant).
  const int day = static_cast<signed char>(date & 0xFF);   // NOLINT(bugprone-signed-char-misuse)
  const int month = static_cast<signed char>(date >> 8);   // NOLINT(bugprone-signed-char-misuse)
  char utf8[date_text_bytes * 2];
  snprintf(utf8, sizeof utf8, "%02d %s", day, month >= 1 && month <= 12 ? omonth[month] : "");
  mytext glyphs[sizeof utf8];
  const int n = normtext_tomy(utf8, glyphs);
  mystrcpy_lim(out, glyphs, std::min(n, date_text_bytes - 1));
}

void dated_rows::add(const mytext *name, day_month date, const mytext *middle) {
  dated_row r{name, middle, date, {}};
  make_date_text(date, r.date_text);
  rows.push_back(r);
}

list_descriptor dated_rows::describe(const mytext *title, int16_t *sort_mode, int16_t with_delete) const {
  const bool three_cells = with_middle;
  list_descriptor d;
  d.count = static_cast<int>(rows.size());
  d.text = [this, three_cells](int i, int, int cell) -> const mytext * {
    const dated_row &r = rows[static_cast<size_t>(i)];
    if (cell == 0) return r.name;
    if (cell == 1 && three_cells) return r.middle;
    return r.date_text;
  };
  d.columns = three_cells ? list_columns_name_middle_date : list_columns_name_date;
  d.first_order = list_first_order::by_date;
  d.date16 = [this](int i) { return static_cast<int16_t>(rows[static_cast<size_t>(i)].date); };
  d.sort_mode = sort_mode;
  d.title = title;
  d.with_delete = with_delete != 0;
  return d;
}

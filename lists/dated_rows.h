// The rows of the feast, name and world-day windows: a name, for the name
// search results the feast between it and the date, and the date with its
// text, built once at each opening (internal to lists/).
#pragma once

#include <vector>
#include "lists/lists.h"

constexpr int date_text_bytes = 18;

struct dated_row {
  const mytext *name;   // drawn from the table itself
  const mytext *middle;   // the feast of a name; nullptr in two-cell windows
  day_month date;   // the date key
  mytext date_text[date_text_bytes];   // "07 Μάι."
};

// The date cell's text: the day as two digits and the month's abbreviation
// ("%02d %s"); a month outside 1..12 (a date not computed) gives no abbreviation.
void make_date_text(day_month date, mytext out[date_text_bytes]);

struct dated_rows {
  bool with_middle = false;   // three cells: name, feast, date
  std::vector<dated_row> rows;

  void add(const mytext *name, day_month date, const mytext *middle = nullptr);
  // The descriptor of a window over these rows: their count, the cells
  // (name and date, or name, feast and date) and the date key, first in
  // date order; with the caller's title, sort holder and delete icon. The
  // window sets its own search subject, width, font and place on it.
  // The descriptor reads this object while the window is open.
  list_descriptor describe(const mytext *title, int16_t *sort_mode, int16_t with_delete) const;
};

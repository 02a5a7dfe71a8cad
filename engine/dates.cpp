// Dates and weekdays on both sides of the change of calendar: the Julian
// calendar up to 4 October 1582, the Gregorian one from 15 October 1582, and
// the ten days between that never existed. Also where a month's days stand
// in the main window's grid, and single day steps of a selection.
#include "engine/engine.h"
#include "model/expect.h"

namespace {

/*=== month lengths ===*/
// February's entry is a placeholder: every table gets it from the year.
constexpr int16_t usual_month_days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int days_without_february = 337;   // the other eleven months

/*=== find_dayname's anchors ===*/
// The weekday of 1 January of an anchor year and the leap rule counted from
// it; a date is counted forward from the latest anchor not after it.
struct anchor {
  int year;
  int weekday;     // of 1 January
  bool gregorian;
};
constexpr anchor anchors[] = {
    {2400, 7, true}, {2200, 4, true}, {2000, 7, true}, {1800, 4, true}, {1600, 7, true},
    {1200, 7, false}, {800, 4, false}, {400, 1, false}, {1, 7, false},
};
constexpr packed_date counted_back_first = pack_date(1, 11, 1582);   // counted back from 1600
constexpr int weekday_1600 = 7;

int february_by_rule(int year, bool gregorian) {
  return (gregorian ? leap_gregorian(year) : leap_julian(year)) ? 29 : 28;
}

int year_days(int year, bool gregorian) { return days_without_february + february_by_rule(year, gregorian); }

// Days of the months before `month` of the year.
int days_before_month(int year, int month, bool gregorian) {
  int n = 0;
  for (int m = 1; m < month; m++) n += m == 2 ? february_by_rule(year, gregorian) : usual_month_days[m];
  return n;
}

int wrap_weekday(int w) { return ((w - 1) % 7 + 7) % 7 + 1; }

bool in_october_1582(uint16_t year, uint16_t month) { return year == 1582 && month == 10; }

}  // namespace

/*=== leap years and month tables ===*/
bool leap_gregorian(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
bool leap_julian(int year) { return year % 4 == 0; }

int february_days(uint16_t day, uint16_t month, uint16_t year) {
  return february_by_rule(year, pack_date(day, month, year) >= gregorian_first);
}

void set_month_table(month_table table, uint16_t day, uint16_t month, uint16_t year) {
  for (int m = 0; m < 13; m++) table[m] = usual_month_days[m];
  table[2] = static_cast<int16_t>(february_days(day, month, year));
}

/*=== weekdays ===*/
int find_dayname(uint16_t year, uint16_t month, uint16_t day) {
  if (year == 0 || year > max_year || month == 0 || day == 0) return 0;
  if (day > 31) day = 31;   // the day only decides the two tests here
  const packed_date date = pack_date(day, month, year);
  if (date >= october_1582_first && date <= october_1582_last) return october_1582_mark;
  expect(month <= 12);

  if (date >= counted_back_first && year < 1600) {
    // Back from 1 January 1600 through the whole later years, then through
    // the requested month and those after it.
    int back = 0;
    for (int y = 1599; y > year; y--) back += year_days(y, true);
    back += year_days(year, true) - days_before_month(year, month, true);
    return wrap_weekday(weekday_1600 - back);
  }
  for (const anchor &a : anchors) {
    if (year < a.year) continue;
    int s = a.weekday - 1;
    for (int y = a.year; y < year; y++) s += year_days(y, a.gregorian);
    s += days_before_month(year, month, a.gregorian) + 1;
    return s % 7 == 0 ? 7 : s % 7;
  }
  return 0;   // not reached: the last anchor is year 1
}

int first_weekday_from(int w, int d, uint16_t year, uint16_t month) {
  if (in_october_1582(year, month)) return october_1582_first_weekday;
  return wrap_weekday(w - (d - 1));
}

int weekday_from_first(int first_weekday, int day, uint16_t year, uint16_t month) {
  int steps = day - 1;
  if (in_october_1582(year, month) && day > 4) steps -= day >= 15 ? 10 : day - 4;
  return wrap_weekday(first_weekday + steps);
}

const char *weekday_name(int weekday, int greek) {
  static const char *const greek_names[8] = {"",       "Κυριακή",   "Δευτέρα", "Τρίτη",
                                             "Τετάρτη", "Πέμπτη", "Παρασκευή", "Σάββατο"};
  static const char *const english_names[8] = {"",         "Sunday",   "Monday", "Tuesday",
                                               "Wednesday", "Thursday", "Friday", "Saturday"};
  expect(weekday >= 1 && weekday <= 7);
  return greek ? greek_names[weekday] : english_names[weekday];
}

/*=== the month grid ===*/
int grid_cell_of_day(int day, bool october_1582) { return october_1582 && day > 4 ? day + 4 : day; }

month_grid month_grid_of(uint16_t year, uint16_t month, int first_weekday, int month_length) {
  month_grid g{};
  g.october_1582 = in_october_1582(year, month);
  int w = g.october_1582 ? october_1582_first_weekday : first_weekday;
  expect(w >= 1 && w <= 7);
  for (int c = 1; c <= 7; c++, w = next_weekday(w)) {
    g.header[c] = w;
    if (w == weekday_sunday) g.sunday_column = c;
    if (w == weekday_saturday) g.saturday_column = c;
  }
  for (int d = 1; d <= month_length && d <= 31; d++) {
    if (g.october_1582 && d >= 5 && d <= 14) continue;
    g.cell_day[grid_cell_of_day(d, g.october_1582)] = static_cast<uint8_t>(d);
  }
  return g;
}

/*=== selections and day steps ===*/
selected_date select_date(uint16_t year, uint16_t month, uint16_t day) {
  expect(year >= 1 && year <= max_year && month >= 1 && month <= 12);
  selected_date s{};
  s.sel_year = year;
  s.sel_month = month;
  set_month_table(s.month_days, day < 28 ? day : 28, month, year);
  int first = find_dayname(year, month, 1);
  if (day < 1) day = 1;
  if (day > s.month_days[month]) day = static_cast<uint16_t>(s.month_days[month]);
  if (first == october_1582_mark) {
    first = october_1582_first_weekday;
    if (day >= 5 && day <= 14) day = 15;
  }
  s.sel_day = day;
  s.first_weekday = static_cast<uint16_t>(first);
  s.sel_weekday = static_cast<uint16_t>(weekday_from_first(first, day, year, month));
  return s;
}

bool step_day_forward(selected_date &s) {
  if (packed_of(s) >= calendar_last) return false;
  s.sel_weekday = static_cast<uint16_t>(next_weekday(s.sel_weekday));
  if (s.sel_day >= s.month_days[s.sel_month]) {
    s.sel_day = 1;
    s.first_weekday = s.sel_weekday;
    if (s.sel_month == 12) {
      s.sel_month = 1;
      s.sel_year++;
      s.month_days[2] = static_cast<int16_t>(february_days(1, 1, s.sel_year));
    } else {
      s.sel_month++;
    }
  } else {
    s.sel_day++;
    if (packed_of(s) == missing_first) s.sel_day = 15;
  }
  return true;
}

bool step_day_back(selected_date &s) {
  if (packed_of(s) <= calendar_first) return false;
  bool new_month = s.sel_day == 1;
  if (new_month && s.sel_month == 1) {
    s.sel_year--;
    s.sel_month = 12;
    s.sel_day = 31;
    s.month_days[2] = static_cast<int16_t>(february_days(31, 12, s.sel_year));
  } else if (new_month) {
    s.sel_month--;
    s.sel_day = static_cast<uint16_t>(s.month_days[s.sel_month]);
  } else {
    s.sel_day--;
  }
  s.sel_weekday = static_cast<uint16_t>(previous_weekday(s.sel_weekday));
  if (packed_of(s) == missing_last) s.sel_day = 4;
  if (new_month)
    s.first_weekday = static_cast<uint16_t>(first_weekday_from(s.sel_weekday, s.sel_day, s.sel_year, s.sel_month));
  return true;
}

// Dates and weekdays on both sides of the change of calendar: the Julian
// calendar up to 4 October 1582, the Gregorian one from 15 October 1582, and
// the ten days between that never existed, all counted as serial day
// numbers. Also where a month's days stand in the main window's grid, and
// the selection of a date with its single day steps.
#include <algorithm>
#include "engine/engine.h"
#include "model/expect.h"

/*=== the local clock ===*/
civil_date local_date_at(time_t t) {
  tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

namespace {

/*=== day counts ===*/
// Days of the months before month m in a common year; February's entry in
// the table of lengths is a placeholder that every table gets from the year.
constexpr int days_before_month[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int16_t usual_month_days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr bool leap_by_rule(int year, bool gregorian) {
  return year % 4 == 0 && (!gregorian || year % 100 != 0 || year % 400 == 0);
}

// Days from 1 January 1 of the rule's own calendar (that day is 1).
constexpr day_number count_by_rule(civil_date d, bool gregorian) {
  const int y = d.year - 1;
  day_number n = 365 * y + y / 4 + days_before_month[d.month] + d.day;
  if (gregorian) n += y / 400 - y / 100;
  if (d.month > 2 && leap_by_rule(d.year, gregorian)) n++;
  return n;
}

constexpr civil_date last_julian_date{1582, 10, 4};
constexpr civil_date first_gregorian_date{1582, 10, 15};
constexpr day_number last_julian_day = count_by_rule(last_julian_date, false);
// The Gregorian count starts two days later than the Julian one: 1 January 1
// of the Gregorian rule was 3 January 1 of the Julian calendar.
constexpr day_number gregorian_shift = last_julian_day + 1 - count_by_rule(first_gregorian_date, true);
static_assert(gregorian_shift == 2);
static_assert(count_by_rule({2500, 12, 31}, true) + gregorian_shift == last_day_number);
static_assert(last_day_number - first_day_number == add_days_limit);
static_assert(weekday_of(1) == weekday_saturday && weekday_of(last_julian_day) == 5);   // 4 October 1582, a Thursday

// The date of a day counted by a rule: whole 400-year (Gregorian) or 4-year
// cycles, then whole years (the last year of a cycle is the longer one),
// then the month from the days before it.
civil_date date_by_rule(day_number n, bool gregorian) {
  int days = n - 1;   // since 1 January 1
  int year = 1;
  if (gregorian) {
    constexpr int days_400 = 146097, days_100 = 36524;
    year += 400 * (days / days_400);
    days %= days_400;
    const int centuries = std::min(days / days_100, 3);
    year += 100 * centuries;
    days -= centuries * days_100;
  }
  constexpr int days_4 = 1461;
  year += 4 * (days / days_4);
  days %= days_4;
  const int years = std::min(days / 365, 3);
  year += years;
  days -= 365 * years;   // 0-based day of the year
  const int leap_day = leap_by_rule(year, gregorian) ? 1 : 0;
  int month = 12;
  while (days < days_before_month[month] + (month > 2 ? leap_day : 0)) month--;
  return {year, month, days - days_before_month[month] - (month > 2 ? leap_day : 0) + 1};
}

bool in_october_1582(int year, int month) { return year == 1582 && month == 10; }
bool in_missing_days(civil_date d) { return in_october_1582(d.year, d.month) && d.day >= 5 && d.day <= 14; }

int wrap_weekday(int w) { return ((w - 1) % 7 + 7) % 7 + 1; }

}   // namespace

/*=== day numbers ===*/
day_number day_number_of(civil_date d) {
  expect(d.year >= 1 && d.month >= 1 && d.month <= 12);
  if (in_missing_days(d)) d.day = first_gregorian_date.day;
  return packed_of(d) >= gregorian_first ? count_by_rule(d, true) + gregorian_shift : count_by_rule(d, false);
}

civil_date date_of_day_number(day_number n) {
  expect(n >= 1);
  return n <= last_julian_day ? date_by_rule(n, false) : date_by_rule(n - gregorian_shift, true);
}

day_number julian_day_number_of(civil_date d) {
  expect(d.year >= 1 && d.month >= 1 && d.month <= 12);
  return count_by_rule(d, false);
}

/*=== leap years and month tables ===*/
bool leap_gregorian(int year) { return leap_by_rule(year, true); }
bool leap_julian(int year) { return leap_by_rule(year, false); }

int days_in_month(int year, int month) {
  expect(month >= 1 && month <= 12);
  if (month != 2) return usual_month_days[month];
  return leap_by_rule(year, year > 1582) ? 29 : 28;   // 1582 is common by both rules
}

int february_days(uint16_t, uint16_t, uint16_t year) { return days_in_month(year, 2); }

void fill_month_table(month_table table, int year) {
  table[0] = 0;
  for (int m = 1; m <= 12; m++) table[m] = static_cast<int16_t>(days_in_month(year, m));
}

void set_month_table(month_table table, uint16_t, uint16_t, uint16_t year) { fill_month_table(table, year); }

/*=== weekdays ===*/
int weekday_of_first(int year, int month) { return weekday_of(day_number_of({year, month, 1})); }

int find_dayname(uint16_t year, uint16_t month, uint16_t day) {
  if (year == 0 || year > max_year || month == 0 || day == 0) return 0;
  if (day > 31) day = 31;   // the day only decides the two tests here
  const packed_date date = pack_date(day, month, year);
  if (date >= october_1582_first && date <= october_1582_last) return october_1582_mark;
  expect(month <= 12);
  return weekday_of_first(year, month);
}

int weekday_from_first(int first_weekday, int day, uint16_t year, uint16_t month) {
  int steps = day - 1;
  if (in_october_1582(year, month) && day > 4) steps -= day >= 15 ? 10 : day - 4;
  return wrap_weekday(first_weekday + steps);
}

const char *weekday_name(int weekday, int greek) {
  static const char *const greek_names[8] = {"",        "Κυριακή", "Δευτέρα",   "Τρίτη",
                                             "Τετάρτη", "Πέμπτη",  "Παρασκευή", "Σάββατο"};
  static const char *const english_names[8] = {"",          "Sunday",   "Monday", "Tuesday",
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
selected_date select_date(civil_date d) {
  expect(d.year >= 1 && d.year <= max_year && d.month >= 1 && d.month <= 12);
  selected_date s{};
  fill_month_table(s.month_days, d.year);
  d.day = std::clamp<int>(d.day, 1, s.month_days[d.month]);
  if (in_missing_days(d)) d.day = first_gregorian_date.day;
  s.sel_year = static_cast<uint16_t>(d.year);
  s.sel_month = static_cast<uint16_t>(d.month);
  s.sel_day = static_cast<uint16_t>(d.day);
  s.first_weekday = static_cast<uint16_t>(weekday_of_first(d.year, d.month));
  s.sel_weekday = static_cast<uint16_t>(weekday_of(day_number_of(d)));
  return s;
}

selected_date select_date(uint16_t year, uint16_t month, uint16_t day) { return select_date({year, month, day}); }

selected_date select_day_number(day_number n) { return select_date(date_of_day_number(n)); }

bool step_day_forward(selected_date &s) {
  const day_number n = day_number_of(civil_of(s));
  if (n >= last_day_number) return false;
  s = select_day_number(n + 1);
  return true;
}

bool step_day_back(selected_date &s) {
  const day_number n = day_number_of(civil_of(s));
  if (n <= first_day_number) return false;
  s = select_day_number(n - 1);
  return true;
}

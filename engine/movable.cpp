// Orthodox Easter and everything that moves with the year: the 42 computed
// movable feasts, Mother's and Father's Day and the 47 world days whose date
// follows a rule. One computation serves the main window's shown year and
// the reminder editor's year.
#include "engine/engine.h"
#include "model/expect.h"

day_month mo_dm, fa_dm;
int shown_february = 29;
day_month k1see[movable_feast_rows];
day_month mo1_dm, fa1_dm;

namespace {

/*=== day arithmetic inside one year ===*/
// Day of the year (1..365/366) and back, with the year's February in
// month_days[2]. The movable dates never leave their year.
int day_of_year(day_month d, const month_table month_days) {
  int n = dm_day(d);
  for (int m = 1; m < dm_month(d); m++) n += month_days[m];
  return n;
}

day_month from_day_of_year(int n, const month_table month_days) {
  int m = 1;
  while (m < 12 && n > month_days[m]) n -= month_days[m++];
  expect(n >= 1 && n <= month_days[m]);
  return make_day_month(static_cast<unsigned>(n), static_cast<unsigned>(m));
}

day_month shift_days(day_month d, int days, const month_table month_days) {
  const int n = day_of_year(d, month_days) + days;
  expect(n >= 1 && n <= 337 + month_days[2]);
  return from_day_of_year(n, month_days);
}

/*=== weekday rules ===*/
// The n-th given weekday of a month (n counted from 1).
day_month nth_weekday(uint16_t year, int month, int n, int weekday) {
  const int first = weekday_of_first(year, month);
  const int day = 1 + (weekday - first + 7) % 7 + 7 * (n - 1);
  return make_day_month(static_cast<unsigned>(day), static_cast<unsigned>(month));
}

day_month last_weekday(uint16_t year, int month, int weekday, const month_table month_days) {
  const int length = month_days[month];
  const int last = weekday_of(day_number_of({year, month, length}));
  const int day = length - (last - weekday + 7) % 7;
  return make_day_month(static_cast<unsigned>(day), static_cast<unsigned>(month));
}

day_month weekday_on_or_after(uint16_t year, int month, int day, int weekday) {
  const int w = weekday_of(day_number_of({year, month, day}));
  return make_day_month(static_cast<unsigned>(day + (weekday - w + 7) % 7), static_cast<unsigned>(month));
}

constexpr int sunday = 1, monday = 2, tuesday = 3, wednesday = 4, thursday = 5, friday = 6, saturday = 7;

/*=== the movable world days ===*/
enum rule_kind {
  nth,   // the n-th weekday of the month
  last,   // the last weekday of the month
  on_or_after,   // the first weekday on or after day n
  end_of_february,   // 28 or 29 February
  day_88,   // the 88th day of the year
  feast_row,   // the date of movable feast n
  summer_surf,   // 21 June, 20 June in a leap year
};

struct world_day_rule {
  uint16_t *row;   // the pagk row global the date is written for
  rule_kind kind;
  int month;
  int n;
  int weekday;
};

// In row order, 428..474.
const world_day_rule world_day_rules[movable_world_days] = {
    {&nefro, nth, 3, 2, thursday},
    {&gamos, nth, 2, 2, sunday},
    {&aytism, nth, 2, 2, sunday},
    {&lepra, last, 1, 0, sunday},
    {&epilhc, nth, 2, 2, monday},
    {&spaui, last, 2, 0, saturday},
    {&spanies, end_of_february, 2, 0, 0},
    {&ebook, nth, 3, 1, sunday},
    {&pesontes, feast_row, 0, 3, 0},
    {&sleep_1, nth, 3, 3, friday},
    {&diskop, nth, 4, 3, saturday},
    {&noise, last, 4, 0, wednesday},
    {&kanavi, nth, 5, 1, saturday},
    {&gelio, nth, 5, 1, sunday},
    {&asma, nth, 5, 1, tuesday},
    {&piano, day_88, 0, 0, 0},
    {&apodhm_1, nth, 5, 2, saturday},
    {&apodhm_2, nth, 10, 2, saturday},
    {&cooperat, nth, 7, 1, saturday},
    {&faros, nth, 8, 3, sunday},
    {&noe17, nth, 1, 3, sunday},
    {&paralia, nth, 9, 3, saturday},
    {&katoikia, nth, 10, 1, monday},
    {&arxitekt, nth, 10, 1, monday},
    {&birds, nth, 10, 1, saturday},
    {&egg, nth, 10, 2, friday},
    {&orasi, nth, 10, 2, thursday},
    {&streetart, last, 10, 0, saturday},
    {&xap, nth, 11, 3, wednesday},
    {&sofia, nth, 11, 3, thursday},
    {&troxaio, nth, 11, 3, sunday},
    {&antiagora, last, 11, 0, saturday},
    {&tuba, nth, 5, 1, friday},
    {&emporio, nth, 5, 2, saturday},
    {&sklhr_plak, last, 5, 0, wednesday},
    {&apostr_ast, feast_row, 0, 37, 0},
    {&surfing, summer_surf, 6, 0, 0},
    {&admin, last, 7, 0, friday},
    {&beer, nth, 8, 1, friday},
    {&geniada, nth, 9, 1, saturday},
    {&ahelp, nth, 9, 2, saturday},
    {&free_software, nth, 9, 3, saturday},
    {&parhgoria, nth, 10, 2, saturday},
    {&euronight, nth, 10, 3, saturday},
    {&makedonikos_agonas, on_or_after, 10, 14, sunday},
    {&wine_tour, nth, 11, 2, sunday},
    {&kyst_inosi, nth, 11, 3, monday},
};

day_month world_day_date(const world_day_rule &r, const movable_dates &y, const month_table month_days) {
  switch (r.kind) {
    case nth: return nth_weekday(y.year, r.month, r.n, r.weekday);
    case last: return last_weekday(y.year, r.month, r.weekday, month_days);
    case on_or_after: return weekday_on_or_after(y.year, r.month, r.n, r.weekday);
    case end_of_february: return make_day_month(static_cast<unsigned>(month_days[2]), 2);
    case day_88: return from_day_of_year(88, month_days);
    case feast_row: return y.feast[r.n];
    case summer_surf: return make_day_month(month_days[2] == 29 ? 20 : 21, 6);
  }
  return 0;
}

// Easter on or after 23 April moves St George (row 38) and St Mark (row 41)
// to the days after it.
bool easter_late(day_month easter) { return dm_month(easter) == 5 || dm_day(easter) > 22; }

}   // namespace

/*=== Easter ===*/
day_month orthodox_easter(uint16_t year) {
  const int a = year % 19;
  const int d = (19 * a + 16) % 30;   // the paschal full moon is d days after 20 March
  const int e = (year + year / 4 + d + 6) % 7;
  // Easter, the Sunday after that full moon, in the Julian calendar as days
  // after 31 March: -9 (22 March) to 25 (25 April).
  const int julian = d - e - 4;
  // Easter is in spring, so every year up to that of the change keeps the
  // Julian date, as the calendar shows it; later years move it by the days
  // between the two calendars (13 in this century).
  const int s = year <= civil_of(gregorian_first).year ? 0 : year / 100 - year / 400 - 2;
  const int x = julian + s;
  if (x <= 0) return make_day_month(static_cast<unsigned>(31 + x), 3);
  return x <= 30 ? make_day_month(static_cast<unsigned>(x), 4) : make_day_month(static_cast<unsigned>(x - 30), 5);
}

/*=== the movable year ===*/
movable_dates movable_year(uint16_t year, const int16_t *distances) {
  expect(year >= first_panel_year && year <= max_year);
  movable_dates y{};
  y.year = year;
  month_table month_days;
  set_month_table(month_days, 1, 1, year);

  y.easter = orthodox_easter(year);
  for (int i = 0; i < easter_feasts; i++) y.feast[i] = shift_days(y.easter, distances[i], month_days);
  const bool late = easter_late(y.easter);
  y.feast[38] = late ? shift_days(y.easter, 1, month_days) : make_day_month(23, 4);
  y.feast[39] = weekday_on_or_after(year, 12, 11, sunday);
  y.feast[40] = weekday_on_or_after(year, 2, 13, sunday);
  y.feast[41] = late ? shift_days(y.easter, 2, month_days) : make_day_month(25, 4);
  y.mother = nth_weekday(year, 5, 2, sunday);
  y.father = nth_weekday(year, 6, 3, sunday);

  y.has_world_days = year >= first_world_day_year;
  if (y.has_world_days)
    for (int i = 0; i < movable_world_days; i++) y.world_day[i] = world_day_date(world_day_rules[i], y, month_days);
  return y;
}

day_month kept_day(day_month d, int february) {
  return d == make_day_month(29, 2) && february < 29 ? make_day_month(28, 2) : d;
}

void apply_shown_year(const movable_dates &y) {
  shown_february = leap_gregorian(y.year) ? 29 : 28;
  for (int i = 0; i < computed_feasts; i++) ksee[i] = static_cast<int16_t>(y.feast[i]);
  mo_dm = y.mother;
  fa_dm = y.father;
  if (!y.has_world_days) return;
  for (int i = 0; i < movable_world_days; i++) {
    const uint16_t row = *world_day_rules[i].row;
    expect(row < world_day_slots);
    pagk_dm[row] = y.world_day[i];
  }
}

void compute_k1see(uint16_t year) {
  const movable_dates y = movable_year(year);
  for (int i = 0; i < computed_feasts; i++) k1see[i] = y.feast[i];
  mo1_dm = y.mother;
  fa1_dm = y.father;
}

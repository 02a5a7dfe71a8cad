// Dates and weekdays over the whole calendar, held against an independent
// day count (the Julian Day Number of each calendar): the day numbers and
// their inverse, the weekdays, the add-days walk and the GO TO jump from
// every day, the month grid's placement and the day steps of a selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "model/colours.h"
#include "model/program.h"

namespace {

/*=== an independent day count ===*/
// Julian Day Number of a date read in the Julian calendar, and of a date
// of the calendar: Julian up to 4 October 1582, Gregorian from 15 October 1582.
long julian_calendar_jdn(int y, int m, int d) {
  const long a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - 32083;
}
long jdn(int y, int m, int d) {
  if (pack_date(d, m, y) < gregorian_first) return julian_calendar_jdn(y, m, d);
  const long a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

int weekday_of_jdn(long n) { return static_cast<int>((n + 1) % 7) + 1; }
int weekday_on(int y, int m, int d) { return weekday_of_jdn(jdn(y, m, d)); }

int month_length(int y, int m) {
  if (m == 12) return 31;
  if (y == 1582 && m == 10) return 31;
  int next_y = y, next_m = m + 1;
  return static_cast<int>(jdn(next_y, next_m, 1) - jdn(y, m, 1));
}

// Every day of the calendar in order, from the Julian Day Numbers alone:
// each month's days up to the next month's 1st, 5..14 October 1582 left out.
struct oracle_day {
  int y, m, d;
  long jdn;
};
const std::vector<oracle_day> &every_day() {
  static std::vector<oracle_day> days;
  if (!days.empty()) return days;
  for (int y = 1; y <= 2500; y++)
    for (int m = 1; m <= 12; m++) {
      const int length = month_length(y, m);
      for (int d = 1; d <= length; d++)
        if (!(y == 1582 && m == 10 && d >= 5 && d <= 14)) days.push_back({y, m, d, jdn(y, m, d)});
    }
  return days;
}

// A selection on the oracle's day, with its weekday, the weekday of its
// month's 1st (Monday for October 1582) and February of its year.
testing::AssertionResult selects(const selected_date &s, const oracle_day &o) {
  const int first = o.y == 1582 && o.m == 10 ? 2 : weekday_on(o.y, o.m, 1);
  if (s.sel_year == o.y && s.sel_month == o.m && s.sel_day == o.d && s.sel_weekday == weekday_of_jdn(o.jdn) &&
      s.first_weekday == first && s.month_days[2] == month_length(o.y, 2))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << s.sel_day << "/" << s.sel_month << "/" << s.sel_year << " w" << s.sel_weekday
                                     << " first w" << s.first_weekday << " February " << s.month_days[2] << ", not "
                                     << o.d << "/" << o.m << "/" << o.y << " w" << weekday_of_jdn(o.jdn);
}

/*=== day numbers ===*/
// Day i of the oracle's list is day number i + 1, both ways; the numbers
// count the days between dates and give their weekdays.
TEST(DayNumber, EveryDayOfTheCalendarAndBack) {
  const std::vector<oracle_day> &days = every_day();
  ASSERT_EQ(days.size(), static_cast<size_t>(last_day_number));
  for (size_t i = 0; i < days.size(); i++) {
    const oracle_day &o = days[i];
    const day_number n = static_cast<day_number>(i) + 1;
    ASSERT_EQ(o.jdn - days[0].jdn, n - 1) << "the oracle skips a day at " << o.y << "-" << o.m << "-" << o.d;
    ASSERT_EQ(day_number_of({o.y, o.m, o.d}), n) << o.y << "-" << o.m << "-" << o.d;
    const civil_date back = date_of_day_number(n);
    ASSERT_TRUE(back == (civil_date{o.y, o.m, o.d})) << n << ": " << back.year << "-" << back.month << "-" << back.day;
    ASSERT_EQ(weekday_of(n), weekday_of_jdn(o.jdn)) << n;
  }
  // The missing days read as the 15th, as a selection shows them.
  for (int d = 5; d <= 14; d++) EXPECT_EQ(day_number_of({1582, 10, d}), day_number_of({1582, 10, 15})) << d;
}

// The Julian calendar's own count: every date of it from year 1 to 2500,
// the same as the calendar's up to 4 October 1582.
TEST(DayNumber, TheJulianCalendarsCount) {
  const long first = julian_calendar_jdn(1, 1, 1);
  for (int y = 1; y <= 2500; y++)
    for (int m = 1; m <= 12; m++) {
      const int length = m == 2 ? (y % 4 == 0 ? 29 : 28) : month_length(y, m);
      for (int d = 1; d <= length; d++)
        ASSERT_EQ(julian_day_number_of({y, m, d}), julian_calendar_jdn(y, m, d) - first + 1)
            << y << "-" << m << "-" << d;
    }
  EXPECT_EQ(julian_day_number_of({1582, 10, 4}), day_number_of({1582, 10, 4}));
  EXPECT_EQ(julian_day_number_of({1582, 10, 5}), day_number_of({1582, 10, 15}));   // one day, two names
}

/*=== the add-days walk and GO TO from every day ===*/
// From each day a long walk (across the calendar, often stopped at an end)
// and a short one, each landing where the oracle's list says; what the walk
// could not take stays in the field, less one.
TEST(AddDays, FromEveryDayOfTheCalendar) {
  const std::vector<oracle_day> &days = every_day();
  const long last = static_cast<long>(days.size()) - 1;
  for (long i = 0; i <= last; i++) {
    const long long_walk = static_cast<long>((i * 2654435761UL) % (2UL * add_days_limit + 1)) - add_days_limit;
    for (const long value : {long_walk, i % 61 - 30}) {
      const oracle_day &from = days[static_cast<size_t>(i)];
      selected_date s = select_date(from.y, from.m, from.d);
      const add_days_outcome out = add_days(s, static_cast<int32_t>(value));
      const long end = std::clamp(i + value, 0L, last);
      const bool moved = end != i;   // no walk of 0 days, nor past the end it stands on
      const long left = moved ? std::abs(i + value - end) : 0;
      const oracle_day &to = days[static_cast<size_t>(end)];
      ASSERT_TRUE(selects(s, to)) << from.d << "/" << from.m << "/" << from.y << " " << value;
      ASSERT_EQ(out.moved, moved) << i << " " << value;
      ASSERT_EQ(out.value, left > 0 ? (value > 0 ? left - 1 : 1 - left) : value) << i << " " << value;
      ASSERT_EQ(out.value_changed, left > 0) << i << " " << value;
      ASSERT_EQ(out.year_changed, to.y != from.y) << i << " " << value;
      ASSERT_EQ(out.month_changed, to.m != from.m) << i << " " << value;   // the month button moves
    }
  }
}

// GO TO every day from a day half the calendar away: it lands there, and
// keeps the typed day for the Julian report from 15 October 1582 to
// 28 February 1923.
TEST(GoTo, EveryDayOfTheCalendar) {
  const std::vector<oracle_day> &days = every_day();
  const long report_first = jdn(1582, 10, 15), report_last = jdn(1923, 2, 28);
  for (size_t i = 0; i < days.size(); i++) {
    const oracle_day &from = days[(i + days.size() / 2) % days.size()], &to = days[i];
    selected_date s = select_date(from.y, from.m, from.d);
    go_to_fields f{static_cast<uint16_t>(to.y), static_cast<uint16_t>(to.m), static_cast<uint16_t>(to.d)};
    uint16_t julian_day = 7;
    const go_to_outcome out = go_to(s, f, julian_day);
    ASSERT_TRUE(out.moved);
    ASSERT_TRUE(selects(s, to)) << "from " << from.d << "/" << from.m << "/" << from.y;
    ASSERT_EQ(julian_day, to.jdn >= report_first && to.jdn <= report_last ? to.d : 40)
        << to.d << "/" << to.m << "/" << to.y;
    ASSERT_FALSE(out.day_cut || out.month_filled || out.day_filled);
    ASSERT_EQ(out.year_changed, to.y != from.y);
    ASSERT_EQ(out.month_changed, to.m != from.m);
  }
}

/*=== find_dayname ===*/
// Any day of a month gives the weekday of its 1st; October 1582 its mark.
TEST(FindDayname, EveryDayOfTheCalendarAgreesWithTheDayCount) {
  for (const oracle_day &o : every_day()) {
    const int expected = o.y == 1582 && o.m == 10 ? 20 : weekday_on(o.y, o.m, 1);
    ASSERT_EQ(find_dayname(o.y, o.m, o.d), expected) << o.y << "-" << o.m << "-" << o.d;
  }
  for (int d = 5; d <= 14; d++) EXPECT_EQ(find_dayname(1582, 10, d), 20) << d;
}

TEST(FindDayname, RefusedArgumentsAndTheDayThatDoesNotCount) {
  struct {
    int y, m, d, expected;
  } cases[] = {
      {0, 1, 1, 0},
      {2501, 1, 1, 0},
      {2000, 0, 1, 0},
      {2000, 1, 0, 0},
      {1, 1, 1, 7},
      {1600, 1, 1, 7},
      {2000, 1, 1, 7},
      {1582, 11, 1, 2},
      {1582, 9, 1, 7},
      {1599, 12, 1, 4},
      {2024, 2, 30, 5},   // 30 February: the
                          // weekday of 1
                          // February
      {1582, 10, 99, 20},
  };
  for (auto c : cases) EXPECT_EQ(find_dayname(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
}

TEST(MonthTable, FebruaryFollowsTheCalendarOfItsDate) {
  month_table t;
  for (int y : {300, 1500, 1700, 1900, 2000, 2023, 2024, 2100}) {
    set_month_table(t, 1, 2, static_cast<uint16_t>(y));
    EXPECT_EQ(t[2], month_length(y, 2)) << y;
    for (int m = 1; m <= 12; m++)
      if (m != 2 && m != 10) {
        EXPECT_EQ(t[m], month_length(y, m));
      }
  }
}

/*=== month grid ===*/
TEST(MonthGrid, TheFirstStandsInColumnOneAndTheHeaderTurns) {
  // March 2024 begins on a Friday.
  month_grid g = month_grid_of(2024, 3, find_dayname(2024, 3, 1), 31);
  EXPECT_FALSE(g.october_1582);
  EXPECT_EQ(g.header[1], 6);
  EXPECT_EQ(g.sunday_column, 3);
  EXPECT_EQ(g.saturday_column, 2);
  for (int d = 1; d <= 31; d++) EXPECT_EQ(g.cell_day[d], d);
  for (int c = 32; c <= 35; c++) EXPECT_EQ(g.cell_day[c], 0);
}

TEST(MonthGrid, October1582LeavesTheMissingDaysEmpty) {
  month_grid g = month_grid_of(1582, 10, 5 /* whatever the caller passed */, 31);
  ASSERT_TRUE(g.october_1582);
  EXPECT_EQ(g.header[1], 2);   // Monday
  for (int c = 1; c <= 4; c++) EXPECT_EQ(g.cell_day[c], c);
  for (int c = 5; c <= 18; c++) EXPECT_EQ(g.cell_day[c], 0);
  for (int c = 19; c <= 35; c++) EXPECT_EQ(g.cell_day[c], c - 4);
  const int cell = grid_cell_of_day(15, true);
  EXPECT_EQ(cell, 19);
  EXPECT_EQ(g.header[grid_column_of_cell(cell)], 6);   // 15 October 1582 was a Friday
  EXPECT_EQ(grid_row_of_cell(cell), 3);
}

/*=== selections and day steps ===*/
TEST(Selection, ADateIsCutIntoItsMonthAndOutOfTheGap) {
  struct {
    int y, m, d, day;
  } cases[] = {
      {2023, 2, 29, 28}, {2024, 2, 29, 29}, {2024, 4, 31, 30}, {1582, 10, 10, 15},
      {1582, 10, 4, 4},  {1700, 2, 29, 28}, {1500, 2, 29, 29},
  };
  for (auto c : cases) {
    selected_date s = select_date(c.y, c.m, c.d);
    EXPECT_EQ(s.sel_day, c.day) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(s.sel_weekday, weekday_on(c.y, c.m, c.day));
    EXPECT_EQ(s.first_weekday, c.y == 1582 && c.m == 10 ? 2 : weekday_on(c.y, c.m, 1));
  }
}

// Every day of the calendar, forward and back, with its weekday and the
// weekday of its month's 1st; the walk's length is the add-days limit.
TEST(Selection, StepsWalkTheWholeCalendarBothWays) {
  selected_date s = select_date(1, 1, 1);
  long steps = 0;
  long expected_number = jdn(1, 1, 1);
  while (step_day_forward(s)) {
    steps++;
    expected_number++;
    ASSERT_EQ(jdn(s.sel_year, s.sel_month, s.sel_day), expected_number)
        << s.sel_year << "-" << s.sel_month << "-" << s.sel_day;
    ASSERT_EQ(s.sel_weekday, weekday_on(s.sel_year, s.sel_month, s.sel_day));
    ASSERT_EQ(s.month_days[2], month_length(s.sel_year, 2));
    if (s.sel_day == 1) {
      ASSERT_EQ(s.first_weekday, s.sel_month == 10 && s.sel_year == 1582 ? 2 : s.sel_weekday);
    }
  }
  EXPECT_EQ(steps, add_days_limit);
  EXPECT_EQ(packed_of(s), calendar_last);
  while (step_day_back(s)) {
    steps--;
    expected_number--;
    ASSERT_EQ(jdn(s.sel_year, s.sel_month, s.sel_day), expected_number)
        << s.sel_year << "-" << s.sel_month << "-" << s.sel_day;
    ASSERT_EQ(s.sel_weekday, weekday_on(s.sel_year, s.sel_month, s.sel_day));
    ASSERT_EQ(s.first_weekday, s.sel_year == 1582 && s.sel_month == 10 ? 2 : weekday_on(s.sel_year, s.sel_month, 1));
  }
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(packed_of(s), calendar_first);
}

TEST(Selection, WeekdayNames) {
  EXPECT_STREQ(weekday_name(1, 1), "Κυριακή");
  EXPECT_STREQ(weekday_name(6, 1), "Παρασκευή");
  EXPECT_STREQ(weekday_name(7, 0), "Saturday");
}

}   // namespace

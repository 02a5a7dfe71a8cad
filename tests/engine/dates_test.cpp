// Dates and weekdays over the whole calendar, held against an independent
// day count (the Julian Day Number of each calendar), the month grid's
// placement and the day steps of a selection.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "model/colours.h"
#include "model/program.h"

namespace {

/*=== an independent day count ===*/
// Julian Day Number of a date of the Julian calendar (up to 4 October 1582)
// or of the Gregorian one (from 15 October 1582).
long day_number(int y, int m, int d) {
  const long a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  const long common = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4;
  if (pack_date(d, m, y) < gregorian_first) return common - 32083;
  return common - yy / 100 + yy / 400 - 32045;
}

int weekday_of(int y, int m, int d) { return static_cast<int>((day_number(y, m, d) + 1) % 7) + 1; }

int month_length(int y, int m) {
  if (m == 12) return 31;
  if (y == 1582 && m == 10) return 31;
  int next_y = y, next_m = m + 1;
  return static_cast<int>(day_number(next_y, next_m, 1) - day_number(y, m, 1));
}

/*=== find_dayname ===*/
TEST(FindDayname, EveryMonthOfTheCalendarAgreesWithTheDayCount) {
  for (int y = 1; y <= 2500; y++)
    for (int m = 1; m <= 12; m++) {
      if (y == 1582 && m == 10) {
        for (int d = 1; d <= 31; d++) ASSERT_EQ(find_dayname(1582, 10, d), 20) << d;
        continue;
      }
      ASSERT_EQ(find_dayname(y, m, 1), weekday_of(y, m, 1)) << y << "-" << m;
    }
}

TEST(FindDayname, RefusedArgumentsAndTheDayThatDoesNotCount) {
  struct { int y, m, d, expected; } cases[] = {
      {0, 1, 1, 0},      {2501, 1, 1, 0},   {2000, 0, 1, 0},  {2000, 1, 0, 0},
      {1, 1, 1, 7},      {1600, 1, 1, 7},   {2000, 1, 1, 7},  {1582, 11, 1, 2},
      {1582, 9, 1, 7},   {1599, 12, 1, 4},  {2024, 2, 30, 5},  // 30 February: the weekday of 1 February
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
  struct { int y, m, d, day; } cases[] = {
      {2023, 2, 29, 28}, {2024, 2, 29, 29}, {2024, 4, 31, 30}, {1582, 10, 10, 15}, {1582, 10, 4, 4},
      {1700, 2, 29, 28}, {1500, 2, 29, 29},
  };
  for (auto c : cases) {
    selected_date s = select_date(c.y, c.m, c.d);
    EXPECT_EQ(s.sel_day, c.day) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(s.sel_weekday, weekday_of(c.y, c.m, c.day));
    EXPECT_EQ(s.first_weekday, c.y == 1582 && c.m == 10 ? 2 : weekday_of(c.y, c.m, 1));
  }
}

// Every day of the calendar, forward and back, with its weekday and the
// weekday of its month's 1st; the walk's length is the add-days limit.
TEST(Selection, StepsWalkTheWholeCalendarBothWays) {
  selected_date s = select_date(1, 1, 1);
  long steps = 0;
  long expected_number = day_number(1, 1, 1);
  while (step_day_forward(s)) {
    steps++;
    expected_number++;
    ASSERT_EQ(day_number(s.sel_year, s.sel_month, s.sel_day), expected_number)
        << s.sel_year << "-" << s.sel_month << "-" << s.sel_day;
    ASSERT_EQ(s.sel_weekday, weekday_of(s.sel_year, s.sel_month, s.sel_day));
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
    ASSERT_EQ(day_number(s.sel_year, s.sel_month, s.sel_day), expected_number)
        << s.sel_year << "-" << s.sel_month << "-" << s.sel_day;
    ASSERT_EQ(s.sel_weekday, weekday_of(s.sel_year, s.sel_month, s.sel_day));
    ASSERT_EQ(s.first_weekday, s.sel_year == 1582 && s.sel_month == 10 ? 2 : weekday_of(s.sel_year, s.sel_month, 1));
  }
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(packed_of(s), calendar_first);
}

TEST(Selection, WeekdayNames) {
  EXPECT_STREQ(weekday_name(1, 1), "Κυριακή");
  EXPECT_STREQ(weekday_name(6, 1), "Παρασκευή");
  EXPECT_STREQ(weekday_name(7, 0), "Saturday");
}

}  // namespace

// The GO TO and add-days fields: value corrections, shown forms, the jump
// to a typed date and the walk of a number of days with its end stops.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "model/colours.h"
#include "model/program.h"

namespace {

// Pins down the two ways of moving the selected date, go_to and add_days, together with the
// functions that correct and format typed values. Both moves change the selection in place and
// report through an outcome struct, so each table row builds a new selection with select_date,
// makes one move, then compares the date as text and the outcome flags. Each row ends in
// expect_consistent, which holds the moved selection against one built directly, so fields derived
// from the date must be renewed with it.
std::string date_of(const selected_date &s) {
  return std::to_string(s.sel_day) + "/" + std::to_string(s.sel_month) + "/" + std::to_string(s.sel_year);
}

// The selection as select_date makes it for the same date: weekdays and
// February agree however the date was reached.
void expect_consistent(const selected_date &s) {
  const selected_date fresh = select_date(s.sel_year, s.sel_month, s.sel_day);
  EXPECT_EQ(s.sel_weekday, fresh.sel_weekday) << date_of(s);
  EXPECT_EQ(s.first_weekday, fresh.first_weekday) << date_of(s);
  // February's length depends on the year, so a walk from 31/12/2023 to 1/1/2024 has to leave 29
  // here, not 28.
  EXPECT_EQ(s.month_days[2], fresh.month_days[2]) << date_of(s);
}

TEST(Fields, TypedValuesComeToTheNearestAllowedOne) {
  month_table t;
  // 2023 is a common year, so the 29 expected for February below does not come from a leap year.
  set_month_table(t, 1, 1, 2023);
  EXPECT_EQ(year_field_value(0), 1);
  EXPECT_EQ(year_field_value(2024), 2024);
  EXPECT_EQ(year_field_value(9999), 2500);
  EXPECT_EQ(month_field_value(0), 1);
  EXPECT_EQ(month_field_value(13), 12);
  EXPECT_EQ(day_field_value(0, 4, t), 1);
  EXPECT_EQ(day_field_value(31, 2, t), 29);   // February allows 29 whatever the year
  EXPECT_EQ(day_field_value(31, 4, t), 30);
  EXPECT_EQ(day_field_value(31, 12, t), 31);
  // 913107 is the distance in days from 1/1/1 to 31/12/2500, the ten dates skipped in October 1582
  // not counted; AddDays walks it both ways.
  EXPECT_EQ(add_days_field_value(9999999), 913107);
  EXPECT_EQ(add_days_field_value(-9999999), -913107);
  EXPECT_EQ(add_days_field_value(-12), -12);

  EXPECT_EQ(year_field_text(1), "0001");
  EXPECT_EQ(two_digit_field_text(2), "02");
  EXPECT_EQ(add_days_field_text(3), "000003");
  // The sign stands in front of six padded digits, so a negative value takes seven characters.
  EXPECT_EQ(add_days_field_text(-2), "-000002");
  EXPECT_EQ(add_days_field_text(913107), "913107");
  EXPECT_EQ(add_days_field_text(-913107), "-913107");
}

TEST(GoTo, TheJumpAndWhatItTellsTheWindow) {
  struct {
    go_to_fields typed;
    const char *shown;
    // Holds the day as typed, before any correction, for the 1582, 1900 and February 1923 rows:
    // 29/2/1900 gives 29 though the date lands on 28. The other rows expect 40.
    uint16_t julian_day;
    bool month_filled, day_filled, day_cut, year_changed, month_changed;
    // A day cut to the month's length is written back to the field, 29 to 28, but a typed
    // 10/10/1582 leaves 10 there while the selection lands on 15.
    uint16_t field_day_after;
  } cases[] = {
      {{1900, 2, 29}, "28/2/1900", 29, false, false, true, true, true, 28},
      {{1582, 10, 10}, "15/10/1582", 10, false, false, false, true, true, 10},
      {{1582, 10, 5}, "15/10/1582", 5, false, false, false, true, true, 5},
      {{2023, 0, 0}, "1/1/2023", 40, true, true, false, true, true, 1},
      {{2024, 4, 30}, "30/4/2024", 40, false, false, false, false, true, 30},
      {{1923, 2, 28}, "28/2/1923", 28, false, false, false, true, true, 28},
      {{1923, 3, 1}, "1/3/1923", 40, false, false, false, true, true, 1},
      {{2500, 12, 31}, "31/12/2500", 40, false, false, false, true, true, 31},
  };
  for (auto c : cases) {
    selected_date s = select_date(2024, 6, 15);
    go_to_fields f = c.typed;
    // No row expects 7, so a call that left the variable alone would fail.
    uint16_t julian_day = 7;
    const go_to_outcome out = go_to(s, f, julian_day);
    EXPECT_TRUE(out.moved);
    EXPECT_EQ(date_of(s), c.shown);
    EXPECT_EQ(julian_day, c.julian_day) << c.shown;
    EXPECT_EQ(out.month_filled, c.month_filled) << c.shown;
    EXPECT_EQ(out.day_filled, c.day_filled) << c.shown;
    EXPECT_EQ(out.day_cut, c.day_cut) << c.shown;
    EXPECT_EQ(out.year_changed, c.year_changed) << c.shown;
    EXPECT_EQ(out.month_changed, c.month_changed) << c.shown;
    EXPECT_EQ(f.field_day, c.field_day_after) << c.shown;
    expect_consistent(s);
  }
}

TEST(GoTo, AnEmptyYearOrTheSelectedDateDoNothing) {
  selected_date s = select_date(2024, 6, 15);
  uint16_t julian_day = 7;
  // A zero year stops the jump even with a month and day given, whereas a zero month or day is
  // filled with 1.
  go_to_fields empty{0, 3, 3}, same{2024, 6, 15};
  EXPECT_FALSE(go_to(s, empty, julian_day).moved);
  EXPECT_FALSE(go_to(s, same, julian_day).moved);
  EXPECT_EQ(date_of(s), "15/6/2024");
  EXPECT_EQ(julian_day, 7);
}

TEST(AddDays, WalksAndStops) {
  struct {
    int y, m, d;
    int32_t value;
    const char *landed;
    // A walk that runs its full length keeps its value. One halted by an end stop also counts the
    // step that could not be made: 30/12/2500 plus 5 moves one day and leaves 3, and 3/1/1 minus 5
    // moves two and leaves -2. Starting on the stop leaves the value untouched.
    int32_t value_after;
    // Year and month flags compare start with landing, so 4/10/1582 plus 1 sets neither although
    // the day jumps to 15.
    bool moved, value_changed, year_changed, month_changed;
  } cases[] = {
      {2500, 12, 30, 5, "31/12/2500", 3, true, true, false, false},
      {1, 1, 3, -5, "1/1/1", -2, true, true, false, false},
      {2023, 12, 31, 1, "1/1/2024", 1, true, false, true, true},
      {1582, 10, 4, 1, "15/10/1582", 1, true, false, false, false},
      {1582, 10, 15, -1, "4/10/1582", -1, true, false, false, false},
      {1, 1, 1, 913107, "31/12/2500", 913107, true, false, true, true},
      {2500, 12, 31, -913107, "1/1/1", -913107, true, false, true, true},
      {2024, 2, 28, 2, "1/3/2024", 2, true, false, false, true},
      {1700, 2, 28, 1, "1/3/1700", 1, true, false, false, true},
      {1500, 2, 28, 1, "29/2/1500", 1, true, false, false, false},
      {2024, 6, 15, 0, "15/6/2024", 0, false, false, false, false},
      {2500, 12, 31, 3, "31/12/2500", 3, false, false, false, false},
      {1, 1, 1, -3, "1/1/1", -3, false, false, false, false},
  };
  for (auto c : cases) {
    selected_date s = select_date(c.y, c.m, c.d);
    const add_days_outcome out = add_days(s, c.value);
    EXPECT_EQ(date_of(s), c.landed) << c.y << "-" << c.m << "-" << c.d << " " << c.value;
    EXPECT_EQ(out.value, c.value_after) << c.landed;
    EXPECT_EQ(out.moved, c.moved) << c.landed;
    EXPECT_EQ(out.value_changed, c.value_changed) << c.landed;
    EXPECT_EQ(out.year_changed, c.year_changed) << c.landed;
    EXPECT_EQ(out.month_changed, c.month_changed) << c.landed;
    expect_consistent(s);
  }
}

}   // namespace

// The date picker's calendar, 1 January 2000 .. 31 December 2500: its day and
// year steps and the walk of days with their stops at the ends, today's date
// kept inside it, and the clamps and shown forms of its fields.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include "reminders/picker_dates.h"

namespace {

namespace ch = std::chrono;

// Steps the picker's calendar through tables of expected dates and through an independent walk
// with std::chrono. A row gives a start as day, month and year, date() turns it into a
// selected_date with its weekday, and the picker function under test changes that object in place.
// The result is compared as text, and expect_consistent then checks the derived fields that a step
// has to keep up to date. The later tests feed out-of-range dates and numbers to the functions
// that limit them.
struct ymd {
  // Weekdays run from 1 for Sunday to 7 for Saturday, so 1 January 2000, a Saturday, is 7.
  int year = 0, month = 0, day = 0, weekday = 0;   // no weekday for a start date
};

// Both overloads must build the same form, such as "5/3/2025 w4", because the tests compare a
// shown date with an expected one as strings. A mismatch then prints the whole date.
std::string text(const selected_date &s) {
  return std::to_string(s.sel_day) + "/" + std::to_string(s.sel_month) + "/" + std::to_string(s.sel_year) + " w" +
         std::to_string(s.sel_weekday);
}
std::string text(const ymd &d) {
  return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year) + " w" +
         std::to_string(d.weekday);
}
selected_date date(int year, int month, int day) {
  return select_date(static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day));
}

// The shown date's bookkeeping holds: the weekday follows the 1st's, which is
// the calendar's, and February fits the year.
void expect_consistent(const selected_date &s) {
  EXPECT_EQ(s.first_weekday, find_dayname(s.sel_year, s.sel_month, 1)) << text(s);
  // The weekday is worked out again from the 1st. For 31 December 2500 the 1st is a Wednesday (4),
  // and 30 days on gives (4 - 1 + 30) % 7 + 1 = 6, a Friday.
  EXPECT_EQ(s.sel_weekday, weekday_from_first(s.first_weekday, s.sel_day, s.sel_year, s.sel_month)) << text(s);
  // February is checked whatever month is shown, so a year step made in June that left the old
  // length behind would be caught here.
  EXPECT_EQ(s.month_days[2], leap_gregorian(s.sel_year) ? 29 : 28) << text(s);
}

TEST(PickerDates, StepsAndWalksWithTheirStops) {
  enum class act { next_day, previous_day, next_year, previous_year, add };
  struct Case {
    const char *what;
    ymd from;
    act action;
    int32_t days;   // for add
    bool moved;
    ymd to;
    // A walk that is completed, or that cannot start, keeps the days asked for. One stopped on the
    // way is expected to hold the days less the steps made and one more: 5 - 1 - 1 = 3 at the last
    // day, -5 + 2 + 1 = -2 at the first.
    int32_t value = 0;   // the days field afterwards (add)
  } cases[] = {
      {"31 January to a Thursday", {2024, 1, 31}, act::next_day, 0, true, {2024, 2, 1, 5}},
      {"end of a common February", {2023, 2, 28}, act::next_day, 0, true, {2023, 3, 1, 4}},
      {"into a leap day", {2024, 2, 28}, act::next_day, 0, true, {2024, 2, 29, 5}},
      {"into the next year", {2024, 12, 31}, act::next_day, 0, true, {2025, 1, 1, 4}},
      {"the last day stays", {2500, 12, 31}, act::next_day, 0, false, {2500, 12, 31, 6}},
      {"back from March of a leap year", {2024, 3, 1}, act::previous_day, 0, true, {2024, 2, 29, 5}},
      {"back into the year before", {2001, 1, 1}, act::previous_day, 0, true, {2000, 12, 31, 1}},
      {"the first day stays", {2000, 1, 1}, act::previous_day, 0, false, {2000, 1, 1, 7}},
      {"a leap day loses its day a year back", {2024, 2, 29}, act::previous_year, 0, true, {2023, 2, 28, 3}},
      {"and keeps the 28th a year on", {2023, 2, 28}, act::next_year, 0, true, {2024, 2, 28, 4}},
      {"no year before 2000", {2000, 6, 15}, act::previous_year, 0, false, {2000, 6, 15, 5}},
      {"no year after 2500", {2500, 6, 15}, act::next_year, 0, false, {2500, 6, 15, 3}},
      {"10000 days on", {2000, 1, 1}, act::add, 10000, true, {2027, 5, 19, 4}, 10000},
      {"10000 days back", {2027, 5, 19}, act::add, -10000, true, {2000, 1, 1, 7}, -10000},
      {"a walk on stopped by the last day", {2500, 12, 30}, act::add, 5, true, {2500, 12, 31, 6}, 3},
      {"a walk back stopped by the first day", {2000, 1, 3}, act::add, -5, true, {2000, 1, 1, 7}, -2},
      {"a walk that just reaches the first day", {2000, 1, 2}, act::add, -1, true, {2000, 1, 1, 7}, -1},
      {"nothing on from the last day", {2500, 12, 31}, act::add, 1, false, {2500, 12, 31, 6}, 1},
      {"nothing back from the first day", {2000, 1, 1}, act::add, -3, false, {2000, 1, 1, 7}, -3},
      {"nothing for 0", {2025, 3, 5}, act::add, 0, false, {2025, 3, 5, 4}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    selected_date s = date(c.from.year, c.from.month, c.from.day);
    bool moved = false;
    switch (c.action) {
      case act::next_day: moved = picker_next_day(s); break;
      case act::previous_day: moved = picker_previous_day(s); break;
      case act::next_year: moved = picker_next_year(s); break;
      case act::previous_year: moved = picker_previous_year(s); break;
      case act::add: {
        const add_days_outcome out = picker_add_days(s, c.days);
        moved = out.moved;
        EXPECT_EQ(out.value, c.value);
        // The flag has to agree with the value: set when 5 became 3, clear when 10000 stayed
        // 10000.
        EXPECT_EQ(out.value_changed, c.value != c.days);
        break;
      }
    }
    // A walk stopped partway still counts as moved; it is false when the date stayed where it was.
    EXPECT_EQ(moved, c.moved);
    EXPECT_EQ(text(s), text(c.to));
    expect_consistent(s);
  }
}

TEST(PickerDates, DayStepsWalkTheWholeCalendarWithTheRightWeekdays) {
  selected_date s = date(2000, 1, 1);
  ch::sys_days expected{ch::year{2000} / 1 / 1};
  int steps = 0;
  while (picker_next_day(s)) {
    expected += ch::days{1};
    steps++;
    const ch::year_month_day d{expected};
    // ASSERT ends the test at the first wrong day, where EXPECT could report every later day of
    // the walk as well.
    ASSERT_EQ(s.sel_day, static_cast<unsigned>(d.day()));
    ASSERT_EQ(s.sel_month, static_cast<unsigned>(d.month()));
    ASSERT_EQ(s.sel_year, static_cast<int>(d.year()));
    // c_encoding() counts from 0 for Sunday and the picker from 1, hence the + 1.
    ASSERT_EQ(s.sel_weekday, ch::weekday{expected}.c_encoding() + 1) << text(s);
    ASSERT_EQ(s.month_days[2], d.year().is_leap() ? 29 : 28) << text(s);
  }
  const int span = (ch::sys_days{ch::year{2500} / 12 / 31} - ch::sys_days{ch::year{2000} / 1 / 1}).count();
  // The years 2000 to 2500 hold 501 * 365 + 122 leap days = 182,987 days, so the walk takes
  // 182,986 steps. A walk that stopped early would pass the checks in the loop and fail here.
  EXPECT_EQ(steps, span);
  while (picker_previous_day(s)) steps--;
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(text(s), "1/1/2000 w7");
  expect_consistent(s);
}

TEST(PickerDates, TodayIsKeptInsideThePickersCalendar) {
  struct {
    local_date today;
    const char *shown;
  } cases[] = {
      {{2025, 3, 5}, "5/3/2025 w4"},   {{2000, 1, 1}, "1/1/2000 w7"},
      {{1999, 12, 31}, "1/1/2000 w7"},   // a clock set too early
      {{1970, 6, 15}, "1/1/2000 w7"},  {{2500, 12, 31}, "31/12/2500 w6"},
      {{2501, 1, 1}, "31/12/2500 w6"},   // and too late
  };
  // The whole date is limited, not the year alone: 31 December 1999 becomes 1 January 2000, not 31
  // December 2000.
  for (auto c : cases) EXPECT_EQ(text(picker_date_of(c.today)), c.shown) << c.today.year;

  tm noon{};
  // tm_mon counts from 0, so 2 is March. With tm_isdst at -1, mktime settles daylight saving
  // itself, and noon keeps the date well away from midnight.
  noon.tm_year = 2025 - 1900, noon.tm_mon = 2, noon.tm_mday = 5, noon.tm_hour = 12, noon.tm_isdst = -1;
  picker_now = mktime(&noon);
  const local_date t = picker_today();
  // Put back before the checks, so that the set time does not reach a later test.
  picker_now = 0;
  EXPECT_EQ(t.year, 2025);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 5);
}

TEST(PickerDates, FieldClampsAndShownForms) {
  struct {
    long typed;
    uint16_t year;
  } years[] = {{1999, 2000}, {0, 2000}, {2000, 2000}, {2023, 2023}, {2500, 2500}, {3000, 2500}, {9999, 2500}};
  for (auto c : years) EXPECT_EQ(picker_year_value(c.typed), c.year) << c.typed;
  struct {
    long typed;
    int32_t days;
  } days[] = {{-20000, -10000}, {-10001, -10000}, {-5, -5},       {0, 0},
              {5, 5},           {10001, 10000},   {20000, 10000}, {999999, 10000}};
  for (auto c : days) EXPECT_EQ(picker_days_value(c.typed), c.days) << c.typed;
  struct {
    int32_t days;
    // Passed apart from the number because 0 has no sign of its own: 0 is shown as "00000" forward
    // and as "000000" backward, six characters like the other backward forms.
    bool backward;
    const char *shown;
  } forms[] = {{5, false, "00005"},      {-5, true, "-00005"}, {10000, false, "10000"},
               {-10000, true, "-10000"}, {0, false, "00000"},  {0, true, "000000"}};
  for (auto c : forms) EXPECT_EQ(picker_days_text(c.days, c.backward), c.shown) << c.days;
}

}   // namespace

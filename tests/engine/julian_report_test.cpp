// The Julian weekday report: every day of its span against the Julian Day
// Number of the Julian calendar, the days Greece never had, and its texts.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "model/colours.h"
#include "model/program.h"

namespace {

// Counts the year from March, so a is 1 only for January and February and mm runs from 0 (March)
// to 11 (February), with the leap day last. yy / 4 stands without a century correction, as the
// Julian calendar requires. For 5 October 1582, 5 + 214 + 2329430 + 1595 - 32083 gives 2299161.
long julian_calendar_day_number(int y, int m, int d) {
  const long a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - 32083;
}
// Sunday is 1 and Saturday 7: day number 2299161 plus 1 leaves 5 when divided by 7, so 5 October
// 1582 gets 6, a Friday.
int julian_calendar_weekday(int y, int m, int d) {
  return static_cast<int>((julian_calendar_day_number(y, m, d) + 1) % 7) + 1;
}

TEST(JulianWeekday, EveryJulianDayFrom1582To1923) {
  for (int y = 1582; y <= 1923; y++)
    for (int m = 1; m <= 12; m++) {
      // The length is the distance between two firsts of the month, with December reaching into
      // January of the next year. February 1900 comes out as 29 days, which Gregorian rules would
      // not give.
      const int length = static_cast<int>(julian_calendar_day_number(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1) -
                                          julian_calendar_day_number(y, m, 1));
      for (int d = 1; d <= length; d++)
        ASSERT_EQ(julian_weekday(y, m, d), julian_calendar_weekday(y, m, d)) << y << "-" << m << "-" << d;
    }
}

// Every selectable day of the span, reported with no typed day: the same
// day and month in the Julian calendar.
TEST(JulianWeekday, TheReportOfEverySelectableDay) {
  selected_date s = select_date(1582, 10, 15);
  int reports = 0;
  do {
    uint16_t typed = 40;
    const julian_report r = julian_weekday_report(s, typed, 0);
    ASSERT_EQ(r.outcome, julian_report::report) << s.sel_year << "-" << s.sel_month << "-" << s.sel_day;
    ASSERT_EQ(r.weekday, julian_calendar_weekday(s.sel_year, s.sel_month, s.sel_day));
    reports++;
  } while (step_day_forward(s) && packed_of(s) <= julian_report_last);
  // A loop that stopped early would still pass the checks above, so the count must exceed 124100
  // days.
  EXPECT_GT(reports, 340 * 365);
}

// The greek flag decides the February 1923 rows: the 20th never existed with 1, yet is a Monday
// with 0.
TEST(JulianReport, ChosenDatesAndTheirTexts) {
  struct {
    int y, m, d;
    uint16_t typed;
    int greek;
    julian_report::outcome_kind outcome;
    const char *line;   // the clipboard line, or "" when none
  } cases[] = {
      {1582, 10, 15, 40, 1, julian_report::report, "Ελλάδα, 15-10-1582 ημέρα Δευτέρα"},
      {1582, 10, 15, 5, 1, julian_report::report, "Ελλάδα, 05-10-1582 ημέρα Παρασκευή"},
      {1900, 2, 28, 29, 1, julian_report::report, "Ελλάδα, 29-02-1900 ημέρα Τρίτη"},
      {1901, 2, 28, 29, 1, julian_report::report, "Ελλάδα, 28-02-1901 ημέρα Τετάρτη"},   // cut to the Julian month
      {1900, 3, 1, 29, 1, julian_report::report, "Ελλάδα, 29-03-1900 ημέρα Τετάρτη"},   // the typed day, another month
      {1923, 2, 15, 40, 1, julian_report::report, "Ελλάδα, 15-02-1923 ημέρα Τετάρτη"},
      {1923, 2, 16, 40, 1, julian_report::never_existed, ""},
      {1923, 2, 28, 40, 1, julian_report::never_existed, ""},
      {1923, 2, 20, 40, 0, julian_report::report, "(Julian) 02-20-1923 : Monday"},
      {1923, 3, 1, 40, 1, julian_report::out_of_range, ""},
      {1582, 10, 4, 40, 1, julian_report::out_of_range, ""},
  };
  for (auto c : cases) {
    const selected_date s = select_date(c.y, c.m, c.d);
    // The call changes this variable: a typed 5 or 29 must come back as 40, so that the next
    // report uses the selected day.
    uint16_t typed = c.typed;
    const julian_report r = julian_weekday_report(s, typed, c.greek);
    EXPECT_EQ(r.outcome, c.outcome) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(r.clipboard_line, c.line) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(typed, 40) << "a typed day serves one report";
  }
}

TEST(JulianReport, MessageTexts) {
  const selected_date s = select_date(1900, 2, 28);
  uint16_t typed = 29;
  julian_report r = julian_weekday_report(s, typed, 1);
  EXPECT_EQ(r.message_1, "ΆΤΥΠΗ ΑΝΑΦΟΡΑ !!\nΕλλάδα, 29-02-1900 ..");
  EXPECT_EQ(r.message_2, "..ήταν ημέρα Τρίτη !\nΤυπικά..δεν χρησιμοιείται!\nΔεν καταχωρείται! Γράφτηκε στο clipboard.");
  // The first call has put typed back to 40, so 29 is set again for the English texts.
  typed = 29;
  r = julian_weekday_report(s, typed, 0);
  EXPECT_EQ(r.message_1, "ATYPICAL REPORT !!\n02-29-1900 ..");
  EXPECT_EQ(r.message_2, "..was Tuesday !\nTypically..it is not usable!\nCan't save! Just copied to  clipboard.");
  // typed is 40 again after the call before, so the selected 20 February itself is judged.
  r = julian_weekday_report(select_date(1923, 2, 20), typed, 1);
  EXPECT_EQ(r.message_1, "Η ημερομηνία αυτή δεν υπήρξε,\nλόγω εφαρμογής του Γρηγοριανού ημερολογίου!");
  EXPECT_EQ(r.message_2, "");
}

}   // namespace

// The Julian weekday report: the weekday that a date of 5 October 1582 ..
// 28 February 1923 had in the Julian calendar, which Greece kept until
// 1923, with the texts of its clipboard line and its message box.
#include <cstdio>
#include "engine/engine.h"
#include "model/expect.h"

namespace {

constexpr const char *never_existed_text = "Η ημερομηνία αυτή δεν υπήρξε,\nλόγω εφαρμογής του Γρηγοριανού ημερολογίου!";

// The Julian rule matters for century years: 1900 has 29 days in February here, where the
// Gregorian calendar gives 28.
int julian_february(int year) { return leap_julian(year) ? 29 : 28; }

}   // namespace

int julian_weekday(uint16_t year, uint16_t month, uint16_t day) {
  return weekday_of(julian_day_number_of({year, month, day}));
}

// julian_day is both input and output: the typed day is read once and the variable is reset to
// no_julian_day before any return, so a refused date uses it up too. Only the report outcome fills
// the date, weekday and clipboard line; never_existed sets message_1 alone and out_of_range sets
// no text.
julian_report julian_weekday_report(const selected_date &sel, uint16_t &julian_day, int greek) {
  julian_report out{};
  const uint16_t typed = julian_day;
  julian_day = no_julian_day;
  const packed_date selected = packed_of(sel);
  if (selected < missing_first || selected > julian_report_last) {
    out.outcome = julian_report::out_of_range;
    return out;
  }
  // Only the Greek report refuses these dates; the other one goes on and gives their Julian
  // weekday.
  if (greek && selected >= greece_changed_first) {
    out.outcome = julian_report::never_existed;
    out.message_1 = never_existed_text;
    return out;
  }
  out.outcome = julian_report::report;
  out.year = sel.sel_year;
  out.month = sel.sel_month;
  int day = typed != no_julian_day ? typed : sel.sel_day;
  const int length = out.month == 2 ? julian_february(out.year) : sel.month_days[out.month];
  // A typed day past the month's end falls back to the last day, so 31 typed for April is reported
  // as 30.
  if (day > length) day = length;
  out.day = static_cast<uint16_t>(day);
  out.weekday = julian_weekday(out.year, out.month, out.day);

  const char *name = weekday_name(out.weekday, greek);
  // The same values serve both orders: 5 March 1900 prints as 05-03-1900 in Greek and 03-05-1900
  // otherwise.
  const unsigned d = out.day, m = out.month, y = out.year;
  if (greek) {
    out.clipboard_line = text_printf("Ελλάδα, %02u-%02u-%04u ημέρα %s", d, m, y, name);
    out.message_1 = text_printf("ΆΤΥΠΗ ΑΝΑΦΟΡΑ !!\nΕλλάδα, %02u-%02u-%04u ..", d, m, y);
    out.message_2 =
        text_printf("..ήταν ημέρα %s !\nΤυπικά..δεν χρησιμοιείται!\nΔεν καταχωρείται! Γράφτηκε στο clipboard.", name);
  } else {
    out.clipboard_line = text_printf("(Julian) %02u-%02u-%04u : %s", m, d, y, name);
    out.message_1 = text_printf("ATYPICAL REPORT !!\n%02u-%02u-%04u ..", m, d, y);
    out.message_2 =
        text_printf("..was %s !\nTypically..it is not usable!\nCan't save! Just copied to  clipboard.", name);
  }
  return out;
}

// The date picker's date rules: today's date kept inside the picker's
// calendar, the day and year steps and the walk of days bounded by it, and
// the clamps of its year and days fields.
#include "reminders/picker_dates.h"

#include <algorithm>

time_t picker_now = 0;

/*=== today ===*/

local_date picker_today() { return local_date_at(picker_now ? picker_now : time(nullptr)); }

selected_date picker_date_of(const local_date &today) {
  // A clock set before 2000 or after 2500 cannot be shown: the nearer end is.
  if (today.year < picker_first_year) return select_date(picker_first_year, 1, 1);
  if (today.year > max_year) return select_date(max_year, 12, 31);
  return select_date(today);
}

/*=== steps ===*/

bool picker_next_day(selected_date &s) { return step_day_forward(s); }

bool picker_previous_day(selected_date &s) { return packed_of(s) > picker_first && step_day_back(s); }

bool picker_next_year(selected_date &s) {
  if (s.sel_year >= max_year) return false;
  s = select_date({s.sel_year + 1, s.sel_month, s.sel_day});
  return true;
}

bool picker_previous_year(selected_date &s) {
  if (s.sel_year <= picker_first_year) return false;
  s = select_date({s.sel_year - 1, s.sel_month, s.sel_day});
  return true;
}

add_days_outcome picker_add_days(selected_date &s, int32_t days) { return add_days(s, days, picker_first); }

/*=== field values ===*/

uint16_t picker_year_value(long typed) {
  return static_cast<uint16_t>(std::clamp<long>(typed, picker_first_year, max_year));
}

int32_t picker_days_value(long typed) {
  return static_cast<int32_t>(std::clamp<long>(typed, -picker_days_limit, picker_days_limit));
}

std::string picker_days_text(int32_t days, bool backward) { return text_printf(backward ? "%06d" : "%05d", int{days}); }

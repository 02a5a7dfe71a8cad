// The date picker's date rules (picker_dates.cpp), internal to reminders/:
// the picker's calendar runs from 1 January 2000 to 31 December 2500, and
// its fields, steps and walks keep inside it. The steps themselves are the
// engine's.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include "engine/engine.h"

constexpr uint16_t picker_first_year = 2000;
constexpr packed_date picker_first = pack_date(1, 1, picker_first_year);
constexpr packed_date picker_last = calendar_last;
constexpr int32_t picker_days_limit = 10000;   // the add/subtract-days field

// The computer's local date.
using local_date = civil_date;
// Test seam: when not 0, the time the picker takes as now.
extern time_t picker_now;
local_date picker_today();

// The picker's date for a local date: that date, or the nearer end of the
// picker's calendar for a clock outside it.
selected_date picker_date_of(const local_date &today);
inline bool is_local_date(const selected_date &s, const local_date &d) { return civil_of(s) == d; }

// One day on or back; false, with nothing changed, at the calendar's ends.
bool picker_next_day(selected_date &s);
bool picker_previous_day(selected_date &s);
// One year on or back, the month kept and the day cut to its length; false
// at 2500 and 2000.
bool picker_next_year(selected_date &s);
bool picker_previous_year(selected_date &s);
// The walk of the add/subtract-days field, stopping at the calendar's ends.
add_days_outcome picker_add_days(selected_date &s, int32_t days);

// Typed field values brought into range (the month and day fields are the
// engine's month_field_value and day_field_value).
uint16_t picker_year_value(long typed);   // 2000..2500
int32_t picker_days_value(long typed);   // -10000..10000
// The days field as shown: "%05d" for a walk forward, "%06d" (room for the
// minus) for a walk back, whose remainder may be 0.
std::string picker_days_text(int32_t days, bool backward);

// The GO TO and add-days fields: typed values brought to the nearest allowed
// one, their shown forms, the jump to a typed date and the walk of a number
// of days with its stops at the calendar's ends.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "engine/engine.h"
#include "model/expect.h"

namespace {

long clamp(long v, long lo, long hi) { return v < lo ? lo : v > hi ? hi : v; }

}   // namespace

/*=== field values and their shown forms ===*/
uint16_t year_field_value(long typed) { return static_cast<uint16_t>(clamp(typed, 1, max_year)); }
uint16_t month_field_value(long typed) { return static_cast<uint16_t>(clamp(typed, 1, 12)); }

uint16_t day_field_value(long typed, uint16_t field_month, const month_table month_days) {
  expect(field_month >= 1 && field_month <= 12);
  return static_cast<uint16_t>(clamp(typed, 1, field_month == 2 ? 29 : month_days[field_month]));
}

int32_t add_days_field_value(long typed) { return static_cast<int32_t>(clamp(typed, -add_days_limit, add_days_limit)); }

std::string year_field_text(uint16_t v) { return text_printf("%04u", unsigned{v}); }
std::string two_digit_field_text(uint16_t v) { return text_printf("%02u", unsigned{v}); }
std::string add_days_field_text(int32_t v) { return text_printf(v < 0 ? "%07d" : "%06d", int{v}); }

/*=== GO TO ===*/
go_to_outcome go_to(selected_date &sel, go_to_fields &f, uint16_t &julian_day) {
  go_to_outcome out{};
  if (f.field_year == 0) return out;
  if (f.field_year == sel.sel_year && f.field_month == sel.sel_month && f.field_day == sel.sel_day) return out;
  expect(f.field_year <= max_year && f.field_month <= 12 && f.field_day <= 31);
  out.moved = true;
  if (f.field_month == 0) {
    f.field_month = 1;
    out.month_filled = true;
  }
  if (f.field_day == 0) {
    f.field_day = 1;
    out.day_filled = true;
  }

  const civil_date typed{f.field_year, f.field_month, f.field_day};
  julian_day =
      packed_of(typed) >= missing_first && packed_of(typed) <= julian_report_last ? f.field_day : no_julian_day;
  const int length = days_in_month(typed.year, typed.month);
  if (typed.day > length) {
    f.field_day = static_cast<uint16_t>(length);
    out.day_cut = true;
  }
  out.year_changed = f.field_year != sel.sel_year;
  out.month_changed = f.field_month != sel.sel_month;
  sel = select_date(typed);
  return out;
}

/*=== the add-days walk ===*/
add_days_outcome add_days(selected_date &sel, int32_t value, packed_date first) {
  add_days_outcome out{false, value, false, false, false};
  const day_number start = day_number_of(civil_of(sel));
  const day_number lowest = day_number_of(civil_of(first));
  if (value == 0 || (value > 0 && start >= last_day_number) || (value < 0 && start <= lowest)) return out;
  out.moved = true;
  const int64_t wanted_end = int64_t{start} + value;
  const day_number end = static_cast<day_number>(value > 0 ? std::min<int64_t>(wanted_end, last_day_number)
                                                           : std::max<int64_t>(wanted_end, lowest));
  // Days the walk could not take; the field keeps one less of them.
  const int64_t left = std::abs(wanted_end - end);
  if (left > 0) {
    out.value = static_cast<int32_t>(value > 0 ? left - 1 : -(left - 1));
    out.value_changed = true;
  }
  const selected_date before = sel;
  sel = select_day_number(end);
  out.year_changed = sel.sel_year != before.sel_year;
  out.month_changed = sel.sel_month != before.sel_month;
  return out;
}

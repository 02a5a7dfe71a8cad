// The GO TO and add-days fields: typed values brought to the nearest allowed
// one, their shown forms, the jump to a typed date and the walk of a number
// of days with its stops at the calendar's ends.
#include <cstdio>
#include <cstdlib>
#include "engine/engine.h"
#include "model/expect.h"

namespace {

constexpr uint16_t no_typed_day = 40;

long clamp(long v, long lo, long hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

/*=== field values and their shown forms ===*/
uint16_t year_field_value(long typed) { return static_cast<uint16_t>(clamp(typed, 1, max_year)); }
uint16_t month_field_value(long typed) { return static_cast<uint16_t>(clamp(typed, 1, 12)); }

uint16_t day_field_value(long typed, uint16_t field_month, const month_table month_days) {
  expect(field_month >= 1 && field_month <= 12);
  return static_cast<uint16_t>(clamp(typed, 1, field_month == 2 ? 29 : month_days[field_month]));
}

int32_t add_days_field_value(long typed) {
  return static_cast<int32_t>(clamp(typed, -add_days_limit, add_days_limit));
}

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

  const uint16_t reference_day = f.field_day < 28 ? f.field_day : 28;
  sel.month_days[2] = static_cast<int16_t>(february_days(reference_day, f.field_month, f.field_year));
  int day = f.field_day;
  if (day > sel.month_days[f.field_month]) day = sel.month_days[f.field_month];

  const packed_date typed = pack_date(f.field_day, f.field_month, f.field_year);
  julian_day = typed >= missing_first && typed <= julian_report_last ? f.field_day : no_typed_day;
  if (day != f.field_day) {
    f.field_day = static_cast<uint16_t>(day);
    out.day_cut = true;
  }

  out.year_changed = f.field_year != sel.sel_year;
  out.month_changed = f.field_month != sel.sel_month;
  const selected_date target = select_date(f.field_year, f.field_month, static_cast<uint16_t>(day));
  sel = target;
  return out;
}

/*=== the add-days walk ===*/
add_days_outcome add_days(selected_date &sel, int32_t value, packed_date first) {
  add_days_outcome out{false, value, false, false, false};
  const packed_date start = packed_of(sel);
  if (value == 0 || (value > 0 && start >= calendar_last) || (value < 0 && start <= first)) return out;
  out.moved = true;
  const uint16_t year = sel.sel_year, month = sel.sel_month;
  const long wanted = labs(value);
  long taken = 0;
  if (value > 0) {
    while (taken < wanted) {
      step_day_forward(sel);
      taken++;
      if (packed_of(sel) == calendar_last) break;
    }
  } else {
    while (taken < wanted && packed_of(sel) > first && step_day_back(sel)) taken++;
  }
  const long left = wanted - taken;
  if (left > 0) {
    out.value = static_cast<int32_t>(value > 0 ? left - 1 : -(left - 1));
    out.value_changed = true;
  }
  out.year_changed = sel.sel_year != year;
  out.month_changed = sel.sel_month != month;
  return out;
}

// The calendar engine's hot paths over the real tables of the build folder:
// the movable year, one day's panel texts, one day's sun and moon, a name
// search over every name, a whole month's report text and a year of the
// iCalendar export; and the date arithmetic: the weekday of every month's
// 1st, the add-days walk and the GO TO jump.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "bench_support.h"
#include "engine/engine.h"
#include "model/colours.h"
#include "model/program.h"

namespace {

// The Greek letters for the conversions, the tables, the world days and the
// month names (a loader's report goes to standard output).
void load_once() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  bench::load_letters();
  bench::load_tables();
}

// A state on 15 August 2024 after its year work, with 20 reminders.
calendar_state &shown_state() {
  static std::unique_ptr<calendar_state> st;
  if (st) return *st;
  load_once();
  ar_per = 20;
  for (int i = 0; i < ar_per; i++) {
    reminder_record &r = pers[i];
    r = {};
    r.reminder_kind = static_cast<int16_t>(i % 2);
    r.movable_row = static_cast<int16_t>(i % 42);
    r.date = make_day_month(1 + i, 8);
    r.first_year = 2020;
    r.notice_days = 3;
    r.text[0] = 43;
    r.text[1] = MY_END;
    r.feast_name[0] = MY_END;
  }
  st = std::make_unique<calendar_state>();
  st->sel = select_date(2024, 8, 15);
  calendar_refresh(*st, false);
  return *st;
}

void movable_year_of_a_year(benchmark::State &state) {
  load_once();
  uint16_t year = 2000;
  for (auto _ : state) {
    movable_dates y = movable_year(year);
    benchmark::DoNotOptimize(y);
    year = year == 2500 ? 2000 : year + 1;
  }
}
BENCHMARK(movable_year_of_a_year)->Unit(benchmark::kMicrosecond);

void one_days_texts(benchmark::State &state) {
  calendar_state &st = shown_state();
  int day = 1;
  for (auto _ : state) {
    st.sel = select_date(2024, 8, static_cast<uint16_t>(day));
    build_day_texts(st);
    benchmark::DoNotOptimize(st.egiortes[0]);
    day = day == 31 ? 1 : day + 1;
  }
}
BENCHMARK(one_days_texts)->Unit(benchmark::kMicrosecond);

void sun_and_moon_of_a_day(benchmark::State &state) {
  month_table t;
  set_month_table(t, 1, 1, 2024);
  sky_day s;
  int day = 1;
  for (auto _ : state) {
    compute_sky(2024, 8, static_cast<uint16_t>(day), t, s);
    benchmark::DoNotOptimize(s);
    day = day == 31 ? 1 : day + 1;
  }
}
BENCHMARK(sun_and_moon_of_a_day)->Unit(benchmark::kMicrosecond);

void name_search_over_every_name(benchmark::State &state) {
  load_once();
  mytext sample[8];
  for (auto _ : state) {
    normtext_tomy("ΓΕΩΡΓ", sample);
    search_outcome out = name_search(sample);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(name_search_over_every_name)->Unit(benchmark::kMicrosecond);

void a_months_report_text(benchmark::State &state) {
  calendar_state &st = shown_state();
  for (auto _ : state) {
    std::string text = monthly_report_text(2024, 8, st.sel.month_days);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(a_months_report_text)->Unit(benchmark::kMillisecond);

// One year of the iCalendar export, the years 2000..2500 in turn, with no
// reminders or with 730 on 29 February (each given in every year, each text
// its own): the reminders' UIDs are worked out as the export starts, so a
// year costs its events, not the reminders' count squared. The reminders
// of the other benchmarks are put back after it.
void a_years_ics_export(benchmark::State &state) {
  load_once();
  const int16_t kept_count = ar_per;
  const std::vector<reminder_record> kept(std::begin(pers), std::end(pers));
  ar_per = static_cast<int16_t>(state.range(0));
  for (int i = 0; i < ar_per; i++) {
    reminder_record &r = pers[i];
    r = {};
    r.date = make_day_month(29, 2);
    r.first_year = 2000;
    for (int g = 0; g < 23; g++) r.text[g] = static_cast<mytext>(40 + g);
    r.text[23] = static_cast<mytext>(10 + i % 60);
    r.text[24] = static_cast<mytext>(10 + i / 60);
    r.text[25] = MY_END;
    r.feast_name[0] = MY_END;
  }
  const ical_export e{2000, 2500, "20270101T000000Z"};
  int year = 2000;
  for (auto _ : state) {
    std::string text = ical_year(e, year);
    benchmark::DoNotOptimize(text.data());
    year = year == 2500 ? 2000 : year + 1;
  }
  std::copy(kept.begin(), kept.end(), std::begin(pers));
  ar_per = kept_count;
}
BENCHMARK(a_years_ics_export)->Arg(0)->Arg(730)->Unit(benchmark::kMillisecond);

/*=== date arithmetic ===*/
// find_dayname for the 1st of every month of the calendar, 30,000 calls.
void weekday_of_every_months_first(benchmark::State &state) {
  for (auto _ : state)
    for (uint16_t y = 1; y <= max_year; y++)
      for (uint16_t m = 1; m <= 12; m++) benchmark::DoNotOptimize(find_dayname(y, m, 1));
  state.SetItemsProcessed(state.iterations() * max_year * 12);
}
BENCHMARK(weekday_of_every_months_first)->Unit(benchmark::kMillisecond);

// The longest add-days walks: 1 January 1 to 31 December 2500 and back.
void add_days_across_the_calendar(benchmark::State &state) {
  for (auto _ : state) {
    selected_date s = select_date(1, 1, 1);
    benchmark::DoNotOptimize(add_days(s, add_days_limit));
    benchmark::DoNotOptimize(add_days(s, -add_days_limit));
  }
}
BENCHMARK(add_days_across_the_calendar)->Unit(benchmark::kMicrosecond);

// A month's worth of days forward, the walk a user types most.
void add_30_days(benchmark::State &state) {
  selected_date s = select_date(2024, 8, 15);
  for (auto _ : state) {
    benchmark::DoNotOptimize(add_days(s, 30));
    benchmark::DoNotOptimize(add_days(s, -30));
  }
}
BENCHMARK(add_30_days)->Unit(benchmark::kNanosecond);

// GO TO between typed dates spread over the calendar, each jump a new year.
void go_to_a_typed_date(benchmark::State &state) {
  static constexpr go_to_fields typed[] = {
      {1599, 12, 31}, {2399, 7, 4}, {1, 1, 1}, {1582, 10, 10}, {1199, 2, 29}, {2500, 12, 31}, {1923, 2, 28},
  };
  selected_date s = select_date(2024, 8, 15);
  uint16_t julian_day = 40;
  size_t i = 0;
  for (auto _ : state) {
    go_to_fields f = typed[i];
    benchmark::DoNotOptimize(go_to(s, f, julian_day));
    i = i + 1 == std::size(typed) ? 0 : i + 1;
  }
}
BENCHMARK(go_to_a_typed_date)->Unit(benchmark::kNanosecond);

}   // namespace

BENCHMARK_MAIN();

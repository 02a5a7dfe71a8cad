// The main window's drawing over the real fonts, icons and tables of the
// build folder: its set-up with the first year work (everything the first
// full frame needs), a change of day (the day work, its redraw and refresh)
// and a change of month (the grid, date line and month buttons, then the day
// work); the navigation's own costs: one step of a held arrow, a hover pass
// from one grid cell to the next, and the add-days walk across the whole
// calendar. Runs under SDL's dummy driver unless SDL_VIDEODRIVER names another
// (x11 under Xvfb adds the presentation of each refresh).
#include <benchmark/benchmark.h>
#include <memory>
#include "calendar/calendar.h"
#include "calendar/main_window.h"
#include "dialogs/dialogs.h"
#include "main_window_start.h"
#include "model/model.h"
#include "toolkit/toolkit.h"

namespace {

// The main window on 15 August 2024, with 20 reminders in August, each
// shown three days ahead.
std::unique_ptr<main_window_state> shown_window() { return bench::shown_window(3); }

void set_up_and_first_year_work(benchmark::State &state) {
  bench::start_program(3);
  for (auto _ : state) {
    auto w = shown_window();
    benchmark::DoNotOptimize(w->cal.egiortes[0]);
    bench::untimed(state, [&] { main_window_shutdown(*w); });
  }
}
BENCHMARK(set_up_and_first_year_work)->Unit(benchmark::kMillisecond);

// Another day of the shown month selected, as a click on the grid leaves it;
// the loop top then does the day work and redraws the sky and the panels.
void day_change(benchmark::State &state) {
  auto w = shown_window();
  uint16_t day = 15;
  for (auto _ : state) {
    day = day == 15 ? 16 : 15;
    w->cal.sel = select_date(2024, 8, day);
    if (main_window_loop_top(*w) != loop_work::day_work) abort();
  }
  main_window_shutdown(*w);
}
BENCHMARK(day_change)->Unit(benchmark::kMicrosecond);

// Another month selected: its grid, the date line and the month buttons
// drawn and shown, then the day work of the loop top.
void month_change(benchmark::State &state) {
  auto w = shown_window();
  uint16_t month = 8;
  for (auto _ : state) {
    month = month == 8 ? 9 : 8;
    w->cal.sel = select_date(2024, month, 15);
    draw_month_grid(*w);
    draw_date_line(*w);
    draw_month_buttons(*w);
    refresh();
    if (main_window_loop_top(*w) != loop_work::day_work) abort();
  }
  main_window_shutdown(*w);
}
BENCHMARK(month_change)->Unit(benchmark::kMicrosecond);

// One step of a held day arrow, as the repeat takes it at its floor pace:
// the grid, the date line (the month buttons at the month's ends), one refresh.
void held_arrow_step(benchmark::State &state) {
  auto w = shown_window();
  for (auto _ : state) {
    const selected_date before = w->cal.sel;
    if (!step_day_forward(w->cal.sel)) w->cal.sel = select_date(2024, 8, 15);
    show_moved_date(*w, before);
  }
  main_window_shutdown(*w);
}
BENCHMARK(held_arrow_step)->Unit(benchmark::kMicrosecond);

// The pointer from one grid cell to the next: one motion pass of the hover
// order, a frame taken off and one drawn, two refreshes.
void hover_between_cells(benchmark::State &state) {
  auto w = shown_window();
  sdlev.type = SDL_MOUSEMOTION;
  sdlev.motion.windowID = sdlwin1;
  const int y = w->lay.grid.y + grid_row_height * 2 + 12;
  int x = w->lay.grid.x + 30;
  for (auto _ : state) {
    x = x == w->lay.grid.x + 30 ? w->lay.grid.x + 90 : w->lay.grid.x + 30;
    main_window_motion(*w, x, y);
  }
  main_window_shutdown(*w);
}
BENCHMARK(hover_between_cells)->Unit(benchmark::kMicrosecond);

// The add-days walk from 1 January 1 to 31 December 2500 and back.
void add_days_whole_calendar(benchmark::State &state) {
  auto w = shown_window();
  for (auto _ : state) {
    w->cal.sel = select_date(1, 1, 1);
    w->add_days_value = add_days_limit;
    add_typed_days(*w);
    w->add_days_value = -add_days_limit;
    add_typed_days(*w);
  }
  main_window_shutdown(*w);
}
BENCHMARK(add_days_whole_calendar)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();

// The main window's drawing over the real fonts, icons and tables of the
// build folder: its set-up with the first year work (everything the first
// full frame needs), a change of day (the day work, its redraw and refresh)
// and a change of month (the grid, date line and month buttons, then the day
// work); the navigation's own costs: one step of a held arrow, a hover pass
// from one grid cell to the next, and the add-days walk across the whole
// calendar. Runs under SDL's dummy driver unless SDL_VIDEODRIVER names another
// (x11 under Xvfb adds the presentation of each refresh).
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include "calendar/calendar.h"
#include "calendar/main_window.h"
#include "dialogs/dialogs.h"
#include "model/model.h"
#include "toolkit/toolkit.h"

namespace {

// The window and everything start-up loads before it calls the main window,
// with 20 reminders in August.
void start_once() {
  static bool started = false;
  if (started) return;
  if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) abort();
  snprintf(path_name, sizeof path_name, "%s", KALV_BUILD_DIR);
  keyb_gr = 1;
  build_font_table();
  set_colour_scheme();
  setwinoptions("bench", -1, -1, -1);
  initwindow(1280, 760);
  sdlbgifast();
  getviewsettings(&info);
  win_id = getcurrentwindow();
  sdlwin1 = SDL_GetWindowID(bgi_window());
  pran = sdlwin1;
  qcls(159, 155, 116);
  if (!load_font_files() || load_unico() != 1) abort();
  gouv = myfont[1];
  set_menu_captions();
  if (!build_font_list() || !load_calendar_tables()) abort();
  build_world_day_table();
  inpbox = 1;
  normtext_tomy("Σημειώσεις...", notes_str);
  ar_per = 20;
  for (int i = 0; i < ar_per; i++) {
    reminder_record &r = pers[i];
    r = {};
    r.date = make_day_month(1 + i, 8);
    r.first_year = 2020;
    r.notice_days = 3;
    normtext_tomy("Υπενθύμιση", r.text);
    r.feast_name[0] = MY_END;
  }
  calendar_fixed_time = 1723716000;   // 15 August 2024, 10:00 UTC
  started = true;
}

std::unique_ptr<main_window_state> shown_window() {
  start_once();
  auto w = std::make_unique<main_window_state>();
  if (!main_window_setup(*w)) abort();
  main_window_loop_top(*w);
  return w;
}

void set_up_and_first_year_work(benchmark::State &state) {
  start_once();
  for (auto _ : state) {
    auto w = shown_window();
    benchmark::DoNotOptimize(w->cal.egiortes[0]);
    state.PauseTiming();
    main_window_shutdown(*w);
    state.ResumeTiming();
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

}  // namespace

BENCHMARK_MAIN();

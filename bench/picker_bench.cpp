// The date picker's costs, headless in a 1280x760 window with the fonts and
// icons of the build folder: its month grid, a whole opening (save, draw,
// load the icons, close on the first key), a held arrow's steps (each one a
// redraw and a refresh), and the longest walk of its days field.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include "bench_support.h"
#include "bgi/graphics.h"
#include "dialogs/dialogs.h"
#include "model/model.h"
#include "reminders/picker_dates.h"
#include "reminders/reminders.h"
#include "toolkit/toolkit.h"

namespace {

using bench::H;
using bench::push_key;
using bench::W;

void open_once() {
  static bool open = false;
  if (open) return;
  open = true;
  bench::open_window();
  bench::load_fonts();
  set_colour_scheme();
}

void month_grid(benchmark::State &state) {
  open_once();
  uint16_t month = 1;
  for (auto _ : state) {
    _mini_show_month(100, 100, 2025, month, 15, static_cast<uint16_t>(find_dayname(2025, month, 1)));
    month = month == 12 ? 1 : month + 1;
  }
}
BENCHMARK(month_grid)->Unit(benchmark::kMicrosecond);

void open_draw_and_close(benchmark::State &state) {
  open_once();
  uint16_t year = 2024;
  int16_t month = 7, day = 14, weekday = 0;
  for (auto _ : state) {
    push_key(SDLK_ESCAPE);
    mini_calendar(&year, &month, &day, &weekday);
  }
}
BENCHMARK(open_draw_and_close)->Unit(benchmark::kMillisecond);

// A held next-day arrow: the press, 200 pauses of the schedule (the test
// clock moved through each), the release; per iteration 201 steps.
void held_arrow_201_steps(benchmark::State &state) {
  open_once();
  uint16_t year = 2024;
  int16_t month = 7, day = 14, weekday = 0;
  constexpr int x = (W - 1 - 307) / 2 + 164, y = (H - 1 - 365) / 2 + 66;   // the next-day arrow
  for (auto _ : state) {
    int pauses = 0;
    bgi_set_test_clock(0);
    bgi_set_test_source([&](bgi_wait_kind kind) {
      SDL_Event e{};
      if (kind == bgi_wait_kind::input && pauses < 200) {
        bgi_advance_test_clock(hold_repeat_pause(pauses++));
        return;
      }
      if (pauses == 0) {   // the pointer onto the arrow and its press
        e.type = SDL_MOUSEMOTION, e.motion.x = x, e.motion.y = y;
        SDL_PushEvent(&e);
        e = {};
        e.type = SDL_MOUSEBUTTONDOWN, e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
        SDL_PushEvent(&e);
        return;
      }
      e.type = SDL_MOUSEBUTTONUP, e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
      SDL_PushEvent(&e);
      push_key(SDLK_ESCAPE);
      pauses = -1000;   // done: the next wait only closes
    });
    mini_calendar(&year, &month, &day, &weekday);
    bgi_set_test_source({});
    bgi_clear_test_clock();
  }
}
BENCHMARK(held_arrow_201_steps)->Unit(benchmark::kMillisecond);

void walk_of_10000_days(benchmark::State &state) {
  for (auto _ : state) {
    selected_date s = select_date(2000, 1, 1);
    benchmark::DoNotOptimize(picker_add_days(s, picker_days_limit));
  }
}
BENCHMARK(walk_of_10000_days)->Unit(benchmark::kMicrosecond);

}   // namespace

BENCHMARK_MAIN();

// The main window's benchmarks: the program started as start-up leaves it
// before it calls the main window, and the main window shown (see
// bench_support.h).
#pragma once

#include <cstdlib>
#include <memory>
#include "bench_support.h"
#include "calendar/calendar.h"
#include "calendar/main_window.h"
#include "dialogs/dialogs.h"
#include "model/model.h"
#include "toolkit/toolkit.h"

namespace bench {

// The window and what start-up loads before it calls the main window, with
// 20 reminders on the first 20 days of August from 2020 (each shown
// `notice_days` days ahead) and the clock on 15 August 2024, 10:00 UTC; done
// at the first call only.
inline void start_program(int notice_days) {
  static bool started = false;
  if (started) return;
  started = true;
  open_window();
  load_fonts();
  set_colour_scheme();
  win_id = getcurrentwindow();
  sdlwin1 = SDL_GetWindowID(bgi_window());
  pran = sdlwin1;
  qcls(159, 155, 116);
  gouv = myfont[1];
  load_tables();
  if (!build_font_list()) abort();
  inpbox = 1;
  normtext_tomy("Σημειώσεις...", notes_str);
  ar_per = 20;
  for (int i = 0; i < ar_per; i++) {
    reminder_record &r = pers[i];
    r = {};
    r.date = make_day_month(1 + i, 8);
    r.first_year = 2020;
    r.notice_days = static_cast<int16_t>(notice_days);
    normtext_tomy("Υπενθύμιση", r.text);
    r.feast_name[0] = MY_END;
  }
  calendar_fixed_time = 1723716000;
}

// The main window set up and its first loop pass done: its first full frame
// shown.
inline std::unique_ptr<main_window_state> shown_window(int notice_days) {
  start_program(notice_days);
  auto w = std::make_unique<main_window_state>();
  if (!main_window_setup(*w)) abort();
  main_window_loop_top(*w);
  return w;
}

}   // namespace bench

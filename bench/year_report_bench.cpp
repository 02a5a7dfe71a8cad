// The monthly report and the year table over the real fonts, icons and
// tables of the build folder, with 20 reminders in August: writing one
// month's report file (its text built, written, synced and renamed into
// place), and opening the year table on a window that is open already (the
// snapshot of the year, the twelve months, the tint, markers, buttons and
// sun icons drawn, and the refreshes). Runs under SDL's dummy driver unless
// SDL_VIDEODRIVER names another (x11 under Xvfb adds the presentation of
// each refresh).
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include "calendar/calendar.h"
#include "calendar/main_window.h"
#include "dialogs/dialogs.h"
#include "model/model.h"
#include "toolkit/toolkit.h"

namespace {

void no_box(int, const char *, const char *) {}
int no_answer(int, const char *, const char *) { return 2; }
int no_editor(const char *) { return 0; }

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
    normtext_tomy("Υπενθύμιση", r.text);
    r.feast_name[0] = MY_END;
  }
  calendar_fixed_time = 1723716000;   // 15 August 2024, 10:00 UTC
  DM.w = 1920;
  DM.h = 1080;
  calendar_boxes = {no_box, no_answer, no_editor};
  started = true;
}

std::unique_ptr<main_window_state> shown_window() {
  start_once();
  auto w = std::make_unique<main_window_state>();
  if (!main_window_setup(*w)) abort();
  main_window_loop_top(*w);
  return w;
}

// August 2024 written to a Documents folder on the disk of /tmp.
void monthly_report_file(benchmark::State &state) {
  auto w = shown_window();
  char folder[] = "/tmp/kalv_bench_XXXXXX";
  if (!mkdtemp(folder)) abort();
  snprintf(user_path, sizeof user_path, "%s/", folder);
  snprintf(eggr_str, sizeof eggr_str, "Documents/");
  std::filesystem::create_directories(std::string(user_path) + eggr_str);
  ORL = 0;
  for (auto _ : state)
    if (!monthly_report(w->cal.sel)) abort();
  std::filesystem::remove_all(folder);
  main_window_shutdown(*w);
}
BENCHMARK(monthly_report_file)->Unit(benchmark::kMillisecond);

void year_table_opening(benchmark::State &state) {
  auto w = shown_window();
  year_table_show(*w);   // the window made once, as the menu's first call makes it
  for (auto _ : state) {
    year_table_show(*w);
    benchmark::DoNotOptimize(w->table.only_1[8][15]);
  }
  closewindow(win_id_2);
  setcurrentwindow(win_id);
  info = info_3;
  pran = sdlwin1;
  main_window_shutdown(*w);
}
BENCHMARK(year_table_opening)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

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
#include "main_window_start.h"
#include "model/model.h"
#include "toolkit/toolkit.h"

namespace {

void no_box(int, const char *, const char *) {}
int no_answer(int, const char *, const char *) { return 2; }
int no_editor(const char *) { return 0; }

// The main window on 15 August 2024, with 20 reminders in August, on a
// 1920 x 1080 screen, with no box or editor shown.
std::unique_ptr<main_window_state> shown_window() {
  bench::start_program(0);
  DM.w = 1920;
  DM.h = 1080;
  calendar_boxes = {no_box, no_answer, no_editor};
  return bench::shown_window(0);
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

}   // namespace

BENCHMARK_MAIN();

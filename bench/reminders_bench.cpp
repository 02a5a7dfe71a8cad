// The reminder windows with a full table of 730 reminders: the list opened
// and closed by Escape, sorted by date and by text (rows and date texts
// built, the order sorted, the search copies folded, the frame, icons,
// buttons and first page drawn, the closing wipe); the editor opened on a
// record and closed; and one save of the whole table after an edit (the
// check that no other run wrote it, the write, its sync and the rename), as
// every OK and Delete does. Targets: a list opening
// under 50 ms, the editor under 30 ms, a save under 50 ms on a local disk.
// Under SDL's dummy driver unless SDL_VIDEODRIVER names another.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include "bench_support.h"
#include "engine/engine.h"
#include "model/model.h"
#include "reminders/reminders.h"
#include "toolkit/toolkit.h"

namespace {

using bench::push_key;

void open_once() {
  static bool open = false;
  if (open) return;
  open = true;
  bench::open_window();
  bench::load_fonts();
  bench::load_tables();
  set_colour_scheme();
  if (!build_font_list()) abort();
  message_box_hook = print_message;

  // A full table: fixed dates and movable feasts, texts of 20 to 60 glyphs.
  compute_k1see(2025);
  ar_per = max_reminders;
  for (int i = 0; i < max_reminders; i++) {
    reminder_record &r = pers[i];
    memset(&r, 0, sizeof r);
    r.reminder_kind = static_cast<int16_t>(i % 5 == 0 ? 1 : 0);
    r.movable_row = static_cast<int16_t>(r.reminder_kind ? i % 42 : 0);
    r.date = r.reminder_kind ? k1see[r.movable_row]
                             : make_day_month(static_cast<unsigned>(i % 28 + 1), static_cast<unsigned>(i % 12 + 1));
    r.first_year = static_cast<uint16_t>(2000 + i % 30);
    r.notice_days = static_cast<int16_t>(i % 8);
    std::string text = "Υπενθύμιση αριθμός " + std::to_string(i) + std::string(static_cast<size_t>(i % 40), 'x');
    normtext_tomy(text.c_str(), r.text);
    if (r.reminder_kind) mystrcpy(r.feast_name, keort[r.movable_row]);
    else r.feast_name[0] = MY_END;
    pers1[i] = r.date;
  }
}

void reminder_list_opened_and_closed(benchmark::State &state) {
  open_once();
  int16_t sort = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    push_key(SDLK_ESCAPE);
    if (butpers_show(&sort, 15, 6, 2025) != -2) abort();
  }
}
BENCHMARK(reminder_list_opened_and_closed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void reminder_editor_opened_and_closed(benchmark::State &state) {
  open_once();
  for (auto _ : state) {
    push_key(SDLK_ESCAPE);
    if (pers_inp(-1, 5, 6, 15, 6, 2025) != 0) abort();
  }
}
BENCHMARK(reminder_editor_opened_and_closed)->Unit(benchmark::kMillisecond);

// Each save follows an edit of one reminder's text, in a session that has
// read the file: the file read again to see that no other run wrote it, then
// written, synced and renamed.
void save_of_730_reminders(benchmark::State &state) {
  open_once();
  char dir[] = "/tmp/kalv_reminders_bench.XXXXXX";
  if (!mkdtemp(dir)) abort();
  std::filesystem::create_directory(std::string(dir) + "/.KALV_SETTINGS");
  snprintf(user_path, sizeof user_path, "%s/", dir);
  user_files_reset_for_tests();   // a new home: no file of an earlier one is known
  if (!save_reminders_file() || !make_settings_folder() || !load_user_files() || ar_per != max_reminders) abort();
  for (auto _ : state) {
    pers[0].text[0] = pers[0].text[0] == 50 ? 51 : 50;
    if (!save_reminders_file()) abort();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(save_of_730_reminders)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();

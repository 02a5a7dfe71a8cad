// Loading the user's data: the two name catalogues of the build folder, the
// largest catalogue a slot can hold (65,535 bytes, read in one piece), and
// one start and exit of the user files (730 reminders, 60,000 glyphs of
// notes), untouched and edited, in a folder under /dev/shm, where a sync
// costs nothing, so that the figure is the program's own work.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "model/feast_tables.h"
#include "model/program.h"
#include "model/text.h"
#include "model/user_files.h"

namespace {

void quiet(int, const char *, const char *) {}

void BM_RealCatalogues(benchmark::State &state) {
  snprintf(path_name, sizeof path_name, "%s", KALV_BUILD_DIR);
  const std::string paths[2] = {program_path("PINS/ONOM_A_M.inp"), program_path("PINS/ONOM_N_V.inp")};
  for (auto _ : state) {
    for (const std::string &p : paths) {
      named_button slot{};
      slot.max_glyphs = 50;
      uint16_t count = 0;
      mytext *list = named_button_load(&slot, &count, p.c_str());
      if (!list) abort();
      benchmark::DoNotOptimize(list);
      free(list);
    }
  }
}
BENCHMARK(BM_RealCatalogues);

void BM_LargestCatalogue(benchmark::State &state) {
  // A folder of this run's own: two runs side by side never share the file.
  char folder[] = "/tmp/kalv_bench_catalogue_XXXXXX";
  if (!mkdtemp(folder)) abort();
  const std::string path = std::string(folder) + "/catalogue.inp";
  {
    const int32_t signature[4] = {22111963, 404976, 99, 167330};
    std::vector<unsigned char> file(reinterpret_cast<const unsigned char *>(signature),
                                    reinterpret_cast<const unsigned char *>(signature) + 16);
    file.insert(file.end(), {0, 0});
    for (int i = 0; i < 13107; i++) file.insert(file.end(), {43, 44, 45, 46, 200});   // 65,535 list bytes
    FILE *f = fopen(path.c_str(), "wb");
    if (!f || fwrite(file.data(), 1, file.size(), f) != file.size() || fclose(f) != 0) abort();
  }
  for (auto _ : state) {
    named_button slot{};
    slot.max_glyphs = 50;
    uint16_t count = 0;
    mytext *list = named_button_load(&slot, &count, path.c_str());
    if (!list || count != 65535) abort();
    free(list);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LargestCatalogue);

void BM_StartAndExitOfTheUserFiles(benchmark::State &state) {
  char tmpl[] = "/dev/shm/kalv_bench_home_XXXXXX";
  if (!mkdtemp(tmpl)) {
    state.SkipWithError("no /dev/shm");
    return;
  }
  snprintf(user_path, sizeof user_path, "%s/", tmpl);
  user_files_reset_for_tests();   // a new home: no file of an earlier one is known
  message_box_hook = quiet;
  if (!make_settings_folder()) abort();
  ar_per = max_reminders;
  for (reminder_record &r : pers) {
    r = {};
    r.date = 1 | (2 << 8);
    r.first_year = 2020;
    memset(r.text, 255, sizeof r.text);
    memset(r.feast_name, 255, sizeof r.feast_name);
  }
  memset(notes_str, 5, notes_max_glyphs);
  notes_str[notes_max_glyphs] = 255;
  save_user_files();
  const bool edited = state.range(0) != 0;
  for (auto _ : state) {
    load_notes_box();
    if (!load_user_files() || ar_per != max_reminders) abort();
    if (edited) {   // one glyph of the notes and of a reminder
      notes_str[0] = notes_str[0] == 5 ? 6 : 5;
      pers[0].text[0] = pers[0].text[0] == 50 ? 51 : 50;
    }
    save_user_files();
  }
  std::filesystem::remove_all(tmpl);
}
// 0: an untouched session, which writes nothing at exit; 1: one that
// changed the notes and a reminder, whose two files are read again and
// written.
BENCHMARK(BM_StartAndExitOfTheUserFiles)->Arg(0)->Arg(1);

}   // namespace

BENCHMARK_MAIN();

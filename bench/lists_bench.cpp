// The list-window engine over the 3,290 names of fixed feasts, with each
// name's feast and date in a three-cell row as the name search results show
// them: the opening in name order (rows and date texts built, the order
// sorted, the search copies folded, the frame and icons drawn, the first
// page painted and refreshed), and one page step (page paint, scroll bar,
// refresh). Targets: open under 30 ms, a page step under 5 ms. Under SDL's
// dummy driver unless SDL_VIDEODRIVER names another.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "bench_support.h"
#include "engine/engine.h"
#include "lists/lists.h"
#include "model/model.h"
#include "toolkit/toolkit.h"

namespace {

void open_once() {
  static bool open = false;
  if (open) return;
  open = true;
  bench::open_window();
  bench::load_fonts();
  bench::load_tables();
  set_colour_scheme();
  apply_shown_year(movable_year(2024));
}

// What a results window builds at each opening: the feast cell and the date text of every name.
struct name_rows {
  std::vector<const mytext *> feast;
  std::vector<day_month> date;
  std::vector<mytext> date_text;   // 18 bytes a row

  void build() {
    feast.resize(fixed_name_rows);
    date.resize(fixed_name_rows);
    date_text.resize(18 * fixed_name_rows);
    char text[40];
    for (int i = 0; i < fixed_name_rows; i++) {
      const int f = santist[i];
      feast[static_cast<size_t>(i)] = seort[f];
      date[static_cast<size_t>(i)] = ssee[f];
      snprintf(text, sizeof text, "%02d %s", ssee[f] & 255, omonth[(ssee[f] >> 8) % 13]);
      normtext_tomy(text, &date_text[18 * static_cast<size_t>(i)]);
    }
  }
};

struct bench_list {
  name_rows rows;
  list_place place;
  int32_t font = 16;
  int16_t sort = 1;
  mytext title[40];
  list_descriptor d;

  bench_list() {
    normtext_tomy("Αποτελέσματα-Πίνακας Επιλογών", title);
    d.count = fixed_name_rows;
    d.text = [this](int r, int, int cell) {
      return cell == 0   ? sonoma[r]
             : cell == 1 ? rows.feast[static_cast<size_t>(r)]
                         : &rows.date_text[18 * static_cast<size_t>(r)];
    };
    d.columns = list_columns_name_middle_date;
    d.date16 = [this](int r) { return static_cast<int16_t>(rows.date[static_cast<size_t>(r)]); };
    d.sort_mode = &sort;
    d.search_subject = -2;
    d.title = title;
    d.width_factor = 96;
    d.font = &font;
    d.store_font = false;
    d.place = &place;
  }
};

void open_3290_names_by_name(benchmark::State &state) {
  open_once();
  bench_list l;
  for (auto _ : state) {
    l.rows.build();
    list_window w(l.d);
    if (!w.open()) abort();
    bench::untimed(state, [&] { w.close(); });
  }
}
BENCHMARK(open_3290_names_by_name)->Unit(benchmark::kMillisecond);

void page_step_in_3290_names(benchmark::State &state) {
  open_once();
  bench_list l;
  l.rows.build();
  list_window w(l.d);
  if (!w.open()) abort();
  bool down = true;
  for (auto _ : state) {
    // PageDown to the end and PageUp back: every step moves a page.
    if (w.pager.last == w.count() - 1) down = false;
    if (w.first_position() == 0) down = true;
    w.pager.scroll(down ? list_pager::move::page_down : list_pager::move::page_up);
  }
  w.close();
}
BENCHMARK(page_step_in_3290_names)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();

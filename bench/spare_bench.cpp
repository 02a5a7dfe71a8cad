// The spare windows at the sizes their callers may reach: the generic list
// window opened over a whole 65,535-byte list, 13,107 items of four glyphs,
// sorted by name (items counted, keys built and sorted, search copies
// folded, frame, icons and first page drawn), and
// the help pane over the longest help text, 59,999 glyphs (laid out, drawn
// with its scroll bar) and one page step in it. Targets: the list under
// 300 ms, the pane's opening under 50 ms and a page step under 5 ms. Under
// SDL's dummy driver unless SDL_VIDEODRIVER names another.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "bench_support.h"
#include "dialogs/pane_engine.h"
#include "lists/lists.h"
#include "model/model.h"
#include "spare/spare_list.h"
#include "toolkit/toolkit.h"

namespace {

void open_once() {
  static bool open = false;
  if (open) return;
  open = true;
  bench::open_window();
  bench::load_fonts();
  set_colour_scheme();
}

// 13,107 items of four Greek capitals and their 255 (65,535 bytes), in an
// order that sorting has to undo.
std::vector<mytext> many_items() {
  std::vector<mytext> list;
  for (int i = 0; i < 13107; i++) {
    int k = (i * 7919) % 13107;
    for (int g = 0; g < 4; g++, k /= 24) list.push_back(static_cast<mytext>(MY_GREEK_FIRST + k % 24));
    list.push_back(MY_END);
  }
  return list;
}

void open_list_of_13107_items_by_name(benchmark::State &state) {
  open_once();
  const std::vector<mytext> items = many_items();
  mytext title[32];
  normtext_tomy("Κατάλογος", title);
  int16_t sort_mode = 1;
  spare_list_memory memory;
  spare_list s(memory, items.data(), 65535, 11, title, &sort_mode, false, -2, true);
  for (auto _ : state) {
    spare_list again(memory, items.data(), 65535, 11, title, &sort_mode, false, -2, true);
    list_window w(again.desc);
    if (!w.open()) abort();
    bench::untimed(state, [&] { w.close(); });
  }
  state.counters["items"] = static_cast<double>(s.desc.count);
}
BENCHMARK(open_list_of_13107_items_by_name)->Unit(benchmark::kMillisecond);

// The longest help text: words of Greek and Latin letters in paragraphs.
std::vector<mytext> long_help_text() {
  std::string utf8;
  for (int p = 0; utf8.size() < 120000; p++)
    utf8 += "Η ημέρα " + std::to_string(p) + " έχει εορτές, ονόματα και υπενθυμίσεις. Kalvento help text.\n";
  std::vector<mytext> text(utf8.size() + 1);
  normtext_tomy(utf8.c_str(), text.data());
  text.resize(59999);
  return text;
}

struct help_pane {
  std::vector<mytext> text = long_help_text();
  rgb_triple ink{0, 0, 0}, paper{250, 250, 220};
  text_pane p;

  void open() {
    gouv = myfont[3];
    p = text_pane{};
    p.s = text.data();
    p.n = static_cast<int>(text.size());
    p.ink = &ink, p.background = &paper;
    p.end = pane_end::end_place;
    pane_setup(p, 109, 128, 577, 340, myfont_hei[3], myfont_wid[3], 2);
    if (!pane_save_bar_place(p)) abort();
    pane_layout(p, 0);
    pane_first_draw(p);
    refresh();
  }
};

void open_help_pane_of_59999_glyphs(benchmark::State &state) {
  open_once();
  help_pane h;
  for (auto _ : state) h.open();
}
BENCHMARK(open_help_pane_of_59999_glyphs)->Unit(benchmark::kMillisecond);

void page_step_in_the_help_pane(benchmark::State &state) {
  open_once();
  help_pane h;
  h.open();
  for (auto _ : state) {
    // PageDown to the end, then back to the start in one step.
    if (!pane_page_down(h.p)) {
      bench::untimed(state, [&] { h.open(); });
      continue;
    }
    pane_step(h.p, true);
  }
}
BENCHMARK(page_step_in_the_help_pane)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();

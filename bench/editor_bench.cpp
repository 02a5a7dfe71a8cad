// The notes editor: one keystroke in the middle of a 60,000-glyph text, as
// the user types it -- the glyph inserted, the whole text laid out again,
// the text area redrawn from the edited line and the window refreshed --
// in the notes font over the main window's notes box. Also the cursor keys
// that scroll by one line and by a page, Backspace on a glyph, and the
// edits that write an undo state first (a block deleted, a paste), the
// undo write alone (synced to disk) and a 60,000-glyph record loaded back;
// a document saved and inserted, the statistics counts and a search.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <vector>
#include "bench_support.h"
#include "bgi/graphics.h"
#include "dialogs/dialogs.h"
#include "editor/notes_state.h"
#include "model/model.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int NOTES_FONT = 18;
constexpr int NOTES_MAX = 60000;

void open_once() {
  static bool open = false;
  if (open) return;
  open = true;
  bench::open_window();
  bench::load_fonts();
  proinput();
  // The undo files go to a settings folder of the benchmark's own.
  static char home[] = "/tmp/kalv_editor_bench_XXXXXX";
  if (!mkdtemp(home)) abort();
  atexit([] { std::filesystem::remove_all(home); });
  snprintf(user_path, sizeof user_path, "%s/", home);
  if (!make_settings_folder()) abort();
  langex = 1;
  bkxr = {68, 70, 71};
  chxr = {0, 236, 211};
  slxr = {66, 33, 66};
  gouv = myfont[NOTES_FONT];
}

// Words of Greek and Latin letters in paragraphs, `glyphs` long.
std::vector<mytext> notes_text(int glyphs) {
  std::string utf8;
  const char *const words[] = {"Σημειώσεις", "της", "ημέρας", "notes", "for", "Kalvento", "γιορτή", "ονομαστική"};
  for (int k = 0; real_strlen(utf8.c_str()) < glyphs; k++)
    utf8 += std::string(words[k % 8]) + (k % 37 == 36 ? "\n" : " ");
  std::vector<mytext> text(NOTES_MAX + 1 + utf8.size());
  normtext_tomy(utf8.c_str(), text.data());
  text[glyphs] = MY_END;
  return text;
}

// A new undo chain: each measured undo write is the first of its chain.
void new_undo_chain() {
  notes_kept.undo = 0;
  notes_kept.undo_firfile = 1;
  notes_kept.undo_lasfile = 0;
}

// An editor call over the notes box with its cursor at `at`, laid out and
// drawn; keys are handed to it without its event loop.
struct editor_at {
  std::vector<mytext> text, original;
  int x1 = 5, y1 = 2, x2 = 1259, y2 = 222;
  notes_session s;
  int at;
  editor_at(int glyphs, int at) : text(notes_text(glyphs)), original(text), at(at) {
    notes_reset_for_tests();
    int result = 0;
    if (!notes_open(s, text.data(), &x1, &y1, &x2, &y2, NOTES_MAX, static_cast<uint16_t>(at), &result)) abort();
  }
  // The text and the view as they were at the start.
  void restore() {
    text = original;
    s.text = text.data();
    notes_kept.ar = static_cast<uint16_t>(mylen(text.data()));
    notes_kept.cur = static_cast<uint16_t>(at);
    notes_kept.vam.flag = 0;
    notes_kept.pre_cur = 0;
    layout_text(s);
    line_to_top(s, at);
    repaint_text(s, line_start(s, at));
  }
};

void keystroke_in_60000_glyphs(benchmark::State &state) {
  open_once();
  editor_at e(NOTES_MAX - 1000, (NOTES_MAX - 1000) / 2);
  int typed = 0;
  for (auto _ : state) {
    notes_key(e.s, SDL_SCANCODE_A, 0);
    if (++typed == 900) {   // room is kept: a full text would refuse the glyph
      bench::untimed(state, [&] {
        e.restore();
        typed = 0;
      });
    }
  }
}
BENCHMARK(keystroke_in_60000_glyphs)->Unit(benchmark::kMillisecond);

void enter_in_60000_glyphs(benchmark::State &state) {
  open_once();
  editor_at e(NOTES_MAX - 1000, (NOTES_MAX - 1000) / 2);
  int typed = 0;
  for (auto _ : state) {
    notes_key(e.s, SDL_SCANCODE_RETURN, 0);
    if (++typed == 900) {
      bench::untimed(state, [&] {
        e.restore();
        typed = 0;
      });
    }
  }
}
BENCHMARK(enter_in_60000_glyphs)->Unit(benchmark::kMillisecond);

// Down on the bottom line: a one-line scroll each, the screen moved by a
// copy and one new line drawn.
void line_scroll_in_60000_glyphs(benchmark::State &state) {
  open_once();
  editor_at e(NOTES_MAX, 0);
  auto to_bottom_line = [&] {
    for (int k = 1; k < e.s.vis_lines; k++) notes_key(e.s, SDL_SCANCODE_DOWN, 0);
  };
  to_bottom_line();
  for (auto _ : state) {
    notes_key(e.s, SDL_SCANCODE_DOWN, 0);
    if (e.s.pos[notes_kept.ar].y < e.s.lines_bottom) {   // the end came into view
      bench::untimed(state, [&] {
        e.restore();
        to_bottom_line();
      });
    }
  }
}
BENCHMARK(line_scroll_in_60000_glyphs)->Unit(benchmark::kMillisecond);

void page_down_in_60000_glyphs(benchmark::State &state) {
  open_once();
  editor_at e(NOTES_MAX, 0);
  for (auto _ : state) {
    notes_key(e.s, SDL_SCANCODE_PAGEDOWN, 0);
    if (notes_kept.cur == notes_kept.ar) {
      bench::untimed(state, [&] {
        e.at = 0;
        e.restore();
      });
    }
  }
}
BENCHMARK(page_down_in_60000_glyphs)->Unit(benchmark::kMillisecond);

void backspace_in_60000_glyphs(benchmark::State &state) {
  open_once();
  editor_at e(NOTES_MAX, NOTES_MAX / 2);
  int taken = 0;
  for (auto _ : state) {
    notes_key(e.s, SDL_SCANCODE_BACKSPACE, 0);
    if (++taken == 900) {
      bench::untimed(state, [&] {
        e.restore();
        taken = 0;
      });
    }
  }
}
BENCHMARK(backspace_in_60000_glyphs)->Unit(benchmark::kMillisecond);

// Delete on a marked block of 200 glyphs: the undo file written and synced,
// the block taken out, the whole text laid out and the view repainted.
void block_delete_in_60000_glyphs(benchmark::State &state) {
  open_once();
  editor_at e(NOTES_MAX, NOTES_MAX / 2);
  for (auto _ : state) {
    bench::untimed(state, [&] {
      e.restore();
      notes_kept.vam = {1, static_cast<uint16_t>(e.at), static_cast<uint16_t>(e.at + 199)};
      new_undo_chain();
    });
    notes_key(e.s, SDL_SCANCODE_DELETE, 0);
  }
}
BENCHMARK(block_delete_in_60000_glyphs)->Unit(benchmark::kMillisecond);

// Ctrl+V of 1,000 glyphs of Greek and Latin text with line breaks into the
// middle of 59,000.
void paste_1000_glyphs_in_59000(benchmark::State &state) {
  open_once();
  std::string clip;
  while (real_strlen(clip.c_str()) < 1000) clip += "Καλημέρα, notes\r\n";
  SDL_SetClipboardText(clip.c_str());
  editor_at e(NOTES_MAX - 1000, (NOTES_MAX - 1000) / 2);
  for (auto _ : state) {
    bench::untimed(state, [&] {
      e.restore();
      new_undo_chain();
    });
    notes_key(e.s, SDL_SCANCODE_V, KMOD_LCTRL);
  }
}
BENCHMARK(paste_1000_glyphs_in_59000)->Unit(benchmark::kMillisecond);

void undo_write_of_60000_glyphs(benchmark::State &state) {
  open_once();
  editor_at e(NOTES_MAX, 0);
  for (auto _ : state) {
    bench::untimed(state, [&] { new_undo_chain(); });
    write_undo_state(e.s);
  }
}
BENCHMARK(undo_write_of_60000_glyphs)->Unit(benchmark::kMillisecond);

// The entry step of Load Snapshot's re-open: a 60,000-glyph record read,
// checked and taken into the text.
void reload_of_60000_glyphs(benchmark::State &state) {
  open_once();
  editor_at e(NOTES_MAX, 0);
  new_undo_chain();
  write_undo_state(e.s);
  rename(settings_path("TMP/undo1.dat").c_str(), settings_path("TMP/snapshot.dat").c_str());
  std::vector<mytext> into(NOTES_MAX + 1);
  int x1 = 5, y1 = 2, x2 = 1259, y2 = 222;
  for (auto _ : state) {
    notes_kept.undo = 3;
    uint16_t start = 0;
    reload_saved_state(into.data(), NOTES_MAX, &x1, &y1, &x2, &y2, &start);
    if (notes_kept.ar != NOTES_MAX) state.SkipWithError("the record did not load");
  }
}
BENCHMARK(reload_of_60000_glyphs)->Unit(benchmark::kMillisecond);

/*=== documents and title-bar tools ===*/

// Save of 60,000 glyphs as the program's document and as UTF-8 text: the
// bytes made, written to a temporary file, synced and renamed over the old.
void save_of_60000_glyphs(benchmark::State &state) {
  open_once();
  editor_at e(NOTES_MAX, 0);
  const document_kind kind = state.range(0) ? document_kind::txt : document_kind::inp;
  const std::string path = settings_path(kind == document_kind::txt ? "bench.txt" : "bench.inp");
  for (auto _ : state) {
    snprintf(notes_kept.savefile, sizeof notes_kept.savefile, "%s", path.c_str());
    if (!write_document(e.s, kind)) state.SkipWithError("the document was not written");
  }
  state.SetLabel(kind == document_kind::txt ? ".txt" : ".inp");
}
BENCHMARK(save_of_60000_glyphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Insert of a 30,000-glyph document into the middle of 30,000 glyphs: the
// file read in, the text laid out anew and the view repainted.
void insert_of_30000_glyphs_in_30000(benchmark::State &state) {
  open_once();
  const std::string path = settings_path("insert.inp");
  {
    const std::vector<mytext> doc = notes_text(NOTES_MAX / 2);
    const std::vector<unsigned char> bytes = inp_file_bytes(doc.data(), NOTES_MAX / 2);
    if (write_file_whole(path, bytes.data(), bytes.size()) != write_done) abort();
  }
  editor_at e(NOTES_MAX / 2, NOTES_MAX / 4);
  for (auto _ : state) {
    bench::untimed(state, [&] { e.restore(); });
    insert_file(e.s, path);
    full_relayout(e.s);
    if (notes_kept.ar != NOTES_MAX) state.SkipWithError("the document did not go in");
  }
}
BENCHMARK(insert_of_30000_glyphs_in_30000)->Unit(benchmark::kMillisecond);

// The counts of the statistics box over 60,000 glyphs.
void statistics_of_60000_glyphs(benchmark::State &state) {
  open_once();
  const std::vector<mytext> text = notes_text(NOTES_MAX);
  for (auto _ : state) benchmark::DoNotOptimize(count_statistics(text.data(), NOTES_MAX));
}
BENCHMARK(statistics_of_60000_glyphs)->Unit(benchmark::kMicrosecond);

// A search of 60,000 glyphs for a word with about a thousand hits: the hit mask
// made, the first hit's line on top and the view drawn with its marks.
void search_of_60000_glyphs(benchmark::State &state) {
  open_once();
  editor_at e(NOTES_MAX, NOTES_MAX / 2);
  normtext_tomy("ημέρας", normdeigma);
  uint16_t hits = 0;
  for (auto _ : state) {
    int16_t first = 0;
    if (!convertinp_strstr(0, e.s.text, 0, &hits, &first)) state.SkipWithError("nothing found");
    notes_kept.cur = static_cast<uint16_t>(first);
    line_to_top(e.s, notes_kept.cur);
    repaint_text(e.s, line_start(e.s, notes_kept.cur));
    bench::untimed(state, [&] {
      free(inp_mem_ghost);
      inp_mem_ghost = nullptr;
    });
  }
  state.SetLabel(std::to_string(hits) + " hits");
}
BENCHMARK(search_of_60000_glyphs)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();

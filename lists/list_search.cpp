// The list-window engine's in-list search: a text asked for with the search
// dialog (right click on the search icon), the rows that contain it marked
// and underlined, blind to case and accents, and the view brought to the
// first hit at or after the top row; further left clicks page through the hits.
#include <cstdio>
#include <string>
#include "dialogs/dialogs.h"
#include "lists/list_engine.h"
#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/icons.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

namespace {

constexpr int TIP_SAMPLE_BYTES = 45;   // the dialog text in the tooltip, in UTF-8 bytes

bool empty(const mytext *s) { return s[0] == MY_END; }

bool row_is_hit(const list_window &w, int d) { return w.marks[static_cast<size_t>(d)] != 0; }

// The first display position whose row is a hit, walking from `from` in the
// present direction to the end, then once round from the start; `from` when
// there is none.
int target_position(const list_window &w, int from) {
  const int step = w.pager.step();
  for (int p = from; p >= 0 && p < w.rows; p += step)
    if (row_is_hit(w, w.order[p])) return p;
  for (int i = 0, p = list_start(w); i < w.rows; i++, p += step)
    if (row_is_hit(w, w.order[p])) return p;
  return from;
}

// Whether the pointer is still on the search icon after a search: read from
// the last event taken when it was a pointer event (the click, or what ended
// the dialog or the message box), else from the last motion. Nothing is
// taken from the queue.
void pointer_check(list_window &w) {
  int x = w.last_x, y = w.last_y;
  switch (sdlev.type) {
    case SDL_MOUSEMOTION: x = sdlev.motion.x, y = sdlev.motion.y; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: x = sdlev.button.x, y = sdlev.button.y; break;
    default: break;
  }
  w.last_x = x, w.last_y = y;
  const list_geometry &g = w.g;
  if (x > g.sx && x < g.sx + 30 && y > g.y2 - 38 && y < g.y2) {
    bgi_set_cursor(CURSOR_HAND);
    w.arrow_shown = false;
  } else if (w.hover == list_control::search) {
    w.hover = list_control::none;
    list_draw_control(w, list_control::search, false);
  }
}

// No text: the underlines go, the marks go, and the first time in an
// opening (unless the dialog was ever opened) the no-text message.
void search_without_text(list_window &w) {
  for (int r = 0; r < w.pager.rows; r++) {
    const int d = w.data_at_row(r);
    if (empty(list_name(w, d)) || !row_is_hit(w, d)) continue;
    const int y = w.g.ly1 + r * w.g.rowh + w.g.rowh - 1;
    setcolor(COLOR(bkxr.r, bkxr.g, bkxr.b));
    line(w.g.lx1 + 10, y, w.g.lx2 - 1, y);
  }
  refresh();
  std::fill(w.marks.begin(), w.marks.end(), 0);
  w.search_done = false;
  if (!w.notice_shown) list_message(in_user_language(msg::no_match), nullptr, nullptr);
  w.notice_shown = true;
  if (w.hover == list_control::search) {
    w.hover = list_control::none;
    list_draw_control(w, list_control::search, false);
  }
}

void new_search(list_window &w) {
  atona(w.search_sample);
  int hits = 0;
  for (int d = 0; d < w.rows; d++) {
    const bool hit = !empty(list_name(w, d)) && mystrstr(&w.copies[static_cast<size_t>(w.copy_at[d])], w.search_sample);
    w.marks[static_cast<size_t>(d)] = hit ? 1 : 0;
    hits += hit ? 1 : 0;   // rows, not occurrences
  }
  if (hits > 0) {
    w.search_done = true;
    snprintf(str1024, sizeof str1024, "%s", search_hits_text(hits, keyb_gr == 1).c_str());
    list_message(0, str1024, nullptr);
  } else {
    list_message(0, keyb_gr == 1 ? "Δεν βρέθηκε τίποτε !" : "Nothing found !", nullptr);
  }
  const int target = hits > 0 ? target_position(w, w.pager.top) : w.pager.top;
  pointer_check(w);
  w.page_from(target);
}

// Hits already marked: from the page that showed the last ones, the next
// page on (wrapping round at the end); from any other view, the present top.
void continue_search(list_window &w) {
  const list_window::view now{w.pager.top, w.pager.backward ? 1 : 0, w.mode};
  if (w.hit_page && w.hit_page->first == now.first && w.hit_page->backward == now.backward &&
      w.hit_page->mode == now.mode) {
    const int lines = w.g.lines, n = w.rows;
    int p = w.pager.top + w.pager.step() * lines;
    if (!w.pager.backward) {
      if (p > n - 1) p = 0;
      if (p + lines > n) p = n < lines ? 0 : n - lines;
    } else {
      if (p < 0) p = n - 1;
      if (p - lines + 1 < 0) p = n < lines ? n - 1 : lines - 1;
    }
    w.pager.top = p;
  }
  const int target = target_position(w, w.pager.top);
  pointer_check(w);
  w.page_from(target);
}

}   // namespace

void list_build_search(list_window &w) {
  w.marks.assign(static_cast<size_t>(w.rows), 0);
  w.copies.clear();
  w.copy_at.assign(static_cast<size_t>(w.rows), 0);
  for (int d = 0; d < w.rows; d++) {
    const mytext *s = w.desc.search_text ? w.desc.search_text(d) : list_name(w, d);
    w.copy_at[static_cast<size_t>(d)] = static_cast<int>(w.copies.size());
    for (int i = 0; s[i] != MY_END && (w.desc.search_glyphs == 0 || i < w.desc.search_glyphs); i++)
      w.copies.push_back(s[i]);
    w.copies.push_back(MY_END);
    atona(&w.copies[static_cast<size_t>(w.copy_at[static_cast<size_t>(d)])]);
  }
  w.search_done = false;
  w.hit_page.reset();
}

void list_search_tooltip(list_window &w) {
  mytext_tonorm(w.dialog_sample, file_2, TIP_SAMPLE_BYTES);
  std::string tip = w.desc.search_tip;
  const size_t at = tip.find("%s");
  if (at != std::string::npos) tip.replace(at, 2, file_2);
  snprintf(str1024, sizeof str1024, "%s", tip.c_str());
  show_help(str1024, static_cast<uint16_t>(w.g.sx), static_cast<uint16_t>(w.g.y2), &hdhlpxt, &hdhlpyt);
}

void list_search_ask(list_window &w) {
  w.notice_shown = true;   // even when the dialog is cancelled
  if (input_dbsearch_text(w.dialog_sample, w.desc.search_subject) != 1) return;
  if (w.dialog_sample[0] != MY_END && w.dialog_sample[1] == MY_END) w.dialog_sample[0] = MY_END;   // one glyph is none
  if (mystrcmp(w.dialog_sample, w.search_sample) != 0) {
    mystrcpy(w.search_sample, w.dialog_sample);
    w.search_done = false;
  }
  list_search_run(w);
}

void list_search_run(list_window &w) {
  w.unhover_row();
  if (empty(w.search_sample)) search_without_text(w);
  else if (w.search_done) continue_search(w);
  else new_search(w);
}

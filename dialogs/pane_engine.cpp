// The scrolling text panes' engine: layout, drawing, the scroll bar, the
// scroll steps and the thumb drag that every pane front end shares.
#include "dialogs/pane_engine.h"

#include <algorithm>
#include <cstdlib>
#include "bgi/graphics.h"
#include "model/expect.h"
#include "toolkit/fills.h"
#include "toolkit/rubber.h"
#include "toolkit/ui_state.h"

namespace {

constexpr rgb_triple BAR_FRAME = {0, 255, 0};
constexpr rgb_triple BAR_TRACK = {0, 0, 0};
constexpr rgb_triple BAR_THUMB = {255, 165, 0};
constexpr int BAR_W = 12;   // the bar's frame columns
constexpr int AREA_MARGIN = 17;   // the pointer area's reach right of the box while the bar shows

void shift(text_pane &p, int dy) {
  for (glyph_place &g : p.pos) g.y += dy;
}

// The index the pane keeps once it has run into the end of the text.
int end_first(const text_pane &p) { return p.end == pane_end::end_place ? p.n : p.n - 1; }

/*=== drawing ===*/

void draw_text(const text_pane &p) {
  _bareacls(p.left, p.top, p.right, p.bottom, p.background);
  draw_wrapped(p.s, pane_top_line_start(p), p.n, p.pos, p.limit, gouv, p.ink, p.background);
  refresh();
}

// The entry whose line counts as the end of the text.
const glyph_place &end_entry(const text_pane &p) {
  return p.pos[static_cast<size_t>(p.end == pane_end::end_place ? p.n : p.n - 1)];
}

void measure(const text_pane &p, int *above, int *below) {
  *above = std::abs(p.pos[0].y - p.top);
  *below = end_entry(p).y - p.top - (p.lines - 1) * p.line_h;
}

bool overflows(int above, int below) { return above != 0 || below > 0; }

// The height the bar stands for, hidden text above and below included (at
// least 1: a box lower than a line shows no whole line).
int bar_total(const text_pane &p) { return std::max(p.above + p.lines * p.line_h + std::max(p.below, 0), 1); }

// Track and thumb for the stored amounts; with_frame also the green frame.
void draw_bar(text_pane &p, bool with_frame) {
  const int total = bar_total(p);
  p.thumb_top = p.top + p.track * p.above / total;
  p.thumb_bottom = p.thumb_top + p.track * p.lines * p.line_h / total;
  if (with_frame) {
    setcolor(COLOR(BAR_FRAME.r, BAR_FRAME.g, BAR_FRAME.b));
    rectangle(p.bar_left, p.top - 1, p.bar_left + BAR_W - 1, p.bottom);
  }
  _bareacls(p.bar_left + 1, p.top, p.bar_left + BAR_W - 2, p.bottom - 1, &BAR_TRACK);
  _bareacls(p.bar_left + 1, p.thumb_top, p.bar_left + BAR_W - 2, p.thumb_bottom - 1, &BAR_THUMB);
  refresh();
}

// After the text moved: the bar goes, comes or follows the new amounts.
void update_bar(text_pane &p) {
  int above, below;
  measure(p, &above, &below);
  if (p.bar == pane_bar::shown) {
    if (!overflows(above, below)) {
      pane_put_back_bar(p);
      refresh();
    } else if (above != p.above || below != p.below) {
      p.above = above, p.below = below;
      draw_bar(p, false);
    }
  } else if (p.bar == pane_bar::none && overflows(above, below)) {
    p.above = above, p.below = below;
    p.bar = pane_bar::shown;
    draw_bar(p, true);
  }
}

/*=== thumb drag ===*/

int thumb_middle(const text_pane &p) { return p.thumb_top + (p.thumb_bottom - p.thumb_top + 1) / 2; }

// The text moved by the lines that the pointer's distance d from the thumb's
// middle stands for; true when it moved.
bool drag_by(text_pane &p, int d) {
  int k = (bar_total(p) / p.line_h) * std::abs(d) / p.track;
  if (d < 0) {
    if (p.first == 0) return false;
    if (p.pos[0].y == p.top) {
      p.first = 0;
      return false;
    }
    while (k > 0 && p.pos[0].y > p.top - k * p.line_h) k--;
    if (k == 0) return false;
    shift(p, k * p.line_h);
  } else {
    if ((p.end == pane_end::end_place && p.first == p.n) || pane_end_in_view(p)) return false;
    while (k > 0 && p.pos[static_cast<size_t>(p.n)].y < p.top + k * p.line_h) k--;
    if (k == 0) return false;
    shift(p, -k * p.line_h);
  }
  p.first = pane_top_line_start(p);
  return true;
}

// Follows the pointer from a left press on the thumb until a button is
// released: the text moves by the lines that the thumb's distance from the
// pointer stands for. The first pass goes by the press and what is already
// queued; then it waits while the pointer rests. A quit request ends it
// like a release.
void drag_thumb(text_pane &p, int press_y) {
  int middle = thumb_middle(p);
  int pointer_y = press_y;
  for (bool first = true;; first = false) {
    const bool released = read_drag_pointer(&pointer_y, !first) || bgi_quit_requested();
    const int y = std::clamp(pointer_y, p.top, p.bottom);
    if (y != middle) {
      const bool moved = drag_by(p, y - middle);
      pane_step(p, moved);
      if (moved) middle = thumb_middle(p);
    }
    if (released || p.bar != pane_bar::shown) return;
  }
}

}   // namespace

/*=== set-up ===*/

void pane_setup(text_pane &p, int x1, int y1, int x2, int y2, int line_h, int widest, int bar_gap) {
  p.left = x1 + 1, p.top = y1 + 1, p.right = x2 - 1, p.bottom = y2 - 1;
  // Boxes lower than a line or a track of no length are outside a pane's
  // range; the floors only keep the arithmetic defined.
  p.line_h = std::max(line_h, 1);
  p.lines = std::max((p.bottom - p.top + 1) / p.line_h, 0);
  p.limit = p.top + p.lines * p.line_h;
  p.track = std::max(p.bottom - p.top - 1, 1);
  p.capacity = std::max(p.right - p.left, 0) / std::max(widest, 1);
  p.bar_left = p.right + bar_gap;
  p.bar = pane_bar::none;
  p.first = 0;
}

bool pane_save_bar_place(text_pane &p) {
  if (p.bar_left + BAR_W - 1 > info.right) {
    p.bar = pane_bar::no_room;
    return true;
  }
  p.under_bar.reset(
      static_cast<unsigned char *>(block_alloc(imagesize(p.bar_left, p.top - 1, p.bar_left + BAR_W - 1, p.bottom))));
  if (!p.under_bar) return false;
  getimage(p.bar_left, p.top - 1, p.bar_left + BAR_W - 1, p.bottom, p.under_bar.get());
  return true;
}

void pane_layout(text_pane &p, int from) {
  wrap_layout(p.s, p.n, p.left, p.top, p.right, p.line_h, p.capacity, word_start::after_blank_or_break, gouv, p.pos);
  p.first = from;
  if (from > 0) shift(p, p.top - p.pos[static_cast<size_t>(from)].y);
}

void pane_first_draw(text_pane &p) {
  draw_text(p);
  measure(p, &p.above, &p.below);
  if (p.bar == pane_bar::none && overflows(p.above, p.below)) {
    p.bar = pane_bar::shown;
    draw_bar(p, true);
  }
  p.area_right = p.right + (p.bar == pane_bar::shown ? AREA_MARGIN : 0);
}

/*=== geometry ===*/

bool pane_in_area(const text_pane &p, int x, int y) {
  return x >= p.left && x <= p.area_right && y >= p.top && y <= p.bottom;
}

bool pane_in_bar_zone(const text_pane &p, int x, int y) {
  return x > p.right + 2 && x < p.right + 14 && y > p.top && y < p.bottom;
}

int pane_top_line_start(const text_pane &p) {
  int i = 0;
  while (i < p.n && p.pos[static_cast<size_t>(i)].y < p.top) i++;
  return i;
}

bool pane_end_in_view(const text_pane &p) { return end_entry(p).y < p.limit; }

/*=== scrolling ===*/

bool pane_scroll_up(text_pane &p, int lines) {
  if (p.first == 0) return false;
  if (p.pos[0].y == p.top) {
    p.first = 0;
    return false;
  }
  // The first glyph at or below the line `lines` lines up (or the text's first line).
  const int target = p.top - lines * p.line_h;
  int next = 0;
  while (next < p.n && p.pos[static_cast<size_t>(next)].y < target) next++;
  shift(p, p.top - p.pos[static_cast<size_t>(next)].y);
  p.first = next;
  return true;
}

bool pane_scroll_down(text_pane &p, int lines) {
  if (p.end == pane_end::end_place && p.first == p.n) return false;
  if (pane_end_in_view(p)) {
    p.first = end_first(p);
    return false;
  }
  const int target = p.top + lines * p.line_h;
  int i = pane_top_line_start(p);
  while (p.pos[static_cast<size_t>(i)].y < target) {
    i++;
    expect(i <= p.n);   // the end lies below the last line shown
  }
  shift(p, -lines * p.line_h);
  p.first = i;
  return true;
}

bool pane_page_down(text_pane &p) {
  if (p.end == pane_end::end_place && p.first == p.n) return false;
  if (pane_end_in_view(p)) {
    p.first = end_first(p);
    return false;
  }
  int i = std::min(p.first, p.n);
  while (p.pos[static_cast<size_t>(i)].y < p.limit) {
    i++;
    expect(i <= p.n);
  }
  shift(p, -p.lines * p.line_h);
  p.first = i;
  return true;
}

void pane_step(text_pane &p, bool moved) {
  if (!moved) return;
  draw_text(p);
  update_bar(p);
}

void pane_wheel(text_pane &p) {
  bgi_newest_of_burst(&sdlev);
  const int amount = sdlev.wheel.y;
  const int lines = std::min(3, p.lines);
  if (amount > 0) pane_step(p, pane_scroll_up(p, lines));
  else if (amount < 0) pane_step(p, pane_scroll_down(p, lines));
}

void pane_bar_press(text_pane &p, int y) {
  if (y < p.thumb_top) pane_step(p, pane_scroll_up(p, p.lines));
  else if (y > p.thumb_bottom) pane_step(p, pane_page_down(p));
  else drag_thumb(p, y);
}

void pane_put_back_bar(text_pane &p) {
  if (p.bar != pane_bar::shown) return;
  putimage(p.bar_left, p.top - 1, p.under_bar.get(), COPY_PUT);
  p.bar = pane_bar::none;
}

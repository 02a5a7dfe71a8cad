// The rows of a modal list window: pages, moves, the scroll bar and its thumb.
#include "dialogs/list_pager.h"

#include <algorithm>
#include "bgi/graphics.h"
#include "model/colours.h"
#include "model/expect.h"
#include "toolkit/fills.h"
#include "toolkit/rubber.h"

namespace {

constexpr rgb_triple BAR_FRAME = {0, 255, 0};
constexpr rgb_triple BAR_TRACK = {0, 0, 0};
constexpr rgb_triple BAR_THUMB = {255, 165, 0};

}   // namespace

/*=== rows and pages ===*/

int list_pager::item_at_row(int r) const {
  const int p = top + step() * r;
  expect(p >= 0 && p < count);
  return order[p];
}

void list_pager::draw_page(bool with_bar, bool force_bar) {
  const int full = page_rows - 1;
  if (!backward) {
    if (top < 0) top = 0;
    if (top + full > count - 1) top = count < page_rows ? 0 : count - page_rows;
  } else {
    if (top > count - 1) top = count - 1;
    if (top - full < 0) top = count < page_rows ? count - 1 : full;
  }
  if (clear_page) clear_page();
  else _bareacls(left, top_y, right, top_y + page_rows * row_h - 3, &bkxr);
  rows = 0;
  last = top - step();   // an empty list: the walk ends before it starts
  for (int p = top; rows < page_rows && p >= 0 && p < count; p += step()) {
    draw_row(rows);
    last = p;
    rows++;
  }
  if (finish_page) {
    finish_page(rows);
  } else if (rows < page_rows) {
    setcolor(COLOR(0, 0, 0));
    line(left, top_y + row_h * rows + 1, right, top_y + row_h * rows + 1);
  }
  refresh();
  if (with_bar) update_bar(force_bar);
}

void list_pager::scroll(move m) {
  const int s = step();
  const bool down = m == move::line_down || m == move::page_down || m == move::wheel_down;
  const bool at_start = top == first_position();
  const bool at_end = last == (backward ? 0 : count - 1);
  if (down ? at_end : at_start) return;
  switch (m) {
    case move::line_down: top += s; break;
    case move::line_up: top -= s; break;
    case move::page_down: top = last + s; break;
    case move::page_up: top -= page_rows * s; break;
    case move::wheel_down: top += 3 * s; break;
    case move::wheel_up: top -= 3 * s; break;
  }
  draw_page();
}

/*=== the scroll bar ===*/

namespace {

// The frame, the track in black and the thumb at its rows; no refresh. The
// thumb of the first page covers the frame's top row, which a dragged thumb
// gives back.
void paint_bar(const list_pager &p) {
  setcolor(COLOR(BAR_FRAME.r, BAR_FRAME.g, BAR_FRAME.b));
  rectangle(p.bar_x + 1, p.top_y, p.bar_x + 10, p.bottom_y);
  _bareacls(p.bar_x + 2, p.top_y + 1, p.bar_x + 9, p.bottom_y - 1, &BAR_TRACK);
  _bareacls(p.bar_x + 2, p.thumb_t, p.bar_x + 9, p.thumb_e - 1, &BAR_THUMB);
}

}   // namespace

void list_pager::draw_bar() {
  const int span = bottom_y - top_y - 1;
  thumb_t = top_y + span * bar_a / count;
  thumb_e = thumb_t + span * page_rows / count;
  if (thumb_e == thumb_t) thumb_e = thumb_t + 1;   // a long list still shows a thumb
  paint_bar(*this);
  refresh();
}

void list_pager::update_bar(bool force) {
  const int a = backward ? count - 1 - top : top;
  const int b = backward ? last : count - 1 - last;
  if ((a == 0 && b == 0) || count == 0) {
    if (bar_shown) {
      putimage(bar_x + 1, top_y, under_bar.get(), COPY_PUT);
      refresh();
    }
    bar_shown = false;
    bar_a = bar_b = -1;
    return;
  }
  if (bar_shown && a == bar_a && b == bar_b && !force) return;
  bar_a = a, bar_b = b;
  bar_shown = true;
  draw_bar();
}

// The first pass goes by the press and what is already queued; then it waits
// while the pointer rests. Events of other kinds during the drag are taken
// and ignored; a quit request among them ends the drag like a release, so
// that the window can close on it.
void list_pager::drag_thumb(int press_y) {
  const int span = bottom_y - top_y - 1;
  const int len = std::max(span * page_rows / count, 1);
  int pointer_y = press_y;
  for (bool first = true;; first = false) {
    const bool released = read_drag_pointer(&pointer_y, !first) || bgi_quit_requested();
    const int y = std::clamp(pointer_y, top_y + 1, bottom_y - 1);
    const int d = y - (thumb_t + (thumb_e - thumb_t + 1) / 2);
    if (d != 0) {
      thumb_t = std::max(thumb_t + d, top_y + 1);
      thumb_e = thumb_t + len;
      if (thumb_e > bottom_y - 1) {
        thumb_e = bottom_y - 1;
        thumb_t = thumb_e - len;
      }
      paint_bar(*this);
      refresh();
    }
    int offset = count * (thumb_t - top_y) / span;
    if (snap_near_start && (offset == 1 || offset == 2)) offset = 0;
    const int new_top = backward ? count - offset - 1 : offset;
    if (released) {
      top = new_top;
      // The bar is drawn for the page shown even when its hidden counts are
      // those it was last drawn for: the thumb goes from where the pointer
      // left it to the page's place.
      draw_page(true, true);
      return;
    }
    if (new_top != top) {
      top = new_top;
      draw_page(false);
    }
  }
}

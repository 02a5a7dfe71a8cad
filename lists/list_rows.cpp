// The list-window engine's rows: the cells of a row and its looks (at rest,
// hovered, clicked, hit-marked), the page paints through the list pager, the
// pointer over the rows, the keys, the wheel and the scroll bar.
#include <algorithm>
#include "lists/list_engine.h"
#include "model/colours.h"
#include "model/expect.h"
#include "toolkit/fills.h"
#include "toolkit/render.h"
#include "toolkit/tooltips.h"
#include "toolkit/ui_state.h"

namespace {

uint16_t u16(int v) { return static_cast<uint16_t>(v); }

int row_top(const list_window &w, int r) { return w.g.ly1 + r * w.g.rowh; }

// The hit underline of visible row r, from the name's start to the list's right edge.
void underline(const list_window &w, int r, int palette_entry) {
  const int y = row_top(w, r) + w.g.rowh - 1;
  setrgbcolor(palette_entry);
  line(w.g.lx1 + 10, y, w.g.lx2 - 1, y);
}

struct row_colours {
  const rgb_triple *ink, *back;
};

row_colours colours_of(const list_window &w, list_look look) {
  const list_colours &c = w.desc.colours;
  switch (look) {
    case list_look::hovered: return {&c.hover_ink, &slxr};
    case list_look::clicked: return {&c.clicked_ink, &c.clicked};
    case list_look::normal: break;
  }
  return {&chxr, &bkxr};
}

// The cells' texts of visible row r; with fill, each cell's background
// first (down to the row's last pixel row but one, so the underline stays).
// An empty name shows the empty-row text, and the other cells only when
// others_of_empty.
void draw_cells(const list_window &w, int r, row_colours rc, bool fill, bool others_of_empty) {
  const int p = w.pager.top + w.pager.step() * r;
  const int d = w.order[p];
  const int y = row_top(w, r);
  const bool empty = list_name(w, d)[0] == MY_END;
  for (size_t c = 0; c < w.cols.cells.size(); c++) {
    const list_cell &cell = w.cols.cells[c];
    if (fill) _bareacls(cell.fill_left, y, cell.right, y + w.g.rowh - 2, rc.back);
    const mytext *s = nullptr;
    if (c == 0) s = empty ? w.empty_name : w.desc.text(d, p, 0);
    else if (!empty || others_of_empty) s = w.desc.text(d, p, static_cast<int>(c));
    if (s) _outdarun_colxr(w.font, s, u16(cell.text_x), u16(y), u16(cell.right), rc.ink, rc.back);
  }
}

bool marked_row(const list_window &w, int d) { return w.desc.marked && w.desc.marked(d); }

/*=== the pager's page ===*/

void clear_page(list_window &w) {
  _bareacls(w.g.lx1, w.g.ly1, w.g.lx2, w.g.lyb - 1, &bkxr);
  w.page_hit = false;
}

void page_row(list_window &w, int r) {
  const int d = w.order[w.pager.top + w.pager.step() * r];   // the pager has checked the position
  const bool empty = list_name(w, d)[0] == MY_END;
  if (marked_row(w, d)) draw_cells(w, r, colours_of(w, list_look::clicked), true, w.first_paint);
  else draw_cells(w, r, colours_of(w, list_look::normal), false, w.first_paint);
  if (!empty && w.marks[static_cast<size_t>(d)]) {
    underline(w, r, dbyel);
    w.page_hit = true;
  }
}

// Separators and the line under the last row; the page that showed a hit is kept.
void finish_page(list_window &w, int n) {
  const int bottom = w.g.ly1 + n * w.g.rowh + 1;
  setcolor(w.desc.colours.rules);
  for (int x : w.cols.rules) line(x, w.g.ly1, x, bottom);
  line(w.g.lx1, bottom, w.g.lx2, bottom);
  if (w.page_hit) w.hit_page = list_window::view{w.pager.top, w.pager.backward ? 1 : 0, w.mode};
  else w.hit_page.reset();
}

}   // namespace

/*=== cells ===*/

list_columns list_columns_one(const list_geometry &g) { return {{{g.lx1 + 1, g.lx2, g.lx1 + 10}}, {}}; }

list_columns list_columns_name_date(const list_geometry &g) {
  const int dx = g.x2 - 24 * g.wid / 4;
  return {{{g.lx1 + 1, dx - 3, g.lx1 + 10}, {dx, g.lx2, dx + 1}}, {dx - 2, dx - 1}};
}

list_columns list_columns_name_middle_date(const list_geometry &g) {
  const int xm = g.lx1 + 42 * g.wid / 4;
  const int dd = g.lx2 - 6 * g.wid;
  return {{{g.lx1 + 1, xm, g.lx1 + 10}, {xm + 3, dd - 3, xm + 4}, {dd, g.lx2, dd + 1}},
          {xm + 1, xm + 2, dd - 2, dd - 1}};
}

const mytext *list_name(const list_window &w, int d) { return w.desc.name ? w.desc.name(d) : w.desc.text(d, d, 0); }

/*=== rows ===*/

int list_window::data_at_row(int r) const {
  expect(r >= 0 && r < pager.rows);
  return pager.item_at_row(r);
}

void list_window::paint_row(int r, list_look look) {
  const int d = data_at_row(r);
  // A marked row keeps its look under the pointer and when the pointer leaves it.
  if (marked_row(*this, d) && look != list_look::clicked) return;
  draw_cells(*this, r, colours_of(*this, look), true, look != list_look::clicked);
  if (look == list_look::clicked && list_name(*this, d)[0] != MY_END && marks[static_cast<size_t>(d)])
    underline(*this, r, dbred);
}

void list_window::repaint_row(int r) {
  const int d = data_at_row(r);
  const bool marked = marked_row(*this, d);
  draw_cells(*this, r, colours_of(*this, marked ? list_look::clicked : list_look::normal), true, false);
  if (list_name(*this, d)[0] != MY_END && marks[static_cast<size_t>(d)]) underline(*this, r, dbyel);
}

void list_window::unhover_row() {
  if (hovered < 0) return;
  paint_row(hovered, list_look::normal);
  refresh();
  hovered = -1;
}

void list_window::page_from(int position) {
  pager.top = position;
  pager.draw_page();
}

void list_connect_pager(list_window &w) {
  w.pager.draw_row = [&w](int r) { page_row(w, r); };
  w.pager.clear_page = [&w] { clear_page(w); };
  w.pager.finish_page = [&w](int n) { finish_page(w, n); };
  w.pager.snap_near_start = true;
}

void list_first_paint(list_window &w) {
  w.pager.backward = false;
  w.hit_page.reset();
  w.first_paint = true;
  w.page_from(0);
  w.first_paint = false;
  w.hovered = -1;
}

/*=== the pointer over the rows ===*/

void list_rows_motion(list_window &w, int, int y) {
  w.arrow_shown = false;
  list_leave_control(w);
  const int pointed = (y - w.g.ly1) / w.g.rowh;
  if (pointed >= w.g.lines) return;   // the list box's bottom pixel row: the hovered row stays
  if (pointed >= w.pager.rows) {   // below the last row of a short list
    w.unhover_row();
    bgi_set_cursor(CURSOR_ARROW);
    w.arrow_shown = true;
    return;
  }
  if (pointed == w.hovered) return;
  bgi_set_cursor(CURSOR_HAND);
  if (w.hovered >= 0) w.paint_row(w.hovered, list_look::normal);
  w.paint_row(pointed, list_look::hovered);
  refresh();
  w.hovered = pointed;
}

/*=== keys, wheel, scroll bar ===*/

void list_key(list_window &w, SDL_Scancode key) {
  hide_help(hdhlpxt, hdhlpyt);
  w.unhover_row();
  switch (key) {
    case SDL_SCANCODE_RETURN: w.accept(list_closed); break;
    case SDL_SCANCODE_ESCAPE: w.finish(list_escaped); break;
    case SDL_SCANCODE_PAGEUP: w.pager.scroll(list_pager::move::page_up); break;
    case SDL_SCANCODE_PAGEDOWN: w.pager.scroll(list_pager::move::page_down); break;
    case SDL_SCANCODE_DOWN: w.pager.scroll(list_pager::move::line_down); break;
    case SDL_SCANCODE_UP: w.pager.scroll(list_pager::move::line_up); break;
    default: break;
  }
}

void list_wheel(list_window &w, int dy) {
  hide_help(hdhlpxt, hdhlpyt);
  w.unhover_row();
  if (dy > 0) w.pager.scroll(list_pager::move::wheel_up);
  else if (dy < 0) w.pager.scroll(list_pager::move::wheel_down);
}

void list_bar_click(list_window &w, int y) {
  w.unhover_row();
  if (y < w.pager.thumb_t) w.pager.scroll(list_pager::move::page_up);
  else if (y > w.pager.thumb_e) w.pager.scroll(list_pager::move::page_down);
  else w.pager.drag_thumb(y);
}

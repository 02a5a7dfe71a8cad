// The notes editor's drawing: glyphs on their places, the block and
// search-hit backgrounds, the repaint of the text area, the blinking cursor
// bar, the scroll bar, the one-line scrolls and the toolbar's lamps and flag.
// Drawing never refreshes on its own except where a step ends.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "editor/notes_state.h"
#include "model/colours.h"
#include "model/expect.h"
#include "toolkit/fills.h"
#include "toolkit/render.h"

namespace {

/*=== colours ===*/

constexpr rgb_triple SCROLL_FRAME = {0, 255, 0};
constexpr rgb_triple SCROLL_TRACK = {0, 0, 0};
constexpr rgb_triple SCROLL_THUMB = {255, 165, 0};
constexpr int CAPS_LAMP_LIFT = 100;   // blue added to the CapsLock lamp when lit
constexpr int OVERWRITE_LAMP_LIFT = 70;   // and to the overwrite lamp

void use_colour(const rgb_triple &c) { setcolor(COLOR(c.r, c.g, c.b)); }

bool is_hit(int i) { return inp_mem_ghost != nullptr && inp_mem_ghost[i] != 0; }

// The cells of glyphs first..last on the visible lines, in the current
// colour. A block may end at the end position, whose 255 has no cell.
void paint_visible_cells(const notes_session &s, int first, int last) {
  last = std::min(last, static_cast<int>(notes_kept.ar));
  for (int i = first; i <= last; i++) {
    const int y = s.pos[i].y;
    if (y < s.text_area.top) continue;
    if (y >= s.lines_bottom) break;
    paint_cell_background(s, i);
  }
}

/*=== toolbar image ===*/

// Pixel (col, row) of the toolbar image as a colour, blue raised by lift.
int toolbar_pixel(const notes_session &s, int col, int row, int lift) {
  const uint32_t *img = s.toolbar_image.get();
  const uint32_t p = img[2 + static_cast<size_t>(row) * img[0] + col];
  return COLOR((p >> 16) & 255, (p >> 8) & 255, static_cast<int>(p & 255) + lift);
}

void draw_lamp(const notes_session &s, int first_col, int last_col, int source_shift, int lift) {
  if (!s.toolbar_image) return;
  for (int row = 3; row <= 28; row++)
    for (int col = first_col; col <= last_col; col++) {
      setcolor(toolbar_pixel(s, col - source_shift, row, lift));
      _putpixel(s.toolbar_x + col, s.toolbar_y + row);
    }
}

}   // namespace

/*=== glyph cells ===*/

void paint_cell_background(const notes_session &s, int i) {
  const mytext c = s.text[i];
  const glyph_place at = s.pos[i];
  if (c == MY_NEWLINE) {
    for (int y = at.y; y < at.y + s.line_hei; y++)
      for (int x = at.x; x <= s.text_area.right - 2; x++) _putpixel(x, y);
    return;
  }
  if (c > MY_GREEK_LAST) return;   // the end code of a block that ends at the end position
  const glyph_record &g = s.font[c];
  const uint32_t *p = g.pixels;
  for (int row = 0; row < g.height; row++)
    for (int col = 0; col < g.width; col++, p++)
      if (*p == 0) _putpixel(at.x + col, at.y + row);
  for (int row = g.height; row < s.line_hei; row++)
    for (int col = 0; col < g.width; col++) _putpixel(at.x + col, at.y + row);
}

void paint_cells(const notes_session &s, int first, int last, const rgb_triple &c) {
  use_colour(c);
  paint_visible_cells(s, first, last);
  refresh();
}

/*=== glyphs and the text area ===*/

void draw_glyph(const notes_session &s, int i) {
  const mytext c = s.text[i];
  expect(c <= MY_GREEK_LAST);
  const glyph_record &g = s.font[c];
  const glyph_place at = s.pos[i];
  if (is_hit(i)) {
    setrgbcolor(HIT_ENTRY);
    paint_cell_background(s, i);
  }
  _draw_glyph_blended(g, at.x, at.y, chxr, bkxr);
}

void redraw_from(const notes_session &s, const redraw_span &span) {
  // The text area from the origin on, in bkxr: the rest of its line, then
  // every row below it down to the area's bottom.
  const text_rect &a = s.text_area;
  const glyph_place o = span.origin;
  if (line_visible(s, o.y)) _bareacls(std::max(o.x, a.left), o.y, a.right, o.y + s.line_hei - 1, &bkxr);
  const int rows_from = std::max(o.y + s.line_hei, a.top);
  if (rows_from <= a.bottom) _bareacls(a.left, rows_from, a.right, a.bottom, &bkxr);
  for (int i = span.start; i < notes_kept.ar; i++) {
    if (s.text[i] == MY_NEWLINE) continue;
    const int y = s.pos[i].y;
    if (y >= s.lines_bottom) break;
    if (y >= a.top) draw_glyph(s, i);
  }
  refresh();
}

void draw_line_from(const notes_session &s, int i) {
  const int y = s.pos[i].y;
  for (int k = i; k < notes_kept.ar && s.pos[k].y == y && s.text[k] != MY_NEWLINE; k++) draw_glyph(s, k);
}

void repaint_text(notes_session &s, int t) {
  const text_rect &a = s.text_area;
  _bareacls(a.left, a.top, a.right, a.bottom, &bkxr);
  for (int i = t; i < notes_kept.ar; i++) {
    if (s.text[i] == MY_NEWLINE) continue;
    if (s.pos[i].y >= s.lines_bottom) break;
    if (s.pos[i].y >= a.top) draw_glyph(s, i);
  }
  refresh();
  s.cur_x = s.pos[notes_kept.cur].x;
  s.cur_y = s.pos[notes_kept.cur].y;
  if (notes_kept.vam.flag == 1) mark_block(s);
  update_scroll_bar(s);
}

/*=== block and search hits ===*/

void mark_block(const notes_session &s) {
  setrgbcolor(BLOCK_ENTRY);
  paint_visible_cells(s, notes_kept.vam.first, notes_kept.vam.last);
  refresh();
}

void drop_block(notes_session &s) {
  if (notes_kept.vam.flag != 1) return;
  hide_cursor(s);
  paint_cells(s, notes_kept.vam.first, notes_kept.vam.last, bkxr);
  notes_kept.vam.flag = 0;
  notes_kept.pre_cur = 0;
}

void drop_hits(notes_session &s) {
  if (!inp_mem_ghost) return;
  hide_cursor(s);
  use_colour(bkxr);
  for (int i = top_line_start(s, notes_kept.cur); i < notes_kept.ar; i++) {
    if (!is_hit(i) || s.text[i] == MY_NEWLINE) continue;
    if (s.pos[i].y >= s.lines_bottom) break;
    paint_cell_background(s, i);
  }
  refresh();
  free(inp_mem_ghost);
  inp_mem_ghost = nullptr;
}

/*=== cursor bar ===*/

// The bar is two pixels wide and a line high. It is drawn only on a visible
// line: after a one-line scroll that failed the cursor may stand outside.
void show_cursor(notes_session &s) {
  if (s.cursor_shown || !line_visible(s, s.cur_y) || !s.cursor_save) return;
  s.shown_x = s.cur_x;
  s.shown_y = s.cur_y;
  getimage(s.shown_x, s.shown_y, s.shown_x + 1, s.shown_y + s.line_hei - 1, s.cursor_save.get());
  setrgbcolor(s.cursor_colour);
  for (int row = 0; row < s.line_hei; row++) {
    _putpixel(s.shown_x, s.shown_y + row);
    _putpixel(s.shown_x + 1, s.shown_y + row);
  }
  s.cursor_shown = true;
  refresh();
}

void hide_cursor(notes_session &s) {
  if (!s.cursor_shown) return;
  putimage(s.shown_x, s.shown_y, s.cursor_save.get(), COPY_PUT);
  s.cursor_shown = false;
  refresh();
}

void blink(notes_session &s) {
  const Uint64 now = bgi_ticks();
  if (now - s.blink_at < NOTES_BLINK_MS) return;
  s.blink_at = now;
  if (s.cursor_shown) hide_cursor(s);
  else show_cursor(s);
}

/*=== scroll bar ===*/

// Shown exactly while text lies above the top line or below the last
// visible one; the thumb's place and length follow the hidden pixels.
void update_scroll_bar(notes_session &s) {
  const text_rect &a = s.text_area;
  const int ar = notes_kept.ar;
  const int above = std::abs(s.pos[0].y - a.top);
  const int below = s.pos[ar].y - a.top - (s.vis_lines - 1) * s.line_hei;
  const int track = a.bottom - a.top - 1;
  const int ix1 = s.R + 3, iy1 = s.T + 21, ix2 = s.R + 11, iy2 = s.B - 2;   // the bar's interior
  if (above == 0 && below <= 0) {
    if (!s.scroll_shown) return;
    putimage(s.R + 2, s.T + 20, s.scroll_save.get(), COPY_PUT);
    s.scroll_shown = false;
    refresh();
    return;
  }
  if (!s.scroll_shown) {
    s.scroll_shown = true;
    use_colour(SCROLL_FRAME);
    rectangle(s.R + 2, s.T + 20, s.R + 12, s.B - 1);
  } else if (above == s.hidden_above && below == s.hidden_below) {
    return;
  }
  _bareacls(ix1, iy1, ix2, iy2, &SCROLL_TRACK);
  s.hidden_above = above;
  s.hidden_below = below;
  s.scroll_total = above + s.vis_lines * s.line_hei + std::max(below, 0);
  s.thumb_top = a.top + track * above / s.scroll_total;
  s.thumb_bottom = s.thumb_top + track * s.vis_lines * s.line_hei / s.scroll_total;
  if (s.thumb_bottom == s.thumb_top) s.thumb_bottom++;
  _bareacls(ix1, s.thumb_top, ix2, s.thumb_bottom - 1, &SCROLL_THUMB);
  refresh();
}

/*=== one-line scrolls ===*/

namespace {

// Copies the rectangle (x1, y1)-(x2, y2) to (x1, to_y) through a buffer.
bool move_rows(int x1, int y1, int x2, int y2, int to_y) {
  if (y2 < y1) return true;   // one visible line: nothing to move
  block_ptr buf(static_cast<unsigned char *>(block_alloc(imagesize(x1, y1, x2, y2))));
  if (!buf) {
    console_error("Memory not Enough ");
    return false;
  }
  getimage(x1, y1, x2, y2, buf.get());
  putimage(x1, to_y, buf.get(), COPY_PUT);
  return true;
}

}   // namespace

bool blit_next_line(notes_session &s) {
  const text_rect &a = s.text_area;
  if (!move_rows(a.left, a.top + s.line_hei, a.right - 1, a.bottom, a.top)) return false;
  _bareacls(a.left, s.lines_bottom - s.line_hei, a.right - 1, a.bottom, &bkxr);
  shift_lines(s, -s.line_hei);
  return true;
}

// The visible lines but the last move down by one line; the rows below
// lines_bottom stay blank.
bool blit_prev_line(notes_session &s) {
  const text_rect &a = s.text_area;
  if (!move_rows(a.left, a.top, a.right - 1, s.lines_bottom - s.line_hei - 1, a.top + s.line_hei)) return false;
  _bareacls(a.left, a.top, a.right - 1, a.top + s.line_hei - 1, &bkxr);
  shift_lines(s, s.line_hei);
  return true;
}

/*=== toolbar ===*/

void draw_layout_flag(const notes_session &s) {
  const uint32_t *flag = s.keys.greek ? s.gr_flag_image.get() : s.usa_flag_image.get();
  if (flag) putimage(s.toolbar_x + 5, s.toolbar_y + 4, const_cast<uint32_t *>(flag), COPY_PUT);
}

void draw_caps_lamp(const notes_session &s) { draw_lamp(s, 48, 83, 0, s.keys.caps ? CAPS_LAMP_LIFT : 0); }

// Each pixel of the overwrite lamp comes from the image column left of it,
// lit or not.
void draw_overwrite_lamp(const notes_session &s) { draw_lamp(s, 95, 128, 1, notes_kept.ins ? OVERWRITE_LAMP_LIFT : 0); }

// Mouse and clipboard in the one-line fields: a left press places the
// cursor, a drag selects a run of glyphs, a double click selects the whole
// text; Ctrl+C copies the selection as UTF-8, Ctrl+V pastes at the cursor or
// over the selection, cut to the room the field has left.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "dialogs/field_engine.h"
#include "dialogs/modal_loop.h"
#include "model/colours.h"
#include "model/text.h"
#include "toolkit/ui_state.h"

namespace {

/*=== helpers ===*/

bool selected(bool sel, int first, int last, int k) { return sel && first <= k && k <= last; }

// The index 0..length whose position is nearest to x; the scan stops as soon
// as the distance no longer falls, so of two equal distances the lower wins.
int nearest_index(const field_engine &e, int x) {
  int best = 0, best_d = abs(e.pos[0].x - x);
  for (int k = 1; k <= e.length; k++) {
    const int d = abs(e.pos[k].x - x);
    if (d >= best_d) break;
    best = k, best_d = d;
  }
  return best;
}

bool in_text_row(const field_engine &e, int x, int y) {
  return e.x1 <= x && x <= e.x2 && e.y1 <= y && y <= e.y2 && y - e.y1 < e.maxh;
}

// Removes glyphs first..last; the cursor goes to first. No drawing.
void remove_range(field_engine &e, int first, int last) {
  const int n = last - first + 1;
  memmove(e.text + first, e.text + last + 1, static_cast<size_t>(e.length - last));   // with its 255
  e.length -= n;
  e.cursor = first;
}

// What a paste makes of the clipboard: text fields drop line breaks and
// give a space for what no glyph shows (one a byte outside the Greek table);
// number fields keep only the ASCII bytes that a glyph of 0..94 carries.
constexpr utf8_policy PASTE_TEXT_POLICY = {beyond_ascii::greek, -1, MY_SPACE};
constexpr utf8_policy PASTE_NUMBER_POLICY = {beyond_ascii::dropped, -1, -1};

/*=== painting the selection ===*/

// Paints the cells of glyphs first..last (not their ink) in c, then refreshes.
void field_paint_range(const field_engine &e, int first, int last, const rgb_triple &c) {
  setcolor(COLOR(c.r, c.g, c.b));
  for (int k = first; k <= last && k < e.length; k++) {
    const glyph_record &g = e.font[e.text[k]];
    const int x = e.pos[k].x, y = e.pos[k].y;
    for (int row = 0; row < e.maxh; row++)
      for (int col = 0; col < g.width; col++)
        if (row >= g.height || g.pixels[row * g.width + col] == 0) _putpixel(x + col, y + row);
  }
  refresh();
}

}   // namespace

void field_drop_selection(field_engine &e) {
  if (!e.sel) return;
  field_paint_range(e, e.sel_first, e.sel_last, bkxr);
  e.sel = false;
}

/*=== pressing and dragging ===*/

namespace {

// The drag of a selection from glyph P: the highlight follows the pointer
// along the text row until the button is released. Other events, window
// events too, are taken and ignored.
struct selection_drag {
  field_engine &e;
  int P;

  void drag_to(int x, int y) {
    if (!in_text_row(e, x, y)) return;
    int D = nearest_index(e, x);
    if (D == e.length) D = e.length - 1;
    const bool now_sel = D != P;
    const int nf = std::min(P, D), nl = std::max(P, D);
    for (int k = 0; k < e.length; k++) {
      const bool was = selected(e.sel, e.sel_first, e.sel_last, k);
      const bool is = selected(now_sel, nf, nl, k);
      if (was == is) continue;
      field_paint_range(e, k, k, is ? slxr : bkxr);
    }
    e.sel = now_sel, e.sel_first = nf, e.sel_last = nl;
  }
  modal_step on_motion(const SDL_MouseMotionEvent &m) {
    drag_to(m.x, m.y);
    return modal_step::go_on();
  }
  modal_step on_release(const SDL_MouseButtonEvent &b) {
    drag_to(b.x, b.y);
    return modal_step::close();
  }
  modal_step on_window(const SDL_WindowEvent &) const { return modal_step::go_on(); }
};

}   // namespace

void field_press(field_engine &e, const SDL_MouseButtonEvent &press) {
  field_hide_cursor(e);
  field_drop_selection(e);
  if (e.length == 0) return;
  if (press.y - e.y1 >= e.maxh) return;   // below the text row
  int P = nearest_index(e, press.x);
  const bool at_end = P == e.length;
  if (at_end) P = e.length - 1;
  if (press.clicks >= 2) {   // the whole text
    e.sel = true, e.sel_first = 0, e.sel_last = e.length - 1;
    field_paint_range(e, 0, e.length - 1, slxr);
    e.cursor = 0;
    return;
  }

  // Drag until the button is released; the highlight follows at once.
  selection_drag drag{e, P};
  modal_loop(drag, {.drain_closing_press = false});   // a quit ends it, and the field then ends on the request
  if (e.sel) e.cursor = e.sel_first;
  else e.cursor = (P == e.length - 1 && at_end) ? e.length : P;
}

/*=== copy ===*/

void field_copy(field_engine &e) {
  if (!e.sel) return;
  field_hide_cursor(e);
  int bytes = 0;
  for (int k = e.sel_first; k <= e.sel_last; k++) bytes += e.text[k] >= MY_GREEK_FIRST ? 2 : 1;   // Greek: two bytes
  block_ptr buf(static_cast<unsigned char *>(block_alloc(static_cast<size_t>(bytes) + 1)));
  if (!buf) {
    console_error("Out of Memory \n");
    return;
  }
  // A field holds only glyphs 0..163, so the byte count of the selection is
  // exactly the budget that ends the conversion after its last glyph. A glyph
  // keyed NUL ends the clipboard text there.
  mytext_tonorm(e.text + e.sel_first, buf.get(), bytes);
  if (bgi_set_clipboard_text(reinterpret_cast<const char *>(buf.get())) == 0) {
    const rgb_triple copied = {std::min(255, slxr.r + 70), std::min(255, slxr.g + 50), std::min(255, slxr.b + 40)};
    field_paint_range(e, e.sel_first, e.sel_last, copied);
  }
}

/*=== paste ===*/

void field_paste(field_engine &e) {
  if (!bgi_has_clipboard_text()) return;
  char *clip = bgi_get_clipboard_text();
  if (!clip) return;
  if (!*clip || (e.length >= e.maxlen && !e.sel)) {
    SDL_free(clip);
    return;
  }
  if (e.sel) {
    field_hide_cursor(e);
    field_drop_selection(e);
    remove_range(e, e.sel_first, e.sel_last);
  }
  field_hide_cursor(e);
  mytext *t = e.text;
  const int cursor = e.cursor;
  // Insert mode parks the tail (with its 255) at the end of the buffer's
  // maxlen + 1 bytes; the pasted glyphs go in front of it and never reach it.
  const int tail = e.length - cursor;
  const int parked = e.maxlen - tail;
  if (e.insert_mode) memmove(t + parked, t + cursor, static_cast<size_t>(tail) + 1);
  int room = e.insert_mode ? e.maxlen - e.length : e.maxlen - cursor;
  // Typing refuses anything in front of a leading minus in insert mode; so does pasting.
  if (e.number && e.insert_mode && cursor == 0 && tail > 0 && t[parked] == MY_MINUS) room = 0;

  int written = 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(clip); *p && written < room;) {
    const utf8_char c = utf8_glyph(p, e.number ? PASTE_NUMBER_POLICY : PASTE_TEXT_POLICY);
    p += c.bytes;
    if (c.glyph < 0) continue;
    const int place = cursor + written;
    if (e.number) {
      const mytext before = place > 0 ? t[place - 1] : mytext{MY_END};
      bool comma_elsewhere = memchr(t, MY_COMMA, static_cast<size_t>(place)) != nullptr;
      if (e.insert_mode)
        comma_elsewhere = comma_elsewhere || memchr(t + parked, MY_COMMA, static_cast<size_t>(tail)) != nullptr;
      else if (place + 1 < e.length)
        comma_elsewhere =
            comma_elsewhere || memchr(t + place + 1, MY_COMMA, static_cast<size_t>(e.length - place - 1)) != nullptr;
      if (!number_accepts(e.mode, c.glyph, place, before, comma_elsewhere)) continue;
    }
    t[place] = static_cast<mytext>(c.glyph);
    written++;
  }
  SDL_free(clip);

  if (e.insert_mode) {
    e.length += written;
    if (e.length < e.maxlen) memmove(t + cursor + written, t + parked, static_cast<size_t>(tail) + 1);
  } else if (cursor + written > e.length) {
    e.length = cursor + written;
  }
  t[e.length] = MY_END;
  e.cursor = cursor;
  field_layout_full(e);
}

/*=== deleting the selection ===*/

void field_delete_selection(field_engine &e) {
  field_hide_cursor(e);
  const int first = e.sel_first, last = e.sel_last;
  field_drop_selection(e);
  remove_range(e, first, last);
  field_layout_full(e);
}

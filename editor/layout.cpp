// The notes editor's text layout: the word wrap into the position table,
// display lines, the top line and scrolling the cursor into view. The wrap
// rule is the text boxes' own (wrap_layout), with words starting after a
// blank or a line break; the editor lays the whole text out on every edit,
// which for 60,000 glyphs is a fraction of a millisecond, and redraws only
// from the edited line on.
#include <algorithm>
#include <utility>
#include "editor/notes_state.h"
#include "model/colours.h"
#include "model/expect.h"
#include "toolkit/fills.h"

namespace {

// Reading order of two screen places: by line, then along it.
bool before(glyph_place a, glyph_place b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }
bool same_place(glyph_place a, glyph_place b) { return a.x == b.x && a.y == b.y; }

void wrap_from_top(notes_session &s, int top) {
  const text_rect &a = s.text_area;
  wrap_layout(s.text, notes_kept.ar, a.left, top, a.right, s.line_hei, s.word_limit, word_start::after_blank_or_break,
              s.font, s.pos);
}

// The text area from p on, in bkxr: the rest of p's line, then every row
// below it down to the area's bottom.
void clear_from(const notes_session &s, glyph_place p) {
  const text_rect &a = s.text_area;
  if (line_visible(s, p.y)) _bareacls(std::max(p.x, a.left), p.y, a.right, p.y + s.line_hei - 1, &bkxr);
  const int rows_from = std::max(p.y + s.line_hei, a.top);
  if (rows_from <= a.bottom) _bareacls(a.left, rows_from, a.right, a.bottom, &bkxr);
}

}  // namespace

/*=== word wrap ===*/

void layout_text(notes_session &s) {
  wrap_from_top(s, s.text_area.top);
  expect(static_cast<int>(s.pos.size()) == notes_kept.ar + 1);
}

void relayout_from(notes_session &s, int from, glyph_place p) {
  const int ar = notes_kept.ar;
  expect(from >= 0 && from <= ar && !s.pos.empty());
  std::swap(s.pos, s.old_pos);
  wrap_from_top(s, s.old_pos[0].y);   // the scroll stays: index 0 keeps its y

  // The glyphs before `from` are those of the unchanged text; only a word
  // that now fits higher up can move some of them (it reaches back before
  // the edit), and those are redrawn too. Clearing starts at the earliest
  // place the redrawn glyphs stood or now stand.
  int start = std::min<int>(from, static_cast<int>(s.old_pos.size()) - 1);
  while (start > 0 && !same_place(s.old_pos[start - 1], s.pos[start - 1])) start--;
  glyph_place origin = p;
  if (before(s.old_pos[start], origin)) origin = s.old_pos[start];
  if (before(s.pos[start], origin)) origin = s.pos[start];
  clear_from(s, origin);
  for (int i = start; i < ar; i++) {
    if (s.text[i] == MY_NEWLINE) continue;
    const int y = s.pos[i].y;
    if (y >= s.lines_bottom) break;
    if (y >= s.text_area.top) draw_glyph(s, i);
  }
  s.text[ar] = MY_END;
  refresh();
}

/*=== display lines ===*/

int line_start(const notes_session &s, int i) {
  expect(i >= 0 && i < static_cast<int>(s.pos.size()));
  while (i > 0 && s.pos[i - 1].y == s.pos[i].y) i--;
  return i;
}

int top_line_start(const notes_session &s, int i) {
  if (i == 0) return 0;
  expect(i < static_cast<int>(s.pos.size()));
  while (i > 0 && s.pos[i].y > s.text_area.top) i--;
  return line_start(s, i);
}

void shift_lines(notes_session &s, int dy) {
  if (dy == 0) return;
  for (glyph_place &p : s.pos) p.y += dy;
}

void line_to_top(notes_session &s, int i) {
  const int first = line_start(s, i);
  shift_lines(s, s.text_area.top - s.pos[first].y);
}

void scroll_to_cursor(notes_session &s, uint16_t &anchor) {
  const int y = s.pos[notes_kept.cur].y;
  if (y >= s.lines_bottom) {
    const int lines = (y - s.lines_bottom) / s.line_hei + 1;
    shift_lines(s, -lines * s.line_hei);
    anchor = static_cast<uint16_t>(top_line_start(s, notes_kept.cur));
  } else if (y < s.text_area.top) {
    const int lines = (s.text_area.top - y + s.line_hei - 1) / s.line_hei;
    shift_lines(s, lines * s.line_hei);
    anchor = static_cast<uint16_t>(line_start(s, notes_kept.cur));
  }
}

void full_relayout(notes_session &s) {
  notes_kept_state &k = notes_kept;
  layout_text(s);
  if (k.pre_cur == 0 && s.keep_top != 0) k.pre_cur = s.keep_top;
  if (k.pre_cur != 0) {
    k.pre_cur = std::min(k.pre_cur, k.ar);
    line_to_top(s, k.pre_cur);
    k.pre_cur = static_cast<uint16_t>(line_start(s, k.pre_cur));
  }
  scroll_to_cursor(s, k.pre_cur);
  repaint_text(s, k.pre_cur);
  k.pre_cur = 0;
  s.keep_top = 0;
}

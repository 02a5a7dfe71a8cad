// The notes editor's text layout: the word wrap into the position table,
// display lines, the top line and scrolling the cursor into view. The wrap
// rule is the text boxes' own (wrap_layout), with words starting after a
// blank or a line break; the editor lays the whole text out on every edit,
// which for 60,000 glyphs is a fraction of a millisecond, and redraws only
// from the edited line on (redraw_from, paint.cpp). Nothing here draws but
// through the painting's calls.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include "editor/notes_state.h"
#include "model/expect.h"

namespace {

// Reading order of two screen places: by line, then along it.
bool before(glyph_place a, glyph_place b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }
bool same_place(glyph_place a, glyph_place b) { return a.x == b.x && a.y == b.y; }

void wrap_from_top(notes_session &s, int top) {
  const text_rect &a = s.text_area;
  wrap_layout(s.text, notes_kept.ar, a.left, top, a.right, s.line_hei, s.word_limit, word_start::after_blank_or_break,
              s.font, s.pos);
}

}   // namespace

/*=== word wrap ===*/

void layout_text(notes_session &s) {
  wrap_from_top(s, s.text_area.top);
  expect(static_cast<int>(s.pos.size()) == notes_kept.ar + 1);
}

redraw_span relayout_places(notes_session &s, int from, glyph_place p) {
  expect(from >= 0 && from <= notes_kept.ar && !s.pos.empty());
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
  return {start, origin};
}

void relayout_from(notes_session &s, int from, glyph_place p) {
  const redraw_span span = relayout_places(s, from, p);
  s.text[notes_kept.ar] = MY_END;
  redraw_from(s, span);
}

/*=== display lines ===*/

int line_start(const notes_session &s, int i) {
  expect(i >= 0 && i < static_cast<int>(s.pos.size()));
  while (i > 0 && s.pos[i - 1].y == s.pos[i].y) i--;
  return i;
}

int index_above(const position_table &pos, int i, glyph_place at, int line_hei) {
  int best = INT_MAX;
  while (i >= 0 && pos[i].y == at.y) i--;
  while (i >= 0 && pos[i].y == at.y - line_hei) {
    const int d = std::abs(pos[i].x - at.x);
    if (d >= best) break;
    best = d;
    i--;
  }
  return i + 1;
}

int index_below(const position_table &pos, int ar, int i, glyph_place at, int line_hei) {
  int best = INT_MAX;
  while (i <= ar && pos[i].y == at.y) i++;
  while (i <= ar && pos[i].y == at.y + line_hei) {
    const int d = std::abs(pos[i].x - at.x);
    if (d >= best) break;
    best = d;
    i++;
  }
  return i - 1;
}

int first_on_line(const position_table &pos, int i, int y) {
  while (i > 0 && pos[i].y == y) i--;
  return i == 0 && pos[0].y == y ? 0 : i + 1;
}

int last_on_line(const position_table &pos, int ar, int i, int y) {
  while (i <= ar && pos[i].y == y) i++;
  return i - 1;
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

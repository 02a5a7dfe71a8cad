// Word-wrapped text boxes: a long mytext text laid out glyph by glyph into a
// box in the current font, drawn from the start of the line that holds a given
// glyph, with arrows beside the box while text is hidden above or below.
// The layout and drawing pieces are shared with the scrolling text panes.
#include <algorithm>
#include "toolkit/textbox.h"

#include "bgi/graphics.h"
#include "model/colours.h"
#include "model/expect.h"
#include "toolkit/fills.h"
#include "toolkit/render.h"

/*=== metrics and cutting ===*/

wrap_metrics wrap_metrics_of(const glyph_record *font) {
  wrap_metrics m = {0, 0};
  for (int c = 0; c < FONT_GLYPHS; c++) {
    m.widest = std::max<int>(m.widest, font[c].width);
    m.height = std::max<int>(m.height, font[c].height);
  }
  return m;
}

int cut_wrapped_text(mytext *s, int maxlen) {
  int n = 0;
  while (n < maxlen && s[n] != MY_END && (s[n] <= MY_GREEK_LAST || s[n] == MY_NEWLINE)) n++;
  s[n] = MY_END;
  return n;
}

/*=== layout ===*/

namespace {

// A line break inside a moved word (possible only in the text boxes' walk,
// which does not stop at one) adds no width.
int glyph_width(const glyph_record *font, mytext c) { return c <= MY_GREEK_LAST ? font[c].width : 0; }

// Glyphs of the word that stand before index i, walking back to the previous
// blank (and, by the rule, line break); 0 when the word began the text.
int word_before(const mytext *s, int i, word_start rule) {
  int j = i - 1;
  while (j >= 0 && s[j] != MY_SPACE && (rule == word_start::after_blank || s[j] != MY_NEWLINE)) j--;
  return j < 0 ? 0 : i - 1 - j;
}

}   // namespace

void wrap_layout(const mytext *s, int n, int left, int top, int right, int line_height, int capacity, word_start rule,
                 const glyph_record *font, position_table &pos) {
  pos.assign(static_cast<size_t>(n) + 1, glyph_place{left, top});
  int x = left, y = top;
  for (int i = 0; i < n; i++) {
    const mytext c = s[i];
    if (c == MY_NEWLINE) {
      pos[i] = {x, y};
      x = left;
      y += line_height;
      continue;
    }
    int moved = 0;   // glyphs of this word carried over from the line above
    if (x + font[c].width > right - 2) {
      if (c != MY_SPACE) {
        moved = word_before(s, i, rule);
        if (moved + 1 > capacity) moved = 0;
      }
      x = left;
      y += line_height;
    }
    for (int k = i - moved; k <= i; k++) {
      pos[k] = {x, y};
      x += glyph_width(font, s[k]);
    }
  }
  pos[n] = {x, y};
}

/*=== drawing ===*/

void draw_wrapped(const mytext *s, int from, int n, const position_table &pos, int limit, const glyph_record *font,
                  const rgb_triple *fg, const rgb_triple *bg) {
  expect(n < static_cast<int>(pos.size()));
  for (int i = from; i < n; i++) {
    if (s[i] == MY_NEWLINE) continue;
    if (pos[i].y >= limit) break;
    _draw_glyph_blended(font[s[i]], pos[i].x, pos[i].y, *fg, *bg);
  }
}

/*=== hidden-text arrows ===*/

// Arrow lines of one pixel in the current colour, in the column m .. m + 9:
// a two-pixel shaft and a three-line head.
void hidden_text_arrow_up(int m, int tip) {
  line(m + 4, tip, m + 4, tip + 11);
  line(m + 5, tip, m + 5, tip + 11);
  for (int k = 0; k < 3; k++) {
    line(m, tip + 4 + k, m + 4, tip + k);
    line(m + 9, tip + 4 + k, m + 5, tip + k);
  }
}

void hidden_text_arrow_down(int m, int tip) {
  line(m + 4, tip - 10, m + 4, tip);
  line(m + 5, tip - 10, m + 5, tip);
  for (int k = 0; k < 3; k++) {
    line(m, tip - 6 + k, m + 4, tip - 2 + k);
    line(m + 9, tip - 6 + k, m + 5, tip - 2 + k);
  }
}

/*=== the boxes ===*/

namespace {

void show_wrapped(mytext *s, uint16_t first, int x1, int y1, int x2, int y2, int maxlen, const rgb_triple *fg,
                  const rgb_triple *bg, const rgb_triple *markbg) {
  const int X1 = x1 + 1, Y1 = y1 + 1, X2 = x2 - 1, Y2 = y2 - 1;
  const wrap_metrics m = wrap_metrics_of(gouv);
  _bareacls(X1, Y1, X2, Y2, bg);
  if (s[0] == MY_END || m.height <= 0 || m.widest <= 0) return;
  const int lines = (Y2 - Y1 + 1) / m.height;
  const int y_end = Y1 + lines * m.height;
  const int capacity = (X2 - X1) / m.widest;

  const int n = cut_wrapped_text(s, maxlen);
  if (n == 0) return;   // cut to nothing: an empty text, no arrow work
  int from = std::min<int>(first, n - 1);

  position_table pos;
  wrap_layout(s, n, X1, Y1, X2, m.height, capacity, word_start::after_blank, gouv, pos);
  if (from != 0) {
    while (from > 0 && pos[from].x != X1) from--;
    const int shift = pos[from].y - Y1;
    for (glyph_place &p : pos) p.y -= shift;
  }
  draw_wrapped(s, from, n, pos, y_end, gouv, fg, bg);

  if (!markbg) return;
  const int M = x2 + 6;
  setrgbcolor(dbblack);
  if (pos[0].y < Y1) hidden_text_arrow_up(M, y1);
  else _bareacls(M, y1, M + 9, y1 + 13, markbg);
  if (pos[n - 1].y >= y_end) {
    setrgbcolor(dbblack);
    hidden_text_arrow_down(M, y2 - 1);
  } else {
    _bareacls(M, y2 - 11, M + 9, y2 - 1, markbg);
  }
}

}   // namespace

void _txt_show(mytext *s, uint16_t first, short x1, short y1, short x2, short y2, uint16_t maxlen, const rgb_triple *fg,
               const rgb_triple *bg, const rgb_triple *markbg) {
  show_wrapped(s, first, x1, y1, x2, y2, maxlen, fg, bg, markbg);
}

// A negative maxlen leaves no room: the text is cut to nothing.
void _field_txt_show(mytext *s, short first, short x1, short y1, short x2, short y2, short maxlen, const rgb_triple *fg,
                     const rgb_triple *bg) {
  show_wrapped(s, static_cast<uint16_t>(first), x1, y1, x2, y2, std::max<int>(maxlen, 0), fg, bg, nullptr);
}

// Word-wrapped text boxes and the layout pieces the scrolling panes share
// (textbox.cpp).
#pragma once

#include <cstdint>
#include <vector>
#include "model/types.h"
#include "toolkit/fonts.h"

// A long mytext text wrapped into a box in gouv. The layout pieces are shared
// with the scrolling text panes (dialogs/panes.cpp).
struct glyph_place {
  int32_t x, y;
};   // top-left pixel of a glyph
// Entry i: where glyph i is drawn (a line break: where its line ended);
// entry n of an n-glyph text: just behind the last glyph.
typedef std::vector<glyph_place> position_table;

struct wrap_metrics {
  int widest, height;
};   // of glyphs 0..163, in pixels
wrap_metrics wrap_metrics_of(const glyph_record *font);
// Ends the text at the first 255, at index maxlen, or at the first code above
// 163 other than 200: writes 255 there and returns that index (the length).
int cut_wrapped_text(mytext *s, int maxlen);
// Where the back-walk over a word that crosses the right edge stops: the text
// boxes look back to the previous blank only, the panes also to a line break.
enum class word_start { after_blank, after_blank_or_break };
// Lays out glyphs 0..n-1 of s from (left, top): a glyph fits while x + width
// <= right - 2; a word that does not fit moves whole to the next line unless
// it began the text or is longer than `capacity` glyphs (then it is split).
// pos gets n + 1 entries.
void wrap_layout(const mytext *s, int n, int left, int top, int right, int line_height, int capacity, word_start rule,
                 const glyph_record *font, position_table &pos);
// Draws glyphs from..n-1 at their places, blended fg over bg; line breaks
// draw nothing and the first glyph at or below y = limit ends the drawing.
void draw_wrapped(const mytext *s, int from, int n, const position_table &pos, int limit, const glyph_record *font,
                  const rgb_triple *fg, const rgb_triple *bg);
// The marks of hidden text, one-pixel lines in the current colour in the
// column m .. m + 9: the up arrow spans rows tip .. tip + 11, the down arrow
// rows tip - 10 .. tip.
void hidden_text_arrow_up(int m, int tip);
void hidden_text_arrow_down(int m, int tip);

// The text (cut in place as above) inside the frame (x1, y1)-(x2, y2), from
// the start of the line that holds glyph `first`; no refresh. _txt_show also
// marks hidden text with arrows in the column x2 + 6 .. x2 + 15, wiping an
// unused arrow place with markbg.
void _txt_show(mytext *s, uint16_t first, short x1, short y1, short x2, short y2, uint16_t maxlen, const rgb_triple *fg,
               const rgb_triple *bg, const rgb_triple *markbg);
void _field_txt_show(mytext *s, short first, short x1, short y1, short x2, short y2, short maxlen, const rgb_triple *fg,
                     const rgb_triple *bg);

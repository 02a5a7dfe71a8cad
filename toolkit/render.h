// Text renderers: one line of mytext in a font slot, and C strings in slot 0
// or 1 (render.cpp).
#pragma once

#include <cstdint>
#include "model/types.h"
#include "toolkit/fonts.h"

// None of them clips. mytext renderers stop at the first code above 163 and
// never refresh; the _outdarun_ limits are exclusive (x + width <= xmax),
// the _outmystr_ ones inclusive (x + width - 1 <= xmax). Pixels are blended
// fg over bg by their coverage. Those with a font argument point gouv at it
// for the call; the others draw in gouv as they find it (first arg unread).
void _outdarun_col(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax);   // chxr over bkxr
void _outdarun_colxr(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax, const rgb_triple *fg,
                     const rgb_triple *bg);
void _outdarun_center_col(int font, const mytext *s, uint16_t x1, uint16_t y, uint16_t x2);
void _outdarun_colsel(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax);   // on a slxr line
void _outmystr_col(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax, const rgb_triple *fg,
                   const rgb_triple *bg);
// Centred in the box: 0 nothing drawn (box too small or empty text),
// 1 a glyph was cut off at x2, 2 the whole line was drawn.
int _outmystr_center_col(int font, const mytext *s, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                         const rgb_triple *fg, const rgb_triple *bg);
// rgb over what is on the screen; coverage below threshold (0..255) counts as none.
void _outmystr_col_transp(int font, const mytext *s, uint16_t x, uint16_t y, uint16_t xmax, const rgb_triple *rgb,
                          short threshold);
// Draws glyph g with its top-left at (left, top), each pixel fg over bg by its
// coverage (the low byte); transparent pixels (0) are left alone; no refresh.
// Every renderer, text box and field draws its glyphs through this.
void _draw_glyph_blended(const glyph_record &g, int left, int top, const rgb_triple &fg, const rgb_triple &bg);

// C-string renderers: ASCII (greek 0) or Greek spelled in Latin letters, a
// vowel followed by an apostrophe taking its accent; they wrap at info's
// right edge and stop at its bottom, returning 0 there or for an empty text,
// otherwise the top of the last line. Slot 0 (souv, lines 18) or slot 1
// (nouv, lines 26). A leading underscore means no refresh.
int outsouv(int x, int y, const char *text, int greek);   // the font's own colours
int outnoto(int x, int y, const char *text, int greek);
int outnoto_big(int x, int y, const char *text, int greek, int sx, int sy);   // magnified; returns 1
int outnoto_sma(int x, int y, const char *text, int greek);   // half size; returns 1
int outnoto_col(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg);
int outsouv_col(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg);
int _outnoto_col(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg);
int _outsouv_col(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg);
// Each glyph on a whole line cell in sel.
int outnoto_colsel(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg,
                   const rgb_triple *sel);
int outsouv_colsel(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg,
                   const rgb_triple *sel);
int _outnoto_colsel(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg,
                    const rgb_triple *sel);
int _outsouv_colsel(int x, int y, const char *text, int greek, const rgb_triple *fg, const rgb_triple *bg,
                    const rgb_triple *sel);

// The one-line number fields `num_input` / `qnum_input`: the field engine
// with digits only and, by mode, a leading minus and one decimal comma; keys
// always through the US table; a warning box for a box too narrow.
#include <algorithm>
#include <cstring>
#include "dialogs/field_engine.h"
#include "model/program.h"

namespace {

/*=== constants ===*/
constexpr int INSERT_CURSOR = 4099;   // extended palette entry; the overwrite cursor's is the next
constexpr int DIGIT_FIRST = MY_DIGIT0, DIGIT_LAST = MY_DIGIT0 + 9;   // mytext 0..9

bool is_digit(int g) { return g >= DIGIT_FIRST && g <= DIGIT_LAST; }

// The width warning is given once for a box; another box arms it again.
// Each function keeps its own memory for the whole run.
struct width_warning {
  int warned = 0;
  int xl1 = 0, yt1 = 0, xr1 = 0, yb1 = 0;   // the box last seen
};
width_warning num_warning, qnum_warning;

int number_field(mytext *text, int x1, int y1, int x2, int y2, int maxlen, int mode, bool leaves,
                 width_warning &warning) {
  field_engine e;
  const int avg = field_measure(e, DIGIT_FIRST, DIGIT_LAST);
  if (y2 - y1 + 1 < e.maxh) return -1;

  if (x1 != warning.xl1 || y1 != warning.yt1 || x2 != warning.xr1 || y2 != warning.yb1) {
    warning = {0, x1, y1, x2, y2};
  }
  if (avg * maxlen * 9 / 10 > x2 - x1 + 1 && !warning.warned) {
    warning.warned = 1;
    information(msg::number_field_narrow, nullptr, nullptr);
  }

  if (!field_start(e, text, x1, y1, x2, y2, maxlen, leaves, INSERT_CURSOR)) return 0;
  e.number = true, e.mode = mode;

  // Keep the glyphs up to the first one the mode does not accept at its place.
  int n = 0;
  bool comma = false;
  while (n < maxlen && text[n] != MY_END) {
    if (!number_accepts(mode, text[n], n, n > 0 ? text[n - 1] : mytext{MY_END}, comma)) break;
    comma = comma || text[n] == MY_COMMA;
    n++;
  }
  text[n] = MY_END;
  e.length = n;
  field_layout_tail(e, 0);
  field_draw_from(e, 0);
  refresh();
  return field_run(e);
}

}   // namespace

/*=== the digit filter ===*/

bool number_accepts(int mode, int g, int place, mytext before, bool comma_elsewhere) {
  if (mode < 0 || mode > 3) return false;
  if (is_digit(g)) return true;
  if (g == MY_MINUS) return mode >= 2 && place == 0;
  if (g == MY_COMMA) return mode == 3 && place != 0 && !comma_elsewhere && before != MY_MINUS;
  return false;
}

void number_leading_comma(field_engine &e) {
  if (e.length == 0 || e.text[0] != MY_COMMA) return;
  // The buffer holds maxlen glyphs and the 255: a full text gives up its last
  // glyph for the 0, so nothing is ever written past the buffer.
  const int keep = std::min(e.length, e.maxlen - 1);
  memmove(e.text + 1, e.text, static_cast<size_t>(keep));
  e.text[0] = DIGIT_FIRST;
  e.length = keep + 1;
  e.text[e.length] = MY_END;
  field_hide_cursor(e);
  field_layout_full(e);   // cuts what no longer fits before x2 - 2
}

/*=== num_input ===*/

int num_input(mytext *text, int x1, int y1, int x2, int y2, int maxlen, int mode) {
  return number_field(text, x1, y1, x2, y2, maxlen, mode, false, num_warning);
}

int qnum_input(mytext *text, int x1, int y1, int x2, int y2, int maxlen, int mode) {
  return number_field(text, x1, y1, x2, y2, maxlen, mode, true, qnum_warning);
}

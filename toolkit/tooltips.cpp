// Hover tooltips: one small yellow box with a red frame and black text in font
// slot 9, drawn over the screen after saving what it covers.
#include <cstdlib>
#include <cstring>
#include "toolkit/tooltips.h"

#include "bgi/graphics.h"
#include "model/colours.h"
#include "model/program.h"
#include "model/text.h"
#include "toolkit/fonts.h"
#include "toolkit/render.h"
#include "toolkit/ui_state.h"

void *mem_small = nullptr;
uint16_t hdhlpxt, hdhlpyt;

namespace {
constexpr int TIP_FONT = 9;   // sarial
constexpr int TIP_H = 16;   // box height in pixels
}   // namespace

void show_help(const char *text, uint16_t x, uint16_t y, uint16_t *xout, uint16_t *yout) {
  if (mem_small) {   // a second tooltip drops the first one's save; the first stays drawn
    free(mem_small);
    mem_small = nullptr;
  }
  // The text may be str1024 itself: take a bounded copy there, then convert
  // through a local buffer and put the glyphs back into str1024.
  if (text != str1024) {
    size_t n = strnlen(text, sizeof str1024 - 1);
    memmove(str1024, text, n);
    str1024[n] = 0;
  }
  mytext glyphs[sizeof str1024];
  normtext_tomy(static_cast<const char *>(str1024), glyphs);
  memcpy(str1024, glyphs, sizeof str1024);

  uint16_t W = 4;
  for (const mytext *g = glyphs; *g != MY_END; g++)
    if (*g <= MY_GREEK_LAST) W = static_cast<uint16_t>(W + sarial[*g].width);

  if (x + W >= info.right) x = static_cast<uint16_t>(x > W ? x - W : info.left + 1);
  if (y + TIP_H - 1 > info.bottom) return;   // no room below: no tooltip
  *xout = x;
  *yout = y;

  const int R = x + W - 1, B = y + TIP_H - 1;
  mem_small = malloc(imagesize(x, y, R, B));
  if (!mem_small) return;
  getimage(x, y, R, B, mem_small);

  setrgbcolor(dbred);
  rectangle(x, y, R, B);
  setrgbcolor(dbhelpcol);
  for (int row = y + 1; row <= B - 1; row++)
    for (int col = x + 1; col <= R - 1; col++) _putpixel(col, row);
  const rgb_triple black = {0, 0, 0}, yellow = {255, 255, 0};
  _outmystr_center_col(TIP_FONT, glyphs, static_cast<uint16_t>(x + 1), static_cast<uint16_t>(y + 1),
                       static_cast<uint16_t>(R - 1), static_cast<uint16_t>(B), &black, &yellow);
  refresh();
}

void hide_help(uint16_t x, uint16_t y) {
  if (!mem_small) return;
  putimage(x, y, mem_small, COPY_PUT);
  refresh();
  free(mem_small);
  mem_small = nullptr;
}

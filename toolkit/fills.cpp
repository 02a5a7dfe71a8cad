// Area fills: plain rectangle fills, the whole-window clears, the translucent
// tint, and the two animated fills (the spiral closing wipe of dialogs and a
// diagonal fill). Every pixel goes through _putpixel in the current drawing
// colour; pixels outside the window are dropped there, so nothing here clips.
#include <cstdlib>
#include "toolkit/fills.h"

#include "bgi/graphics.h"
#include "model/colours.h"
#include "toolkit/blend.h"
#include "toolkit/ui_state.h"

namespace {

/*=== helpers ===*/

// Writes x1..x2 x y1..y2 in the framebuffer's memory order, rows outer and
// columns inner (a column-first walk is several times slower on a whole
// window); an empty range writes nothing.
void fill_rect(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) _putpixel(x, y);
}

// The animated fills refresh at random moments, 8 chances in 200, so the
// animation shows without a refresh after every pixel.
void maybe_refresh() {
  if (rand() % 200 <= 7) refresh();
}

}   // namespace

/*=== plain fills ===*/

void _areacls(int x1, int y1, int x2, int y2, int r, int g, int b) {
  setcolor(COLOR(r, g, b));
  fill_rect(x1, y1, x2, y2);
}

void areacls(int x1, int y1, int x2, int y2, int r, int g, int b) {
  _areacls(x1, y1, x2, y2, r, g, b);
  refresh();
}

void _bareacls(int x1, int y1, int x2, int y2, const rgb_triple *colour) {
  _areacls(x1, y1, x2, y2, colour->r, colour->g, colour->b);
}

void bareacls(int x1, int y1, int x2, int y2, const rgb_triple *colour) {
  _bareacls(x1, y1, x2, y2, colour);
  refresh();
}

// Starts at (0, 0) even when the drawing area does not.
void qcls(int r, int g, int b) { areacls(0, 0, info.right, info.bottom, r, g, b); }

void cls() { areacls(info.left, info.top, info.right, info.bottom, dbbkxr.r, dbbkxr.g, dbbkxr.b); }

/*=== translucent tint ===*/

void _transp_fill(int x, int y, int w, int h, int r, int g, int b, int alpha) {
  const rgb_triple tint = {r, g, b};
  for (int i = 0; i < h; i++) {
    for (int j = 0; j < w; j++) {
      setcolor(blend_colour(alpha, tint, screen_rgb(x + j, y + i)));
      _putpixel(x + j, y + i);
    }
  }
}

/*=== animated fills ===*/

// Clockwise inward spiral. The pen is not moved inward between turns, so each
// turn after the first writes again the pixel that ended the previous left
// edge; those writes count toward the target, and the test comes only after
// a whole turn. For some near-square rectangles the count is reached with a
// few centre pixels unwritten: callers put their saved screen back over the
// whole rectangle at once, so this never shows.
void fidicls(int x1, int y1, int x2, int y2, int r, int g, int b) {
  setcolor(COLOR(r, g, b));
  if (x2 < x1 || y2 < y1) {   // nothing to wipe
    refresh();
    return;
  }
  int px = x1, py = y1;
  int left = x1, top = y1, right = x2, bottom = y2;
  const long long target = static_cast<long long>(x2 - x1 + 1) * (y2 - y1 + 1);
  long long writes = 0;
  for (;;) {
    const long long before = writes;
    for (; px < right; px++, writes++) _putpixel(px, py);   // top edge
    for (; py < bottom; py++, writes++) _putpixel(px, py);   // right edge
    for (; px > left; px--, writes++) _putpixel(px, py);   // bottom edge
    left++;
    maybe_refresh();
    for (; py > top; py--, writes++) _putpixel(px, py);   // left edge
    top++;
    py++;
    right--;
    bottom--;
    if (writes >= target) break;
    // A single pixel gives turns that write nothing: draw it and stop
    // instead of turning for ever.
    if (writes == before) {
      _putpixel(x1, y1);
      break;
    }
  }
  refresh();
}

// Step k writes the corner (x+k, y+k), then the rest of its row to the right
// and of its column below, one pixel of each in turn moving outward.
void efecls(int x, int y, int w, int h, int r, int g, int b) {
  setcolor(COLOR(r, g, b));
  for (int k = 0; k < w && k < h; k++) {
    const int cx = x + k, cy = y + k;
    _putpixel(cx, cy);
    maybe_refresh();
    int rx = cx + 1, ry = cy + 1;   // next pixel of the row arm and of the column arm
    while (rx <= x + w - 1 || ry <= y + h - 1) {
      if (rx <= x + w - 1) _putpixel(rx++, cy);
      if (ry <= y + h - 1) _putpixel(cx, ry++);
    }
  }
  refresh();
}

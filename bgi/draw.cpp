// Pixels, lines and rectangles on the current window's framebuffer.
#include <utility>
#include "internal.h"

using bgi::cur;

/*=== pixels ===*/

void putpixel(int x, int y, int color) {
  if (bgi::inside(x, y)) cur.pixels[static_cast<size_t>(y) * cur.width + x] = bgi_argb(color);
}

unsigned int getpixel(int x, int y) {
  return bgi::inside(x, y) ? cur.pixels[static_cast<size_t>(y) * cur.width + x] : 0;
}

/*=== lines and rectangles ===*/

void line(int x1, int y1, int x2, int y2) {
  // Always walk from the left (or, for vertical lines, the upper) end, so the
  // same pixels are drawn whichever end the caller names first.
  if (x1 > x2 || (x1 == x2 && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  long long dx = static_cast<long long>(x2) - x1, dy = static_cast<long long>(y2) - y1;
  long long adx = dx, ady = dy < 0 ? -dy : dy;
  int sy = dy < 0 ? -1 : 1;
  long long err = adx - ady;
  long long x = x1, y = y1;
  for (;;) {
    _putpixel(static_cast<int>(x), static_cast<int>(y));
    if (x == x2 && y == y2) break;
    long long e2 = 2 * err;
    if (e2 > -ady) {
      err -= ady;
      x++;
    }
    if (e2 < adx) {
      err += adx;
      y += sy;
    }
  }
}

void rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  line(left, top, right, top);
  line(left, bottom, right, bottom);
  line(left, top, left, bottom);
  line(right, top, right, bottom);
}

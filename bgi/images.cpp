// Saving and restoring screen areas, and making BMP files of them.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>
#include "internal.h"

using bgi::cur;

namespace {

// An inclusive rectangle with its corners in order.
struct rect {
  int left, top, right, bottom;
};

// Callers may pass any two opposite corners, since each axis is swapped on its own: (9, 2, 3, 7)
// becomes left 3, top 2, right 9, bottom 7.
rect ordered(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return {left, top, right, bottom};
}

// Both edges count, hence the + 1: columns 10 to 12 are 3 pixels. Widening before the subtraction
// keeps far-apart int corners from overflowing.
long long rect_width(const rect &r) { return static_cast<long long>(r.right) - r.left + 1; }
long long rect_height(const rect &r) { return static_cast<long long>(r.bottom) - r.top + 1; }

// The operators work on the colour bits alone and force alpha to opaque; XOR of two opaque pixels
// would otherwise leave alpha 0. NOT_PUT ignores dst, and an unknown op acts as a plain copy,
// keeping the alpha of src.
uint32_t combine(uint32_t dst, uint32_t src, int op) {
  switch (op) {
    case XOR_PUT: return 0xFF000000u | ((dst ^ src) & 0x00FFFFFFu);
    case OR_PUT: return 0xFF000000u | ((dst | src) & 0x00FFFFFFu);
    case AND_PUT: return 0xFF000000u | ((dst & src) & 0x00FFFFFFu);
    case NOT_PUT: return 0xFF000000u | (~src & 0x00FFFFFFu);
    default: return src;
  }
}

// Lowest byte first, whatever the host's byte order: 54 in 4 bytes gives 54, 0, 0, 0.
void put_le(std::vector<unsigned char> &out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}   // namespace

/*=== screen areas ===*/

unsigned int imagesize(int left, int top, int right, int bottom) {
  rect r = ordered(left, top, right, bottom);
  // The 2 extra words hold the width and height that getimage writes ahead of the pixels: a 10 by
  // 10 area needs (100 + 2) * 4 = 408 bytes.
  return static_cast<unsigned int>((rect_width(r) * rect_height(r) + 2) * 4);
}

// Pixels of the rectangle that lie outside the window are stored as 0.
void getimage(int left, int top, int right, int bottom, void *bitmap) {
  if (!bitmap) return;
  rect r = ordered(left, top, right, bottom);
  auto w = static_cast<uint32_t>(rect_width(r)), h = static_cast<uint32_t>(rect_height(r));
  auto *words = static_cast<uint32_t *>(bitmap);
  words[0] = w;
  words[1] = h;
  uint32_t *out = words + 2;
  // Only the part inside the window is copied below, so the rest must be zeroed first. An area
  // wholly outside still yields a valid header and zeros.
  std::fill(out, out + static_cast<size_t>(w) * h, 0u);
  int x0 = std::max(r.left, 0), x1 = std::min(r.right, cur.width - 1);
  int y0 = std::max(r.top, 0), y1 = std::min(r.bottom, cur.height - 1);
  if (x0 > x1 || y0 > y1) return;
  // Rows in the bitmap are w apart, those in the window cur.width apart. With left = -5, x0 is 0
  // and each copy starts at column 5 of its bitmap row.
  for (int y = y0; y <= y1; y++)
    memcpy(out + static_cast<size_t>(y - r.top) * w + (x0 - r.left),
           cur.pixels + static_cast<size_t>(y) * cur.width + x0, static_cast<size_t>(x1 - x0 + 1) * 4);
}

// Pixels that would land outside the window are dropped.
void putimage(int left, int top, void *bitmap, int op) {
  if (!bitmap || !cur.pixels) return;
  const auto *words = static_cast<const uint32_t *>(bitmap);
  long long w = words[0], h = words[1];
  const uint32_t *in = words + 2;
  long long x0 = std::max<long long>(left, 0), x1 = std::min<long long>(left + w - 1, cur.width - 1);
  long long y0 = std::max<long long>(top, 0), y1 = std::min<long long>(top + h - 1, cur.height - 1);
  // A negative span would turn into a huge size_t in memmove. An empty range of rows needs no
  // test, as the loop then never runs.
  if (x0 > x1) return;
  for (long long y = y0; y <= y1; y++) {
    const uint32_t *src = in + (y - top) * w + (x0 - left);
    uint32_t *dst = cur.pixels + y * cur.width + x0;
    if (op == COPY_PUT) {
      memmove(dst, src, static_cast<size_t>(x1 - x0 + 1) * 4);
    } else {
      for (long long i = 0; i <= x1 - x0; i++) dst[i] = combine(dst[i], src[i], op);
    }
  }
}

/*=== BMP files ===*/

// A 24-bit BMP, rows from the bottom, each padded to 4 bytes; pixels outside
// the window are black.
std::vector<unsigned char> imagefile_bytes(int left, int top, int right, int bottom) {
  std::vector<unsigned char> out;
  if (!cur.pixels) return out;
  rect r = ordered(left, top, right, bottom);
  long long w = rect_width(r), h = rect_height(r);
  // Rounds up to a multiple of 4: 5 pixels are 15 bytes, stored as 16.
  long long row = (w * 3 + 3) / 4 * 4;
  long long data = row * h;
  // Checked before reserving, so that the file size, 54 bytes more, still fits its 32-bit field.
  if (data > 0x7FFF0000LL) return out;
  out.reserve(static_cast<size_t>(54 + data));
  out.push_back('B');
  out.push_back('M');
  put_le(out, static_cast<uint32_t>(54 + data), 4);   // file size
  put_le(out, 0, 4);   // reserved
  put_le(out, 54, 4);   // offset of the pixels
  put_le(out, 40, 4);   // BITMAPINFOHEADER
  put_le(out, static_cast<uint32_t>(w), 4);
  put_le(out, static_cast<uint32_t>(h), 4);   // positive: bottom-up
  put_le(out, 1, 2);   // planes
  put_le(out, 24, 2);   // bits a pixel
  put_le(out, 0, 4);   // no compression
  put_le(out, static_cast<uint32_t>(data), 4);
  put_le(out, 2835, 4);   // 72 dpi
  put_le(out, 2835, 4);
  put_le(out, 0, 4);
  put_le(out, 0, 4);
  // The counters are wider than int so that stepping past an edge at INT_MIN or INT_MAX cannot
  // overflow and the loops end.
  for (long long y = r.bottom; y >= r.top; y--) {
    size_t start = out.size();
    for (long long x = r.left; x <= r.right; x++) {
      // BMP wants blue, green, red: 0xFF112233 is written as 0x33, 0x22, 0x11, and alpha is left
      // out.
      uint32_t p = getpixel(static_cast<int>(x), static_cast<int>(y));
      out.push_back(static_cast<unsigned char>(p));
      out.push_back(static_cast<unsigned char>(p >> 8));
      out.push_back(static_cast<unsigned char>(p >> 16));
    }
    while (out.size() - start < static_cast<size_t>(row)) out.push_back(0);
  }
  return out;
}

// Screen areas saved and put back (clipped at the window's edges, also when
// source and destination overlap) and BMP pictures read back.
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>
#include "support/harness.h"

namespace {

constexpr int W = 40, H = 30;

class Images : public ::testing::Test {
 protected:
  void SetUp() override {
    th::open_window(W, H);
    th::fill_pattern();
  }
  void TearDown() override { th::close_window(); }
};

std::vector<uint32_t> grab(int left, int top, int right, int bottom) {
  std::vector<uint32_t> buf(imagesize(left, top, right, bottom) / 4, 0xDEADBEEFu);
  getimage(left, top, right, bottom, buf.data());
  return buf;
}

/*=== imagesize, getimage, putimage ===*/

TEST(ImageSize, IsTwoHeaderWordsAndOneWordAPixelOfTheInclusiveRectangle) {
  struct Case {
    int l, t, r, b;
    unsigned size;
  };
  const Case cases[] = {
      {5, 5, 5, 5, 12},
      {0, 0, 9, 9, 408},
      {10, 20, 409, 319, (400 * 300 + 2) * 4},
      {-3, -3, 2, 0, (6 * 4 + 2) * 4},
  };
  for (const Case &c : cases) EXPECT_EQ(imagesize(c.l, c.t, c.r, c.b), c.size) << c.l << "," << c.t;
}

TEST_F(Images, GetimageHoldsWidthHeightAndRowsFromTheTop) {
  auto buf = grab(3, 4, 7, 6);
  ASSERT_EQ(buf.size(), 5u * 3 + 2);
  EXPECT_EQ(buf[0], 5u);
  EXPECT_EQ(buf[1], 3u);
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 5; x++) EXPECT_EQ(buf[2 + y * 5 + x], getpixel(3 + x, 4 + y));
}

TEST_F(Images, SaveThenRestoreBringsTheScreenBack) {
  const auto before = th::snapshot();
  auto saved = grab(5, 5, 24, 19);
  setcolor(RED);
  for (int x = 0; x < W; x++)
    for (int y = 0; y < H; y++) _putpixel(x, y);
  putimage(5, 5, saved.data(), COPY_PUT);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      bool in = x >= 5 && x <= 24 && y >= 5 && y <= 19;
      ASSERT_EQ(getpixel(x, y), in ? before[y * W + x] : bgi_argb(RED)) << x << "," << y;
    }
}

// Rectangles reaching past each edge of the window: what lies outside reads
// as 0, and putting the block back writes only what lies inside.
TEST_F(Images, AreasPartlyOutsideTheWindowAreClipped) {
  struct Case {
    int l, t, r, b;
  };
  const Case cases[] = {
      {-5, 3, 4, 8},   // past the left edge
      {35, 3, 44, 8},   // past the right edge
      {10, -6, 14, 2},   // past the top
      {10, 27, 14, 33},   // past the bottom
      {-10, -10, W + 9, H + 9},   // all around
      {50, 50, 60, 60},   // wholly outside
      {-20, -20, -1, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.l << "," << c.t << " - " << c.r << "," << c.b);
    const auto screen = th::snapshot();
    auto buf = grab(c.l, c.t, c.r, c.b);
    int bw = c.r - c.l + 1, bh = c.b - c.t + 1;
    ASSERT_EQ(buf[0], static_cast<uint32_t>(bw));
    ASSERT_EQ(buf[1], static_cast<uint32_t>(bh));
    for (int y = 0; y < bh; y++)
      for (int x = 0; x < bw; x++) {
        int sx = c.l + x, sy = c.t + y;
        bool in = sx >= 0 && sx < W && sy >= 0 && sy < H;
        ASSERT_EQ(buf[2 + y * bw + x], in ? screen[sy * W + sx] : 0u) << sx << "," << sy;
      }
    // A block of one colour put at the same place.
    for (size_t i = 2; i < buf.size(); i++) buf[i] = 0xFF123456u;
    putimage(c.l, c.t, buf.data(), COPY_PUT);
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        bool in = x >= c.l && x <= c.r && y >= c.t && y <= c.b;
        ASSERT_EQ(getpixel(x, y), in ? 0xFF123456u : screen[y * W + x]) << x << "," << y;
      }
    th::fill_pattern();
  }
}

TEST_F(Images, OverlappingSourceAndDestinationMoveTheArea) {
  struct Case {
    int dx, dy;
  };
  const Case cases[] = {{3, 2}, {-3, -2}, {0, 1}, {1, 0}, {-2, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "shift " << c.dx << "," << c.dy);
    th::fill_pattern();
    const auto screen = th::snapshot();
    auto buf = grab(10, 10, 25, 20);
    putimage(10 + c.dx, 10 + c.dy, buf.data(), COPY_PUT);
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        int sx = x - c.dx, sy = y - c.dy;
        bool moved = sx >= 10 && sx <= 25 && sy >= 10 && sy <= 20;
        ASSERT_EQ(getpixel(x, y), moved ? screen[sy * W + sx] : screen[y * W + x]) << x << "," << y;
      }
  }
}

TEST_F(Images, AnIconBufferIsPutAsItStands) {
  // The .ico layout: width, height, then ARGB rows; transparent words too.
  uint32_t icon[2 + 3 * 2] = {3, 2, 0xFFFF0000u, 0x00000000u, 0xFF00FF00u, 0x80112233u, 0xFFFFFFFFu, 0xFF0000FFu};
  putimage(W - 2, H - 2, icon, COPY_PUT);   // the last column falls outside
  EXPECT_EQ(getpixel(W - 2, H - 2), 0xFFFF0000u);
  EXPECT_EQ(getpixel(W - 1, H - 2), 0x00000000u);
  EXPECT_EQ(getpixel(W - 2, H - 1), 0x80112233u);
  EXPECT_EQ(getpixel(W - 1, H - 1), 0xFFFFFFFFu);
  putimage(0, 0, nullptr, COPY_PUT);   // nothing to put: no effect
}

/*=== BMP files ===*/

struct bmp {
  bool ok = false;
  int width = 0, height = 0, bits = 0;
  std::vector<uint32_t> rgb;   // rows from the top
};

uint32_t le(const std::vector<unsigned char> &d, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = v << 8 | d[at + i];
  return v;
}

// Reads a bottom-up 24-bit BMP, checking its headers against its size.
bmp read_bmp(const std::vector<unsigned char> &d) {
  bmp b;
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return b;
  if (le(d, 2, 4) != d.size() || le(d, 14, 4) != 40 || le(d, 26, 2) != 1 || le(d, 30, 4) != 0) return b;
  b.width = static_cast<int>(le(d, 18, 4));
  b.height = static_cast<int>(le(d, 22, 4));
  b.bits = static_cast<int>(le(d, 28, 2));
  size_t off = le(d, 10, 4), row = (static_cast<size_t>(b.width) * 3 + 3) / 4 * 4;
  if (b.bits != 24 || b.height <= 0 || off + row * b.height != d.size()) return b;
  for (int y = 0; y < b.height; y++)
    for (int x = 0; x < b.width; x++) {
      size_t p = off + (b.height - 1 - y) * row + x * 3;
      b.rgb.push_back(static_cast<uint32_t>(d[p + 2] << 16 | d[p + 1] << 8 | d[p]));
    }
  b.ok = true;
  return b;
}

TEST_F(Images, TheRectangleAsA24BitBmp) {
  struct Case {
    int l, t, r, b;
  };
  const Case cases[] = {
      {0, 0, W - 1, H - 1},   // the whole window
      {3, 2, 7, 9},   // odd width: rows padded to 4 bytes
      {-2, 25, 5, 34},   // partly outside: black there
      {5, 5, 5, 5},         {7, 9, 3, 2},   // corners in any order
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.l << "," << c.t << " - " << c.r << "," << c.b);
    const bmp b = read_bmp(imagefile_bytes(c.l, c.t, c.r, c.b));
    ASSERT_TRUE(b.ok);
    const int left = std::min(c.l, c.r), top = std::min(c.t, c.b);
    ASSERT_EQ(b.width, std::abs(c.r - c.l) + 1);
    ASSERT_EQ(b.height, std::abs(c.b - c.t) + 1);
    for (int y = 0; y < b.height; y++)
      for (int x = 0; x < b.width; x++)
        ASSERT_EQ(b.rgb[y * b.width + x], getpixel(left + x, top + y) & 0xFFFFFFu) << x << "," << y;
  }
}

TEST_F(Images, NoPictureWithoutAWindowOrPast2Gb) {
  EXPECT_TRUE(imagefile_bytes(0, 0, 40000, 20000).empty()) << "2.4 GB of pixels";
  th::close_window();
  EXPECT_TRUE(imagefile_bytes(0, 0, 9, 9).empty());
  th::open_window(W, H);
}

}   // namespace

// Colours, the extended palette, pixels, lines and rectangles, read back
// from the framebuffer.
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include "support/harness.h"

namespace {

// Every in-window coordinate below is chosen to fit this size; the furthest are x = 50 and y = 45,
// so a larger case needs a larger window.
constexpr int W = 64, H = 48;

// Each TEST_F gets its own window, so no pixels carry over between tests. The palette test uses
// plain TEST because it must run code before a window opens.
class Drawing : public ::testing::Test {
 protected:
  void SetUp() override { th::open_window(W, H); }
  void TearDown() override { th::close_window(); }
};

// Matches the full value, alpha included, so callers pass what bgi_argb returns. A set of
// coordinates lets two drawings be compared regardless of the order in which their pixels were
// drawn.
std::set<std::pair<int, int>> lit_pixels(uint32_t argb) {
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++)
      if (getpixel(x, y) == argb) lit.insert({x, y});
  return lit;
}

/*=== colours ===*/

TEST(Palette, EntriesSetBeforeAnyWindowAreUsedByItsDrawing) {
  // A window left open by an earlier test would defeat the purpose here, so the test stops at
  // once.
  ASSERT_EQ(getcurrentwindow(), -1);
  setrgbpalette(0, 1, 2, 3);
  setrgbpalette(5100, 300, -20, 200);   // components clamped to 0..255
  th::open_window(W, H);
  setrgbcolor(5100);
  _putpixel(1, 1);
  setrgbcolor(0);
  _putpixel(2, 1);
  // 300 becomes 255 (FF), -20 becomes 0 and 200 stays C8, under an opaque alpha.
  EXPECT_EQ(getpixel(1, 1), 0xFFFF00C8u);
  EXPECT_EQ(getpixel(2, 1), 0xFF010203u);
  // Entries outside the palette change nothing, neither the entry nor the colour.
  setrgbpalette(BGI_PALETTE_SIZE, 9, 9, 9);
  setrgbpalette(-1, 9, 9, 9);
  setrgbcolor(BGI_PALETTE_SIZE);
  setrgbcolor(-1);
  // Entry 0 is still the current colour, so the pixel repeats (1, 2, 3) if all four calls were
  // ignored.
  _putpixel(3, 1);
  EXPECT_EQ(getpixel(3, 1), 0xFF010203u);
  th::close_window();
}

TEST_F(Drawing, StandardColoursHaveTheEgaValues) {
  const uint32_t ega[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                            0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // The colour number doubles as the column, giving each of the 16 colours its own pixel.
  for (int c = BLACK; c <= WHITE; c++) {
    putpixel(c, 0, WHITE);   // make black visible as a change
    putpixel(c, 0, c);
    EXPECT_EQ(getpixel(c, 0) & 0xFFFFFFu, ega[c]) << "colour " << c;
  }
}

TEST_F(Drawing, ComponentColoursAreClampedAndNeverAStandardIndex) {
  struct Case {
    int r, g, b;
    uint32_t rgb;
  };
  const Case cases[] = {
      {0, 0, 0, 0x000000},   // black by components is not index 0 ...
      {0, 0, 15, 0x00000F},   // ... and (0, 0, 15) is not WHITE
      {-5, 300, 128, 0x00FF80}, {255, 255, 255, 0xFFFFFF}, {INT_MIN, INT_MAX, 7, 0x00FF07},
  };
  int x = 0;
  for (const Case &c : cases) {
    int colour = COLOR(c.r, c.g, c.b);
    // Plain packing would turn (0, 0, 15) into 15, which is WHITE's index; staying above WHITE
    // keeps the two kinds of colour apart.
    EXPECT_GT(colour, WHITE) << c.r << "," << c.g << "," << c.b;
    setcolor(colour);
    EXPECT_EQ(getcolor(), colour);
    _putpixel(x, 0);
    EXPECT_EQ(getpixel(x, 0) & 0xFFFFFFu, c.rgb) << c.r << "," << c.g << "," << c.b;
    x++;
  }
}

TEST_F(Drawing, CurrentColourStaysUntilChanged) {
  setcolor(COLOR(10, 20, 30));
  putpixel(0, 0, YELLOW);   // a one-off colour does not replace the current one
  line(0, 5, 3, 5);
  rectangle(10, 10, 12, 12);
  EXPECT_EQ(getpixel(0, 0), bgi_argb(YELLOW));
  EXPECT_EQ(getpixel(3, 5), 0xFF0A141Eu);
  EXPECT_EQ(getpixel(12, 11), 0xFF0A141Eu);
  EXPECT_EQ(getcolor(), COLOR(10, 20, 30));
}

/*=== pixels ===*/

TEST_F(Drawing, PixelsOutsideTheWindowAreDroppedAndReadAsZero) {
  setcolor(WHITE);
  // Comparing the whole window also catches a write that wraps: in a row-by-row buffer, (W, 0)
  // would land on (0, 1).
  const auto before = th::snapshot();
  const std::pair<int, int> outside[] = {{-1, 0},      {0, -1},      {W, 0},  {0, H}, {W, H},
                                         {INT_MIN, 0}, {0, INT_MAX}, {-W, 1}, {1, -H}};
  for (auto [x, y] : outside) {
    _putpixel(x, y);
    putpixel(x, y, RED);
    EXPECT_EQ(getpixel(x, y), 0u) << x << "," << y;
  }
  EXPECT_EQ(th::snapshot(), before);
  // The corners themselves are inside.
  _putpixel(0, 0);
  _putpixel(W - 1, H - 1);
  EXPECT_EQ(getpixel(0, 0), bgi_argb(WHITE));
  EXPECT_EQ(getpixel(W - 1, H - 1), bgi_argb(WHITE));
}

TEST_F(Drawing, NewWindowIsBlack) {
  for (uint32_t p : th::snapshot()) ASSERT_EQ(p, bgi_argb(BLACK));
}

/*=== lines and rectangles ===*/

TEST_F(Drawing, LinesIncludeBothEndsAndDoNotDependOnTheirOrder) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {5, 5, 5, 5},   // a single pixel
      {2, 3, 40, 3},   // horizontal
      {7, 1, 7, 30},   // vertical
      {0, 0, 20, 20},   // diagonal
      {3, 4, 50, 17},   // shallow
      {10, 2, 17, 45},   // steep
      {40, 5, 2, 30},   // rising to the left
      {-10, -10, 10, 10},   // partly outside: only the inside part is drawn
  };
  const uint32_t red = bgi_argb(RED);
  // Each case is drawn, erased with the same call in black, drawn from the other end, then erased
  // again for the next case.
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    setcolor(RED);
    line(c.x1, c.y1, c.x2, c.y2);
    auto forward = lit_pixels(red);
    setcolor(BLACK);
    line(c.x1, c.y1, c.x2, c.y2);
    // Red left over here would be counted in the reversed line and could hide a pixel it misses.
    ASSERT_TRUE(lit_pixels(red).empty());
    setcolor(RED);
    line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(lit_pixels(red), forward);
    setcolor(BLACK);
    line(c.x2, c.y2, c.x1, c.y1);

    int dx = std::abs(c.x2 - c.x1), dy = std::abs(c.y2 - c.y1);
    bool inside = c.x1 >= 0 && c.y1 >= 0;
    if (inside) {
      // For (3,4) to (50,17), dx is 47 and dy is 13, so 48 pixels are expected.
      EXPECT_EQ(forward.size(), static_cast<size_t>(std::max(dx, dy) + 1));
      EXPECT_TRUE(forward.count({c.x1, c.y1}));
      EXPECT_TRUE(forward.count({c.x2, c.y2}));
    } else {
      EXPECT_EQ(forward.size(), 11u);   // (0,0) .. (10,10)
    }
    // One pixel per step along the longer axis: no gaps, no doubled steps.
    std::set<int> major;
    for (auto [x, y] : forward) major.insert(dx >= dy ? x : y);
    EXPECT_EQ(major.size(), forward.size());
  }
}

TEST_F(Drawing, RectangleIsAnInclusiveOutlineInAnyCornerOrder) {
  const uint32_t green = bgi_argb(GREEN);
  setcolor(GREEN);
  rectangle(10, 5, 20, 9);
  auto first = lit_pixels(green);
  // Two sides of 11 and two of 5 make 32; the four corners are counted twice, leaving 28.
  EXPECT_EQ(first.size(), static_cast<size_t>(2 * 11 + 2 * 5 - 4));
  for (auto corner : {std::pair{10, 5}, {20, 5}, {10, 9}, {20, 9}}) EXPECT_TRUE(first.count(corner));
  EXPECT_NE(getpixel(15, 7), green);   // the inside stays
  // This point and the next lie one pixel beyond the right and bottom edges.
  EXPECT_NE(getpixel(21, 9), green);
  EXPECT_NE(getpixel(10, 10), green);

  setcolor(BLACK);
  rectangle(10, 5, 20, 9);
  setcolor(GREEN);
  rectangle(20, 9, 10, 5);
  EXPECT_EQ(lit_pixels(green), first);
}

}   // namespace

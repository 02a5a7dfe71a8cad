// Area fills: inclusive bounds, which variants refresh, the colour they leave
// current, the tint's blend, and what the animated fills cover.
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include "model/model.h"
#include "support/harness.h"
#include "support/pixels.h"
#include "toolkit/toolkit.h"

namespace {

using th::at;
using th::rgb;
using th::RGB_MASK;
using th::shown;

// A pixel written without refresh; the window shows it only after a refresh.
constexpr th::refresh_mark mark{1270, 750};

// Counts the pixels of x1..x2 x y1..y2 that differ from the snapshot.
int changed_in(const std::vector<uint32_t> &before, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++)
      if ((before[y * 1280 + x] & RGB_MASK) != at(x, y)) n++;
  return n;
}

class Fills : public ::testing::Test {
 protected:
  void SetUp() override {
    th::open_window(1280, 760);
    th::fill_pattern();
  }
  void TearDown() override { th::close_window(); }

  // The pixels of x1..x2 x y1..y2 are all c, and the one-pixel ring around it is as before.
  void expect_exact_rect(const std::vector<uint32_t> &before, int x1, int y1, int x2, int y2, uint32_t c) {
    for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++) ASSERT_EQ(at(x, y), c) << x << "," << y;
    for (int x = x1 - 1; x <= x2 + 1; x++) {
      EXPECT_EQ(at(x, y1 - 1), before[(y1 - 1) * 1280 + x] & RGB_MASK);
      EXPECT_EQ(at(x, y2 + 1), before[(y2 + 1) * 1280 + x] & RGB_MASK);
    }
    for (int y = y1; y <= y2; y++) {
      EXPECT_EQ(at(x1 - 1, y), before[y * 1280 + x1 - 1] & RGB_MASK);
      EXPECT_EQ(at(x2 + 1, y), before[y * 1280 + x2 + 1] & RGB_MASK);
    }
  }
};

/*=== plain fills ===*/

struct plain_case {
  const char *name;
  std::function<void(int, int, int, int, int, int, int)> fill;
  bool refreshes;
};

const rgb_triple triple_colour = {12, 200, 77};

std::vector<plain_case> plain_cases() {
  return {
      {"areacls", areacls, true},
      {"_areacls", _areacls, false},
      {"bareacls",
       [](int x1, int y1, int x2, int y2, int r, int g, int b) {
         const rgb_triple c = {r, g, b};
         bareacls(x1, y1, x2, y2, &c);
       },
       true},
      {"_bareacls",
       [](int x1, int y1, int x2, int y2, int r, int g, int b) {
         const rgb_triple c = {r, g, b};
         _bareacls(x1, y1, x2, y2, &c);
       },
       false},
  };
}

TEST_F(Fills, PlainFillsPaintInclusiveBoundsAndRefreshOnlyWithoutUnderscore) {
  struct rect {
    int x1, y1, x2, y2;
  };
  const rect rects[] = {{10, 20, 30, 25}, {500, 400, 500, 400}, {7, 3, 8, 90}};
  for (const plain_case &pc : plain_cases()) {
    for (const rect &r : rects) {
      SCOPED_TRACE(std::string(pc.name) + " at " + std::to_string(r.x1) + "," + std::to_string(r.y1));
      th::fill_pattern();
      const auto before = th::snapshot();
      mark.put();
      pc.fill(r.x1, r.y1, r.x2, r.y2, triple_colour.r, triple_colour.g, triple_colour.b);
      expect_exact_rect(before, r.x1, r.y1, r.x2, r.y2, rgb(12, 200, 77));
      EXPECT_EQ(mark.refreshed(), pc.refreshes);
      // The fill's colour stays current: a line drawn without a colour uses it.
      line(600, 600, 610, 600);
      EXPECT_EQ(at(605, 600), rgb(12, 200, 77));
    }
  }
}

TEST_F(Fills, EmptyRangeWritesNothingButStillRefreshes) {
  for (const plain_case &pc : plain_cases()) {
    SCOPED_TRACE(pc.name);
    th::fill_pattern();
    const auto before = th::snapshot();
    mark.put();
    pc.fill(30, 10, 20, 40, 255, 255, 255);   // x2 < x1
    pc.fill(10, 40, 20, 30, 255, 255, 255);   // y2 < y1
    EXPECT_EQ(changed_in(before, 0, 0, 100, 100), 0);
    EXPECT_EQ(mark.refreshed(), pc.refreshes);
  }
}

TEST_F(Fills, FillsOutsideTheWindowAreDroppedSafely) {
  areacls(-50, -50, 20, 10, 9, 8, 7);
  areacls(1270, 750, 1400, 900, 9, 8, 7);
  EXPECT_EQ(at(0, 0), rgb(9, 8, 7));
  EXPECT_EQ(at(20, 10), rgb(9, 8, 7));
  EXPECT_EQ(at(1279, 759), rgb(9, 8, 7));
}

/*=== whole-window clears ===*/

TEST_F(Fills, QclsStartsAtTheOriginAndClsFillsTheDrawingAreaInTheClearColour) {
  const viewporttype whole = info;
  info = {100, 50, 399, 299, 1};   // a drawing area that does not start at (0, 0)
  const auto before = th::snapshot();
  mark.put();
  qcls(1, 100, 200);
  EXPECT_TRUE(mark.refreshed());
  EXPECT_EQ(at(0, 0), rgb(1, 100, 200));
  EXPECT_EQ(at(399, 299), rgb(1, 100, 200));
  EXPECT_EQ(at(400, 100), before[100 * 1280 + 400] & RGB_MASK);
  EXPECT_EQ(at(100, 300), before[300 * 1280 + 100] & RGB_MASK);

  set_colour_scheme();
  th::fill_pattern();
  const auto again = th::snapshot();
  cls();
  expect_exact_rect(again, 100, 50, 399, 299, rgb(30, 30, 30));
  info = whole;
}

/*=== translucent tint ===*/

TEST_F(Fills, TransparentFillBlendsEachChannelOverTheScreen) {
  struct tint_case {
    uint32_t under;   // screen pixel before
    int r, g, b, alpha;
    uint32_t expected;
  };
  const tint_case cases[] = {
      {rgb(17, 99, 230), 255, 255, 0, 0, rgb(17, 99, 230)},   // alpha 0: unchanged
      {rgb(17, 99, 230), 5, 6, 7, 255, rgb(5, 6, 7)},   // alpha 255: the colour itself
      {rgb(0, 0, 0), 255, 255, 0, 130, rgb(130, 130, 0)},   // the main window's highlight
      {rgb(200, 100, 50), 0, 255, 10, 64, rgb(149, 138, 39)},   // truncated, not rounded
      {rgb(255, 255, 255), 0, 20, 30, 230, rgb(24, 43, 52)},   // the panel tint: single precision gives 24, not 25
  };
  for (const tint_case &c : cases) {
    SCOPED_TRACE(c.alpha);
    _areacls(0, 0, 60, 30, (c.under >> 16) & 255, (c.under >> 8) & 255, c.under & 255);
    mark.put();
    _transp_fill(2, 3, 58, 23, c.r, c.g, c.b, c.alpha);
    EXPECT_EQ(at(2, 3), c.expected);
    EXPECT_EQ(at(59, 25), c.expected);   // x + w - 1, y + h - 1
    EXPECT_EQ(at(60, 25), c.under);   // x + w: outside
    EXPECT_EQ(at(30, 26), c.under);   // y + h: outside
    EXPECT_EQ(at(1, 3), c.under);
    EXPECT_EQ(at(2, 2), c.under);
    EXPECT_FALSE(mark.refreshed());
  }
}

/*=== animated fills ===*/

TEST_F(Fills, SpiralWipeCoversTheRectangleAndEndsInItsColour) {
  const auto before = th::snapshot();
  fidicls(0, 0, 399, 299, 65, 80, 225);
  for (int y = 0; y <= 299; y++)
    for (int x = 0; x <= 399; x++) ASSERT_EQ(at(x, y), rgb(65, 80, 225)) << x << "," << y;
  EXPECT_EQ(changed_in(before, 400, 0, 400, 300), 0);
  EXPECT_EQ(changed_in(before, 0, 300, 400, 300), 0);
  EXPECT_EQ(shown(200, 150), rgb(65, 80, 225));   // refreshed at the end
  line(700, 700, 710, 700);
  EXPECT_EQ(at(705, 700), rgb(65, 80, 225));

  th::fill_pattern();
  const auto offset = th::snapshot();
  fidicls(440, 310, 880, 609, 65, 80, 225);   // as a dialog centred in the window
  expect_exact_rect(offset, 440, 310, 880, 609, rgb(65, 80, 225));
}

TEST_F(Fills, SpiralWipeStopsOnItsWriteCountEvenWithCentrePixelsLeft) {
  // The repeated pixel at the start of each turn counts toward the target,
  // so near-square rectangles end with a few centre pixels unwritten.
  struct wipe_case {
    int w, h, unwritten_at_least;
    int cx, cy;
  };
  const wipe_case cases[] = {{3, 3, 1, 1, 1}, {5, 5, 1, 2, 2}, {77, 79, 1, -1, -1}};
  for (const wipe_case &c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    th::fill_pattern();
    const auto before = th::snapshot();
    const int x1 = 100, y1 = 100;
    fidicls(x1, y1, x1 + c.w - 1, y1 + c.h - 1, 65, 80, 225);
    int unwritten = 0;
    for (int y = y1; y < y1 + c.h; y++)
      for (int x = x1; x < x1 + c.w; x++)
        if (at(x, y) != rgb(65, 80, 225)) unwritten++;
    EXPECT_GE(unwritten, c.unwritten_at_least);
    EXPECT_LT(unwritten, c.w * c.h / 20 + 2);   // only near the centre
    if (c.cx >= 0) {
      EXPECT_EQ(at(x1 + c.cx, y1 + c.cy), before[(y1 + c.cy) * 1280 + x1 + c.cx] & RGB_MASK);
    }
    EXPECT_EQ(changed_in(before, x1 - 1, y1 - 1, x1 + c.w, y1 - 1), 0);
    EXPECT_EQ(changed_in(before, x1 - 1, y1 + c.h, x1 + c.w, y1 + c.h), 0);
  }
}

TEST_F(Fills, SpiralWipeOfThinAndDegenerateRectanglesEnds) {
  th::TimeLimit limit(20, "fidicls on a degenerate rectangle");
  const auto before = th::snapshot();
  fidicls(50, 10, 50, 14, 1, 2, 3);   // one column of five pixels
  expect_exact_rect(before, 50, 10, 50, 14, rgb(1, 2, 3));
  fidicls(60, 10, 64, 10, 1, 2, 3);   // one row of five pixels
  expect_exact_rect(before, 60, 10, 64, 10, rgb(1, 2, 3));
  fidicls(80, 20, 80, 20, 4, 5, 6);   // a single pixel
  expect_exact_rect(before, 80, 20, 80, 20, rgb(4, 5, 6));
  fidicls(90, 20, 85, 30, 7, 8, 9);   // x2 < x1
  fidicls(90, 30, 95, 20, 7, 8, 9);   // y2 < y1
  EXPECT_EQ(changed_in(before, 84, 19, 96, 31), 0);
}

// Each turn of the wipe, and each step of the diagonal fill, draws one number
// from rand for its refresh chance: counting the draws counts the turns. The
// wipe tests its write count only after a whole turn, repeated pixels
// included, so 400 x 300 takes 150 turns and a column of five just one.
TEST_F(Fills, AnimatedFillsDrawOneRefreshChanceATurnOrStep) {
  struct draw_case {
    const char *name;
    std::function<void()> fill;
    int draws;
  };
  const draw_case cases[] = {
      {"fidicls 400 x 300", [] { fidicls(0, 0, 399, 299, 65, 80, 225); }, 150},
      {"fidicls one column of five", [] { fidicls(50, 10, 50, 14, 1, 2, 3); }, 1},
      {"fidicls 3 x 3", [] { fidicls(100, 100, 102, 102, 1, 2, 3); }, 2},
      {"efecls 7 x 3", [] { efecls(10, 10, 7, 3, 1, 2, 3); }, 3},
  };
  for (const draw_case &c : cases) {
    SCOPED_TRACE(c.name);
    srand(4242);
    c.fill();
    const int next = rand();
    srand(4242);
    for (int i = 0; i < c.draws; i++) rand();
    EXPECT_EQ(rand(), next);
  }
}

TEST_F(Fills, DiagonalFillCoversExactlyItsArea) {
  struct area {
    int x, y, w, h;
  };
  const area areas[] = {{10, 10, 7, 3}, {40, 10, 3, 7}, {60, 10, 20, 20}, {100, 10, 1, 9}};
  for (const area &a : areas) {
    SCOPED_TRACE(std::to_string(a.w) + "x" + std::to_string(a.h));
    const auto before = th::snapshot();
    efecls(a.x, a.y, a.w, a.h, 250, 1, 2);
    expect_exact_rect(before, a.x, a.y, a.x + a.w - 1, a.y + a.h - 1, rgb(250, 1, 2));
    EXPECT_EQ(shown(a.x, a.y), rgb(250, 1, 2));
  }
}

}   // namespace

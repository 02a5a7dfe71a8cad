// Hover tooltips: the box's look, its placement at the window's edges, and
// that hiding it puts back exactly what it covered.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "model/model.h"
#include "support/harness.h"
#include "support/pixels.h"
#include "support/program_data.h"
#include "toolkit/toolkit.h"

namespace {

// Checks the tooltip functions by reading pixels back from a real window. The fixture opens the
// window once, and before each test repaints a background pattern and keeps a snapshot of it in
// before_. A test then calls show_help, which reports the box's position through hdhlpxt and
// hdhlpyt, and passes those two on to hide_help. Comparing a later snapshot with before_ shows
// whether a pixel was left changed.
constexpr uint32_t RED = 0xFF0000, YELLOW = 0xFFFF00;
using th::at;
using th::shown;

class Tooltips : public ::testing::Test {
 protected:
  // Runs once before the first test, with no fixture object, so the result is kept in a static
  // that SetUp asserts; a failure there skips the test body.
  static void SetUpTestSuite() {
    fonts_ok_ = th::open_text_window(1280, 760);
    set_colour_scheme();
  }
  void SetUp() override {
    ASSERT_TRUE(fonts_ok_);
    keyb_gr = 1;
    th::fill_pattern();
    refresh();
    before_ = th::snapshot();
    // 4444 marks the outputs as unwritten, so a refused tooltip can be told from a placed one.
    hdhlpxt = hdhlpyt = 4444;
  }
  void TearDown() override {
    hide_help(hdhlpxt, hdhlpyt);
    getviewsettings(&info);
  }
  // The width of the box drawn at (x, y): its red top line.
  static int drawn_width(int x, int y) {
    int w = 0;
    while (at(x + w, y) == RED) w++;
    return w;
  }
  // Sums the glyph widths in sarial up to the end code 255.
  static int text_width(const char *text) {
    mytext g[256];
    normtext_tomy(text, g);
    int w = 0;
    for (int i = 0; g[i] != 255; i++) w += sarial[g[i]].width;
    return w;
  }

  static bool fonts_ok_;
  std::vector<uint32_t> before_;
};
bool Tooltips::fonts_ok_ = false;

TEST_F(Tooltips, BoxLook) {
  show_help("Μετακίνηση", 100, 200, &hdhlpxt, &hdhlpyt);
  ASSERT_NE(mem_small, nullptr);
  EXPECT_EQ(hdhlpxt, 100);
  EXPECT_EQ(hdhlpyt, 200);
  const int W = drawn_width(100, 200);
  EXPECT_EQ(W, 4 + text_width("Μετακίνηση"));
  // The box is 16 rows high: with y = 200 its bottom line is row 215, and row 216 is already
  // background.
  for (int x : {100, 100 + W - 1}) EXPECT_EQ(at(x, 215), RED);
  EXPECT_EQ(at(100, 207), RED);
  EXPECT_EQ(at(101, 201), YELLOW);
  EXPECT_EQ(at(100 + W - 2, 214), YELLOW);
  EXPECT_NE(at(100 + W, 207), RED);
  EXPECT_NE(at(100, 216), RED);
  int black = 0;
  for (int y = 201; y < 215; y++)
    for (int x = 101; x < 100 + W - 1; x++) black += at(x, y) == 0;
  EXPECT_GT(black, 10) << "the text is drawn in black";
  EXPECT_EQ(shown(101, 201), YELLOW) << "shown at once";
}

TEST_F(Tooltips, EmptyTextGivesAFourPixelBox) {
  show_help("", 300, 300, &hdhlpxt, &hdhlpyt);
  EXPECT_EQ(drawn_width(300, 300), 4);
  EXPECT_EQ(at(301, 301), YELLOW);
  EXPECT_EQ(at(302, 314), YELLOW);
  EXPECT_EQ(at(303, 307), RED);
}

TEST_F(Tooltips, PlacementAtTheWindowEdges) {
  const char *text = "Επόμενος μήνας";
  const int W = 4 + text_width(text);
  // A narrower text would still fit at right - 30, and that case would not be moved.
  ASSERT_GT(W, 30);
  const int right = info.right, bottom = info.bottom;
  struct Case {
    const char *what;
    int x, y;
    int info_right;   // info.right for the call
    int want_x;   // -1: no tooltip
  } cases[] = {
      {"room to the right", 500, 300, right, 500},
      {"one pixel short of the right edge", right - W - 1, 300, right, right - W - 1},
      {"touching the right edge: moved left by its width", right - W, 300, right, right - 2 * W},
      {"30 pixels from the right edge", right - 30, 300, right, right - 30 - W},
      {"wider than its x: to the left edge", 40, 300, 40 + W - 10, 1},
      {"lowest y that fits", 500, bottom - 15, right, 500},
      {"no room below", 500, bottom - 14, right, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    info.right = c.info_right;
    hdhlpxt = hdhlpyt = 4444;
    show_help(text, static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.y), &hdhlpxt, &hdhlpyt);
    info.right = right;
    if (c.want_x < 0) {
      EXPECT_EQ(mem_small, nullptr);
      EXPECT_EQ(hdhlpxt, 4444);
      EXPECT_EQ(hdhlpyt, 4444);
      EXPECT_EQ(th::snapshot(), before_);
      continue;
    }
    ASSERT_NE(mem_small, nullptr);
    EXPECT_EQ(hdhlpxt, c.want_x);
    EXPECT_EQ(hdhlpyt, c.y);
    EXPECT_EQ(drawn_width(c.want_x, c.y), W);
    // Hidden within the loop so that the next case starts from the plain pattern.
    hide_help(hdhlpxt, hdhlpyt);
    EXPECT_EQ(th::snapshot(), before_);
  }
}

TEST_F(Tooltips, HideRestoresExactlyAndOnlyOnce) {
  show_help("Tip", 700, 400, &hdhlpxt, &hdhlpyt);
  ASSERT_NE(th::snapshot(), before_);
  hide_help(hdhlpxt, hdhlpyt);
  EXPECT_EQ(mem_small, nullptr);
  EXPECT_EQ(th::snapshot(), before_);
  EXPECT_EQ(shown(701, 401), before_[401 * 1280 + 701] & 0xFFFFFF) << "refreshed";

  // A second hide does nothing, not even a refresh.
  putpixel(5, 5, COLOR(1, 2, 3));
  hide_help(hdhlpxt, hdhlpyt);
  EXPECT_NE(shown(5, 5), 0x010203u);
}

TEST_F(Tooltips, SecondShowDropsTheFirstSave) {
  show_help("First tooltip", 100, 100, &hdhlpxt, &hdhlpyt);
  const std::vector<uint32_t> with_first = th::snapshot();
  // Overlaps the first box, so the pixels saved for the second include part of the first.
  show_help("Second", 110, 100, &hdhlpxt, &hdhlpyt);
  hide_help(hdhlpxt, hdhlpyt);
  EXPECT_EQ(th::snapshot(), with_first) << "the first tooltip stays on the screen";
}

TEST_F(Tooltips, TextMayBeTheSharedScratch) {
  show_help("Αναζήτηση", 100, 100, &hdhlpxt, &hdhlpyt);
  const std::vector<uint32_t> direct = th::snapshot();
  hide_help(hdhlpxt, hdhlpyt);
  // Fails if show_help overwrites str1024 before it has read its text.
  strcpy(str1024, "Αναζήτηση");
  show_help(str1024, 100, 100, &hdhlpxt, &hdhlpyt);
  EXPECT_EQ(th::snapshot(), direct);
}

}   // namespace

// The date picker's month grid, read back from the screen: the 1st in the
// first column with the weekday row turned to match, the Sunday and Saturday
// columns inked red and blue, the rows the month fills, the selected day,
// the lines, and the years it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>
#include "model/model.h"
#include "reminders/reminders.h"
#include "support/harness.h"
#include "support/pixels.h"
#include "support/program_data.h"

namespace {

using th::rgb;

const uint32_t CREAM = rgb(231, 227, 181), LIME = rgb(168, 224, 0), WHITE = rgb(255, 255, 255);
const uint32_t BLUE_INK = rgb(67, 67, 229), RED_INK = rgb(160, 67, 67), GREY_INK = rgb(67, 67, 67);

constexpr int GX = 20, GY = 20;   // the grid's corner in most tests
constexpr int GX2 = 320;   // a second grid beside it

// The inside of a cell (row 0 the weekday row, column 1..7), without its lines.
struct cell {
  int gx, gy, row, column;
  int left() const { return gx + 32 * (column - 1) + 1; }
  int top() const { return gy + 18 * row + 1; }
  int count(uint32_t colour) const {
    int n = 0;
    for (int y = top(); y < top() + 17; y++)
      for (int x = left(); x < left() + 31; x++) n += th::at(x, y) == colour;
    return n;
  }
  // Text in `ink` on `back`: glyph pixels blend the ink over the background
  // by their coverage, so every pixel that is not the background lies on the
  // line from it to the ink (and there is at least one).
  bool inked(uint32_t ink, uint32_t back = CREAM) const {
    int glyph_pixels = 0;
    for (uint32_t p : pixels()) {
      if (p == back) continue;
      glyph_pixels++;
      if (!between(back, ink, p)) return false;
    }
    return glyph_pixels > 0;
  }
  static int channel(uint32_t c, int shift) { return static_cast<int>(c >> shift & 255); }
  static bool between(uint32_t from, uint32_t to, uint32_t p) {
    int widest = 0;   // the channel that changes most fixes the coverage
    for (int s : {0, 8, 16})
      if (std::abs(channel(to, s) - channel(from, s)) > std::abs(channel(to, widest) - channel(from, widest)))
        widest = s;
    const double a = double(channel(p, widest) - channel(from, widest)) / (channel(to, widest) - channel(from, widest));
    if (a < -0.01 || a > 1.01) return false;
    for (int s : {0, 8, 16})
      if (std::abs(channel(from, s) + a * (channel(to, s) - channel(from, s)) - channel(p, s)) > 2.5) return false;
    return true;
  }
  bool blank(uint32_t back) const { return count(back) == 31 * 17; }
  std::vector<uint32_t> pixels() const {
    std::vector<uint32_t> p;
    for (int y = top(); y < top() + 17; y++)
      for (int x = left(); x < left() + 31; x++) p.push_back(th::at(x, y));
    return p;
  }
};

class MiniMonth : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fonts_ok_ = th::open_text_window(640, 200);
    set_colour_scheme();
  }
  static void TearDownTestSuite() { th::close_window(); }
  void SetUp() override {
    ASSERT_TRUE(fonts_ok_);
    keyb_gr = 1;
    th::fill_pattern();
  }
  static bool fonts_ok_;
};
bool MiniMonth::fonts_ok_ = false;

uint32_t ink_of_column(int column, int sunday, int saturday) {
  return column == sunday ? RED_INK : column == saturday ? BLUE_INK : GREY_INK;
}

TEST_F(MiniMonth, TheFirstInColumnOneTheColumnsInkedAndTheRowsFilled) {
  struct Case {
    const char *what;
    uint16_t year, month, first;
    int sunday, saturday;   // their columns
    int length;
  } cases[] = {
      {"June 2025 starts on a Sunday", 2025, 6, 1, 1, 7, 30},
      {"March 2023 starts on a Wednesday", 2023, 3, 4, 5, 4, 31},
      {"February 2021 starts on a Monday", 2021, 2, 2, 7, 6, 28},
      {"February 2024, a leap year, starts on a Thursday", 2024, 2, 5, 4, 3, 29},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::fill_pattern();
    ASSERT_EQ(_mini_show_month(GX, GY, c.year, c.month, 0, c.first), 0);
    for (int column = 1; column <= 7; column++) {
      const uint32_t ink = ink_of_column(column, c.sunday, c.saturday);
      EXPECT_TRUE((cell{GX, GY, 0, column}.inked(ink))) << "weekday row, column " << column;
    }
    // Day d in row (d - 1) / 7 + 1, column (d - 1) % 7 + 1; the cells after the last day stay empty.
    for (int d = 1; d <= 35; d++) {
      const cell k{GX, GY, (d - 1) / 7 + 1, (d - 1) % 7 + 1};
      if (d <= c.length) EXPECT_TRUE(k.inked(ink_of_column(k.column, c.sunday, c.saturday))) << "day " << d;
      else EXPECT_TRUE(k.blank(CREAM)) << "no day " << d;
    }
    EXPECT_EQ(cell(GX, GY, 5, 1).blank(CREAM), c.length <= 28) << "a fifth day row only past the 28th";
  }
}

TEST_F(MiniMonth, TheWeekdayRowTurnsWithTheFirst) {
  // June 2025 begins on a Sunday, March 2023 on a Wednesday: each weekday's
  // heading is the same picture in both, wherever its column.
  ASSERT_EQ(_mini_show_month(GX, GY, 2025, 6, 0, 1), 0);
  ASSERT_EQ(_mini_show_month(GX2, GY, 2023, 3, 0, 4), 0);
  for (int weekday = 1; weekday <= 7; weekday++) {
    const int june_column = weekday, march_column = (weekday - 4 + 7) % 7 + 1;
    EXPECT_EQ((cell{GX, GY, 0, june_column}.pixels()), (cell{GX2, GY, 0, march_column}.pixels())) << weekday;
  }
  // And a heading differs from the next one.
  EXPECT_NE((cell{GX, GY, 0, 1}.pixels()), (cell{GX, GY, 0, 2}.pixels()));
  // English names have pictures of their own.
  keyb_gr = 0;
  ASSERT_EQ(_mini_show_month(GX2, GY, 2025, 6, 0, 1), 0);
  EXPECT_NE((cell{GX, GY, 0, 1}.pixels()), (cell{GX2, GY, 0, 1}.pixels()));
}

TEST_F(MiniMonth, TheSelectedDayOnLimeAndTheLines) {
  ASSERT_EQ(_mini_show_month(GX, GY, 2023, 3, 15, 4), 0);
  const cell fifteenth{GX, GY, 3, 1};
  EXPECT_GT(fifteenth.count(LIME), 31 * 17 / 2);
  EXPECT_TRUE(fifteenth.inked(GREY_INK, LIME));
  EXPECT_EQ(cell(GX, GY, 2, 7).count(LIME), 0);
  // White lines: the frame, the rows every 18 pixels, the columns every 32.
  for (int i = 0; i <= 6; i++)
    for (int x = GX; x <= GX + 224; x += 7) EXPECT_EQ(th::at(x, GY + 18 * i), WHITE) << "row line " << i;
  for (int k = 0; k <= 7; k++)
    for (int y = GY; y <= GY + 108; y += 5) EXPECT_EQ(th::at(GX + 32 * k, y), WHITE) << "column line " << k;

  // No day selected, or one past the month's end: no lime anywhere.
  for (uint16_t day : {0, 31}) {
    ASSERT_EQ(_mini_show_month(GX, GY, 2023, 2, day, 4), 0);
    for (int r = 1; r <= 5; r++)
      for (int k = 1; k <= 7; k++) EXPECT_EQ(cell(GX, GY, r, k).count(LIME), 0) << day;
  }
}

TEST_F(MiniMonth, TheClearIsShownAtOnceTheRestAfterTheCallersRefresh) {
  refresh();
  ASSERT_EQ(_mini_show_month(GX, GY, 2025, 6, 0, 1), 0);
  int inked = 0, shown_cream = 0;   // the glyph pixels of the 1st
  const cell first{GX, GY, 1, 1};
  for (int y = first.top(); y < first.top() + 17; y++)
    for (int x = first.left(); x < first.left() + 31; x++)
      if (th::at(x, y) != CREAM) {
        inked++;
        shown_cream += th::shown(x, y) == CREAM;
      }
  ASSERT_GT(inked, 0);
  EXPECT_EQ(shown_cream, inked) << "the numbers wait for the caller's refresh";
}

TEST_F(MiniMonth, YearsOutsideItsRangeDrawNothing) {
  for (uint16_t year : {0, 1, 1599, 2501, 65535}) {
    th::fill_pattern();
    const std::vector<uint32_t> before = th::snapshot();
    EXPECT_EQ(_mini_show_month(GX, GY, year, 6, 1, 1), -1) << year;
    EXPECT_EQ(th::snapshot(), before) << year;
  }
  EXPECT_EQ(_mini_show_month(GX, GY, 1600, 1, 1, 7), 0);
  EXPECT_EQ(_mini_show_month(GX, GY, 2500, 12, 31, 4), 0);
}

}   // namespace

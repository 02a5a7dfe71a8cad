// The month grid drawn on its own: where the days stand (the 1st in column
// 1, October 1582 with its ten missing days), the header turned to match,
// the Sunday and Saturday inks, February by the calendar of its year, the
// marked cell, and the years it refuses.
#include "calendar/window_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace winfix;

constexpr int X = 100, Y = 100;

// Cells count from 1, seven to a row, each 60 by 25 pixels; the added 1 in y steps over the header
// row. Cell 19 has column offset 18 % 7 = 4 and row 18 / 7 + 1 = 3, so its corner is (340, 175)
// and its fill runs from (341, 176) to (399, 199), both ends included.
rect cell_fill(int cell) {
  const int x = X + 60 * ((cell - 1) % 7), y = Y + 25 * ((cell - 1) / 7 + 1);
  return {x + 1, y + 1, x + 59, y + 24};
}
// Unlike the fill, the box takes in the lines at the left, top and bottom, but stops one pixel
// short of the line at the right.
rect cell_box(int cell) {
  const int x = X + 60 * ((cell - 1) % 7), y = Y + 25 * ((cell - 1) / 7 + 1);
  return {x, y, x + 59, y + 25};
}
rect header_fill(int column) { return {X + 60 * (column - 1) + 1, Y + 1, X + 60 * (column - 1) + 59, Y + 24}; }
rect header_box(int column) { return {X + 60 * (column - 1), Y, X + 60 * (column - 1) + 59, Y + 25}; }

// With inclusive edges the fill holds 59 by 24 pixels, so a single pixel of another colour makes
// the cell count as not empty.
bool empty_cell(int cell) { return count(cell_fill(cell), rgb(colour::beige)) == 59 * 24; }

using MonthGrid = WindowTest;

TEST_F(MonthGrid, October1582StartsOnMondayAndSkipsTenDays) {
  // The last argument is the weekday of the 1st, with 1 for Sunday, so 2 is Monday. The expected
  // result is 1 here, against 0 for the ordinary months below.
  ASSERT_EQ(_show_month(X, Y, 1582, 10, 20, 2), 1);
  const char *header[8] = {"", "Δευ", "Τρι", "Τετ", "Πεμ", "Παρ", "Σαβ", "Κυρ"};
  for (int c = 1; c <= 7; c++) {
    const bool weekend = c >= 6;
    shows_centred(weekend ? 31 : 30, header[c], header_fill(c), header_box(c),
                  c == 7   ? colour::ink_red
                  : c == 6 ? colour::ink_blue
                           : colour::ink_grey,
                  colour::beige);
  }
  // After the 4th, a day stands in cell day + 4. Fourteen cells stay empty, two whole rows' worth,
  // and Friday the 15th lands in column 5.
  for (int cell = 5; cell <= 18; cell++) EXPECT_TRUE(empty_cell(cell)) << cell;
  shows_centred(30, "4", cell_fill(4), cell_box(4), colour::ink_grey, colour::beige);
  // 15 October, a Friday, in cell 19; the marked 20th in cell 24, a Wednesday.
  shows_centred(30, "15", cell_fill(19), cell_box(19), colour::ink_grey, colour::beige);
  shows_centred(30, "20", cell_fill(24), cell_box(24), colour::ink_grey, colour::light_green);
  shows_centred(30, "31", cell_fill(35), cell_box(35), colour::ink_red, colour::beige);
}

TEST_F(MonthGrid, WhereTheMonthEnds) {
  struct Case {
    const char *what;
    uint16_t year, month, first_weekday;
    int last_day;   // cells after it stay empty
  } cases[] = {
      {"a 31-day month from column 1", 2024, 8, 5, 31},
      {"a 30-day month", 2024, 9, 1, 30},
      {"February 1900, Gregorian: 28 days", 1900, 2, 5, 28},
      {"February 1500, Julian: 29 days", 1500, 2, static_cast<uint16_t>(find_dayname(1500, 2, 1)), 29},
      {"February 2000: 29 days", 2000, 2, 3, 29},
      {"a year the window never asks for still draws", 2700, 1, 6, 31},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(_show_month(X, Y, c.year, c.month, 1, c.first_weekday), 0);
    const std::string last = std::to_string(c.last_day);
    const int column = (c.last_day - 1) % 7 + 1;
    // The 1st is in column 1 whatever its weekday, so the weekend columns move with it. For August
    // 2024, first_weekday 5 gives Sunday (7 - 5 + 1) % 7 + 1 = 4 and Saturday (4 + 5) % 7 + 1 = 3;
    // the 31st falls in column 3 and is blue.
    const int sunday = (7 - c.first_weekday + 1) % 7 + 1, saturday = (sunday + 5) % 7 + 1;
    const rgb_triple ink = column == sunday     ? colour::ink_red
                           : column == saturday ? colour::ink_blue
                                                : colour::ink_grey;
    shows_centred(30, last.c_str(), cell_fill(c.last_day), cell_box(c.last_day), ink, colour::beige);
    for (int cell = c.last_day + 1; cell <= 35; cell++) EXPECT_TRUE(empty_cell(cell)) << cell;
    // Day 1 was passed as the marked day, hence the green ground.
    shows_centred(30, "1", cell_fill(1), cell_box(1),
                  c.first_weekday == 1   ? colour::ink_red
                  : c.first_weekday == 7 ? colour::ink_blue
                                         : colour::ink_grey,
                  colour::light_green);
  }
}

TEST_F(MonthGrid, LinesAndFrame) {
  ASSERT_EQ(_show_month(X, Y, 2024, 8, 15, 5), 0);
  const uint32_t white = palette(dbaspro);
  // Both end pixels count, which gives 420 + 1 here and 150 + 1 for the columns.
  for (int r = 0; r <= 6; r++) EXPECT_EQ(count(X, Y + 25 * r, X + 420, Y + 25 * r, white), 421) << "row line " << r;
  for (int c = 0; c <= 7; c++) EXPECT_EQ(count(X + 60 * c, Y, X + 60 * c, Y + 150, white), 151) << "column line " << c;
}

TEST_F(MonthGrid, YearsOutsideTheGridDrawNothing) {
  for (uint16_t year : {0, 2801}) {
    // Over a pattern, even drawing in a plain background colour would alter the snapshot.
    th::fill_pattern();
    const std::vector<uint32_t> before = th::snapshot();
    EXPECT_EQ(_show_month(X, Y, year, 5, 1, 1), -1) << year;
    EXPECT_EQ(th::snapshot(), before) << year;
  }
}

}   // namespace

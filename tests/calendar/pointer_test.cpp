// The main window's hover, run headless: every control's hit box at its
// edges (a point on the frame line is outside), the hovered looks drawn on
// entering and taken back on leaving, the three tooltips with the screen
// put back, the hand and arrow pointer, the grid's cell frames and the month
// buttons.
#include "calendar/window_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace winfix;

constexpr int Y0 = 230;   // the notes area is shown

// hovered is a function and not a value because the cases are built before the script runs; it
// must read the window's state at the moment of a check.
struct control_case {
  const char *what;
  rect box;   // the hit box: its frame lines are outside
  std::function<bool()> hovered;
};

std::function<bool()> flag(hover_control c) {
  return [c] { return now().hover_flags[c] != 0; };
}

// Every control but the panes, where the pointer would stay in a pane's loop.
std::vector<control_case> controls() {
  // The boxes are written out in numbers, apart from the layout, so a control that shifts by one
  // pixel fails. The twelve month buttons form one box here, as the gaps between them count as
  // hovered too; they report through hover_month, where -1 means none.
  return {
      {"grid", {9, Y0 + 132, 429, Y0 + 282}, flag(hover_grid)},
      {"month buttons", {439, Y0 + 69, 539, Y0 + 425}, [] { return now().hover_month != -1; }},
      {"Year field", {96, Y0 + 348, 176, Y0 + 373}, flag(hover_year_field)},
      {"Month field", {207, Y0 + 348, 247, Y0 + 373}, flag(hover_month_field)},
      {"Day field", {276, Y0 + 348, 316, Y0 + 373}, flag(hover_day_field)},
      {"add-days field", {158, Y0 + 413, 278, Y0 + 438}, flag(hover_add_days_field)},
      {"year-left arrow", {33, Y0 + 69, 59, Y0 + 95}, flag(hover_year_left)},
      {"year-right arrow", {373, Y0 + 69, 399, Y0 + 95}, flag(hover_year_right)},
      {"day-left arrow", {53, Y0 + 98, 79, Y0 + 124}, flag(hover_day_left)},
      {"day-right arrow", {353, Y0 + 98, 379, Y0 + 124}, flag(hover_day_right)},
      {"GO TO icon", {323, Y0 + 344, 353, Y0 + 374}, flag(hover_go_to)},
      {"add-days icon", {285, Y0 + 409, 315, Y0 + 439}, flag(hover_add_days_icon)},
      {"menu icon", {597, Y0 + 504, 666, Y0 + 523}, flag(hover_menu)},
      {"TODAY button", {83, Y0 + 98, 349, Y0 + 123}, flag(hover_today)},
      {"Info icon", {247, Y0 + 463, 272, Y0 + 489}, flag(hover_info)},
  };
}

constexpr spot away = {480, Y0 + 470};   // brown, no control

// A day other than today, so that TODAY is a control.
void not_today(th::Events &s) {
  // One day past the fixed today is enough to put TODAY's light out. As a script step, it has to
  // be added before the moves that rely on it.
  s.check([] { go_to_date(now(), 2024, 8, 16); });
}

using Pointer = WindowTest;

/*=== hit boxes ===*/

TEST_F(Pointer, EveryHitBoxHoldsItsInsideAndNotItsFrameLines) {
  const std::vector<control_case> cases = controls();   // the checks below keep references into it
  th::Events s;
  not_today(s);
  for (const control_case &c : cases) {
    const rect b = c.box;
    // For the year-left arrow, x 33 to 59 and y 299 to 325, the inside points include (34, 300)
    // and (58, 324), while (33, 312) and (46, 299) lie on the frame. The corners test two edges at
    // once; the middles of the sides test one edge each.
    const int mx = (b.x1 + b.x2) / 2, my = (b.y1 + b.y2) / 2;
    const spot inside[] = {{b.x1 + 1, b.y1 + 1}, {b.x2 - 1, b.y2 - 1}, {b.x1 + 1, b.y2 - 1}, {b.x2 - 1, b.y1 + 1}};
    const spot on_frame[] = {{b.x1, my}, {b.x2, my}, {mx, b.y1}, {mx, b.y2}};
    // p is captured by value because it is gone when the check runs; c may be a reference because
    // it points into cases. The frame points come second, so the pointer has left one control
    // before it enters the next.
    for (spot p : inside)
      s.move(p.x, p.y).check([&c, p] {
        EXPECT_TRUE(c.hovered()) << c.what << " at " << p.x << ", " << p.y;
        EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND) << c.what;
      });
    for (spot p : on_frame)
      s.move(p.x, p.y).check([&c, p] {
        EXPECT_FALSE(c.hovered()) << c.what << " at " << p.x << ", " << p.y;
        EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW) << c.what;
      });
  }
  s.quit();
  run(s);
}

TEST_F(Pointer, ALitTodayButtonIsNoControl) {
  const spot today = {216, Y0 + 110};
  th::Events s;
  // The window opens on today, so the button is lit from the start. The click is sent as well, to
  // show that the button stays lit and the script goes on.
  s.move(today.x, today.y)
      .check([] {
        EXPECT_EQ(now().hover_flags[hover_today], 0);
        EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
      })
      .click(today.x, today.y)
      .check([] { EXPECT_TRUE(now().today_lit); })
      .quit();
  run(s);
}

/*=== looks ===*/

// One pixel of each control's hovered look, and its colour then and after.
struct look_case {
  const char *what;
  spot into;   // where the pointer enters
  spot sample;   // a pixel of the look
  uint32_t hovered;   // its colour while hovered (0: an inverted icon, compared whole)
  uint32_t normal;
};

TEST_F(Pointer, HoveredLooksAreDrawnOnEnteringAndTakenBackOnLeaving) {
  const uint32_t mag = palette(dbmag), white = palette(dbaspro), brown = rgb(colour::brown);
  // A hovered colour of 0 selects the icon comparison, so a row that samples one pixel needs a
  // colour other than 0. The row with brown twice samples x = 142, beside the end of TODAY's last
  // line, and so fixes how far that line may reach.
  const look_case cases[] = {
      {"grid frame", {60, Y0 + 140}, {9, Y0 + 200}, mag, white},
      {"month button frame", {489, Y0 + 75}, {439, Y0 + 80}, mag, white},
      {"month button shadow", {489, Y0 + 75}, {438, Y0 + 80}, mag, brown},
      {"Year field frame", {130, Y0 + 360}, {96, Y0 + 360}, mag, white},
      {"Year field, one pixel outside", {130, Y0 + 360}, {95, Y0 + 360}, mag, brown},
      {"add-days field outside", {200, Y0 + 425}, {200, Y0 + 439}, mag, brown},
      {"TODAY's first line", {216, Y0 + 110}, {216, Y0 + 124}, palette(dbred), brown},
      {"TODAY's last line", {216, Y0 + 110}, {216, Y0 + 129}, palette(dbred), brown},
      {"TODAY's last line ends", {216, Y0 + 110}, {83 + 59, Y0 + 129}, brown, brown},
      {"year-left arrow", {46, Y0 + 82}, {33, Y0 + 69}, 0, 0},
      {"day-right arrow", {366, Y0 + 111}, {353, Y0 + 98}, 0, 0},
      {"GO TO icon", {338, Y0 + 359}, {323, Y0 + 344}, 0, 0},
      {"add-days icon", {300, Y0 + 424}, {285, Y0 + 409}, 0, 0},
      {"menu icon", {630, Y0 + 513}, {597, Y0 + 504}, 0, 0},
      {"Info icon", {259, Y0 + 476}, {247, Y0 + 463}, 0, 0},
  };
  for (const look_case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> before;
    th::Events s;
    not_today(s);
    // The picture is taken with the pointer on bare ground and after the jump to the 16th, so that
    // hovering is the one difference between it and the later pictures.
    s.move(away.x, away.y).check([&] { before = th::snapshot(); });
    s.move(c.into.x, c.into.y).check([&] {
      if (c.hovered != 0) {
        EXPECT_EQ(at(c.sample.x, c.sample.y), c.hovered);
        return;
      }
      // The snapshot is one row of 1280 pixels after another, and its values are masked to the
      // colour bits before they are compared with at(). The area has 475 pixels; more than 20
      // changed shows the inverted look without depending on the icon's picture.
      int differ = 0;   // an icon: drawn inverted over its corner's 25 x 19 pixels
      for (int y = c.sample.y; y < c.sample.y + 19; y++)
        for (int x = c.sample.x; x < c.sample.x + 25; x++)
          differ += at(x, y) != (before[static_cast<size_t>(y) * 1280 + x] & th::RGB_MASK);
      EXPECT_GT(differ, 20);
    });
    // The sampled pixel gives a precise message, while the comparison of the whole window finds
    // remains anywhere else, such as a shadow or line left outside the control.
    s.move(away.x, away.y).check([&] {
      if (c.hovered != 0) {
        EXPECT_EQ(at(c.sample.x, c.sample.y), c.normal);
      }
      EXPECT_TRUE(th::snapshot() == before) << "the window as it was before";
    });
    s.quit();
    run(s);
    bgi_clear_quit_request();
  }
}

TEST_F(Pointer, MovingInsideAControlDrawsNothingMore) {
  th::Events s;
  std::vector<uint32_t> hovered;
  // The mark tells whether the screen was refreshed, which equal pictures alone cannot show. It is
  // put in place once the pointer is already on the field, so the refresh for entering does not
  // count.
  th::refresh_mark mark{1000, 5};
  s.move(130, Y0 + 360)
      .check([&] {
        mark.put();
        hovered = th::snapshot();
      })
      .move(150, Y0 + 365)
      .check([&] {
        EXPECT_TRUE(th::snapshot() == hovered);
        EXPECT_FALSE(mark.refreshed()) << "no refresh either";
      })
      // From the Year field straight to the Month field: one motion.
      .move(225, Y0 + 360)
      .check([] {
        // There is no stop on bare ground between the two fields, so the same motion has to take
        // back the old look and draw the new one.
        EXPECT_EQ(now().hover_flags[hover_year_field], 0);
        EXPECT_EQ(now().hover_flags[hover_month_field], 1);
        EXPECT_EQ(at(96, Y0 + 360), palette(dbaspro));
        EXPECT_EQ(at(207, Y0 + 360), palette(dbmag));
      })
      .quit();
  run(s);
}

/*=== tooltips ===*/

TEST_F(Pointer, TooltipsAppearOnlyWhenTheIconWouldActAndLeaveTheScreenAsItWas) {
  const spot go_to = {338, Y0 + 359}, add_days = {300, Y0 + 424}, info_icon = {259, Y0 + 476};
  std::vector<uint32_t> before;
  th::Events s;
  // GO TO and add-days are visited first with nothing entered, when they must stay silent. The
  // values are set while the pointer is on the add-days icon, and the picture to compare with is
  // taken after it has left.
  s.move(away.x, away.y)
      .move(go_to.x, go_to.y)
      .check([] { EXPECT_EQ(mem_small, nullptr) << "the Year field is empty"; })
      .move(add_days.x, add_days.y)
      .check([] {
        EXPECT_EQ(mem_small, nullptr) << "nothing to add";
        set_text(now().year_text, "1900");
        now().add_days_value = 5;
      })
      .move(away.x, away.y)
      .check([&] { before = th::snapshot(); });
  // Tooltips start at their icon's left edge and a little below it: 5 pixels under the GO TO and
  // add-days boxes, 2 under the Info box.
  struct tip {
    spot icon, corner;
  } tips[] = {{go_to, {323, Y0 + 379}}, {add_days, {285, Y0 + 444}}, {info_icon, {247, Y0 + 491}}};
  for (const tip &t : tips) {
    // mem_small is set while a tooltip is on screen and null again once the screen is put back.
    // ASSERT_NE leaves just this check, not the test, so the steps after it still run.
    s.move(t.icon.x, t.icon.y)
        .check([&] {
          ASSERT_NE(mem_small, nullptr);
          EXPECT_EQ(hdhlpxt, t.corner.x);
          EXPECT_EQ(hdhlpyt, t.corner.y);
          EXPECT_EQ(at(t.corner.x, t.corner.y), palette(dbred)) << "the tooltip's frame";
        })
        .move(away.x, away.y)
        .check([&] {
          EXPECT_EQ(mem_small, nullptr);
          EXPECT_TRUE(th::snapshot() == before);
        });
  }
  // A click hides the tooltip but keeps the hover.
  s.move(info_icon.x, info_icon.y)
      .check([] { EXPECT_NE(mem_small, nullptr); })
      .click(info_icon.x, info_icon.y)   // 15 August 2024: no report, no box
      .check([] {
        EXPECT_EQ(mem_small, nullptr);
        EXPECT_EQ(now().hover_flags[hover_info], 1);
      })
      .quit();
  run(s);
}

TEST_F(Pointer, TheInfoTooltipSpeaksTheInterfaceLanguage) {
  std::string shown[2];
  for (int greek : {1, 0}) {
    // The language is set before each run, and its value, 1 for Greek and 0 for English, is also
    // the index of the text kept. The text is read from str1024 while the tooltip is up.
    keyb_gr = greek;
    th::Events s;
    s.move(259, Y0 + 476).check([&] { shown[greek] = utf8(reinterpret_cast<const mytext *>(str1024)); }).quit();
    run(s);
    bgi_clear_quit_request();
  }
  EXPECT_EQ(shown[1], "  Επέκταση  Ιουλιανού  Ημερολογίου  από  Οκτ  1582  μέχρι  το  1923..  ");
  EXPECT_EQ(shown[0], " Extension of the Julian calendar from Oct 1582 to year 1923... ");
}

/*=== the grid's cells ===*/

// The inner frame line of a cell (column x + 2, the cell's middle row).
uint32_t frame_of(int cell) {
  const int c = (cell - 1) % 7, r = (cell - 1) / 7 + 1;
  return at(9 + 60 * c + 2, Y0 + 132 + 25 * r + 12);
}
spot cell_at(int cell) {
  const int c = (cell - 1) % 7, r = (cell - 1) / 7 + 1;
  return {9 + 60 * c + 30, Y0 + 132 + 25 * r + 12};
}

TEST_F(Pointer, TheCellUnderThePointerIsFramedAndTheSelectedDayInBlack) {
  const uint32_t khaki = rgb(colour::khaki), beige = rgb(colour::beige), green = rgb(colour::light_green);
  th::Events s;   // 15 August 2024: cell 15
  // The order of the moves matters. Going from cell 15 to 16 inside the grid turns the selected
  // day's black frame khaki, and the way out starts from cell 15 again, so that leaving has a
  // frame to remove from it.
  s.move(cell_at(10).x, cell_at(10).y)
      .check([&] {
        EXPECT_EQ(now().hover_cell, 10);
        EXPECT_EQ(frame_of(10), khaki);
      })
      .move(cell_at(15).x, cell_at(15).y)
      .check([&] {
        EXPECT_EQ(frame_of(10), beige);
        EXPECT_EQ(frame_of(15), palette(dbblack));
      })
      .move(cell_at(16).x, cell_at(16).y)
      .check([&] {
        EXPECT_EQ(frame_of(16), khaki);
        EXPECT_EQ(frame_of(15), khaki) << "a khaki frame stays on the selected day";
      })
      .move(cell_at(15).x, cell_at(15).y)
      .move(away.x, away.y)
      .check([&] {
        EXPECT_EQ(frame_of(15), green) << "no frame on the selected day after leaving the grid";
        EXPECT_EQ(frame_of(16), beige);
        EXPECT_EQ(now().hover_cell, -1);
        EXPECT_EQ(now().hover_flags[hover_grid], 0);
      })
      .move(100, Y0 + 140)
      .check([] {
        EXPECT_EQ(now().hover_cell, -1) << "the header row";
        EXPECT_EQ(now().hover_flags[hover_grid], 1);
      })
      .quit();
  run(s);
}

TEST_F(Pointer, CellsWithoutADayNeverHover) {
  // September 2024 has 30 days, so the cells from 31 on are empty. In October 1582 cells 5 to 18
  // are the gap: the 4th is in cell 4, the 15th in cell 19 and the 31st in cell 35.
  struct month_case {
    int year, month;
    std::vector<int> empty, days;
  } cases[] = {
      {2024, 9, {31, 32, 35}, {1, 29, 30}},
      {1582, 10, {5, 10, 18}, {1, 4, 19, 35}},
  };
  for (const month_case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "-" << c.year);
    th::Events s;
    s.check([&] { go_to_date(now(), static_cast<uint16_t>(c.year), static_cast<uint16_t>(c.month), 1); });
    // The frame is sampled as well as hover_cell, since an empty cell must not be drawn as hovered
    // either.
    for (int cell : c.empty)
      s.move(cell_at(cell).x, cell_at(cell).y).check([cell] {
        EXPECT_EQ(now().hover_cell, -1) << cell;
        EXPECT_EQ(frame_of(cell), rgb(colour::beige)) << cell;
      });
    for (int cell : c.days)
      s.move(cell_at(cell).x, cell_at(cell).y).check([cell] { EXPECT_EQ(now().hover_cell, cell); });
    s.quit();
    run(s);
    bgi_clear_quit_request();
  }
}

/*=== month buttons ===*/

TEST_F(Pointer, TheGapBelowAMonthButtonBelongsToIt) {
  th::Events s;
  // January's box begins at Y0 + 69 and February's 30 pixels below, while a button is about 26
  // high. The row at + 27 is in between and still counts for January; + 31 is the first row inside
  // February. The last point, Y0 + 424, is the lowest row of the column's hit box and belongs to
  // December.
  s.move(489, Y0 + 69 + 27)   // below January's frame, above February's
      .check([] {
        EXPECT_EQ(now().hover_month, 1);
        EXPECT_EQ(at(438, Y0 + 69 + 27), palette(dbmag)) << "January's shadow line";
      })
      .move(489, Y0 + 69 + 30 + 1)
      .check([] {
        EXPECT_EQ(now().hover_month, 2);
        EXPECT_EQ(at(439, Y0 + 80), palette(dbaspro)) << "January back to normal";
        EXPECT_EQ(at(438, Y0 + 80), rgb(colour::brown));
      })
      .move(489, Y0 + 424)
      .check([] { EXPECT_EQ(now().hover_month, 12); })
      .quit();
  run(s);
}

}   // namespace

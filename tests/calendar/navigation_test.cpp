// Date navigation in the main window, run headless on a fixed today (15
// August 2024): the arrows, keys, grid clicks, month buttons and TODAY
// across month and year ends, October 1582, 29 February and the calendar's
// ends; the selection's picture; the press-and-hold repeat on the test
// clock; keys that act on the key pressed; and the jump of go_to_date.
#include "calendar/window_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace winfix;

// The points below are plain numbers added to this top edge, not values read from the layout under
// test. A control that moves in the window must be moved here too, or the clicks miss it.
constexpr int Y0 = 230;   // the notes area is shown

// Places to point at (the middle of each control).
constexpr spot day_left_at = {53 + 13, Y0 + 98 + 13};
constexpr spot day_right_at = {353 + 13, Y0 + 98 + 13};
constexpr spot year_left_at = {33 + 13, Y0 + 69 + 13};
constexpr spot year_right_at = {373 + 13, Y0 + 69 + 13};
constexpr spot today_at = {216, Y0 + 110};
constexpr spot away = {480, Y0 + 470};   // brown, no control
// Buttons stand 30 pixels apart and 13 is half a button's height, so month 1 gives y = 312 and
// month 3 gives y = 372.
spot month_at(int m) { return {489, Y0 + 69 + 30 * (m - 1) + 13}; }
// Cells count from 1, seven to a row, and row 0 is the header, hence the + 1. Cell 24 is column 2,
// row 4, which gives (159, 474). In the ordinary months used here a cell has its day's number; in
// October 1582 the days after the gap sit four cells further on, so the 20th is in cell 24.
spot cell_at(int cell) {
  const int c = (cell - 1) % 7, r = (cell - 1) / 7 + 1;
  return {9 + 60 * c + 30, Y0 + 132 + 25 * r + 12};
}

struct date {
  int year, month, day;
};

// The jump is added to the script as a step, so it happens when its turn comes in run(), not while
// the script is being built. The date is captured by value because the parameter is gone by then.
void starts_on(th::Events &s, date d) {
  s.check([d] {
    go_to_date(now(), static_cast<uint16_t>(d.year), static_cast<uint16_t>(d.month), static_cast<uint16_t>(d.day));
  });
}

// Weekdays count from 1 for Sunday to 7 for Saturday: Wednesday 20 October 1582 is 4, Sunday 31
// October is 1. The state is read at the moment of the call, so this belongs inside a check step.
void is_selected(date d, int weekday) {
  const selected_date &sel = now().cal.sel;
  EXPECT_EQ(sel.sel_year, d.year);
  EXPECT_EQ(sel.sel_month, d.month);
  EXPECT_EQ(sel.sel_day, d.day);
  EXPECT_EQ(sel.sel_weekday, weekday);
}

using action = std::function<void(th::Events &)>;
// Gives back a function that adds the steps later, so that a table row can hold a click or a key
// press alike. The move goes first to put the pointer on the control before the button goes down.
action click_on(spot p) {
  return [p](th::Events &s) { s.move(p.x, p.y).click(p.x, p.y); };
}
action press(SDL_Keycode k) {
  return [k](th::Events &s) { s.key(k); };
}

void shows_date_line(const char *text) {
  const rect box = now().lay.date_line;
  shows_centred(39, text, {box.x1 + 1, box.y1 + 1, box.x2 - 1, box.y2 - 1},
                {box.x1 + 1, box.y1 + 2, box.x2 - 1, box.y2}, colour::black, colour::beige);
}

using Navigation = WindowTest;

/*=== the table of moves ===*/

TEST_F(Navigation, MovesAcrossMonthAndYearEndsOctober1582AndTheCalendarsEnds) {
  // A target that does not exist is replaced by a real day. Past a month's end the day is cut, as
  // 31 January to 28 February; in the missing days 5 to 14 October 1582 a change of year or month
  // lands on the 15th. A step beyond 1 January of year 1 or 31 December 2500 leaves the date as it
  // was.
  struct move_case {
    const char *what;
    date from;
    action act;
    date to;
    int weekday;
  } cases[] = {
      {"day right across a month end", {2023, 1, 31}, click_on(day_right_at), {2023, 2, 1}, 4},
      {"day right across a year end", {2023, 12, 31}, click_on(day_right_at), {2024, 1, 1}, 2},
      {"day left across a year end", {2024, 1, 1}, click_on(day_left_at), {2023, 12, 31}, 1},
      {"day left into a leap February", {2024, 3, 1}, click_on(day_left_at), {2024, 2, 29}, 5},
      {"day right over the missing days", {1582, 10, 4}, click_on(day_right_at), {1582, 10, 15}, 6},
      {"day left over the missing days", {1582, 10, 15}, click_on(day_left_at), {1582, 10, 4}, 5},
      {"day left into October 1582", {1582, 11, 1}, click_on(day_left_at), {1582, 10, 31}, 1},
      {"year left from 29 February", {2024, 2, 29}, click_on(year_left_at), {2023, 2, 28}, 3},
      {"year right from 29 February", {2024, 2, 29}, click_on(year_right_at), {2025, 2, 28}, 6},
      {"year left into the missing days", {1583, 10, 10}, click_on(year_left_at), {1582, 10, 15}, 6},
      {"year left to a day after the gap", {1583, 10, 20}, click_on(year_left_at), {1582, 10, 20}, 4},
      {"day right on the last day", {2500, 12, 31}, click_on(day_right_at), {2500, 12, 31}, 6},
      {"day left on the first day", {1, 1, 1}, click_on(day_left_at), {1, 1, 1}, 7},
      {"year right in 2500", {2500, 6, 10}, click_on(year_right_at), {2500, 6, 10}, 5},
      {"year left in year 1", {1, 6, 10}, click_on(year_left_at), {1, 6, 10}, 6},
      {"month button with the day cut", {2023, 1, 31}, click_on(month_at(2)), {2023, 2, 28}, 3},
      {"month button into the missing days", {1582, 9, 10}, click_on(month_at(10)), {1582, 10, 15}, 6},
      {"a click on a day after the gap", {1582, 10, 1}, click_on(cell_at(24)), {1582, 10, 20}, 4},
      {"TODAY from far away", {1, 3, 3}, click_on(today_at), {2024, 8, 15}, 5},
      {"Home from far away", {2500, 12, 31}, press(SDLK_HOME), {2024, 8, 15}, 5},
  };
  // The script is filled first and nothing is checked until run(). Capturing c by reference works
  // because the table outlives that call. The trace names the row in a failure.
  for (const move_case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    starts_on(s, c.from);
    c.act(s);
    s.check([&] { is_selected(c.to, c.weekday); }).quit();
    run(s);
    // Each script ends with a quit; its request is cleared here so that the next row's run does
    // not start with it still standing.
    bgi_clear_quit_request();
  }
}

TEST_F(Navigation, KeysMoveInsideTheShownMonthOnly) {
  // Left and Right go one day, Up and Down seven, and a move past either end of the month is
  // dropped, not cut: 25 + 7 = 32 leaves the 25th. Inside October 1582 a target in the gap goes to
  // its far side in the direction of travel: Down from 1 aims at 8 and gives 15, Up from 18 aims
  // at 11 and gives 4. A letter key changes nothing.
  struct key_case {
    date from;
    SDL_Keycode key;
    int to_day;
  } cases[] = {
      {{2023, 1, 31}, SDLK_RIGHT, 31}, {{2023, 1, 1}, SDLK_LEFT, 1},    {{2023, 1, 25}, SDLK_DOWN, 25},
      {{2023, 1, 24}, SDLK_DOWN, 31},  {{2023, 1, 7}, SDLK_UP, 7},      {{2023, 1, 8}, SDLK_UP, 1},
      {{2023, 1, 10}, SDLK_RIGHT, 11}, {{2023, 1, 10}, SDLK_LEFT, 9},   {{1582, 10, 4}, SDLK_RIGHT, 15},
      {{1582, 10, 15}, SDLK_LEFT, 4},  {{1582, 10, 1}, SDLK_DOWN, 15},  {{1582, 10, 18}, SDLK_UP, 4},
      {{1582, 10, 24}, SDLK_DOWN, 31}, {{1582, 10, 25}, SDLK_DOWN, 25}, {{2023, 1, 10}, SDLK_a, 10},
  };
  for (const key_case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.day << "-" << c.from.month << "-" << c.from.year << " key "
                                    << SDL_GetKeyName(c.key));
    th::Events s;
    starts_on(s, c.from);
    s.key(c.key)
        .check([&] {
          EXPECT_EQ(now().cal.sel.sel_month, c.from.month) << "never out of the month";
          EXPECT_EQ(now().cal.sel.sel_day, c.to_day);
        })
        .quit();
    run(s);
    bgi_clear_quit_request();
  }
}

/*=== what a move shows ===*/

// The cell of a day filled in `ground` (sampled inside its top-left corner,
// clear of the number and the frames).
uint32_t cell_ground(int cell) {
  // The centre less (26, 8) is 4 pixels in from the cell's left and top edges.
  const spot p = cell_at(cell);
  return at(p.x - 26, p.y - 8);
}
uint32_t cell_frame(int cell) {
  const spot p = cell_at(cell);
  return at(p.x - 28, p.y);   // column x + 2: the inner frame line
}

TEST_F(Navigation, AKeyMovesTheMarkAndTheDateLineAndTheTodayButtonFollows) {
  const rect today_inside = {84, Y0 + 99, 348, Y0 + 122};
  th::Events s;
  // No starting jump is needed, since the window opens on the fixed today. Right therefore takes
  // the selection off today and Home brings it back, which tests the TODAY button going out and
  // lighting again.
  s.key(SDLK_RIGHT)   // 15 August 2024 (cell 15) to the 16th
      .check([&] {
        EXPECT_EQ(cell_ground(15), rgb(colour::beige));
        EXPECT_EQ(cell_ground(16), rgb(colour::light_green));
        EXPECT_EQ(cell_frame(16), palette(dbblack)) << "the new day's black frame";
        shows_date_line("Παρασκευή , 16-08-2024");
        EXPECT_FALSE(now().today_lit);
        shows_centred(6, "ΣΗΜΕΡΑ", today_inside, today_inside, colour::steel, colour::brown);
        // cal.sel changes with the move itself, while cal.gday follows when the panels are
        // rebuilt, so comparing it shows that the rebuild took place.
        EXPECT_EQ(now().cal.gday, 16) << "the loop top rebuilt the panels for the new day";
      })
      .key(SDLK_HOME)
      .check([&] {
        EXPECT_EQ(now().cal.sel.sel_day, 15);
        EXPECT_TRUE(now().today_lit);
        shows_centred(6, "ΣΗΜΕΡΑ", today_inside, today_inside, colour::ink_red, colour::light_green);
        EXPECT_EQ(cell_ground(15), rgb(colour::light_green));
        EXPECT_EQ(cell_ground(16), rgb(colour::beige));
      })
      .quit();
  run(s);
}

TEST_F(Navigation, ADayAfterTheGapShowsItsWeekdayAndSundayStaysRed) {
  th::Events s;
  // The 1st is selected first so that October 1582 is on show and cell 24 holds the 20th when the
  // click arrives.
  starts_on(s, {1582, 10, 1});
  s.move(cell_at(24).x, cell_at(24).y)
      .click(cell_at(24).x, cell_at(24).y)
      .check([] {
        shows_date_line("Τετάρτη , 20-10-1582");
        EXPECT_EQ(cell_frame(24), palette(dbblack));
        EXPECT_EQ(at(9, Y0 + 200), palette(dbmag)) << "the pointer is still in the grid";
      })
      .move(day_right_at.x, day_right_at.y);
  // Twelve steps from the 20th pass the 31st and end on 1 November. The step back then has to
  // build October 1582 again from another month, gap and Sunday column included.
  for (int i = 0; i < 12; i++) s.click(day_right_at.x, day_right_at.y);   // on to 1 November
  s.move(day_left_at.x, day_left_at.y).click(day_left_at.x, day_left_at.y);
  s.check([] {
     is_selected({1582, 10, 31}, 1);
     // Day 1 stands in the first column, so the Sunday column changes with the month. The 31st is
     // in cell 35, the end of a row, which agrees with column 7.
     EXPECT_EQ(now().sunday_column, 7) << "October 1582 starts on Monday: Sunday in the last column";
     shows_date_line("Κυριακή , 31-10-1582");
   }).quit();
  run(s);
}

TEST_F(Navigation, AMonthButtonMovesTheShownMonthsLook) {
  th::Events s;
  s.move(month_at(3).x, month_at(3).y)
      .click(month_at(3).x, month_at(3).y)
      .check([] {
        // Both buttons are looked at because the move has two halves: March takes the light green
        // look, and August must lose its own, including the shadow one pixel outside its left and
        // bottom edges.
        const rect march = now().lay.month_button(3), august = now().lay.month_button(8);
        EXPECT_EQ(at(march.x1 + 2, march.y1 + 2), rgb(colour::light_green));
        EXPECT_EQ(at(august.x1 + 2, august.y1 + 2), rgb(colour::brown));
        EXPECT_EQ(at(august.x1, august.y1 + 5), palette(dbaspro));
        EXPECT_EQ(at(august.x1 - 1, august.y2 + 1), rgb(colour::brown)) << "its shadow gone";
        is_selected({2024, 3, 15}, 6);
      })
      .quit();
  run(s);
}

TEST_F(Navigation, TodayFromAnotherYearRedrawsTheYearBoxAndTheMonthButtons) {
  th::Events s;
  // Year, month and day all differ from today, so the one click has to renew the year box and two
  // month buttons. Year 1 also shows the padding to four digits.
  starts_on(s, {1, 3, 3});
  s.check([] {
     const rect year = now().lay.year_fill;
     shows_centred(6, "0001", year, year, colour::black, colour::light_grey);
   })
      .move(today_at.x, today_at.y)
      .check([] { EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND) << "TODAY can be clicked"; })
      .click(today_at.x, today_at.y)
      .check([] {
        const rect year = now().lay.year_fill;
        shows_centred(6, "2024", year, year, colour::black, colour::light_grey);
        const rect march = now().lay.month_button(3), august = now().lay.month_button(8);
        EXPECT_EQ(at(march.x1 + 2, march.y1 + 2), rgb(colour::brown));
        EXPECT_EQ(at(august.x1 + 2, august.y1 + 2), rgb(colour::light_green));
        // The pointer has not moved since the click, yet TODAY is lit now and no longer a control,
        // so its hover must end without a motion. The one-pixel move that follows makes the window
        // choose the pointer's shape again.
        EXPECT_EQ(now().hover_flags[hover_today], 0) << "the click ends TODAY's hover";
        EXPECT_EQ(at(216, Y0 + 124), rgb(colour::brown)) << "its hover lines gone";
        EXPECT_TRUE(now().today_lit);
      })
      .move(today_at.x + 1, today_at.y)
      .check([] { EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW) << "a lit TODAY is no control"; })
      .quit();
  run(s);
}

/*=== press and hold ===*/

TEST_F(Navigation, AHeldArrowStepsOnTheScheduleAndStopsAtTheRelease) {
  th::Events s;
  // The button goes down here and stays down until the release far below; the steps in between
  // come from the test clock, which the script moves on by itself.
  s.move(day_right_at.x, day_right_at.y).press(day_right_at.x, day_right_at.y);
  s.check([] {
    EXPECT_EQ(now().cal.sel.sel_day, 16) << "a step at once";
    EXPECT_EQ(now().cal.gday, 15) << "the panels wait for the release";
  });
  // The first pause is tried from both sides: one unit short of it the day is still the 16th, and
  // the last unit brings the 17th.
  s.advance(hold_repeat_pause(0) - 1).check([] { EXPECT_EQ(now().cal.sel.sel_day, 16); });
  s.advance(1).check([] { EXPECT_EQ(now().cal.sel.sel_day, 17); });
  int day = 17;
  // The twenty pauses carry the count from 17 to 37. The checks run later, so n and day are
  // captured by value; a reference would see their final values or dead variables.
  for (int n = 1; n <= 20; n++) {   // across the month's end into September
    s.advance(hold_repeat_pause(n)).check([n, day] {
      const selected_date &sel = now().cal.sel;
      // Days of September are counted on from August's 31, so 6 September reads as 37 and the
      // comparison needs no case for the month's end.
      EXPECT_EQ(sel.sel_month == 8 ? sel.sel_day : sel.sel_day + 31, day + 1) << "pause " << n;
    });
    day++;
  }
  // The long advance after the release would bring more steps if the repeat were still going. The
  // date must stay at 37 - 31 = 6 September.
  s.release(day_right_at.x, day_right_at.y)
      .advance(5000)
      .move(day_right_at.x + 1, day_right_at.y)
      .check([] {
        is_selected({2024, 9, 6}, 6);
        EXPECT_EQ(now().cal.gday, 6) << "the panels built once, for where the repeat stopped";
        const rect september = now().lay.month_button(9);
        EXPECT_EQ(at(september.x1 + 2, september.y1 + 2), rgb(colour::light_green));
      })
      .quit();
  run(s);
}

// Each step, whatever it redraws (the year box, the month buttons, the TODAY
// button, October 1582's grid), reaches the screen as one presented frame.
TEST_F(Navigation, EachStepOfAHeldArrowIsOneScreenUpdate) {
  // steps includes the one made by the press itself, so a row with 4 steps has 3 pauses after it:
  // 30 December goes to the 31st at once, then to 1, 2 and 3 January.
  struct hold_case {
    const char *what;
    date from;
    spot arrow;
    int steps;
    date to;
  } cases[] = {
      {"year right, off today at the first step", {2024, 8, 15}, year_right_at, 4, {2028, 8, 15}},
      {"day right across a month's and a year's end", {2023, 12, 30}, day_right_at, 4, {2024, 1, 3}},
      {"day left onto today and off it", {2024, 8, 17}, day_left_at, 3, {2024, 8, 14}},
      {"year left into October 1582 and out of it", {1584, 10, 20}, year_left_at, 3, {1581, 10, 20}},
  };
  for (const hold_case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    starts_on(s, c.from);
    // Static, so that the checks can use it without capturing it. It is set after the pointer has
    // reached the arrow, which keeps the frame for the hovered look out of the count.
    static uint64_t before_press;
    s.move(c.arrow.x, c.arrow.y).check([] { before_press = bgi_frames_presented(); });
    s.press(c.arrow.x, c.arrow.y).check([] { EXPECT_EQ(bgi_frames_presented() - before_press, 1u) << "step 1"; });
    // The press has made frame 1, so pause n must bring the total to n + 2. An exact total catches
    // a step shown in two parts as well as one not shown at all.
    for (int n = 0; n + 1 < c.steps; n++)
      s.advance(hold_repeat_pause(n)).check([n] {
        EXPECT_EQ(bgi_frames_presented() - before_press, static_cast<uint64_t>(n + 2)) << "step " << n + 2;
      });
    s.check([&] {
       const selected_date &sel = now().cal.sel;
       EXPECT_EQ(sel.sel_year, c.to.year);
       EXPECT_EQ(sel.sel_month, c.to.month);
       EXPECT_EQ(sel.sel_day, c.to.day);
     })
        .release(c.arrow.x, c.arrow.y)
        .quit();
    run(s);
    bgi_clear_quit_request();
  }
}

TEST_F(Navigation, AnyEventStopsTheRepeatAndIsHandledAfterIt) {
  th::Events s;
  // The press gives 2023 and the first pause 2022. The motion then ends the repeat although the
  // button is still down, so the 5000 that follow add no more years.
  s.move(year_left_at.x, year_left_at.y)
      .press(year_left_at.x, year_left_at.y)
      .advance(hold_repeat_pause(0))
      .move(cell_at(20).x, cell_at(20).y)   // the pointer leaves while the button is down
      .advance(5000)
      .check([] {
        is_selected({2022, 8, 15}, 2);
        EXPECT_EQ(now().hover_flags[hover_grid], 1) << "the motion was handled after the repeat";
        EXPECT_EQ(now().hover_flags[hover_year_left], 0);
      })
      .release(cell_at(20).x, cell_at(20).y)
      .quit();
  run(s);
}

TEST_F(Navigation, TheRepeatStopsAtTheCalendarsEnd) {
  th::Events s;
  starts_on(s, {2, 5, 5});
  // The press reaches year 1. The check comes before the release is sent, so it can run only if
  // the repeat has already given control back to the loop.
  s.move(year_left_at.x, year_left_at.y)
      .press(year_left_at.x, year_left_at.y)
      .advance(hold_repeat_pause(0))
      .check([] {
        EXPECT_EQ(now().cal.sel.sel_year, 1);
        EXPECT_EQ(th::queued(), 0) << "no wait for the release: the limit ended the repeat";
      })
      .release(year_left_at.x, year_left_at.y)
      .quit();
  run(s);
}

/*=== keys act on the key pressed ===*/

SDL_Event repeat_of(SDL_Keycode k) {
  SDL_Event e = th::key_event(k, true);
  e.key.repeat = 1;
  return e;
}

TEST_F(Navigation, QueuedRepeatsOfAKeyCountOnceAndOtherEventsAreKept) {
  const spot cell_3 = cell_at(3);
  th::Events s;
  // The events are pushed from inside one step so that they are waiting together when the window
  // reads the first. One press and five repeats move the 15th to the 16th, not to the 21st.
  s.check([] {
     // A held Right whose repeats piled up, then its release.
     th::push(th::key_event(SDLK_RIGHT, true));
     for (int i = 0; i < 5; i++) th::push(repeat_of(SDLK_RIGHT));
     th::push(th::key_event(SDLK_RIGHT, false));
   })
      .check([] { EXPECT_EQ(now().cal.sel.sel_day, 16); })
      // Separate presses each count; a repeat of another key does not join them.
      .burst([](th::Events &b) { b.key(SDLK_RIGHT).key(SDLK_RIGHT); })
      .check([] {
        EXPECT_EQ(now().cal.sel.sel_day, 18);
        // Down takes 18 to 25. The Right repeat behind it belongs to a different key, so it is not
        // swallowed and makes 26.
        th::push(th::key_event(SDLK_DOWN, true));
        th::push(repeat_of(SDLK_RIGHT));
      })
      .check([] { EXPECT_EQ(now().cal.sel.sel_day, 26) << "Down, then the lone Right repeat"; })
      // A key read from its own event even with a motion behind it, and a
      // click behind a key acting too.
      .burst([&](th::Events &b) {
        // The motion and the click must stay in the queue in their order while the key is handled,
        // and the click comes last, so it decides the day.
        b.key_down(SDLK_LEFT).move(cell_3.x, cell_3.y).key_up(SDLK_LEFT).click(cell_3.x, cell_3.y);
      })
      .check([] {
        EXPECT_EQ(now().cal.sel.sel_day, 3) << "the click behind the key and the motion";
        EXPECT_EQ(now().hover_cell, 3);
      })
      .quit();
  run(s);
}

TEST_F(Navigation, AKeyTakesTheHoverAndTheTooltipAway) {
  const spot go_to = {323 + 15, Y0 + 344 + 15};
  th::Events s;
  // The GO TO tooltip needs something in the date fields, so a year is put in before the pointer
  // arrives.
  s.check([] { set_text(now().year_text, "1900"); })
      .move(go_to.x, go_to.y)
      .check([] { EXPECT_NE(mem_small, nullptr) << "the GO TO tooltip"; })
      .key(SDLK_LEFT)
      .check([] {
        EXPECT_EQ(mem_small, nullptr);
        EXPECT_EQ(now().hover_flags[hover_go_to], 0);
        EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
        EXPECT_EQ(now().cal.sel.sel_day, 14);
      })
      .move(cell_at(20).x, cell_at(20).y)
      .key(SDLK_UP)
      .check([] {
        // The pointer still rests on cell 20; the key alone takes the hover off. Up goes from the
        // 14th to the 7th, so the black frame belongs in cell 7.
        EXPECT_EQ(now().hover_flags[hover_grid], 0);
        EXPECT_EQ(now().hover_cell, -1);
        EXPECT_EQ(at(9, Y0 + 200), palette(dbaspro)) << "the grid's normal frame";
        EXPECT_EQ(cell_frame(20), rgb(colour::beige)) << "the hovered cell's frame gone";
        EXPECT_EQ(cell_frame(7), palette(dbblack)) << "the new selection framed";
      })
      .quit();
  run(s);
}

/*=== go_to_date ===*/

TEST_F(Navigation, GoToDateCutsTheDayAndShowsItInTheDayField) {
  th::Events s;
  s.check([] {
     // April has 30 days, so 31 becomes 30. The field's text follows the selection, but field_day,
     // the value behind it, is left at 0.
     go_to_date(now(), 2024, 4, 31);
     is_selected({2024, 4, 30}, 3);
     const rect f = now().lay.day_field;
     shows_centred(6, "30", {f.x1 + 1, f.y1 + 1, f.x2 - 1, f.y2 - 1}, {f.x1 + 1, f.y1 + 1, f.x2 - 1, f.y2},
                   colour::white, colour::brown);
     EXPECT_EQ(utf8(now().day_text), "30");
     EXPECT_EQ(now().field_day, 0) << "the field's value stays";
   })
      .check([] {
        // A stray pixel in the grid shows whether the grid was drawn again.
        const spot stray = {cell_at(1).x - 26, cell_at(1).y - 8};
        // The pixel lies where cell 1's ground is sampled. Redrawing the grid would paint it
        // beige, so as long as it survives, the two calls drew nothing there.
        putpixel(stray.x, stray.y, COLOR(1, 2, 3));
        go_to_date(now(), 2024, 4, 30);   // the selected date: nothing
        go_to_date(now(), 0, 5, 5);   // no date asked for
        EXPECT_EQ(at(stray.x, stray.y), rgb(1, 2, 3));
        // The flag makes the call draw even for the date already selected. It is still up after
        // the call; the motion below gives the loop the turn in which it is lowered.
        now().panel_refresh = true;
        go_to_date(now(), 2024, 4, 30);
        EXPECT_EQ(at(stray.x, stray.y), rgb(colour::beige)) << "drawn again for a refresh";
      })
      .move(away.x, away.y)
      .check([] { EXPECT_FALSE(now().panel_refresh) << "the loop top took the refresh"; })
      .quit();
  run(s);
}

}   // namespace

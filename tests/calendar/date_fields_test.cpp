// The GO TO and add-days fields of the main window, run headless on a fixed
// today (15 August 2024): typed values corrected and shown in their forms,
// the Tab chain, GO TO with its filled fields, cut days and the day kept for
// the Julian report, the add-days walk with its stops at the calendar's
// ends, and a press that ends a field acting where it was made.
#include "calendar/window_fixture.h"

#include <functional>
#include <string>

namespace {

using namespace winfix;

// The spots below are counted from this origin. With the notes area switched off the layout's own
// Y0 is 7, so these clicks would land far from their fields.
constexpr int Y0 = 230;   // the notes area is shown

constexpr spot year_field_at = {136, Y0 + 360}, month_field_at = {227, Y0 + 360}, day_field_at = {296, Y0 + 360},
               add_days_field_at = {218, Y0 + 425};
constexpr spot go_to_at = {338, Y0 + 359}, add_days_at = {300, Y0 + 424};

struct date {
  int year, month, day;
};

// Queued as a step of the script, not run at once, because now() needs the running main window.
// The date is captured by value, since the step runs after this call has returned.
void starts_on(th::Events &s, date d) {
  s.check([d] {
    go_to_date(now(), static_cast<uint16_t>(d.year), static_cast<uint16_t>(d.month), static_cast<uint16_t>(d.day));
  });
}

// Reads now(), so call it only from inside a check step, while the window is running.
void is_selected(date d) {
  const selected_date &sel = now().cal.sel;
  EXPECT_EQ(sel.sel_year, d.year);
  EXPECT_EQ(sel.sel_month, d.month);
  EXPECT_EQ(sel.sel_day, d.day);
}

// Clicks the field and types into it; `end` ends the editing (Return or Tab).
void type_into(th::Events &s, spot field, const char *digits, SDL_Keycode end = SDLK_RETURN) {
  // The field is not cleared first, so the helper suits a field that is still empty in that run.
  // The move comes before the press so that the field is hovered when it is clicked.
  s.move(field.x, field.y).click(field.x, field.y).keys(digits).key(end);
}

void click(th::Events &s, spot p) { s.move(p.x, p.y).click(p.x, p.y); }

const rect &frame_of(date_field f) {
  const main_layout &l = now().lay;
  // There is no default, so a compiler that warns about unhandled enumerators points here when
  // date_field grows. add_days breaks out to the last return, which gives the function a value on
  // that path too.
  switch (f) {
    case date_field::year: return l.year_field;
    case date_field::month: return l.month_field;
    case date_field::day: return l.day_field;
    case date_field::add_days: break;
  }
  return l.add_days_field;
}

// The field shows exactly `text` in font 6, white on brown.
void field_shows(date_field f, const char *text) {
  const rect &r = frame_of(f);
  // Both rectangles leave out the frame's left, top and right pixel lines, but the first stops at
  // r.y2 - 1 and the second at r.y2, so they cannot be swapped.
  shows_centred(6, text, {r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1}, {r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2}, colour::white,
                colour::brown);
}

using DateFields = WindowTest;

/*=== values and forms ===*/

TEST_F(DateFields, TypedValuesAreCorrectedAndShownInTheirForms) {
  // A field keeps its corrected value unpadded in its text and pads it only on screen: four digits
  // for a year, two for a month or day, six after the sign for add-days. Typing -5 gives the value
  // -5, the text "-5" and "-000005" on screen.
  struct form_case {
    const char *what;
    std::function<void(th::Events &)> typing;
    date_field field;
    const char *shown;
    int value;
    const char *text;   // the field's text afterwards
  } cases[] = {
      {"year 0", [](th::Events &s) { type_into(s, year_field_at, "0"); }, date_field::year, "0001", 1, "1"},
      {"year past 2500", [](th::Events &s) { type_into(s, year_field_at, "9999"); }, date_field::year, "2500", 2500,
       "2500"},
      {"month 13", [](th::Events &s) { type_into(s, month_field_at, "13"); }, date_field::month, "12", 12, "12"},
      {"month 0", [](th::Events &s) { type_into(s, month_field_at, "00"); }, date_field::month, "01", 1, "1"},
      {"day 31 in February",
       [](th::Events &s) {
         // The month goes in first because the day's limit depends on it. The year is still empty
         // here, and February then allows 29, so 31 becomes 29.
         type_into(s, month_field_at, "2");
         type_into(s, day_field_at, "31");
       },
       date_field::day, "29", 29, "29"},
      {"day 31 in April",
       [](th::Events &s) {
         type_into(s, month_field_at, "4");
         type_into(s, day_field_at, "31");
       },
       date_field::day, "30", 30, "30"},
      {"add-days forward", [](th::Events &s) { type_into(s, add_days_field_at, "1234"); }, date_field::add_days,
       "001234", 1234, "1234"},
      {"add-days back", [](th::Events &s) { type_into(s, add_days_field_at, "-5"); }, date_field::add_days, "-000005",
       -5, "-5"},
      {"add-days past the limit", [](th::Events &s) { type_into(s, add_days_field_at, "9999999"); },
       date_field::add_days, "913107", 913107, "913107"},
      {"add-days back past the limit", [](th::Events &s) { type_into(s, add_days_field_at, "-999999"); },
       date_field::add_days, "-913107", -913107, "-913107"},
  };
  for (const form_case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    c.typing(s);
    // Capturing the case by reference works because run(s) plays the steps within this same
    // iteration.
    s.check([&] {
       const main_window_state &w = now();
       const int value = c.field == date_field::year    ? w.field_year
                         : c.field == date_field::month ? w.field_month
                         : c.field == date_field::day   ? w.field_day
                                                        : w.add_days_value;
       EXPECT_EQ(value, c.value);
       const mytext *text = c.field == date_field::year    ? w.year_text
                            : c.field == date_field::month ? w.month_text
                            : c.field == date_field::day   ? w.day_text
                                                           : w.add_days_text;
       EXPECT_EQ(utf8(text), c.text);
       field_shows(c.field, c.shown);
       EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND) << "the field is still hovered";
     }).quit();
    run(s);
    // The quit that ends the script is still requested after run returns, so it is cleared before
    // the next case starts a window of its own.
    bgi_clear_quit_request();
  }
}

TEST_F(DateFields, ADayTypedBeforeAnyMonthMakesTheMonthJanuary) {
  th::Events s;
  // The month is filled in as January, which has 31 days, so the typed 31 is not cut.
  type_into(s, day_field_at, "31");
  s.check([] {
     EXPECT_EQ(now().field_month, 1);
     EXPECT_EQ(now().field_day, 31);
     field_shows(date_field::month, "01");
     EXPECT_EQ(utf8(now().month_text), "1");
   }).quit();
  run(s);
}

TEST_F(DateFields, TabGoesFromYearToMonthToDayAndAnEmptyFieldThereIsOne) {
  th::Events s;
  s.move(year_field_at.x, year_field_at.y).click(year_field_at.x, year_field_at.y).keys("1900").key(SDLK_TAB);
  s.check([] {
    EXPECT_EQ(now().field_year, 1900);
    EXPECT_EQ(now().hover_flags[hover_year_field], 0);
    EXPECT_EQ(now().hover_flags[hover_month_field], 1) << "the hover mark moved on";
    // One pixel to the left of each field's spot, 40 for the year and 20 for the month, shows that
    // the picture agrees with the hover flags just tested.
    EXPECT_EQ(at(96, Y0 + 360), palette(dbaspro));
    EXPECT_EQ(at(207, Y0 + 360), palette(dbmag));
  });
  // No click is needed before "29": Tab opens the next field for typing. The empty Month field
  // becomes 1 on the way, whereas an empty Year field does not let Tab pass.
  s.key(SDLK_TAB)   // the Month field left empty
      .keys("29")
      .key(SDLK_TAB)   // Tab in the Day field ends the editing
      .check([] {
        EXPECT_EQ(now().field_month, 1);
        field_shows(date_field::month, "01");
        EXPECT_EQ(now().field_day, 29);
        EXPECT_EQ(now().hover_flags[hover_day_field], 1);
      })
      .quit();
  run(s);
}

TEST_F(DateFields, AFieldLeftEmptyHasNoValue) {
  th::Events s;
  type_into(s, day_field_at, "5");
  // Pressing the field again puts the cursor before its digits, so a single Delete removes the 5
  // and Return ends the editing on an empty field.
  s.move(day_field_at.x, day_field_at.y)
      .click(day_field_at.x, day_field_at.y)
      .key(SDLK_DELETE)
      .key(SDLK_RETURN)
      .check([] {
        EXPECT_EQ(now().field_day, 0);
        EXPECT_EQ(now().day_text[0], MY_END);
        const rect &r = now().lay.day_field;
        // The digits are drawn in white, so no white pixel inside the frame means that no digit is
        // left.
        EXPECT_EQ(count(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, rgb(colour::white)), 0) << "nothing shown";
      })
      // An empty Year field: Tab goes nowhere and GO TO does nothing.
      .move(year_field_at.x, year_field_at.y)
      .click(year_field_at.x, year_field_at.y)
      .key(SDLK_TAB)
      .check([] {
        EXPECT_EQ(now().field_year, 0);
        EXPECT_EQ(now().hover_flags[hover_year_field], 1);
      });
  click(s, go_to_at);
  s.check([] { is_selected({2024, 8, 15}); }).quit();
  run(s);
}

/*=== GO TO ===*/

TEST_F(DateFields, GoToFillsTheEmptyFieldsCutsTheDayAndKeepsTheTypedDay) {
  // A julian_day of 40 lies outside any month and means that no typed day is kept. For 29 February
  // 1900 the selection and the field are cut to 28 while julian_day keeps 29. For 10 October 1582
  // the selection moves to the 15th, but the field and julian_day stay 10. In 2023 the day is cut
  // and nothing is kept.
  struct go_case {
    const char *what;
    const char *year, *month, *day;   // nullptr: not typed
    date shown;
    int julian_day;
    const char *month_shown, *day_shown;
    int field_day;   // a cut day replaces the typed one; the missing days of 1582 do not
  } cases[] = {
      {"29 February 1900", "1900", "2", "29", {1900, 2, 28}, 29, "02", "28", 28},
      {"a missing day of October 1582", "1582", "10", "10", {1582, 10, 15}, 10, "10", "10", 10},
      {"only the year", "2030", nullptr, nullptr, {2030, 1, 1}, 40, "01", "01", 1},
      {"a day cut after the Julian span", "2023", "2", "29", {2023, 2, 28}, 40, "02", "28", 28},
  };
  for (const go_case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    type_into(s, year_field_at, c.year);
    // A null month or day leaves that field untouched, so GO TO has to fill it with 1.
    if (c.month) type_into(s, month_field_at, c.month);
    if (c.day) type_into(s, day_field_at, c.day);
    click(s, go_to_at);
    s.check([&] {
       is_selected(c.shown);
       EXPECT_EQ(now().cal.julian_day, c.julian_day);
       field_shows(date_field::month, c.month_shown);
       field_shows(date_field::day, c.day_shown);
       EXPECT_EQ(now().field_day, c.field_day);
     }).quit();
    run(s);
    bgi_clear_quit_request();
  }
}

TEST_F(DateFields, GoToTheSelectedDateDoesNothing) {
  th::Events s;
  type_into(s, year_field_at, "2024");
  type_into(s, month_field_at, "8");
  type_into(s, day_field_at, "15");
  // A planted 7 is neither the typed 15 nor the empty mark 40, so a GO TO that wrote either one
  // would be noticed.
  s.check([] { now().cal.julian_day = 7; });
  click(s, go_to_at);
  s.check([] {
     EXPECT_EQ(now().cal.julian_day, 7) << "kept";
     EXPECT_TRUE(now().today_lit);
   }).quit();
  run(s);
}

TEST_F(DateFields, APressThatEndsAFieldActsWhereItWasMade) {
  th::Events s;
  // No Return is sent: the press on GO TO must first store 2030 and then act as the button's own
  // click, with the hover flag moving along with it.
  s.move(year_field_at.x, year_field_at.y)
      .click(year_field_at.x, year_field_at.y)
      .keys("2030")
      .click(go_to_at.x, go_to_at.y)   // straight onto GO TO, no motion between
      .check([] {
        EXPECT_EQ(now().field_year, 2030);
        is_selected({2030, 1, 1});
        EXPECT_EQ(now().hover_flags[hover_go_to], 1);
        EXPECT_EQ(now().hover_flags[hover_year_field], 0);
      })
      .quit();
  run(s);
}

/*=== add-days ===*/

TEST_F(DateFields, AddDaysWalksAndStopsAtTheCalendarsEnds) {
  // When a walk is cut short, the field keeps the typed count less the steps taken and less one
  // more for the step that met the end: 5 from 30 December 2500 takes one step and leaves 3, and
  // -5 from 3 January of year 1 takes two and leaves -2. A completed walk, or one begun at the end
  // it heads for, keeps the typed value. 913107 steps span the whole calendar, which is also the
  // field's limit.
  struct walk_case {
    const char *what;
    date from;
    const char *typed;
    date to;
    int left;   // the field's value afterwards
    const char *shown;   // the field afterwards
  } cases[] = {
      {"stops at the last day", {2500, 12, 30}, "5", {2500, 12, 31}, 3, "000003"},
      {"stops at the first day", {1, 1, 3}, "-5", {1, 1, 1}, -2, "-000002"},
      {"into a new year", {2023, 12, 31}, "1", {2024, 1, 1}, 1, "000001"},
      {"over the missing days", {1582, 10, 4}, "1", {1582, 10, 15}, 1, "000001"},
      {"back over the missing days", {1582, 10, 15}, "-1", {1582, 10, 4}, -1, "-000001"},
      {"the whole calendar forward", {1, 1, 1}, "913107", {2500, 12, 31}, 913107, "913107"},
      {"the whole calendar back", {2500, 12, 31}, "-913107", {1, 1, 1}, -913107, "-913107"},
      {"forward on the last day", {2500, 12, 31}, "9", {2500, 12, 31}, 9, "000009"},
      {"back on the first day", {1, 1, 1}, "-9", {1, 1, 1}, -9, "-000009"},
      {"nothing to add", {2024, 3, 3}, "0", {2024, 3, 3}, 0, "000000"},
  };
  for (const walk_case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    // The start date is set before the typing and the click, because the walk counts from the
    // selected date.
    starts_on(s, c.from);
    type_into(s, add_days_field_at, c.typed);
    click(s, add_days_at);
    s.check([&] {
       is_selected(c.to);
       EXPECT_EQ(now().add_days_value, c.left);
       field_shows(date_field::add_days, c.shown);
     }).quit();
    run(s);
    bgi_clear_quit_request();
  }
}

TEST_F(DateFields, AWalkIntoAnotherYearRedrawsTheYearBoxAndTheMonthButton) {
  th::Events s;
  // One day forward from here changes both year and month, so the year box and two month buttons
  // have to be redrawn.
  starts_on(s, {2023, 12, 31});
  type_into(s, add_days_field_at, "1");
  click(s, add_days_at);
  s.check([] {
     const rect year = now().lay.year_fill;
     shows_centred(6, "2024", year, year, colour::black, colour::light_grey);
     const rect january = now().lay.month_button(1), december = now().lay.month_button(12);
     // A pixel just inside the corner gives the button's body colour: light green for the selected
     // month, brown for the one left behind.
     EXPECT_EQ(at(january.x1 + 2, january.y1 + 2), rgb(colour::light_green));
     EXPECT_EQ(at(december.x1 + 2, december.y1 + 2), rgb(colour::brown));
     // The walk ends on 1 January 2024, which is not the fixed today of 15 August.
     EXPECT_FALSE(now().today_lit);
   }).quit();
  run(s);
}

}   // namespace

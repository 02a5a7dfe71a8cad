// The date picker driven as a user would: its first look, what OK and the
// ways of cancelling give back, the arrows with their held repeat, the month
// buttons, the grid, the keys, TODAY, the GO TO and add-days fields with
// their clamps, the panel date, the hover looks, moving the window, and its
// failures; and that the caller finds its screen, font and colours as they
// were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include "dialogs/dialogs.h"
#include "model/model.h"
#include "reminders/picker_dates.h"
#include "reminders/reminders.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/pixels.h"
#include "support/program_data.h"
#include "support/screen_test.h"
#include "toolkit/toolkit.h"

namespace {

using th::rgb;

using th::SCREEN_H;
using th::SCREEN_W;
// 307 and 365 are the offsets of the window's last column and row, so the window covers 308 by 366
// pixels. The same two numbers return wherever a test works out where the window's far edges lie.
constexpr int XT = (SCREEN_W - 1 - 307) / 2, YT = (SCREEN_H - 1 - 365) / 2;   // centred at the first opening

// Expected colours as plain RGB values. The window's frames are compared with bgi_argb() of a
// palette index instead, masked with RGB_MASK so that both sides hold colour bits alone.
const uint32_t BACKGROUND = rgb(86, 77, 60), LIME = rgb(168, 224, 0), CREAM = rgb(231, 227, 181);
const uint32_t WHITE = rgb(255, 255, 255), MAGENTA_PAL = rgb(255, 0, 255), RED_PAL = rgb(255, 0, 0);
const uint32_t CELL_HOVER = rgb(159, 155, 116), UNDERLINE = rgb(67, 67, 249);

// A point of the window, from its corner.
struct pt {
  int x, y;
};
// The defaults are the centred place, so a test that has moved the window must pass the new corner
// or work with screen coordinates of its own.
pt at_window(int x, int y, int xt = XT, int yt = YT) { return {xt + x, yt + y}; }

// The controls, by a point inside each.
const pt NEXT_DAY{164, 66}, PREVIOUS_DAY{60, 66}, NEXT_YEAR{184, 42}, PREVIOUS_YEAR{40, 42};
const pt TODAY{112, 66}, OK{273, 340}, EXIT{42, 340}, PANEL{160, 340}, MOVE{14, 12};
const pt GO_TO{201, 239}, ADD{177, 299};
const pt YEAR_FIELD{55, 243}, MONTH_FIELD{121, 243}, DAY_FIELD{169, 243}, DAYS_FIELD{115, 303};
// A point near the middle of month m's button. The buttons stand 24 pixels apart: April is at y =
// 45 + 24 * 3 = 117.
pt month_button(int m) { return {270, 45 + 24 * (m - 1)}; }
// The corner of day d's cell: the 1st in column 1 of the first day row.
pt cell_corner(int d) { return {6 + 32 * ((d - 1) % 7), 85 + 18 * ((d - 1) / 7 + 1)}; }
// Half a cell in from the corner, cells being 32 by 18. Day 10 is in the third column of the
// second day row: its corner is (70, 121) and this point (86, 130). The 1st stands in column 1
// whatever its weekday, so the place of a day does not depend on the month shown.
pt grid_day(int d) { return {cell_corner(d).x + 16, cell_corner(d).y + 9}; }

// The insides of the fields, from the corner (their white frames one pixel out).
struct area {
  int l, t, r, b;
};
// All four edges belong to the area: the year field is 59 by 19 pixels inside. GoTo and add-days
// tests compare these areas pixel by pixel, so an edge that took in the frame would fail them
// whenever the hover colours it.
const area YEAR_INSIDE{26, 234, 84, 252}, MONTH_INSIDE{107, 234, 135, 252}, DAY_INSIDE{155, 234, 183, 252},
    DAYS_INSIDE{71, 294, 159, 312};

using step = std::function<void(th::Events &)>;

// The pointer onto a control (its hover), then a click there.
step tap(pt p) {
  // The move has to come first: a press acts on the control that the last motion marked, as the
  // end of the hover test shows. The point is captured by value because the step runs after tap()
  // has returned.
  return [p](th::Events &s) {
    const pt a = at_window(p.x, p.y);
    s.move(a.x, a.y).click(a.x, a.y);
  };
}
step key(SDL_Keycode k) {
  return [k](th::Events &s) { s.key(k); };
}
// A field pressed, digits typed, ended by `end` (Return, Tab).
step type(pt field, const char *digits, SDL_Keycode end = SDLK_RETURN) {
  // Only the pointer `digits` is captured, so the text must outlive the step; the tests pass
  // string literals.
  return [field, digits, end](th::Events &s) {
    tap(field)(s);
    s.keys(digits).key(end);
  };
}
// A field pressed again: its cursor starts before the digits it holds, which
// Delete takes away one by one before the new ones are typed.
step retype(pt field, int held, const char *digits) {
  return [field, held, digits](th::Events &s) {
    tap(field)(s);
    for (int i = 0; i < held; i++) s.key(SDLK_DELETE);
    s.keys(digits).key(SDLK_RETURN);
  };
}
// Digits typed into the field the chain is in.
step chained(const char *digits, SDL_Keycode end) {
  // No tap here: the step before must have left the input in a field, as Tab in the year field
  // does by going on to the month.
  return [digits, end](th::Events &s) { s.keys(digits).key(end); };
}
// An arrow held down for the given pauses, then released.
step hold(pt arrow, std::vector<Uint32> pauses) {
  // The press itself makes the first step; each pause that lasts long enough adds one more. An
  // empty list is therefore a plain click, with one step.
  return [arrow, pauses](th::Events &s) {
    const pt a = at_window(arrow.x, arrow.y);
    s.move(a.x, a.y).press(a.x, a.y);
    for (Uint32 ms : pauses) s.advance(ms);
    s.release(a.x, a.y);
  };
}

// What the caller of the picker is left with. Weekdays run from 1 for Sunday to 7 for Saturday, so
// 5 March 2025, a Wednesday, reads "5/3/2025 w4". A cancel reads "0/0/0 w0".
struct picked {
  int result;
  uint16_t year;
  int16_t month, day, weekday;
  std::string text() const {
    return std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year) + " w" +
           std::to_string(weekday);
  }
};

// The local time of noon on a day, for the picker's today.
time_t noon_of(int year, int month, int day) {
  tm t{};
  // mktime counts years from 1900 and months from 0. The -1 leaves it to find out whether summer
  // time holds on that day, and at noon an hour's difference could not change the date.
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day, t.tm_hour = 12, t.tm_isdst = -1;
  return mktime(&t);
}

// The pixels of an area of the screen (absolute).
std::vector<uint32_t> pixels_of(const area &a) {
  // Row by row from the top left, both edges included. Two results can be compared only when their
  // areas have the same size.
  std::vector<uint32_t> p;
  for (int y = a.t; y <= a.b; y++)
    for (int x = a.l; x <= a.r; x++) p.push_back(th::at(x, y));
  return p;
}
area on_screen(const area &a, int xt = XT, int yt = YT) { return {xt + a.l, yt + a.t, xt + a.r, yt + a.b}; }

// What a field shows for `text`: the digits in font 12, white, centred over
// the window's background in the field (drawn after the window has closed).
std::vector<uint32_t> field_showing(const area &inside, const char *text) {
  // This draws over the screen at the centred window's place. It must run after the picker has
  // closed and after the test has taken its own pixels, and a loop has to fill the pattern again
  // before its next case.
  const area a = on_screen(inside);
  const rgb_triple back = {86, 77, 60}, ink = {255, 255, 255};
  _bareacls(a.l, a.t, a.r, a.b, &back);
  mytext glyphs[16];
  normtext_tomy(text, glyphs);
  // The bottom goes in as one past the area's last row, unlike in the fill above, which takes the
  // last row itself. The centring depends on it, and with it the match to the pixel.
  _outmystr_center_col(12, glyphs, static_cast<uint16_t>(a.l), static_cast<uint16_t>(a.t), static_cast<uint16_t>(a.r),
                       static_cast<uint16_t>(a.b + 1), &ink, &back);
  return pixels_of(a);
}

// Shared ground of the tests: a patterned screen with its snapshot, a fixed today and a picker
// that opens centred. A test writes its whole script of events first, then open() runs the picker
// on it; checks placed in the script look at the screen while the window is up.
class MiniCalendar : public th::ScreenTest {
 protected:
  static void SetUpTestSuite() {
    ScreenTest::SetUpTestSuite();
    set_colour_scheme();
  }

  void SetUp() override {
    ScreenTest::SetUp();
    // The icons are loaded from below this folder. It is set for each test because the
    // missing-icon test points it at a folder of its own.
    snprintf(path_name, sizeof path_name, "%s", th::build_path("").c_str());
    // The picker keeps its place between openings, so a test that moved it would shift the next
    // one's window away from XT and YT. With zeros it opens centred.
    mini_calendar_place = {0, 0};
    // Wednesday 5 March 2025 is the today of the tests that set no other.
    picker_now = noon_of(2025, 3, 5);
    th::fill_pattern();
    refresh();
    // Taken after the pattern is on the screen, since the tests compare against it to see that the
    // picker put back what it covered. On a plain background, leftovers in the same colour would
    // go unnoticed.
    before_ = th::snapshot();
  }
  void TearDown() override {
    picker_now = 0;
    // One test replaces the hook with its own; without this the later tests would go on reporting
    // into that test's list.
    message_box_hook = print_message;
    ScreenTest::TearDown();
  }

  // Opens the picker with the panel date and runs the steps; OK or a way out
  // must be among them.
  picked open(th::Events &s, uint16_t panel_year = 2024, int16_t panel_month = 7, int16_t panel_day = 14) {
    // The result of -1 and the weekday of 99 are values the expectations do not take for an
    // answer: "w99" in the text shows that the picker left the weekday alone.
    picked p{-1, panel_year, panel_month, panel_day, 99};
    // The same variables carry the panel date in and the chosen date out, so a picker that wrote
    // nothing would hand the panel date back.
    p.result = th::run_modal(s, [&] { return mini_calendar(&p.year, &p.month, &p.day, &p.weekday); });
    return p;
  }
  picked run_steps(const std::vector<step> &steps, bool then_ok = true) {
    // The steps only add events to the script; nothing happens on the screen until open() runs it.
    // The order of the list is the order in which the picker meets them.
    th::Events s;
    for (const step &f : steps) f(s);
    if (then_ok) tap(OK)(s);
    return open(s);
  }

  // The whole screen, row by row: the pixel at (x, y) is at index y * SCREEN_W + x, and is masked
  // with RGB_MASK before it is compared with th::at().
  std::vector<uint32_t> before_;
};

uint32_t window_pixel(int x, int y) { return th::at(XT + x, YT + y); }

/*=== opening, OK and the ways out ===*/

TEST_F(MiniCalendar, OpensCentredOnTodayAndClosesLeavingTheScreenAsItWas) {
  std::vector<std::function<void()>> looks;
  th::Events s;
  s.check([&] {
    const uint32_t magenta = bgi_argb(MAGENTA) & th::RGB_MASK, green = bgi_argb(GREEN) & th::RGB_MASK;
    // From the corner inwards come three frames one pixel wide, magenta, green and magenta, and
    // then the background from pixel 3 on.
    EXPECT_EQ(window_pixel(0, 0), magenta);
    EXPECT_EQ(window_pixel(307, 365), magenta);
    EXPECT_EQ(window_pixel(1, 1), green);
    EXPECT_EQ(window_pixel(2, 2), magenta);
    EXPECT_EQ(window_pixel(3, 3), BACKGROUND);
    EXPECT_EQ(window_pixel(30, 4), bgi_argb(CYAN) & th::RGB_MASK) << "date strip frame";
    EXPECT_EQ(window_pixel(32, 6), LIME) << "date strip";
    EXPECT_EQ(window_pixel(54, 31), RED_PAL) << "year box, outer frame";
    EXPECT_EQ(window_pixel(55, 32), WHITE) << "year box, inner frame";
    EXPECT_EQ(window_pixel(57, 34), CREAM) << "year box";
    EXPECT_EQ(window_pixel(77, 58), LIME) << "TODAY on today";
    EXPECT_EQ(window_pixel(6, 85), WHITE) << "grid frame";
    // Two pixels in from the corner is past the cell's own border line, where the hover look is
    // drawn, so this reads the cell's fill.
    EXPECT_EQ(window_pixel(cell_corner(5).x + 2, cell_corner(5).y + 2), LIME) << "the 5th selected";
    EXPECT_EQ(window_pixel(cell_corner(6).x + 2, cell_corner(6).y + 2), CREAM);
    // The point lies just inside the left and upper edges of the button: for March y is 93 - 8 =
    // 85, well away from the caption in the middle.
    EXPECT_EQ(window_pixel(242, month_button(3).y - 8), LIME) << "March selected";
    EXPECT_EQ(window_pixel(242, month_button(4).y - 8), BACKGROUND);
    EXPECT_EQ(window_pixel(240, month_button(4).y), WHITE) << "month button frame";
    EXPECT_EQ(window_pixel(6, 198), WHITE) << "GO TO panel";
    EXPECT_EQ(window_pixel(60, 212), UNDERLINE);
    EXPECT_EQ(window_pixel(25, 233), WHITE) << "year field";
    EXPECT_EQ(window_pixel(70, 293), WHITE) << "days field";
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
    EXPECT_EQ(SDL_EventState(SDL_DROPFILE, SDL_QUERY), SDL_DISABLE);
  });
  tap(OK)(s);
  const picked p = open(s);
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.text(), "5/3/2025 w4") << "OK on Wednesday 5 March 2025";
  EXPECT_EQ(th::snapshot(), before_);
  // If the release were left in the queue, the window that opened the picker would receive the end
  // of a click that it had not seen begin.
  EXPECT_EQ(th::queued(), 0) << "the release of the closing click is taken";
  EXPECT_EQ(SDL_EventState(SDL_DROPFILE, SDL_QUERY), SDL_DISABLE) << "drops stay off: no drop target";
}

TEST_F(MiniCalendar, EveryWayOutGivesZerosAndTheQuitStaysRequested) {
  struct Case {
    const char *what;
    step out;
    bool quit;
  } cases[] = {
      {"Escape", key(SDLK_ESCAPE), false},
      {"the exit icon", tap(EXIT), false},
      {"a quit request", [](th::Events &s) { s.quit(); }, true},
      {"a quit behind other events", [](th::Events &s) { s.burst([](th::Events &b) { b.move(10, 10).quit(); }); },
       true},
  };
  // Each case first moves the date a day on, so that a way out which gave back the shown date
  // would be caught. The result is 1 as it is after OK: a caller tells a cancel by the zeros, not
  // by the return value.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    tap(NEXT_DAY)(s);
    c.out(s);
    const picked p = open(s);
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.text(), "0/0/0 w0");
    EXPECT_EQ(th::snapshot(), before_);
    EXPECT_EQ(bgi_quit_requested(), c.quit);
    // The request outlives the picker. Left set, it would close the next case's picker at once,
    // whatever way out that case was meant to try.
    bgi_clear_quit_request();
  }

  // A quit already requested: the picker closes as a cancel before it opens.
  th::push_quit();
  // Polling takes the event off the queue and leaves only the request behind, so the picker has to
  // look at the request itself: there is no quit event left for it to read.
  SDL_Event taken;
  ASSERT_EQ(bgi_pollevent(&taken), 1);
  // An empty script: nothing in it could close the window, so the picker has to end by itself.
  th::Events nothing;
  const picked p = open(nothing);
  EXPECT_EQ(p.text(), "0/0/0 w0");
  EXPECT_TRUE(bgi_quit_requested());
  EXPECT_EQ(th::snapshot(), before_);
}

TEST_F(MiniCalendar, TheCallersFontAndColoursComeBack) {
  glyph_record *const font = myfont[33];
  gouv = font;
  // All eighteen components differ, so two colours restored in each other's place would show as
  // well as one not restored.
  bkxr = {1, 2, 3}, chxr = {4, 5, 6}, slxr = {7, 8, 9};
  bkxr1 = {11, 12, 13}, chxr1 = {14, 15, 16}, slxr1 = {17, 18, 19};
  // The values are set once, before the loop. The cancelling round therefore starts from what the
  // accepting round restored.
  for (bool accept : {true, false}) {
    th::Events s;
    type(YEAR_FIELD, "2031")(s);   // the fields set their own font and colours
    tap(accept ? OK : EXIT)(s);
    open(s);
    EXPECT_EQ(gouv, font);
    EXPECT_EQ(th::rgb(bkxr), rgb(1, 2, 3));
    EXPECT_EQ(th::rgb(chxr), rgb(4, 5, 6));
    EXPECT_EQ(th::rgb(slxr), rgb(7, 8, 9));
    EXPECT_EQ(th::rgb(bkxr1), rgb(11, 12, 13));
    EXPECT_EQ(th::rgb(chxr1), rgb(14, 15, 16));
    EXPECT_EQ(th::rgb(slxr1), rgb(17, 18, 19));
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
  }
}

/*=== moving the date ===*/

TEST_F(MiniCalendar, ArrowsMonthsGridKeysAndTodayMoveTheDate) {
  // The arrow buttons cross into other months and years, while the arrow keys stay in the month:
  // Down on 24 April would be the 31st, so the date stays. A day that the new month lacks is cut
  // and not remembered: 29/2/2024 goes a year back to 28/2/2023, and a year on again to 28/2/2024.
  struct Case {
    const char *what;
    int y, m, d;   // today, where the picker opens
    std::vector<step> steps;   // then OK
    const char *result;
  } cases[] = {
      {"next day into February", 2024, 1, 31, {tap(NEXT_DAY)}, "1/2/2024 w5"},
      {"next day after a common February", 2023, 2, 28, {tap(NEXT_DAY)}, "1/3/2023 w4"},
      {"next day into a leap day", 2024, 2, 28, {tap(NEXT_DAY)}, "29/2/2024 w5"},
      {"next day into the next year", 2024, 12, 31, {tap(NEXT_DAY)}, "1/1/2025 w4"},
      {"next day at the last day", 2500, 12, 31, {tap(NEXT_DAY)}, "31/12/2500 w6"},
      {"previous day at the first day", 2000, 1, 1, {tap(PREVIOUS_DAY)}, "1/1/2000 w7"},
      {"previous day into the year before", 2001, 1, 1, {tap(PREVIOUS_DAY)}, "31/12/2000 w1"},
      {"a leap day a year back", 2024, 2, 29, {tap(PREVIOUS_YEAR)}, "28/2/2023 w3"},
      {"and a year on again", 2024, 2, 29, {tap(PREVIOUS_YEAR), tap(NEXT_YEAR)}, "28/2/2024 w4"},
      {"no year before 2000", 2000, 5, 5, {tap(PREVIOUS_YEAR)}, "5/5/2000 w6"},
      {"no year after 2500", 2500, 5, 5, {tap(NEXT_YEAR)}, "5/5/2500 w4"},
      {"April from the 31st", 2024, 1, 31, {tap(month_button(4))}, "30/4/2024 w3"},
      {"February from the 31st", 2024, 1, 31, {tap(month_button(2))}, "29/2/2024 w5"},
      {"the shown month's button", 2024, 1, 31, {tap(month_button(1))}, "31/1/2024 w4"},
      {"a day of the grid", 2025, 3, 5, {tap(grid_day(27))}, "27/3/2025 w5"},
      {"the weekday row", 2025, 3, 5, {tap({100, 94})}, "5/3/2025 w4"},
      {"a cell without a day", 2025, 3, 5, {tap(grid_day(33))}, "5/3/2025 w4"},
      {"Left and Up", 2025, 3, 15, {key(SDLK_LEFT), key(SDLK_UP)}, "7/3/2025 w6"},
      {"Right and Down", 2025, 3, 15, {key(SDLK_RIGHT), key(SDLK_DOWN)}, "23/3/2025 w1"},
      {"Left on the 1st", 2025, 3, 1, {key(SDLK_LEFT)}, "1/3/2025 w7"},
      {"Up on the 7th", 2025, 3, 7, {key(SDLK_UP)}, "7/3/2025 w6"},
      {"Right on the last day", 2025, 4, 30, {key(SDLK_RIGHT)}, "30/4/2025 w4"},
      {"Down past the month", 2025, 4, 24, {key(SDLK_DOWN)}, "24/4/2025 w5"},
      {"other keys", 2025, 4, 24, {key(SDLK_a), key(SDLK_PAGEDOWN)}, "24/4/2025 w5"},
      {"TODAY after moving away", 2025, 3, 5, {tap(NEXT_YEAR), tap(month_button(8)), tap(TODAY)}, "5/3/2025 w4"},
      {"Home after moving away", 2025, 3, 5, {tap(PREVIOUS_DAY), tap(PREVIOUS_YEAR), key(SDLK_HOME)}, "5/3/2025 w4"},
      {"the panel date", 2025, 3, 5, {tap(PANEL)}, "14/7/2024 w1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the picker opens, because the date it starts from is read from here. The expected
    // weekday checks the calendar arithmetic along with the date.
    picker_now = noon_of(c.y, c.m, c.d);
    const picked p = run_steps(c.steps);
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.text(), c.result);
  }
}

TEST_F(MiniCalendar, TheArrowsRepeatWhileHeld) {
  // The first repeat comes after 500 ms and each wait after it is 5 ms shorter. Pauses of 500, 495
  // and 490 ms thus give four steps with the one of the press, 2025 to 2021, while 499 ms gives
  // only the first.
  struct Case {
    const char *what;
    int y, m, d;
    step held;
    const char *result;
  } cases[] = {
      {"a click is one step", 2025, 3, 5, hold(NEXT_DAY, {}), "6/3/2025 w5"},
      {"two pauses, three steps", 2025, 3, 5, hold(NEXT_DAY, {500, 495}), "8/3/2025 w7"},
      {"not yet the second step", 2025, 3, 5, hold(NEXT_DAY, {499}), "6/3/2025 w5"},
      {"years back", 2025, 3, 5, hold(PREVIOUS_YEAR, {500, 495, 490}), "5/3/2021 w6"},
      {"days back across a year", 2025, 1, 2, hold(PREVIOUS_DAY, {500, 495}), "30/12/2024 w2"},
      {"up to the last day and no further", 2500, 12, 30, hold(NEXT_DAY, {500}), "31/12/2500 w6"},
      {"down to 2000 and no further", 2001, 6, 1, hold(PREVIOUS_YEAR, {500}), "1/6/2000 w5"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    picker_now = noon_of(c.y, c.m, c.d);
    const picked p = run_steps({c.held});
    EXPECT_EQ(p.text(), c.result);
  }
}

TEST_F(MiniCalendar, KeysActOnTheKeyPressedAndLeaveTheRestQueued) {
  // A key and a click arrive together: both act.
  const pt ok = at_window(OK.x, OK.y);
  th::Events s;
  // The events of a burst are in the queue together. If the picker emptied the queue after a key,
  // the click on OK would be lost and nothing would close the window.
  s.burst([&](th::Events &b) { b.key(SDLK_RIGHT).move(ok.x, ok.y).click(ok.x, ok.y); });
  EXPECT_EQ(open(s).text(), "6/3/2025 w5");

  // Auto-repeated presses each move a day.
  th::Events repeats;
  // Three presses with a single release, as a keyboard sends them while a key is held: each press
  // counts, so the 5th becomes the 8th.
  repeats.burst(
      [](th::Events &b) { b.key_down(SDLK_RIGHT).key_down(SDLK_RIGHT).key_down(SDLK_RIGHT).key_up(SDLK_RIGHT); });
  tap(OK)(repeats);
  EXPECT_EQ(open(repeats).text(), "8/3/2025 w7");
}

/*=== TODAY ===*/

TEST_F(MiniCalendar, TheTodayButtonShowsWhetherTheDateIsToday) {
  // A today other than the fixture's, so that the button is seen to follow the clock value and not
  // one fixed date.
  picker_now = noon_of(2031, 8, 17);
  const auto today_inside = [] { return window_pixel(77, 58); };
  th::Events s;
  s.check([&] { EXPECT_EQ(today_inside(), LIME); });
  tap(NEXT_DAY)(s);
  s.check([&] { EXPECT_EQ(today_inside(), BACKGROUND) << "another day"; });
  tap(PREVIOUS_DAY)(s);
  s.check([&] { EXPECT_EQ(today_inside(), LIME) << "back on today"; });
  // The button has to leave today before its hover can be seen. Motion and click are apart here,
  // unlike in tap(), to leave room for a check between them.
  tap(NEXT_YEAR)(s);
  s.move(XT + TODAY.x, YT + TODAY.y).check([&] {
    EXPECT_EQ(window_pixel(100, 77), RED_PAL) << "the TODAY hover lines";
    EXPECT_EQ(window_pixel(112, 82), RED_PAL);
  });
  s.click(XT + TODAY.x, YT + TODAY.y).check([&] {
    // The pointer still rests on the button, yet its lines are gone: they belong to a button that
    // would change the date, and the date is now today's.
    EXPECT_EQ(today_inside(), LIME);
    EXPECT_EQ(window_pixel(100, 77), BACKGROUND) << "the lines are gone";
  });
  tap(OK)(s);
  EXPECT_EQ(open(s).text(), "17/8/2031 w1");
}

TEST_F(MiniCalendar, AClockOutsideTheCalendarOpensOnItsNearerEnd) {
  struct Case {
    int y, m, d;
    const char *result;
  } cases[] = {{1999, 7, 20, "1/1/2000 w7"}, {1970, 1, 1, "1/1/2000 w7"}, {2501, 3, 3, "31/12/2500 w6"}};
  // The end of the calendar serves as the date that TODAY goes to. From 31/12/2500 the next year
  // is refused and the previous one leads to 31/12/2499, so only TODAY can bring back the
  // 31/12/2500 that is expected.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.y);
    picker_now = noon_of(c.y, c.m, c.d);
    th::Events s;
    s.check([] { EXPECT_EQ(window_pixel(77, 58), BACKGROUND) << "not the computer's date"; });
    tap(NEXT_YEAR)(s);
    tap(PREVIOUS_YEAR)(s);
    tap(TODAY)(s);   // reacts: the shown date is not today
    tap(OK)(s);
    EXPECT_EQ(open(s).text(), c.result);
  }
}

/*=== fields ===*/

TEST_F(MiniCalendar, GoToATypedDate) {
  // A Saturday in 2024: "20/1/2024 w7" in the table means that GO TO changed nothing. That is so
  // whenever the year is empty; an empty month or day counts as 1.
  picker_now = noon_of(2024, 1, 20);
  struct Case {
    const char *what;
    std::vector<step> steps;   // then OK
    const char *result;
  } cases[] = {
      {"year, Tab, month, Tab, day",
       {type(YEAR_FIELD, "2025", SDLK_TAB), chained("3", SDLK_TAB), chained("5", SDLK_RETURN), tap(GO_TO)},
       "5/3/2025 w4"},
      {"from another year",
       {type(YEAR_FIELD, "2031"), type(MONTH_FIELD, "11"), type(DAY_FIELD, "30"), tap(GO_TO)},
       "30/11/2031 w1"},
      {"only the year: 1 January", {type(YEAR_FIELD, "2023"), tap(GO_TO)}, "1/1/2023 w1"},
      {"the 31st of February, 2023: the 28th",
       {type(YEAR_FIELD, "2023"), type(MONTH_FIELD, "2"), type(DAY_FIELD, "31"), tap(GO_TO)},
       "28/2/2023 w3"},
      {"no year: nothing", {type(MONTH_FIELD, "7"), type(DAY_FIELD, "7"), tap(GO_TO)}, "20/1/2024 w7"},
      {"a year typed too early", {type(YEAR_FIELD, "1999"), tap(GO_TO)}, "1/1/2000 w7"},
      {"a year typed too late", {type(YEAR_FIELD, "3000"), tap(GO_TO)}, "1/1/2500 w6"},
      {"month 0 and 13",
       {type(YEAR_FIELD, "2026"), type(MONTH_FIELD, "0"), tap(GO_TO), retype(MONTH_FIELD, 1, "13"), tap(GO_TO)},
       "1/12/2026 w3"},
      {"a field emptied reads as nothing",
       {type(YEAR_FIELD, "2026"), retype(YEAR_FIELD, 4, ""), tap(GO_TO)},
       "20/1/2024 w7"},
      {"the press that ends a field acts",
       {tap(YEAR_FIELD), [](th::Events &s) { s.keys("2028"); }, tap(GO_TO)},
       "1/1/2028 w7"},
      {"typed once, applied again", {type(YEAR_FIELD, "2030"), tap(GO_TO), tap(NEXT_DAY), tap(GO_TO)}, "1/1/2030 w3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case opens a new picker, so the fields start empty and the date starts from 20 January
    // again.
    EXPECT_EQ(run_steps(c.steps).text(), c.result);
  }
}

// Years are held to 2000 to 2500, months to 1 to 12, and days added to 10000 either way. The day's
// limit depends on what is known: the 31st of February becomes 29 while no year is given, and 28
// after GO TO with 2023.
TEST_F(MiniCalendar, FieldsShowTheirValuesInTheirOwnForm) {
  struct Case {
    const char *what;
    std::vector<step> steps;
    area inside;
    const char *shown;
  } cases[] = {
      {"a year", {type(YEAR_FIELD, "2031")}, YEAR_INSIDE, "2031"},
      {"a year before 2000", {type(YEAR_FIELD, "1999")}, YEAR_INSIDE, "2000"},
      {"a year after 2500", {type(YEAR_FIELD, "3000")}, YEAR_INSIDE, "2500"},
      {"month 0", {type(MONTH_FIELD, "0")}, MONTH_INSIDE, "01"},
      {"month 13", {type(MONTH_FIELD, "13")}, MONTH_INSIDE, "12"},
      {"a day of February", {type(MONTH_FIELD, "2"), type(DAY_FIELD, "31")}, DAY_INSIDE, "29"},
      {"a day without a month fills the month", {type(DAY_FIELD, "31")}, MONTH_INSIDE, "01"},
      {"day 0", {type(DAY_FIELD, "0")}, DAY_INSIDE, "01"},
      {"only a year, GO TO: the month", {type(YEAR_FIELD, "2023"), tap(GO_TO)}, MONTH_INSIDE, "01"},
      {"only a year, GO TO: the day", {type(YEAR_FIELD, "2023"), tap(GO_TO)}, DAY_INSIDE, "01"},
      {"a day cut by GO TO",
       {type(YEAR_FIELD, "2023"), type(MONTH_FIELD, "2"), type(DAY_FIELD, "31"), tap(GO_TO)},
       DAY_INSIDE,
       "28"},
      {"an empty month in the chain",
       {type(YEAR_FIELD, "2023", SDLK_TAB), chained("", SDLK_RETURN)},
       MONTH_INSIDE,
       "01"},
      {"days", {type(DAYS_FIELD, "5")}, DAYS_INSIDE, "00005"},
      {"days back", {type(DAYS_FIELD, "-5")}, DAYS_INSIDE, "-00005"},
      {"too many days", {type(DAYS_FIELD, "20000")}, DAYS_INSIDE, "10000"},
      {"too many days back", {type(DAYS_FIELD, "-20000")}, DAYS_INSIDE, "-10000"},
      {"an empty field", {type(YEAR_FIELD, "")}, YEAR_INSIDE, ""},
      {"a field emptied", {type(YEAR_FIELD, "2031"), retype(YEAR_FIELD, 4, "")}, YEAR_INSIDE, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> shown;
    th::Events s;
    for (const step &f : c.steps) f(s);
    // The pixels are copied while the window is up and compared after it has closed, because the
    // expected picture is drawn at the same place on the screen.
    s.check([&] { shown = pixels_of(on_screen(c.inside)); });
    key(SDLK_ESCAPE)(s);
    open(s);
    EXPECT_EQ(shown, field_showing(c.inside, c.shown));
    // field_showing has drawn over the screen; the next picker should open over the pattern again.
    th::fill_pattern();
  }
}

// The number stays in the field, so a second press applies it again: 5 March and twice 7 days give
// the 19th. A move stopped by an end of the calendar rewrites the field, while one that cannot
// start, as from 31/12/2500, leaves "00005" there.
TEST_F(MiniCalendar, AddOrSubtractDays) {
  struct Case {
    const char *what;
    int y, m, d;
    std::vector<step> steps;   // then OK
    const char *result;
    const char *field;   // the days field at the end
  } cases[] = {
      {"10000 days on", 2000, 1, 1, {type(DAYS_FIELD, "10000"), tap(ADD)}, "19/5/2027 w4", "10000"},
      {"and back", 2027, 5, 19, {type(DAYS_FIELD, "-10000"), tap(ADD)}, "1/1/2000 w7", "-10000"},
      {"applied again", 2025, 3, 5, {type(DAYS_FIELD, "7"), tap(ADD), tap(ADD)}, "19/3/2025 w4", "00007"},
      {"stopped by the last day", 2500, 12, 30, {type(DAYS_FIELD, "5"), tap(ADD)}, "31/12/2500 w6", "00003"},
      {"stopped by the first day", 2000, 1, 3, {type(DAYS_FIELD, "-5"), tap(ADD)}, "1/1/2000 w7", "-00002"},
      {"a remainder of one step", 2000, 1, 3, {type(DAYS_FIELD, "-3"), tap(ADD)}, "1/1/2000 w7", "000000"},
      {"nothing at the last day", 2500, 12, 31, {type(DAYS_FIELD, "5"), tap(ADD)}, "31/12/2500 w6", "00005"},
      {"nothing without a number", 2025, 3, 5, {tap(ADD)}, "5/3/2025 w4", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    picker_now = noon_of(c.y, c.m, c.d);
    std::vector<uint32_t> shown;
    th::Events s;
    for (const step &f : c.steps) f(s);
    // Before OK, since the closing window takes the field with it.
    s.check([&] { shown = pixels_of(on_screen(DAYS_INSIDE)); });
    tap(OK)(s);
    EXPECT_EQ(open(s).text(), c.result);
    EXPECT_EQ(shown, field_showing(DAYS_INSIDE, c.field));
    th::fill_pattern();
  }
}

/*=== the panel date ===*/

TEST_F(MiniCalendar, APanelDateBefore2000IsRefusedWithAMessage) {
  // The pixel is read while the box is up and compared with the snapshot afterwards. The picker
  // does not cover that point, so a difference there comes from the box.
  uint32_t during_box = 0;
  th::Events s;
  tap(PANEL)(s);
  s.check([&] { during_box = th::at(445, 235); });   // inside the message box, outside the picker
  // This Return answers the message box. The picker is still open behind it with its date
  // unchanged, which the click on OK then gives back.
  s.key(SDLK_RETURN);
  tap(OK)(s);
  const picked p = open(s, 1999, 12, 31);
  EXPECT_EQ(p.text(), "5/3/2025 w4");
  EXPECT_NE(during_box, before_[235 * SCREEN_W + 445] & th::RGB_MASK) << "a message box was shown";

  th::Events same;
  tap(PANEL)(same);
  tap(OK)(same);
  EXPECT_EQ(open(same, 2025, 3, 5).text(), "5/3/2025 w4") << "the shown date: nothing to do";
}

/*=== hover ===*/

TEST_F(MiniCalendar, HoverLooksTooltipsAndThePointer) {
  const pt feb = at_window(month_button(2).x, month_button(2).y);
  const pt day10 = at_window(grid_day(10).x, grid_day(10).y), day5 = at_window(grid_day(5).x, grid_day(5).y);
  const pt move = at_window(MOVE.x, MOVE.y), field = at_window(YEAR_FIELD.x, YEAR_FIELD.y);
  // The top of February's button: the first begins at y = 35 and the next 24 pixels further down.
  const int feb_top = 35 + 24;
  th::Events s;
  // A marked button has its white frame recoloured and a second line one pixel outside it, at x =
  // 239. Both have to be undone when the pointer leaves, so the next check reads the same two
  // points again.
  s.move(feb.x, feb.y).check([&] {
    EXPECT_EQ(window_pixel(240, feb_top), MAGENTA_PAL);
    EXPECT_EQ(window_pixel(239, feb_top + 5), MAGENTA_PAL);
    EXPECT_EQ(window_pixel(270, feb_top + 21), MAGENTA_PAL);
    EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND);
  });
  s.move(day10.x, day10.y).check([&] {
    EXPECT_EQ(window_pixel(240, feb_top), WHITE) << "the button back to normal";
    EXPECT_EQ(window_pixel(239, feb_top + 5), BACKGROUND);
    EXPECT_EQ(window_pixel(6, 85), MAGENTA_PAL) << "the grid's frame";
    const pt c = cell_corner(10);
    EXPECT_EQ(window_pixel(c.x + 1, c.y + 1), CELL_HOVER);
    EXPECT_EQ(window_pixel(c.x + 2, c.y + 9), CELL_HOVER);
  });
  s.move(day5.x, day5.y).check([&] {
    // The selected day has a hover look of its own, a black border in place of the other cells'
    // colour, and goes back to lime, not cream, when the pointer leaves it.
    const pt c = cell_corner(10), sel = cell_corner(5);
    EXPECT_EQ(window_pixel(c.x + 1, c.y + 1), CREAM) << "the cell left";
    EXPECT_EQ(window_pixel(sel.x + 1, sel.y + 1), 0u) << "the selected day's frame is black";
  });
  s.move(field.x, field.y).check([&] {
    EXPECT_EQ(window_pixel(6, 85), WHITE);
    EXPECT_EQ(window_pixel(cell_corner(5).x + 1, cell_corner(5).y + 1), LIME);
    EXPECT_EQ(window_pixel(25, 240), MAGENTA_PAL);
    EXPECT_EQ(window_pixel(24, 240), MAGENTA_PAL);
  });
  s.move(move.x, move.y).check([&] {
    // The outer line of the year field lies on the window's background, so leaving the field has
    // to paint that colour back.
    EXPECT_EQ(window_pixel(24, 240), BACKGROUND);
    EXPECT_NE(mem_small, nullptr) << "the move handle's tooltip";
  });
  // A point with no control under it: the tooltip has to go and the arrow has to come back, and no
  // control is marked for the press that follows.
  s.move(XT + 150, YT + 20).check([&] {
    EXPECT_EQ(mem_small, nullptr);
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
  });
  // A press where no motion marked a control does nothing.
  s.click(XT + OK.x, YT + OK.y);
  key(SDLK_ESCAPE)(s);
  EXPECT_EQ(open(s).text(), "0/0/0 w0");
}

/*=== moving the window ===*/

TEST_F(MiniCalendar, TheMoveHandleMovesTheWindowAndItsPlaceIsKept) {
  const pt handle = at_window(MOVE.x, MOVE.y);
  th::Events s;
  // Picking up and putting down are two separate clicks: the press and release on the handle take
  // the window up, and the next click puts its corner at the pointer.
  s.move(handle.x, handle.y).press(handle.x, handle.y).release(handle.x, handle.y);
  s.move(100, 50).click(100, 50);
  s.check([&] {
    EXPECT_EQ(th::at(100, 50), bgi_argb(MAGENTA) & th::RGB_MASK) << "the window at its new place";
    EXPECT_EQ(th::at(100 + 77, 50 + 58), LIME);
    EXPECT_EQ(th::at(XT + 200, YT + 200), before_[(YT + 200) * SCREEN_W + XT + 200] & th::RGB_MASK)
        << "the old place as it was";
  });
  // tap() aims at the centred window, so the controls are reached from the new corner by hand.
  s.move(100 + NEXT_DAY.x, 50 + NEXT_DAY.y).click(100 + NEXT_DAY.x, 50 + NEXT_DAY.y);
  s.move(100 + OK.x, 50 + OK.y).click(100 + OK.x, 50 + OK.y);
  EXPECT_EQ(open(s).text(), "6/3/2025 w5") << "the controls moved with the window";
  EXPECT_EQ(th::snapshot(), before_);
  EXPECT_EQ(mini_calendar_place.xt, 100);
  EXPECT_EQ(mini_calendar_place.yt, 50);

  // The next opening is there; a place too low moves up until the bottom
  // edge is more than 50 pixels above the bottom of the drawing area.
  th::Events again;
  again.check([] { EXPECT_EQ(th::at(100, 50), bgi_argb(MAGENTA) & th::RGB_MASK); });
  const pt moved_handle{100 + MOVE.x, 50 + MOVE.y};
  again.move(moved_handle.x, moved_handle.y)
      .press(moved_handle.x, moved_handle.y)
      .release(moved_handle.x, moved_handle.y);
  // The column is taken as clicked, but 380 is too low a row: the window's last row is yt + 365,
  // and it may come no lower than info.bottom - 51.
  again.click(700, 380);
  // The place is kept after a cancel too, not only after OK.
  key(SDLK_ESCAPE)(again);
  open(again);
  EXPECT_EQ(mini_calendar_place.xt, 700);
  EXPECT_EQ(mini_calendar_place.yt, info.bottom - 51 - 365);
  EXPECT_EQ(th::snapshot(), before_);
}

/*=== failures ===*/

TEST_F(MiniCalendar, AMissingIconClosesWithZerosAfterTheMessages) {
  // mkdtemp writes the folder's name over the X's, so this has to be an array of its own and not a
  // pointer to a literal.
  char folder[] = "/tmp/kalv_picker_icons_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = std::string(folder) + "/";
  std::filesystem::create_directories(dir + "ICD");
  // With this one icon in place, the first path to be reported is that of go_right_2020.ico.
  std::filesystem::copy_file(th::build_path("ICD/hand_17.ico"), dir + "ICD/hand_17.ico",
                             std::filesystem::copy_options::overwrite_existing);
  snprintf(path_name, sizeof path_name, "%s", dir.c_str());
  // The hook is a lambda without captures, so it can reach the list only because the list is
  // static. A static list lives on when the test is repeated, hence the clear.
  static std::vector<std::string> reported;
  reported.clear();
  message_box_hook = [](int, const char *t1, const char *) { reported.push_back(t1 ? t1 : ""); };
  th::Events s;
  s.key(SDLK_RETURN);   // the window's own message with the path
  const picked p = open(s);
  // Removed before the expectations, since a failing ASSERT leaves the test at once and would
  // leave the folder behind.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.text(), "0/0/0 w0");
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported[0], dir + "ICD/go_right_2020.ico");
  EXPECT_EQ(th::snapshot(), before_);
}

TEST_F(MiniCalendar, NoMemoryForTheScreenSaveLeavesTheDateUntouched) {
  // Makes the first block allocation fail, the one the picker needs to save the screen under its
  // window.
  block_alloc_fail_at = 1;
  th::Events s;
  s.keep_answering(SDLK_RETURN);
  const picked p = open(s, 2024, 7, 14);
  // The one outcome here that returns 0. The date and the weekday of 99 come back as they went in,
  // where a missing icon gives 1 and zeros.
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.text(), "14/7/2024 w99");
  EXPECT_EQ(th::snapshot(), before_);
}

}   // namespace

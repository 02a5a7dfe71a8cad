// The Info icon of the main window, run headless: the Julian weekday of the
// selected date or of the day typed for GO TO, on the clipboard and in a
// message box, in both interface languages; the days Greece skipped in
// 1923; dates outside the span that do nothing.
#include "calendar/window_fixture.h"

#include <string>

namespace {

using namespace winfix;

constexpr int Y0 = 230;   // the notes area is shown
constexpr spot info_at = {259, Y0 + 476};
constexpr spot box_middle = {640, 380};   // the message box opens in the middle of the window
constexpr const char *untouched = "untouched";

std::string clipboard() {
  char *text = SDL_GetClipboardText();
  std::string s = text ? text : "";
  SDL_free(text);
  return s;
}

struct date {
  int year, month, day;
};

void starts_on(th::Events &s, date d) {
  s.check([d] {
    go_to_date(now(), static_cast<uint16_t>(d.year), static_cast<uint16_t>(d.month), static_cast<uint16_t>(d.day));
  });
}

using JulianInfo = WindowTest;

TEST_F(JulianInfo, TheSelectedDatesJulianWeekdayInBothLanguages) {
  struct report_case {
    const char *what;
    int greek;
    date selected;
    bool box;
    const char *line;   // on the clipboard afterwards
  } cases[] = {
      {"the first Gregorian day", 1, {1582, 10, 15}, true, "Ελλάδα, 15-10-1582 ημέρα Δευτέρα"},
      {"the last day before the skipped days", 1, {1923, 2, 15}, true, "Ελλάδα, 15-02-1923 ημέρα Τετάρτη"},
      {"a skipped day, Greek", 1, {1923, 2, 20}, true, untouched},
      {"a skipped day, English", 0, {1923, 2, 20}, true, "(Julian) 02-20-1923 : Monday"},
      {"after the span", 1, {1923, 3, 1}, false, untouched},
      {"a Julian date before the change", 1, {1582, 10, 4}, false, untouched},
  };
  for (const report_case &c : cases) {
    SCOPED_TRACE(c.what);
    keyb_gr = c.greek;
    SDL_SetClipboardText(untouched);
    uint32_t middle_before = 0;
    th::Events s;
    starts_on(s, c.selected);
    s.move(info_at.x, info_at.y).check([&] { middle_before = at(box_middle.x, box_middle.y); });
    s.click(info_at.x, info_at.y).check([&] {
      EXPECT_EQ(at(box_middle.x, box_middle.y) != middle_before, c.box) << "a message box is open";
      EXPECT_EQ(clipboard(), c.line);
    });
    if (c.box) s.key(SDLK_RETURN);
    s.check([&] {
       EXPECT_EQ(at(box_middle.x, box_middle.y), middle_before) << "the screen put back";
       EXPECT_EQ(now().cal.julian_day, 40);
       EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND) << "the icon is still hovered";
     }).quit();
    run(s);
    bgi_clear_quit_request();
  }
}

TEST_F(JulianInfo, TheDayTypedForGoToIsReportedOnceAndCutToTheJulianMonth) {
  const spot year = {136, Y0 + 360}, day = {296, Y0 + 360}, go_to = {338, Y0 + 359}, day_right = {366, Y0 + 111};
  auto click = [](th::Events &s, spot p) { s.move(p.x, p.y).click(p.x, p.y); };
  // A field pressed again starts with the cursor before its digits.
  auto retype = [&](th::Events &s, spot field, const char *digits) {
    click(s, field);
    for (int i = 0; i < 4; i++) s.key(SDLK_DELETE);
    s.keys(digits).key(SDLK_RETURN);
  };
  auto report = [&](th::Events &s, const char *line) {
    click(s, info_at);
    s.key(SDLK_RETURN).check([line] {
      EXPECT_EQ(clipboard(), line);
      EXPECT_EQ(now().cal.julian_day, 40);
    });
  };
  th::Events s;
  s.move(year.x, year.y).click(year.x, year.y).keys("1900").key(SDLK_TAB).keys("2").key(SDLK_TAB).keys("29");
  s.key(SDLK_RETURN);
  click(s, go_to);
  s.check([] {
    EXPECT_EQ(now().cal.sel.sel_day, 28) << "1900 has no 29 February in the Gregorian calendar";
    EXPECT_EQ(now().cal.julian_day, 29);
  });
  report(s, "Ελλάδα, 29-02-1900 ημέρα Τρίτη");
  report(s, "Ελλάδα, 28-02-1900 ημέρα Δευτέρα");   // the second report: the selected day

  // The typed day again, then a step to 1 March: the day stays typed.
  retype(s, day, "29");
  click(s, go_to);
  click(s, day_right);
  report(s, "Ελλάδα, 29-03-1900 ημέρα Τετάρτη");

  // 29 February of a common year: cut to the Julian February.
  retype(s, year, "1901");
  retype(s, day, "29");
  click(s, go_to);
  report(s, "Ελλάδα, 28-02-1901 ημέρα Τετάρτη");
  s.quit();
  run(s);
}

}   // namespace

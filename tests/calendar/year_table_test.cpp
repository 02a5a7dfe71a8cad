// The year-table window run headless inside the main window's loop: refused
// before 1924 and on a small display, its picture (months, the main window's
// day tinted, reminder markers, buttons), the hover tint with pushed events,
// selecting a day (date, sun, moon, day box with its placement and overflow
// line) and the three ways back, the markers button, go-to, hide and the
// menu's second call, closing either window, the BMP picture with and
// without a file dialog and its failures, the picture's file name, and the
// Gregorian month grid.
#include "calendar/window_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "calendar/table_places.h"
#include "support/folders.h"
#include "support/processes.h"
#include "support/stopped_writes.h"

namespace {

using namespace winfix;
using namespace table_places;
namespace fs = std::filesystem;

const rgb_triple pale_green = {200, 227, 181}, olive = {210, 210, 0};

// Ink laid over a pixel at alpha/255, as the window blends its tints.
uint32_t blend(uint32_t under, const rgb_triple &ink, int alpha) {
  const float a = static_cast<float>(alpha) / 255.0f, b = 1.0f - a;
  auto mix = [&](int shift, int up) {
    return static_cast<uint32_t>(
        static_cast<int>(static_cast<float>((under >> shift) & 255) * b + static_cast<float>(up) * a));
  };
  return mix(16, ink.r) << 16 | mix(8, ink.g) << 8 | mix(0, ink.b);
}

// Pixels of the table window that differ between two pictures of it.
int differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); i++) n += (a[i] & th::RGB_MASK) != (b[i] & th::RGB_MASK);
  return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

bool all(const rect &r, uint32_t c) { return count(r, c) == (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1); }
bool inside(const rect &r, int x, int y) { return r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2; }

// Pixels of the box within a few steps of the ink (text is blended, and a
// thin face may have no pixel of the ink itself).
int inked(const rect &r, const rgb_triple &ink) {
  int n = 0;
  for (int y = r.y1; y <= r.y2; y++)
    for (int x = r.x1; x <= r.x2; x++) {
      const uint32_t p = at(x, y);
      n += std::abs(static_cast<int>(p >> 16) - ink.r) < 12 &&
           std::abs(static_cast<int>((p >> 8) & 255) - ink.g) < 12 && std::abs(static_cast<int>(p & 255) - ink.b) < 12;
    }
  return n;
}

/*=== boxes, recorded ===*/
struct box_call {
  int msg_no;
  std::string text1, text2;
};
std::vector<box_call> boxes;
void record_information(int msg_no, const char *t1, const char *t2) {
  boxes.push_back({msg_no, t1 ? t1 : "", t2 ? t2 : ""});
}
int record_alert(int msg_no, const char *t1, const char *t2) {
  record_information(msg_no, t1, t2);
  return 2;
}
int no_editor(const char *) { return 0; }

reminder_record &add_reminder(day_month date, int first_year, const char *text) {
  reminder_record &r = pers[ar_per++];
  memset(&r, 0, sizeof r);
  r.date = date;
  r.first_year = static_cast<uint16_t>(first_year);
  set_text(r.text, text);
  r.feast_name[0] = MY_END;
  return r;
}

class YearTable : public WindowTest {
 protected:
  int main_id = -1;

  void SetUp() override {
    WindowTest::SetUp();
    main_id = getcurrentwindow();
    win_id_2 = -1;
    DM.w = 1920;
    DM.h = 1080;
    fsel_code = 0;
    boxes.clear();
    calendar_boxes = {record_information, record_alert, no_editor};
  }
  void TearDown() override {
    if (win_id_2 >= 0 && win_id_2 != main_id) closewindow(win_id_2);
    win_id_2 = -1;
    setcurrentwindow(main_id);
    getviewsettings(&info);
    calendar_boxes = {information, alert, Open_Report_Link};
    message_box_hook = print_message;
    fsel_code = 0;
    probe_root = "";
    WindowTest::TearDown();
  }

  // The table opened as the menu opens it, from a check of the script.
  static void open(th::Events &s) {
    s.check([] { year_table_show(now()); });
  }
  static year_table_state &table() { return now().table; }
  // A click on the save button, with what `hold` returns (when given) held
  // from just before it to just after it; then the table goes.
  void save_picture(const std::function<std::shared_ptr<void>()> &hold = {}) {
    const spot button = centre(save_button);
    boxes.clear();
    std::shared_ptr<void> held;
    th::Events s;
    open(s);
    s.move(button.x, button.y);
    if (hold) s.check([&] { held = hold(); });
    s.click(button.x, button.y).check([&] { held.reset(); }).quit();
    run(s);
    bgi_clear_quit_request();
    if (win_id_2 >= 0 && win_id_2 != main_id) closewindow(win_id_2);
    win_id_2 = -1;
    setcurrentwindow(main_id);
    getviewsettings(&info);
  }
};

/*=== opening ===*/

TEST_F(YearTable, RefusedBeforeNineteenTwentyFourAndOnASmallDisplay) {
  struct refusal {
    int year, display_w, display_h;
    const char *text1, *text2;
  } cases[] = {
      {1923, 1920, 1080, "Καθορίστε έτος από το 1924 και μετά !", ""},
      {1, 1920, 1080, "Καθορίστε έτος από το 1924 και μετά !", ""},
      {2024, 1361, 1080, "Δεν επαρκεί η ανάλυση της οθόνης!", "Πρέπει να είναι το λιγότερο :\n1362 X 860 pixels!"},
      {2024, 1920, 859, "Δεν επαρκεί η ανάλυση της οθόνης!", "Πρέπει να είναι το λιγότερο :\n1362 X 860 pixels!"},
  };
  for (const refusal &c : cases) {
    SCOPED_TRACE(c.year);
    boxes.clear();
    DM.w = c.display_w;
    DM.h = c.display_h;
    auto w = std::make_unique<main_window_state>();
    w->cal.sel = select_date(static_cast<uint16_t>(c.year), 6, 1);
    year_table_show(*w);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].msg_no, 0);
    EXPECT_EQ(boxes[0].text1, c.text1);
    EXPECT_EQ(boxes[0].text2, c.text2);
    EXPECT_FALSE(w->table.open);
    EXPECT_EQ(win_id_2, -1) << "no window";
    EXPECT_EQ(getcurrentwindow(), main_id);
    EXPECT_EQ(pran, sdlwin1);
  }
}

TEST_F(YearTable, OpensCentredWithTheYearTheMainWindowsDayAndTheMarkers) {
  add_reminder(make_day_month(15, 8), 2020, "Γενέθλια");
  add_reminder(make_day_month(20, 8), 2020, "Επέτειος");
  add_reminder(make_day_month(3, 3), 2025, "Από του χρόνου");
  th::Events s;
  open(s);
  s.check([&] {
     int w = 0, h = 0;
     bgi_pixels(&w, &h);
     EXPECT_EQ(w, TW);
     EXPECT_EQ(h, TH);
     EXPECT_EQ(Xxt, (1920 - TW) / 2);
     EXPECT_EQ(Yyt, (1080 - TH) / 2);
     EXPECT_TRUE(table().open);
     EXPECT_EQ(table().year, 2024);
     EXPECT_EQ(pran, sdlwin2);
     EXPECT_EQ(getcurrentwindow(), win_id_2);
     EXPECT_EQ(info.right, TW - 1);
     EXPECT_EQ(info_3.right, 1279) << "the main window's area kept";

     // The frame, the background and the lines under the grid.
     EXPECT_EQ(at(0, 400), bgi(GREEN));
     EXPECT_EQ(at(1, 400), bgi(BROWN));
     EXPECT_EQ(at(2, 400), bgi(GREEN));
     EXPECT_EQ(at(5, 40), rgb(colour::brown));
     EXPECT_EQ(at(600, GRID_BOTTOM + 5), bgi(GREEN));
     EXPECT_EQ(at(600, GRID_BOTTOM + 6), bgi(BROWN));
     EXPECT_EQ(at(600, GRID_BOTTOM + 7), bgi(GREEN));
     // The title on olive, marked as the current year in ink red.
     const int tx = (TW - 440) / 2;
     EXPECT_EQ(at(tx, 9), bgi(BLACK));
     EXPECT_EQ(at(tx + 1, 20), bgi(RED));
     EXPECT_EQ(at(tx + 3, 12), rgb(olive));
     EXPECT_GT(count(tx + 2, 11, tx + 370, 42, rgb(colour::black)), 0);
     EXPECT_GT(inked({tx + 376, 27, tx + 438, 42}, colour::ink_red), 0);
     // The months' name boxes and grids.
     for (int m = 1; m <= 12; m++) {
       EXPECT_EQ(at(name_box(m).x1, name_box(m).y1 + 5), bgi(BLACK)) << m;
       EXPECT_EQ(at(name_box(m).x1 + 3, name_box(m).y1 + 2), rgb(pale_green)) << m;
       EXPECT_EQ(at(cell(m, 1).x, cell(m, 1).y + 5), palette(dbaspro)) << m;
     }
     // The main window's day tinted over beige.
     EXPECT_EQ(at(cell(8, 15).x + 5, cell(8, 15).y + 2), blend(rgb(colour::beige), {106, 202, 82}, 60));
     EXPECT_EQ(at(cell(8, 16).x + 5, cell(8, 16).y + 2), rgb(colour::beige));
     // Markers on the reminders of 2024 only.
     EXPECT_TRUE(all(marker(8, 15), rgb(colour::cyan)));
     EXPECT_TRUE(all(marker(8, 20), rgb(colour::cyan)));
     EXPECT_TRUE(all(marker(3, 3), rgb(colour::beige)));
     EXPECT_TRUE(table().markers_shown);
     // The buttons: the markers can act, go-to and cancel wait for a day.
     EXPECT_EQ(at(save_button.x1 + 2, save_button.y1 + 2), rgb(pale_green));
     EXPECT_EQ(at(save_button.x1, save_button.y1 + 5), bgi(BLUE));
     EXPECT_EQ(at(markers_button.x1 + 2, markers_button.y1 + 2), rgb(pale_green));
     EXPECT_EQ(at(hide_button.x1 + 2, hide_button.y1 + 2), rgb(pale_green));
     EXPECT_EQ(at(go_to_button.x1 + 2, go_to_button.y1 + 2), rgb(colour::beige));
     EXPECT_EQ(at(cancel_button.x1 + 2, cancel_button.y1 + 2), rgb(colour::beige));
     EXPECT_TRUE(all({date_box.x1 + 1, date_box.y1 + 1, date_box.x2 - 1, date_box.y2 - 1}, rgb(olive)));
   }).quit();
  run(s);
}

TEST_F(YearTable, From1924To1999NoMarkersNoSkyAndNoDayBox) {
  calendar_fixed_time = noon(1924, 3, 10);
  add_reminder(make_day_month(12, 3), 2020, "Υπενθύμιση");
  std::vector<uint32_t> before;
  th::Events s;
  open(s);
  s.check([&] {
     EXPECT_EQ(table().year, 1924);
     EXPECT_FALSE(table().markers_shown);
     EXPECT_EQ(at(markers_button.x1 + 2, markers_button.y1 + 2), rgb(colour::beige));
     EXPECT_EQ(count(0, 0, TW - 1, GRID_BOTTOM, rgb(colour::cyan)), 0);
     before = th::snapshot();
   })
      .move(in_cell(3, 12).x, in_cell(3, 12).y)
      .click(in_cell(3, 12).x, in_cell(3, 12).y)
      .check([&] {
        EXPECT_TRUE(table().selected);
        EXPECT_FALSE(table().day_box_shown);
        EXPECT_GT(count(date_box, rgb(colour::black)), 0) << "the date";
        const rect sky = {sunrise_time.x1, sunrise_time.y1, moon_place.x2, moon_place.y2};
        EXPECT_EQ(count(sky, rgb(250, 250, 0)) + count(sky, rgb(colour::white)) + count(sky, rgb(0, 255, 0)), 0);
        // In the grid only the day's cell and its month's name changed.
        const std::vector<uint32_t> now_shown = th::snapshot();
        const spot c = cell(3, 12);
        const rect day_cell = {c.x, c.y, c.x + 59, c.y + 25}, name = name_box(3);
        int changed_in_grid = 0;
        for (int y = GY0 - 26; y < GRID_BOTTOM; y++)
          for (int x = X0; x < 1350; x++)
            if (!inside(day_cell, x, y) && !inside(name, x, y))
              changed_in_grid += (now_shown[y * TW + x] & th::RGB_MASK) != (before[y * TW + x] & th::RGB_MASK);
        EXPECT_EQ(changed_in_grid, 0);
      })
      .quit();
  run(s);
}

/*=== the pointer ===*/

TEST_F(YearTable, HoverTintsOneDayAndNamesItsMonth) {
  std::vector<uint32_t> shown;
  const uint32_t yellow_on_beige = blend(rgb(colour::beige), {255, 255, 0}, 130);
  auto hovered = [&](int m, int d) {
    EXPECT_EQ(at(cell(m, d).x + 5, cell(m, d).y + 2), yellow_on_beige) << m << "/" << d;
    EXPECT_EQ(at(name_box(m).x1 + 3, name_box(m).y1 + 2), rgb(olive)) << m;
    EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND);
    EXPECT_EQ(table().hover_month, m);
    EXPECT_EQ(table().hover_day, d);
  };
  auto as_opened = [&] {
    EXPECT_EQ(differing(th::snapshot(), shown), 0);
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
    EXPECT_EQ(table().hover_day, 0);
  };
  th::Events s;
  open(s);
  s.check([&] { shown = th::snapshot(); })
      .move(in_cell(8, 20).x, in_cell(8, 20).y)
      .check([&] { hovered(8, 20); })
      .move(in_cell(8, 21).x, in_cell(8, 21).y)
      .check([&] {
        hovered(8, 21);
        const spot c = cell(8, 20);
        EXPECT_EQ(th::snapshot()[(c.y + 2) * TW + c.x + 5] & th::RGB_MASK,
                  shown[(c.y + 2) * TW + c.x + 5] & th::RGB_MASK);
      })
      .move(in_cell(9, 2).x, in_cell(9, 2).y)
      .check([&] {
        hovered(9, 2);
        EXPECT_EQ(at(name_box(8).x1 + 3, name_box(8).y1 + 2), rgb(pale_green));
      })
      .move(in_cell(9, 2).x, cell(9, 1).y - 12)   // the weekday row: no day
      .check(as_opened)
      .move(in_cell(9, 3).x, in_cell(9, 3).y)
      .check([&] { hovered(9, 3); })
      .move(in_cell(2, 30).x, in_cell(2, 30).y)   // past February's end
      .check(as_opened)
      .move(in_cell(12, 31).x, in_cell(12, 31).y)
      .check([&] { hovered(12, 31); })
      .move(700, 40)   // off the grid
      .check(as_opened)
      .quit();
  run(s);
}

TEST_F(YearTable, SelectingADayAndTheThreeWaysBack) {
  struct way_back {
    const char *what;
    std::function<void(th::Events &)> go;
  } ways[] = {
      {"the selected day again", [](th::Events &s) { s.click(in_cell(8, 20).x, in_cell(8, 20).y); }},
      {"the day box",
       [](th::Events &s) {
         s.move(cell(8, 20).x + 75, cell(8, 20).y + 40)
             .check([] {
               EXPECT_TRUE(table().day_box_lit);
               EXPECT_EQ(at(table().day_box.x1, table().day_box.y1 + 3), bgi(RED));
               EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND);
             })
             .click(cell(8, 20).x + 75, cell(8, 20).y + 40);
       }},
      {"the cancel button",
       [](th::Events &s) {
         s.move(centre(cancel_button).x, centre(cancel_button).y)
             .check([] {
               EXPECT_EQ(at(cancel_button.x1 + 2, cancel_button.y1 + 2), rgb(olive));
               EXPECT_GT(inked(cancel_button, colour::ink_red), 0);
             })
             .click(centre(cancel_button).x, centre(cancel_button).y);
       }},
  };
  add_reminder(make_day_month(20, 8), 2020, "Επέτειος");
  for (const way_back &way : ways) {
    SCOPED_TRACE(way.what);
    std::vector<uint32_t> shown;
    th::Events s;
    open(s);
    s.check([&] { shown = th::snapshot(); })
        .move(in_cell(8, 20).x, in_cell(8, 20).y)
        .click(in_cell(8, 20).x, in_cell(8, 20).y)
        .check([&] {
          EXPECT_TRUE(table().selected);
          // "20 Αύγ. 2024 , Τρίτη" centred in the date field, black on olive.
          const rect f = date_box;
          std::vector<uint32_t> drawn = th::snapshot();
          _bareacls(f.x1 + 1, f.y1 + 1, f.x2 - 1, f.y2 - 1, &olive);
          mytext glyphs[64];
          set_text(glyphs, "20 Αύγ. 2024 , Τρίτη");
          _outmystr_center_col(2, glyphs, f.x1 + 2, f.y1 + 2, f.x2 - 1, f.y2 - 1, &colour::black, &olive);
          EXPECT_EQ(differing(th::snapshot(), drawn), 0) << "the date field's text";
          // The sun and moon of the day.
          EXPECT_GT(count(sunrise_time, rgb(250, 250, 0)), 0);
          EXPECT_GT(count(sunset_time, rgb(colour::white)), 0);
          EXPECT_GT(count(moon_place, rgb(0, 255, 0)), 0) << "the phase";
          EXPECT_LT(count(moon_place.x1, 816, moon_place.x1 + 35, 851, rgb(colour::brown)), 36 * 36 / 2) << "the moon";
          // The buttons: go-to and cancel can act, the markers not.
          EXPECT_EQ(at(go_to_button.x1 + 2, go_to_button.y1 + 2), rgb(pale_green));
          EXPECT_EQ(at(cancel_button.x1 + 2, cancel_button.y1 + 2), rgb(pale_green));
          EXPECT_EQ(at(markers_button.x1 + 2, markers_button.y1 + 2), rgb(colour::beige));
          // The day box right of and below the cell: a green frame, the dark ground,
          // the feasts in white and the reminder in orange.
          ASSERT_TRUE(table().day_box_shown);
          const rect b = table().day_box;
          EXPECT_EQ(b.x1, cell(8, 20).x + 66);
          EXPECT_EQ(b.y1, cell(8, 20).y + 31);
          EXPECT_EQ(at(b.x1, b.y1 + 5), bgi(GREEN));
          EXPECT_EQ(at(b.x2, b.y2 - 5), bgi(GREEN));
          EXPECT_GT(count(b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1, rgb(colour::white)), 0);
          EXPECT_GT(count(b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1, rgb(255, 50, 0)), 0);
          EXPECT_EQ(at(b.x2 - 1, b.y2 - 1), blend(shown[(b.y2 - 1) * TW + b.x2 - 1], {0, 20, 30}, 230));
        })
        // The pointer on the selected day is the hand, elsewhere in the grid the arrow.
        .move(in_cell(8, 21).x, in_cell(8, 21).y)
        .check([] { EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW); })
        .move(in_cell(8, 20).x, in_cell(8, 20).y)
        .check([] { EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND); });
    way.go(s);
    s.check([&] {
       EXPECT_FALSE(table().selected);
       EXPECT_FALSE(table().day_box_shown);
       EXPECT_EQ(table().hover_day, 0);
       // The table as it was opened, the sun and moon places emptied to brown.
       const std::vector<uint32_t> now_shown = th::snapshot();
       int differ = 0;
       for (int y = 0; y < TH; y++)
         for (int x = 0; x < TW; x++) {
           const bool sky = inside(sunrise_time, x, y) || inside(sunset_time, x, y) || inside(moon_place, x, y);
           differ +=
               (now_shown[y * TW + x] & th::RGB_MASK) != (sky ? rgb(colour::brown) : shown[y * TW + x] & th::RGB_MASK);
         }
       EXPECT_EQ(differ, 0);
     }).quit();
    run(s);
    bgi_clear_quit_request();
  }
}

/*=== the day box ===*/

int box_line_height() { return myfont_hei[41] + 1; }

// Bright pixels in line i of the shown day box.
int bright_in_line(const rect &b, int i) {
  const int h = box_line_height(), top = b.y1 + 2 + i * h;
  int n = 0;
  for (int y = top; y < top + h && y < b.y2; y++)
    for (int x = b.x1 + 1; x < b.x2; x++) n += (at(x, y) & 0xFF) > 150;
  return n;
}

TEST_F(YearTable, TheDayBoxStandsBesideItsCellOrLeftAndAboveIt) {
  struct placement {
    int month, day;
    bool left, above;
  } cases[] = {{1, 1, false, false}, {12, 28, true, true}, {3, 14, true, false}, {11, 25, false, true}};
  for (const placement &p : cases) {
    SCOPED_TRACE(std::to_string(p.day) + "/" + std::to_string(p.month));
    th::Events s;
    open(s);
    s.move(in_cell(p.month, p.day).x, in_cell(p.month, p.day).y)
        .click(in_cell(p.month, p.day).x, in_cell(p.month, p.day).y)
        .check([&] {
          ASSERT_TRUE(table().day_box_shown);
          const rect b = table().day_box;
          const spot c = cell(p.month, p.day);
          if (p.left) EXPECT_EQ(b.x2, c.x - 1);
          else EXPECT_EQ(b.x1, c.x + 66);
          if (p.above) EXPECT_EQ(b.y2, c.y - 1);
          else EXPECT_EQ(b.y1, c.y + 31);
          EXPECT_LE(b.x2, 1349 - 2);
          EXPECT_LE(b.y2, GRID_BOTTOM - 2);
          EXPECT_EQ(at(b.x1, b.y1), bgi(GREEN));
          EXPECT_EQ(at(b.x2, b.y2), bgi(GREEN));
        })
        .quit();
    run(s);
    bgi_clear_quit_request();
  }
}

TEST_F(YearTable, ADayBoxOfMoreThan25LinesEndsWithAnOverflowLine) {
  // Mother's Day 2010 (9 May, before the world days): its feasts made up to 25
  // lines with extra fixed rows, so that Mother's Day alone is left over; then
  // one reminder more, which overflows.
  calendar_fixed_time = noon(2010, 5, 9);
  const day_month date = make_day_month(9, 5);
  std::vector<std::pair<day_month, std::vector<mytext>>> kept;
  for (int r = 647; r < fixed_feast_rows; r++) kept.push_back({ssee[r], std::vector<mytext>(seort[r], seort[r] + 70)});
  auto fill_to_25 = [&] {
    int lines = 0;
    month_table may;   // 2010: a common year
    set_month_table(may, 9, 5, 2010);
    feasts_on(date, may, [&](int, int) { lines++; });
    ASSERT_EQ(mo_dm, date);
    for (int r = 647; r < fixed_feast_rows && lines < 25; r++) {
      if (ssee[r] == date) continue;
      ssee[r] = date;
      set_text(seort[r], ("Δοκιμαστική εορτή " + std::to_string(r)).c_str());
      lines++;
    }
    ASSERT_EQ(lines, 25);
  };
  auto restore = [&] {
    for (int r = 647; r < fixed_feast_rows; r++) {
      ssee[r] = kept[r - 647].first;
      memcpy(seort[r], kept[r - 647].second.data(), 70);
    }
  };
  const int h = box_line_height();
  struct overflow_case {
    int reminders;
    int lines;
    bool overflow;
  } cases[] = {{0, 25, false}, {1, 25, true}, {30, 25, true}};
  for (const overflow_case &c : cases) {
    SCOPED_TRACE(c.reminders);
    ar_per = 0;
    for (int i = 0; i < c.reminders; i++) add_reminder(date, 2005, "Υπενθύμιση");
    th::Events s;
    s.check(fill_to_25);
    open(s);
    s.move(in_cell(5, 9).x, in_cell(5, 9).y)
        .click(in_cell(5, 9).x, in_cell(5, 9).y)
        .check([&] {
          ASSERT_TRUE(table().day_box_shown);
          const rect b = table().day_box;
          EXPECT_EQ(b.y2 - b.y1, c.lines * h + 2 + (c.overflow ? h : 0));
          EXPECT_GT(bright_in_line(b, c.lines - 1), 0);
          EXPECT_EQ(bright_in_line(b, c.lines) > 0, c.overflow) << "the \"...κλπ..\" line";
          EXPECT_EQ(count(b, rgb(255, 50, 0)), 0) << "no reminder has room";
        })
        .quit();
    run(s);
    restore();
    bgi_clear_quit_request();
  }
}

/*=== buttons ===*/

TEST_F(YearTable, TheMarkersButtonHidesAndShowsTheMarkers) {
  add_reminder(make_day_month(15, 8), 2020, "Γενέθλια");   // on the main window's day
  add_reminder(make_day_month(20, 8), 2020, "Επέτειος");
  const uint32_t tint = blend(rgb(colour::beige), {106, 202, 82}, 60);
  const spot button = centre(markers_button);
  th::Events s;
  open(s);
  s.move(button.x, button.y)
      .check([] {
        EXPECT_TRUE(table().lit[table_markers]);
        EXPECT_EQ(at(markers_button.x1 + 2, markers_button.y1 + 2), rgb(olive));
        EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND);
      })
      .click(button.x, button.y)
      .check([&] {
        EXPECT_TRUE(all(marker(8, 15), tint)) << "the tint under the marker";
        EXPECT_TRUE(all(marker(8, 20), rgb(colour::beige)));
        EXPECT_FALSE(table().markers_shown);
        EXPECT_EQ(at(markers_button.x1 + 2, markers_button.y1 + 2), rgb(pale_green));
      })
      .click(button.x, button.y)   // not lit again until the pointer comes back
      .check([] { EXPECT_FALSE(table().markers_shown); })
      .move(button.x, 40)
      .move(button.x, button.y)
      .click(button.x, button.y)
      .check([] {
        EXPECT_TRUE(all(marker(8, 15), rgb(colour::cyan)));
        EXPECT_TRUE(all(marker(8, 20), rgb(colour::cyan)));
      })
      // With a day selected the button does not act.
      .move(in_cell(8, 31).x, in_cell(8, 31).y)   // its day box stands clear of the 20th
      .click(in_cell(8, 31).x, in_cell(8, 31).y)
      .move(button.x, button.y)
      .check([] {
        EXPECT_FALSE(table().lit[table_markers]);
        EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
      })
      .click(button.x, button.y)
      .check([] { EXPECT_TRUE(all(marker(8, 20), rgb(colour::cyan))); })
      .quit();
  run(s);
}

TEST_F(YearTable, GoToTakesTheMainWindowToTheSelectedDay) {
  const spot button = centre(go_to_button);
  th::Events s;
  open(s);
  s.move(in_cell(10, 3).x, in_cell(10, 3).y)
      .click(in_cell(10, 3).x, in_cell(10, 3).y)
      .move(button.x, button.y)
      .check([] { EXPECT_TRUE(table().lit[table_go_to]); })
      .click(button.x, button.y)
      .check([&] {
        EXPECT_EQ(pran, sdlwin1);
        EXPECT_EQ(getcurrentwindow(), main_id);
        EXPECT_EQ(info.right, 1279);
        EXPECT_EQ(win2h, 1);
        EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
        const selected_date &sel = now().cal.sel;
        EXPECT_EQ(sel.sel_year, 2024);
        EXPECT_EQ(sel.sel_month, 10);
        EXPECT_EQ(sel.sel_day, 3);
        // The main grid shows October with the 3rd marked (the 1st in column 1).
        EXPECT_EQ(at(9 + 120 + 3, 230 + 132 + 25 + 3), rgb(colour::light_green));
        EXPECT_EQ(now().cal.gday, 3) << "the panels rebuilt at the loop top";
        EXPECT_EQ(now().cal.gmonth, 10);
        // The table keeps its selection and the day it went to.
        EXPECT_TRUE(table().selected);
        EXPECT_EQ(table().month, 10);
        EXPECT_EQ(table().day, 3);
      })
      .quit();
  run(s);
}

TEST_F(YearTable, HideThenTheMenusSecondCallRaisesAndRedrawsIt) {
  const spot button = centre(hide_button);
  th::Events s;
  open(s);
  s.move(in_cell(8, 20).x, in_cell(8, 20).y)
      .click(in_cell(8, 20).x, in_cell(8, 20).y)
      .move(button.x, button.y)
      .click(button.x, button.y)
      .check([&] {
        EXPECT_EQ(pran, sdlwin1);
        EXPECT_EQ(getcurrentwindow(), main_id);
        EXPECT_EQ(win2h, 1);
        EXPECT_TRUE(table().open);
        EXPECT_TRUE(table().selected);
        now().cal.sel = select_date(2024, 9, 1);   // the main window moves on
      })
      .window(SDL_WINDOWEVENT_EXPOSED)
      .check([] { year_table_show(now()); })
      .check([&] {
        EXPECT_EQ(pran, sdlwin2);
        EXPECT_EQ(getcurrentwindow(), win_id_2);
        EXPECT_EQ(win2h, 0);
        EXPECT_FALSE(table().selected) << "a new snapshot, nothing selected";
        EXPECT_EQ(table().month, 9);
        EXPECT_EQ(at(cell(9, 1).x + 5, cell(9, 1).y + 2), blend(rgb(colour::beige), {106, 202, 82}, 60));
        EXPECT_EQ(at(cell(8, 20).x + 5, cell(8, 20).y + 2), rgb(colour::beige));
      })
      .quit();
  run(s);
}

/*=== closing ===*/

SDL_Event window_event_of(uint32_t window, Uint8 event) {
  SDL_Event e = th::window_event(event);
  e.window.windowID = window;
  return e;
}

TEST_F(YearTable, ClosingTheTableHidesItForTheNextOpening) {
  int hidden_table = -1;
  th::Events s;
  open(s);
  s.check([] { th::push(window_event_of(sdlwin2, SDL_WINDOWEVENT_CLOSE)); })
      .check([&] {
        EXPECT_FALSE(table().open);
        EXPECT_EQ(table().year, 0);
        EXPECT_EQ(pran, sdlwin1);
        EXPECT_EQ(getcurrentwindow(), main_id);
        EXPECT_EQ(info.right, 1279);
        EXPECT_FALSE(now().quit);
        // The window is hidden and comes back at the next opening, drawn anew.
        setcurrentwindow(win_id_2);
        EXPECT_TRUE(SDL_GetWindowFlags(bgi_window()) & SDL_WINDOW_HIDDEN);
        setcurrentwindow(main_id);
        hidden_table = win_id_2;
      })
      .check([] { year_table_show(now()); })
      .check([&] {
        EXPECT_EQ(win_id_2, hidden_table);
        EXPECT_FALSE(SDL_GetWindowFlags(bgi_window()) & SDL_WINDOW_HIDDEN);
        EXPECT_EQ(pran, sdlwin2);
        EXPECT_EQ(table().year, 2024);
        EXPECT_EQ(at(cell(8, 15).x + 5, cell(8, 15).y + 2), blend(rgb(colour::beige), {106, 202, 82}, 60));
      })
      .quit();
  run(s);
}

// The main window's close ends the program whichever window is the active
// one: with the table in front, the close from the window manager or the
// taskbar is the user's quit as well. The table's window is left as it is.
TEST_F(YearTable, TheMainWindowsCloseQuitsWhicheverWindowIsActive) {
  const struct {
    const char *what;
    bool main_active;
  } cases[] = {{"the table active", false}, {"the main window made active", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    open(s);
    if (c.main_active) s.check([] { th::push(window_event_of(sdlwin1, SDL_WINDOWEVENT_ENTER)); });
    s.check([&] {
      EXPECT_EQ(pran, c.main_active ? sdlwin1 : sdlwin2);
      th::push(window_event_of(sdlwin1, SDL_WINDOWEVENT_CLOSE));
    });
    run(s);
    EXPECT_EQ(main_window_now, nullptr);
    EXPECT_TRUE(bgi_quit_requested());
    bgi_clear_quit_request();
    ASSERT_GE(win_id_2, 0);
    setcurrentwindow(win_id_2);
    EXPECT_FALSE(SDL_GetWindowFlags(bgi_window()) & SDL_WINDOW_HIDDEN) << "not closed at quit";
    closewindow(win_id_2);
    win_id_2 = -1;
    setcurrentwindow(main_id);
    getviewsettings(&info);
  }
}

/*=== the picture ===*/

struct bmp_file {
  int width = 0, height = 0, bits = 0;
  std::vector<unsigned char> data;
  uint32_t pixel(int x, int y) const {   // rows bottom-up, BGR, rows padded to 4 bytes
    const size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    const unsigned char *p = data.data() + 54 + static_cast<size_t>(height - 1 - y) * row + static_cast<size_t>(x) * 3;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
};
bmp_file read_bmp(const std::string &path) {
  bmp_file b;
  std::ifstream in(path, std::ios::binary);
  b.data.assign(std::istreambuf_iterator<char>(in), {});
  if (b.data.size() < 54) return b;
  auto le = [&](int at, int bytes) {
    int v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = v << 8 | b.data[static_cast<size_t>(at + i)];
    return v;
  };
  b.width = le(18, 4);
  b.height = le(22, 4);
  b.bits = le(28, 2);
  return b;
}

// A fake file dialog under a root of its own: it writes its arguments to
// root/log, one a line, and answers with `answer` (nothing: cancelled).
// A yad that logs its arguments and answers: a path, nothing (Cancel), or
// with fails set a failure of a yad that cannot read its command line.
struct fake_dialog : th::fake_root {
  void install(const std::string &answer, bool fails = false) const {
    const std::string how = fails ? "echo 'Unable to parse command line: Invalid byte sequence' >&2; exit 255"
                            : answer.empty() ? "exit 1"
                                             : "echo '" + answer + "'";
    program("/usr/bin/yad", "printf '%s\\n' \"$@\" > " + (root / "log").string() + "\n" + how);
  }
  std::vector<std::string> log() const {
    std::ifstream in(root / "log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(YearTable, ThePictureIsTheWindowDownToTheGridsLines) {
  const th::home_folder home{"kalv_year", "j.doe", th::settings_folder::none};
  const std::string login = home.root.string() + "/";
  fs::create_directories(login + "Εικόνες");
  snprintf(picts_str, sizeof picts_str, "Εικόνες/");
  const std::string file = login + "Εικόνες/_Year_2024.bmp";
  const spot button = centre(save_button);
  th::Events s;
  open(s);
  s.move(in_cell(8, 20).x, in_cell(8, 20).y)
      .click(in_cell(8, 20).x, in_cell(8, 20).y)
      .move(button.x, button.y)
      .click(button.x, button.y)
      .check([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].msg_no, 0);
        EXPECT_EQ(boxes[0].text1, "Η εικόνα σώθηκε στο αρχείο :");
        EXPECT_EQ(boxes[0].text2, file);
        const bmp_file bmp = read_bmp(file);
        ASSERT_EQ(bmp.width, TW);
        ASSERT_EQ(bmp.height, 803);
        EXPECT_EQ(bmp.bits, 24);
        ASSERT_EQ(bmp.data.size(), 54u + 4088u * 803u);
        int differ = 0;
        for (int y = 0; y < 803; y++)
          for (int x = 0; x < TW; x++) differ += bmp.pixel(x, y) != at(x, y);
        EXPECT_EQ(differ, 0) << "the picture is the window, with its selected day and day box";
        EXPECT_EQ(at(save_button.x1 + 2, save_button.y1 + 2), rgb(pale_green)) << "the button drawn normally";
      })
      .quit();
  run(s);
}

TEST_F(YearTable, SavingThroughTheFileDialog) {
  fake_dialog dialog;
  // A home folder whose path holds a dot, a blank and quotes: each value one argument.
  const th::home_folder home{"kalv_year", "j.doe \"x\"", th::settings_folder::none};
  const std::string login = home.root.string() + "/";
  fs::create_directories(login + "my.pics");
  snprintf(picts_str, sizeof picts_str, "Pictures/");
  fsel_code = 1;
  snprintf(efarm_path, sizeof efarm_path, "/usr/bin/yad");
  probe_root = dialog.root.c_str();
  const std::string fixed_name = login + "Pictures/_Year_2024.bmp";
  struct save_case {
    const char *what;
    std::string answer;   // the dialog's answer; empty: cancelled
    bool fails;   // the dialog cannot run
    std::string file;   // the file written; empty: none
    std::vector<box_call> shown;
  } cases[] = {
      {"dots in the login and a folder",
       login + "my.pics/Έτος.2024.png",
       false,
       login + "my.pics/Έτος.2024.bmp",
       {{0, "Η εικόνα σώθηκε στο αρχείο :", login + "my.pics/Έτος.2024.bmp"}}},
      {"no extension",
       login + "my.pics/year",
       false,
       login + "my.pics/year.bmp",
       {{0, "Η εικόνα σώθηκε στο αρχείο :", login + "my.pics/year.bmp"}}},
      {"cancelled", "", false, "", {}},
      {"a folder that does not exist", login + "gone/year", false, "", {{5, login + "gone/year.bmp", ""}}},
      // Told, and the picture is not lost: it takes the name it has when no
      // dialog is installed, and the confirmation says where.
      {"a dialog that cannot run",
       "",
       true,
       fixed_name,
       {{21, "yad: Unable to parse command line: Invalid byte sequence", ""},
        {0, "Η εικόνα σώθηκε στο αρχείο :", fixed_name}}},
  };
  fs::create_directories(login + "Pictures");
  message_box_hook = record_information;
  const spot button = centre(save_button);
  for (const save_case &c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    dialog.install(c.answer, c.fails);
    th::Events s;
    open(s);
    s.move(button.x, button.y).click(button.x, button.y).quit();
    run(s);
    bgi_clear_quit_request();
    const std::vector<std::string> args = dialog.log();
    const std::vector<std::string> expected_args = {"--file-selection",
                                                    "--save",
                                                    "--confirm-overwrite",
                                                    "--title=Σώστε ή Σώστε ως..",
                                                    "--filename=" + login + "Pictures/",
                                                    "--file-filter=*.bmp",
                                                    "--center",
                                                    "--width=1280",
                                                    "--height=720"};
    EXPECT_EQ(args, expected_args);
    if (!c.file.empty()) {
      EXPECT_EQ(read_bmp(c.file).height, 803);
      fs::remove(c.file);
    }
    ASSERT_EQ(boxes.size(), c.shown.size());
    for (size_t i = 0; i < boxes.size(); i++) {
      EXPECT_EQ(boxes[i].msg_no, c.shown[i].msg_no);
      EXPECT_EQ(boxes[i].text1, c.shown[i].text1);
      EXPECT_EQ(boxes[i].text2, c.shown[i].text2);
    }
    EXPECT_FALSE(fs::exists(login + "gone"));
    EXPECT_TRUE(th::no_children_left());
    if (win_id_2 >= 0 && win_id_2 != main_id) closewindow(win_id_2);
    win_id_2 = -1;
    setcurrentwindow(main_id);
    getviewsettings(&info);
  }
}

/*=== saves stopped part-way ===*/

// The picture is written as every file the program keeps: a save that
// fails at any step, is killed at it, or meets a full disk leaves the old
// picture of that name whole, and the user of a run that lives on is told
// with its path. A kill leaves its temporary file as far as it got, which
// goes at the next save into the folder once it is a few minutes old.
TEST_F(YearTable, ASaveThatFailsKeepsTheOldPictureAndSaysSo) {
  th::small_disk disk("8m");   // room for the picture until it is filled
  snprintf(user_path, sizeof user_path, "%s/", disk.dir.c_str());
  picts_str[0] = 0;
  const fs::path file = disk.dir / "_Year_2024.bmp";
  const size_t size = 54 + 4088 * 803;
  const std::vector<unsigned char> old_picture = {'B', 'M', 'o', 'l', 'd'};
  auto told = [&] {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].msg_no, in_user_language(msg::file_failed)) << "a file that could not be written";
    EXPECT_EQ(boxes[0].text1, file.string());
  };
  // Everything in the folder but the picture.
  auto others = [&] {
    std::vector<fs::path> found;
    for (const auto &e : fs::directory_iterator(disk.dir))
      if (e.path() != file) found.push_back(e.path());
    return found;
  };

  for (const th::write_stop &stop : th::every_stop(size)) {
    SCOPED_TRACE(stop.what);
    std::ofstream(file, std::ios::binary).write("BMold", 5);
    const auto stopping = [&] { return th::stop_at(stop.step, stop.killed, size); };
    if (stop.killed) {
      // The run that saves is a child of this process, and dies in the save.
      EXPECT_TRUE(th::killed_in_child([&] { save_picture(stopping); })) << "the save ran to its end";
    } else {
      save_picture(stopping);
      told();
    }
    EXPECT_EQ(th::file_bytes(file), old_picture);
    const std::vector<fs::path> left = others();
    EXPECT_EQ(left.size(), stop.killed ? 1u : 0u) << "only a kill leaves its temporary file";
    for (const fs::path &p : left) {
      EXPECT_TRUE(th::names_temporary(p.filename().c_str())) << p;
      EXPECT_EQ(fs::file_size(p), stop.left) << "as far as the kill let it get";
      th::backdate(p);   // the next save comes some minutes later
    }
  }
  save_picture();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text1, "Η εικόνα σώθηκε στο αρχείο :");
  EXPECT_EQ(th::file_bytes(file).size(), size);
  EXPECT_TRUE(others().empty()) << "the killed save's leftover is gone";

  // A disk too full for the picture.
  std::ofstream(file, std::ios::binary).write("BMold", 5);
  disk.fill();
  save_picture();
  told();
  EXPECT_EQ(th::file_bytes(file), old_picture);
}

// A picture whose rename NFS made though its reply was lost, with another
// program's file put at its name right after it: that file stays, and the
// picture goes beside it, with a box that names the new file. When it
// cannot be written there either, the box says what happened.
TEST_F(YearTable, APictureThatAnotherFileFollowedIsSavedBesideIt) {
  const th::home_folder home{"kalv_year"};
  picts_str[0] = 0;
  const fs::path file = home.root / "_Year_2024.bmp", beside = home.root / "_Year_2024-2.bmp";
  for (bool written_beside : {true, false}) {
    SCOPED_TRACE(written_beside ? "written beside" : "not written beside either");
    fs::remove(file);
    fs::remove(beside);
    int replaced = 0;
    save_picture([&] {
      auto calls = std::make_shared<th::system_call_scope>();
      th::another_file_right_after_rename(file.filename(), "theirs", 1, replaced);
      if (!written_beside) th::stand_in.renameat2 = th::failing_noreplace;
      return calls;
    });
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(th::file_text(file), "theirs");
    ASSERT_EQ(boxes.size(), 1u);
    if (written_beside) {
      EXPECT_EQ(read_bmp(beside.string()).height, 803);
      EXPECT_EQ(boxes[0].msg_no, in_user_language(msg::document_saved_aside));
      EXPECT_EQ(boxes[0].text1, beside.string());
    } else {
      EXPECT_FALSE(fs::exists(beside));
      EXPECT_EQ(boxes[0].msg_no, in_user_language(msg::document_replaced));
      EXPECT_EQ(boxes[0].text1, file.string());
    }
  }
}

TEST_F(YearTable, NoMemoryForTheSaveSavesNothing) {
  const th::home_folder home{"kalv_year"};
  snprintf(picts_str, sizeof picts_str, "%s", "");
  const spot button = centre(save_button);
  th::Events s;
  open(s);
  s.move(button.x, button.y)
      .check([] { block_alloc_fail_at = 1; })
      .click(button.x, button.y)
      .check([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, "Ανεπαρκής Μνήμη!");
        EXPECT_FALSE(fs::exists(home.root / "_Year_2024.bmp"));
      })
      .quit();
  run(s);
}

TEST(YearImageName, OnlyTheFileNamesExtensionGivesWay) {
  const struct {
    const char *answer, *file;
  } cases[] = {
      {"/home/j.doe/my.pics/year.png", "/home/j.doe/my.pics/year.bmp"},
      {"/home/j.doe/my.pics/year", "/home/j.doe/my.pics/year.bmp"},
      {"/home/u/year.bmp", "/home/u/year.bmp"},
      {"/home/u/Έτος.2024.png", "/home/u/Έτος.2024.bmp"},
      {"/home/u/.hidden", "/home/u/.hidden.bmp"},
      {"/home/u/", ""},
      {"", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(year_image_name(c.answer), c.file) << c.answer;
}

/*=== the Gregorian month grid ===*/

using MonthGridGreg = WindowTest;

TEST_F(MonthGridGreg, RefusedYearsDrawNothing) {
  th::fill_pattern();
  const std::vector<uint32_t> before = th::snapshot();
  for (int year : {0, 1599, 2801}) EXPECT_EQ(_show_month_greg(20, 20, static_cast<uint16_t>(year), 2, 3), -1) << year;
  EXPECT_EQ(differing(th::snapshot(), before), 0);
  EXPECT_EQ(_show_month_greg(20, 20, 1600, 1, 7), 1);
  EXPECT_EQ(_show_month_greg(20, 20, 2800, 1, 7), 1);
}

TEST_F(MonthGridGreg, WeekendColumnsInTheBoldFaceAndFebruaryByTheGregorianRule) {
  // September 2024 starts on a Sunday.
  const int x = 30, y = 40;
  ASSERT_EQ(_show_month_greg(x, y, 2024, 9, 1), 1);
  struct text_cell {
    const char *text;
    int column, row, font;
    rgb_triple ink;
  } cells[] = {
      {"Κυρ", 1, 0, 31, colour::ink_red}, {"Δευ", 2, 0, 30, colour::ink_grey}, {"Σαβ", 7, 0, 31, colour::ink_blue},
      {"1", 1, 1, 31, colour::ink_red},   {"2", 2, 1, 30, colour::ink_grey},   {"7", 7, 1, 31, colour::ink_blue},
      {"30", 2, 5, 30, colour::ink_grey},
  };
  for (const text_cell &c : cells) {
    const int cx = x + 60 * (c.column - 1), cy = y + 25 * c.row;
    shows_centred(c.font, c.text, {cx + 1, cy + 1, cx + 59, cy + 24}, {cx, cy, cx + 59, cy + 25}, c.ink, colour::beige);
  }
  // February: 29 days in 2000 and 2024, 28 in 2100 (cell 29 is column 1 of row 5).
  const struct { int year, days; } februaries[] = {{2000, 29}, {2024, 29}, {2100, 28}};
  for (const auto &[year, days] : februaries) {
    const uint16_t y16 = static_cast<uint16_t>(year);
    _show_month_greg(x, y, y16, 2, static_cast<uint16_t>(find_dayname(y16, 2, 1)));
    const bool has_29 = count(x + 1, y + 126, x + 59, y + 149, rgb(colour::beige)) < 59 * 24;
    EXPECT_EQ(has_29, days == 29) << year;
  }
}

}   // namespace

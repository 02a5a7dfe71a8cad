// The main calendar window run headless on a fixed day: its picture at the
// places and colours of its controls with and without the notes area, the
// panels' texts for real days of the real tables, the reminder markers and
// icons, the emptied panels before 2000, the three ways to quit, the window
// events of one and two windows, a click queued behind a burst of motions,
// and set-up failures.
#include "calendar/window_fixture.h"

#include <cstdio>
#include <vector>

namespace {

using namespace winfix;

// Day first, then month, while noon() in these tests takes year, month, day.
constexpr day_month dm(int d, int m) { return make_day_month(d, m); }

// Fills the next free slot of the shared table pers and counts it in ar_per, so tests call it
// before the window runs. The record is zeroed first, so a field not set here reads as 0 whatever
// an earlier test left in the slot.
reminder_record &add_reminder(int kind, int movable_row, day_month date, int first_year, int notice, const char *text) {
  reminder_record &r = pers[ar_per++];
  memset(&r, 0, sizeof r);
  r.reminder_kind = static_cast<int16_t>(kind);
  r.movable_row = static_cast<int16_t>(movable_row);
  r.date = date;
  r.first_year = static_cast<uint16_t>(first_year);
  r.notice_days = static_cast<int16_t>(notice);
  set_text(r.text, text);
  // An empty text is one that starts with MY_END, the same mark the tests look for in an emptied
  // panel.
  r.feast_name[0] = MY_END;
  return r;
}

/*=== the picture ===*/

// One sample of the picture: a pixel at (L + dx, Y0 + dy), or at (L + dx,
// T + dy) for the notes area's controls, and the colour it must have.
struct sample {
  const char *what;
  int dx, dy;
  // Chooses the origin of dy: the window's top when true, the calendar's top Y0 when false.
  bool from_top;
  uint32_t colour;
};

// Built on call rather than as a constant table, since the colours are looked up through bgi() and
// palette(). Positions are relative to Y0, so one list serves both the layout with the notes area
// (Y0 = 230) and the one without (Y0 = 7).
std::vector<sample> calendar_samples() {
  const uint32_t beige = rgb(colour::beige), khaki = rgb(colour::khaki), brown = rgb(colour::brown),
                 green = rgb(colour::light_green), white = palette(dbaspro);
  // Grid cells are 60 by 25 pixels from (9, 132), with the header as row 0. Cell 15 is column 1 of
  // row 3, so its corner is (9, 207) and (11, 209) lies just inside; (71, 209) is one column on.
  // (250, 261) falls in column 5 of row 5, which is cell 33, past the 31st.
  return {
      {"calendar frame, outer magenta", 3, 250, false, bgi(MAGENTA)},
      {"calendar frame, green", 4, 250, false, bgi(GREEN)},
      {"calendar frame, inner magenta", 5, 250, false, bgi(MAGENTA)},
      {"calendar title bar", 12, 10, false, khaki},
      {"calendar title line", 100, 29, false, bgi(MAGENTA)},
      {"calendar body", 7, 300, false, brown},
      {"date line frame", 33, 45, false, bgi(CYAN)},
      {"date line box", 36, 36, false, beige},
      {"year box, red frame", 62, 80, false, palette(dbred)},
      {"year box, white frame", 63, 80, false, white},
      {"year box fill", 66, 72, false, rgb(colour::light_grey)},
      {"TODAY frame", 83, 110, false, white},
      {"TODAY lit", 86, 101, false, green},
      {"grid frame", 9, 200, false, white},
      {"grid header row", 11, 134, false, beige},
      {"grid row line", 100, 157, false, white},
      {"today's cell (15 August, cell 15)", 11, 209, false, green},
      {"another cell", 71, 209, false, beige},
      {"cell past the month's end", 250, 261, false, beige},
      {"GO TO group frame", 29, 300, false, white},
      {"Year field frame", 96, 360, false, white},
      {"add-days field frame", 158, 420, false, white},
      {"ADD-SUBTRACT DAYS underline", 200, 403, false, rgb(colour::ink_blue)},
      {"month button frame", 439, 75, false, white},
      {"August's button, lit", 441, 281, false, green},
      {"July's button, brown", 441, 251, false, brown},
      {"feasts frame, outer magenta", 547, 100, false, bgi(MAGENTA)},
      {"feasts frame, green", 548, 100, false, bgi(GREEN)},
      {"feasts title bar", 1250, 5, false, khaki},
      {"feasts title line", 700, 28, false, bgi(MAGENTA)},
      {"feasts body", 1255, 240, false, beige},
      {"panel strip", 1270, 100, false, khaki},
      {"names title bar", 1250, 257, false, khaki},
      {"names body", 1255, 490, false, beige},
      {"names frame bottom", 700, 499, false, bgi(MAGENTA)},
  };
}

// These are measured from the window's top, not from Y0, because the notes area lies above the
// calendar. They are checked only when that area is shown.
std::vector<sample> notes_samples() {
  const uint32_t khaki = rgb(colour::khaki), brown = rgb(colour::brown);
  return {
      {"notes tab frame", 363, 3, true, bgi(GREEN)},
      {"notes tab", 366, 5, true, khaki},
      {"notes frame, outer magenta", 3, 100, true, bgi(MAGENTA)},
      {"notes frame, green", 4, 100, true, bgi(GREEN)},
      {"notes frame, inner magenta", 5, 100, true, bgi(MAGENTA)},
      {"notes frame bottom", 600, 225, true, bgi(MAGENTA)},
      {"notes margin", 10, 20, true, brown},
      {"notes text box", 1200, 200, true, rgb(colour::dark_grey)},
  };
}

// Ink of the given colour in the box (L + x1, Y0 + y1)-(L + x2, Y0 + y2).
struct ink_sample {
  const char *what;
  int x1, y1, x2, y2;
  // One pixel of exactly this colour in the box is enough, so the check does not depend on the
  // shape of the letters.
  rgb_triple ink;
};

// The three weekday headers stand for the three inks of the grid: 1 August 2024 is a Thursday in
// column 1, which puts Saturday in column 3 (x from 9 + 120 = 129) and Sunday in column 4.
const ink_sample calendar_inks[] = {
    {"calendar title", 7, 3, 538, 28, colour::title_blue},
    {"date line text", 34, 35, 391, 61, colour::black},
    {"year", 64, 70, 368, 93, colour::black},
    {"TODAY caption", 84, 99, 348, 122, colour::ink_red},
    {"Saturday header (column 3)", 129, 132, 188, 157, colour::ink_blue},
    {"Sunday header (column 4)", 189, 132, 248, 157, colour::ink_red},
    {"Thursday header (column 1)", 9, 132, 68, 157, colour::ink_grey},
    {"GO TO caption", 29, 289, 409, 314, colour::title_blue},
    {"field labels", 96, 322, 331, 344, colour::white},
    {"sunrise time", 74, 446, 126, 464, colour::gold},
    {"sunset time", 194, 470, 246, 488, colour::silver},
    {"moon phase", 299, 446, 468, 464, colour::moon_green},
    {"August's caption", 439, 280, 539, 305, colour::ink_blue},
    {"January's caption", 441, 71, 537, 94, colour::white},
    {"feasts title", 551, 3, 1258, 27, colour::title_blue},
    {"names title", 551, 255, 1258, 279, colour::title_blue},
    {"feasts text", 551, 30, 1258, 246, colour::ink_grey},
    {"names text", 551, 282, 1258, 495, colour::ink_grey},
};

// Reads the box from the live layout, so it belongs inside a check step, while the window exists.
// The first rectangle leaves out the one-pixel frame; the second is the same size but one pixel
// lower.
void shows_date_line(const char *text) {
  const rect box = now().lay.date_line;
  shows_centred(39, text, {box.x1 + 1, box.y1 + 1, box.x2 - 1, box.y2 - 1},
                {box.x1 + 1, box.y1 + 2, box.x2 - 1, box.y2}, colour::black, colour::beige);
}

// Compares the whole window for a given calendar top. Everything below Y0 must look the same in
// both layouts; only the band above it depends on notes_area.
void check_picture(int Y0, bool notes_area) {
  const int T = 0;
  for (const sample &s : calendar_samples()) EXPECT_EQ(at(s.dx, (s.from_top ? T : Y0) + s.dy), s.colour) << s.what;
  if (notes_area) {
    for (const sample &s : notes_samples()) EXPECT_EQ(at(s.dx, T + s.dy), s.colour) << s.what;
  } else {
    // Both corners are counted in, so columns 0 to 1279 and rows 0 to Y0 - 1 make 1280 * Y0
    // pixels; with Y0 = 7 that is 8960, and a single stray pixel fails the test.
    EXPECT_EQ(count(0, 0, 1279, Y0 - 1, rgb(159, 155, 116)), 1280 * Y0) << "nothing above the calendar";
  }
  for (const ink_sample &s : calendar_inks) EXPECT_GT(count(s.x1, Y0 + s.y1, s.x2, Y0 + s.y2, rgb(s.ink)), 0) << s.what;
  // Day numbers inked by their column, today's on light green.
  struct number {
    const char *text;
    // Both count from 1 for the days; row 0 would be the weekday header.
    int column, row;
    rgb_triple ink, ground;
  } numbers[] = {
      {"1", 1, 1, colour::ink_grey, colour::beige},  {"3", 3, 1, colour::ink_blue, colour::beige},
      {"4", 4, 1, colour::ink_red, colour::beige},   {"15", 1, 3, colour::ink_grey, colour::light_green},
      {"31", 3, 5, colour::ink_blue, colour::beige},
  };
  for (const number &n : numbers) {
    // Corner of the cell, on its grid lines. For the 31st, column 3 and row 5 give x = 9 + 120 =
    // 129 and y = Y0 + 132 + 125 = Y0 + 257.
    const int x = 9 + 60 * (n.column - 1), y = Y0 + 132 + 25 * n.row;
    // The first rectangle starts one pixel in, which leaves out the white lines along the cell's
    // left and top edges.
    shows_centred(30, n.text, {x + 1, y + 1, x + 59, y + 24}, {x, y, x + 59, y + 25}, n.ink, n.ground);
  }
  // The 31st ends August in cell 31; cells 32 to 35 hold no number.
  EXPECT_EQ(count(190, Y0 + 258, 428, Y0 + 281, rgb(colour::beige)), 239 * 24 - 3 * 24) << "only column lines";
  // The moon's picture and the icons are drawn over the brown.
  EXPECT_LT(count(474, Y0 + 446, 509, Y0 + 481, rgb(colour::brown)), 36 * 36 / 2) << "moon picture";
  // An icon counts as drawn when at least one of the 19 * 17 = 323 pixels in its place is neither
  // brown nor the window's background. Both colours are summed because the places do not all lie
  // on the calendar's brown body.
  for (spot icon : {spot{33, 69}, spot{373, 69}, spot{53, 98}, spot{353, 98}, spot{323, 344}, spot{285, 409},
                    spot{597, 504}, spot{247, 463}, spot{9, 448}, spot{119, 448}})
    EXPECT_LT(count(icon.x, Y0 + icon.y, icon.x + 18, Y0 + icon.y + 16, rgb(colour::brown)) +
                  count(icon.x, Y0 + icon.y, icon.x + 18, Y0 + icon.y + 16, rgb(159, 155, 116)),
              19 * 17)
        << "icon at " << icon.x << ", " << icon.y;
}

using MainWindow = WindowTest;

TEST_F(MainWindow, PictureWithTheNotesArea) {
  // The script only records steps; run() opens the window and plays them, so the expectations
  // inside check() see the live window. The quit comes last because the window's loop has to be
  // given a way out.
  th::Events s;
  s.check([] {
     check_picture(230, true);
     // The expected 230 is also written out as a plain number in other tests here, such as the
     // header cell and the marker places.
     EXPECT_EQ(now().lay.Y0, 230);
     EXPECT_TRUE(now().today_lit);
     EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
     // The default notes text, white on dark grey.
     EXPECT_GT(count(now().lay.notes_text, rgb(colour::white)), 0);
     shows_date_line("Πέμπτη , 15-08-2024");
     const rect year = now().lay.year_fill;
     shows_centred(6, "2024", year, year, colour::black, colour::light_grey);
   }).quit();
  run(s);
}

// The window is lowered by the same amount as the calendar moves up: 760 - 537 = 223, and 230 -
// 223 = 7. Both the size and inpbox must be set before the run, since the layout is made from
// them.
TEST_F(MainWindow, PictureWithoutTheNotesAreaIs223PixelsHigher) {
  use_window(1280, 537);
  inpbox = 0;
  th::Events s;
  s.check([] {
     check_picture(7, false);
     EXPECT_FALSE(now().lay.notes_area);
   }).quit();
  run(s);
  // Puts back the height that the other tests' coordinates rely on.
  use_window(1280, 760);
}

TEST_F(MainWindow, EnglishCaptionsAndDateLine) {
  // Switches the captions from Greek to English; set before the run so the first drawing already
  // uses it.
  keyb_gr = 0;
  th::Events s;
  s.check([] {
     shows_date_line("Thursday , 08-15-2024");   // the month before the day
     const rect today = now().lay.today_button;
     const rect inside = {today.x1 + 1, today.y1 + 1, today.x2 - 1, today.y2 - 1};
     shows_centred(6, "TODAY", inside, inside, colour::ink_red, colour::light_green);
     // The weekday header in English: Thursday first.
     const rect header = {10, 230 + 133, 68, 230 + 156};
     // The second rectangle is the header cell from its grid lines at (9, 362); the first starts
     // one pixel further in.
     shows_centred(30, "Thu", header, {9, 230 + 132, 68, 230 + 157}, colour::ink_grey, colour::beige);
   }).quit();
  run(s);
}

/*=== the panels of real days ===*/

struct day_case {
  const char *what;
  int year, month, day;
  std::vector<const char *> feast_lines;   // each a whole line of the feasts panel, in this order
  std::vector<const char *> names;   // names the names panel holds
  std::vector<const char *> absent;   // texts the feasts panel must not hold
};

// Runs one window per day and compares the text buffers behind the two panels, not their pixels,
// apart from one check that the feasts were drawn at all.
TEST_F(MainWindow, PanelsOfRealDays) {
  // The sign before a line tells its source: "-" a fixed feast, "~" a movable one, "*" a world
  // day. Mother's and Father's Day carry none. 12 May 2024 is both the Sunday after Orthodox
  // Easter (5 May) and the second Sunday of May, so it brings many sources together in one panel.
  const day_case cases[] = {
      {"a fixed feast with many names",
       2024,
       8,
       15,
       {"- Κοίμηση της Θεοτόκου"},
       {"Μαρία", "Παναγιώτης", "Δέσποινα"},
       {}},
      {"Easter", 2024, 5, 5, {"~ Άγιο Πάσχα - Η Ανάσταση του Κυρίου"}, {"Αναστασία", "Αναστάσιος"}, {}},
      {"two fixed feasts, a movable feast, world days and Mother's Day",
       2024,
       5,
       12,
       {"- Αγίων Επιφανίου Επισκόπου Κύπρου και Γερμανού Πατριάρχου", "- Οσίου Θεοδώρου του εν Κυθήροις",
        "~ Κυριακή του Θωμά", "* Διεθνής Ημέρα Αδελφών Νοσοκόμων", "Ημέρα της Μητέρας"},
       {"Επιφάνιος", "Θεοδώρα", "Θωμάς"},
       {}},
      {"Father's Day", 2024, 6, 16, {"Ημέρα του Πατέρα"}, {}, {}},
      {"a name in wide use beside the forms of its saint's name",
       2024,
       7,
       28,
       {"- Οσίας Ειρήνης της Χρυσοβαλάντου"},
       {"Χρυσοβαλάντου", "Χρυσοβαλάντω", "Βαλάντω", "Χρυσοβαλαντία"},
       {}},
      {"the martyrs of the name Βαλεντίνα after the day's other two feasts",
       2024,
       4,
       24,
       {"- Αγίας Ελισάβετ της Θαυματουργού και Οσίου Θωμά του διά Χριστόν Σαλού",
        "- Αγίων Σάββα του Στρατηλάτου, Αχιλλέως, Φήλικος και Φορτουνάτου", "- Αγίων Πασικράτους και Βαλεντίωνος"},
       {"Βαλεντίνα", "Βαλεντίνη", "Αχιλλέας"},
       {}},
      {"no world days before 2017",
       2016,
       5,
       12,
       {"- Οσίου Θεοδώρου του εν Κυθήροις"},
       {"Θεοδώρα"},
       {"Αδελφών Νοσοκόμων"}},
  };
  for (const day_case &c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the run, because the window takes its starting day from this clock.
    calendar_fixed_time = noon(c.year, c.month, c.day);
    th::Events s;
    s.check([&] {
       // A newline at both ends lets the first and last lines match the same "newline, text,
       // newline" pattern as the rest, so a line that merely contains the expected text does not
       // pass.
       const std::string feasts = "\n" + utf8(now().cal.egiortes) + "\n";
       size_t from = 0;
       for (const char *line : c.feast_lines) {
         const size_t at_line = feasts.find("\n" + std::string(line) + "\n", from);
         EXPECT_NE(at_line, std::string::npos) << line << " in\n" << feasts;
         // Steps past the newline before the match only, so the one after it can still open the
         // next line. In "\nA\nB\n", A is found at 0, the search goes on from 1, and B is found at
         // 2. Starting from there is also what enforces the order; after a miss the start stays
         // put, so the remaining lines are still looked for.
         if (at_line != std::string::npos) from = at_line + 1;
       }
       const std::string names = utf8(now().cal.enames);
       // Names are looked for anywhere in the text and in any order, unlike the feast lines.
       for (const char *name : c.names) EXPECT_NE(names.find(name), std::string::npos) << name << " in " << names;
       for (const char *text : c.absent) EXPECT_EQ(feasts.find(text), std::string::npos) << text;
       // Guards against a panel whose text is right but never reaches the screen.
       EXPECT_GT(count(now().lay.feasts_text, rgb(colour::ink_grey)), 0) << "the feasts drawn";
     }).quit();
    run(s);
    // The quit request outlasts the window that took it; left set, it would end the next day's
    // window at its first look.
    bgi_clear_quit_request();
  }
}

// The marker place of day d in the August 2024 grid (the 1st in column 1).
rect marker(int d) {
  const int Y0 = 230, r = (d - 1) / 7, c = (d - 1) % 7;
  // A square of 6 by 6 pixels, 51 right of and 16 below the cell's corner. For the 20th, r = 2 and
  // c = 5, so it spans x 360 to 365 and y 453 to 458.
  return {9 + 60 * c + 51, Y0 + 132 + 25 + 25 * r + 16, 9 + 60 * c + 56, Y0 + 132 + 25 + 25 * r + 21};
}

// True when at least one pixel of the place differs from the plain khaki strip, so it tells that
// something is there, not which icon.
bool drawn(const rect &place) {
  return count(place, rgb(colour::khaki)) < (place.x2 - place.x1 + 1) * (place.y2 - place.y1 + 1);
}

TEST_F(MainWindow, RemindersWarningsMarkersAndIcons) {
  // A reminder on 15 August, one on the 17th with three days of notice, and
  // one on the 20th that starts next year (no line, no marker).
  add_reminder(0, 0, dm(15, 8), 2020, 0, "Γενέθλια Νίκου");
  // With three days of notice it warns on both days tested: two days ahead on the 15th, one day
  // ahead on the 16th.
  add_reminder(0, 0, dm(17, 8), 2020, 3, "Επέτειος γάμου");
  add_reminder(0, 0, dm(20, 8), 2025, 0, "Από του χρόνου");

  th::Events on_15th;
  on_15th
      .check([] {
        const std::string feasts = utf8(now().cal.egiortes);
        // The blank line, the heading and the reminder are matched as one piece, which pins their
        // order and spacing as well as the words.
        EXPECT_NE(feasts.find("\n\n- ΠΡΟΣΩΠΙΚΕΣ ΕΤΗΣΙΕΣ/ΠΑΓΙΕΣ ΥΠΟΜΝΗΣΕΙΣ\n>> Γενέθλια Νίκου\n"), std::string::npos)
            << feasts;
        EXPECT_NE(feasts.find("\n\n- Προειδοποιήσεις\nΜεθεπόμενη ημέρα :  Επέτειος γάμου"), std::string::npos)
            << feasts;
        EXPECT_EQ(feasts.find("Από του χρόνου"), std::string::npos);
        // The flag and the pixels are tested together, so a flag set without drawing the icon
        // fails too.
        EXPECT_TRUE(now().eye_shown && drawn(now().lay.eye_place));
        EXPECT_TRUE(now().memo_shown && drawn(now().lay.memo_place));
        // 36 is the full 6 by 6 square: the marker must be solid cyan, even on the lit cell of the
        // selected day.
        EXPECT_EQ(count(marker(15), rgb(colour::cyan)), 36) << "a reminder on the selected day";
        EXPECT_EQ(count(marker(17), rgb(colour::cyan)), 36);
        // A day without a marker shows its cell's own ground, beige here.
        EXPECT_EQ(count(marker(20), rgb(colour::beige)), 36) << "starts next year";
        EXPECT_EQ(count(marker(16), rgb(colour::beige)), 36);
      })
      .quit();
  run(on_15th);
  // Needed before the second window of this test, which would otherwise find the first one's quit
  // still set.
  bgi_clear_quit_request();

  // On the 16th: a warning but no reminder line, so the memo without the eye;
  // the selected day's marker light green like its cell.
  calendar_fixed_time = noon(2024, 8, 16);
  th::Events on_16th;
  on_16th
      .check([] {
        EXPECT_NE(utf8(now().cal.egiortes).find("Επόμενη ημέρα :  Επέτειος γάμου"), std::string::npos);
        // The eye stands for a reminder on the selected day itself, the memo also for a warning of
        // a coming one, so only the memo is left on the 16th.
        EXPECT_FALSE(now().eye_shown);
        EXPECT_FALSE(drawn(now().lay.eye_place));
        EXPECT_TRUE(now().memo_shown && drawn(now().lay.memo_place));
        EXPECT_EQ(count(marker(16), rgb(colour::light_green)), 36);
        // A marker belongs to its date, not to the selection, so the 15th keeps its own while the
        // 16th is selected.
        EXPECT_EQ(count(marker(15), rgb(colour::cyan)), 36);
      })
      .quit();
  run(on_16th);
}

// Only the feasts, names, reminders and sky data fall away before 2000; the calendar still opens
// on the asked day. Both the texts and the pixels are checked, so neither leftover text nor
// leftover drawing gets by.
TEST_F(MainWindow, BeforeTwoThousandThePanelsAndTheSkyStayEmpty) {
  add_reminder(0, 0, dm(10, 6), 2000, 3, "Υπενθύμιση");
  calendar_fixed_time = noon(1999, 6, 10);
  th::Events s;
  s.check([] {
     const main_layout &l = now().lay;
     EXPECT_EQ(now().cal.egiortes[0], MY_END);
     EXPECT_EQ(now().cal.enames[0], MY_END);
     EXPECT_EQ(now().cal.gyear, 1999);
     EXPECT_EQ(count(l.feasts_text, rgb(colour::ink_grey)), 0);
     EXPECT_EQ(count(l.names_text, rgb(colour::ink_grey)), 0);
     EXPECT_FALSE(now().eye_shown);
     EXPECT_FALSE(now().memo_shown);
     const int Y0 = l.Y0;
     // One box covers the sunrise, sunset and moon phase texts; their inks must be missing from
     // all of it.
     EXPECT_EQ(count(74, Y0 + 446, 509, Y0 + 494, rgb(colour::gold)), 0);
     EXPECT_EQ(count(74, Y0 + 446, 509, Y0 + 494, rgb(colour::moon_green)), 0);
     // The moon's whole 36 by 36 place must be bare brown.
     EXPECT_EQ(count(474, Y0 + 446, 509, Y0 + 481, rgb(colour::brown)), 36 * 36) << "no moon";
     EXPECT_EQ(count(9, Y0 + 157, 429, Y0 + 282, rgb(colour::cyan)), 0) << "no markers";
   }).quit();
  run(s);
}

/*=== ways out ===*/

// Where the menu's exit entry lies: the menu opens 383 pixels above the menu
// icon, moved up into the window when it would pass the bottom.
spot exit_entry(const main_layout &l) {
  // The menu is 17 entries of 20 pixels plus 38, so 378 high. The loop lifts it a pixel at a time
  // until its bottom is at most B - 1, but never above T.
  int top = l.menu_icon.y - 383;
  while (top + 17 * 20 + 38 > l.B - 1 && top > l.T) top--;
  // The entry is the last of the 17: 29 pixels of head, 16 entries of 20 and half an entry make
  // 359 below the menu's top, the middle of its row.
  return {l.menu_icon.x + 20, top + 29 + 16 * 20 + 10};
}

TEST_F(MainWindow, ThreeWaysOutPutTheFontColoursAndPointerBack) {
  glyph_record *const font_before = myfont[5];
  // Nine different values, so a colour restored into the wrong variable, or with its parts
  // swapped, shows up in the checks below.
  const rgb_triple list_colours[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  // Worked out before any window runs, because the clicks are scripted in advance. It must
  // therefore use the same area and notes setting as the window will.
  const main_layout l = compute_layout(info, true);
  const spot menu = {l.menu_icon.x + 30, l.menu_icon.y + 9}, exit = exit_entry(l);
  struct way {
    const char *what;
    std::function<void(th::Events &)> out;
  } ways[] = {
      {"SDL quit", [](th::Events &s) { s.quit(); }},
      {"the main window's close", [](th::Events &s) { s.window(SDL_WINDOWEVENT_CLOSE); }},
      {"the menu's exit entry",
       [&](th::Events &s) {
         // The pointer moves onto the icon before the click, and the hand pointer shown there
         // gives the later arrow check something to put back.
         s.move(menu.x, menu.y)
             .check([] { EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND); })
             .click(menu.x, menu.y)
             .move(exit.x, exit.y)
             .click(exit.x, exit.y);
       }},
  };
  for (const way &w : ways) {
    SCOPED_TRACE(w.what);
    // Set afresh for each way out, so that a value spoilt by one does not carry over to the next.
    gouv = font_before;
    bkxr = list_colours[0], chxr = list_colours[1], slxr = list_colours[2];
    th::Events s;
    w.out(s);
    run(s);
    EXPECT_EQ(gouv, font_before);
    // One part of each colour is enough: red of the first, green of the second, blue of the third.
    EXPECT_EQ(bkxr.r, 1);
    EXPECT_EQ(chxr.g, 5);
    EXPECT_EQ(slxr.b, 9);
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
    // The pointer to the live state must be cleared, as the state does not outlast the window.
    EXPECT_EQ(main_window_now, nullptr);
    EXPECT_EQ(SDL_EventState(SDL_DROPFILE, SDL_QUERY), SDL_DISABLE) << "drops stay off: no drop target";
    bgi_clear_quit_request();
  }
}

// On the way out the window drains input up to a mouse release, so that a press meant for it does
// not act on whatever comes next. The two scripts cover a release that is queued and one that
// never comes.
TEST_F(MainWindow, PressesQueuedBehindTheWayOutDoNotReachStartUp) {
  struct way {
    const char *what;
    std::function<void(th::Events &)> out;
  } ways[] = {
      {"SDL quit", [](th::Events &s) { s.quit(); }},
      {"the main window's close", [](th::Events &s) { s.window(SDL_WINDOWEVENT_CLOSE); }},
  };
  for (const way &w : ways) {
    SCOPED_TRACE(w.what);
    // With their release: taken at once. Without it: taken once the time is up.
    th::Events released, unreleased;
    // A burst puts all its events in the queue at once, so the presses already wait behind the way
    // out when the window takes it.
    released.burst([&](th::Events &b) {
      w.out(b);
      b.key_down(SDLK_a).press(20, 20).release(20, 20).key(SDLK_b);
    });
    run(released);
    // The drain stops at the release. Of the queue only the b key's down and up are left, which
    // makes 2; the a key and the click are gone.
    EXPECT_EQ(th::queued(SDL_KEYDOWN, SDL_KEYUP), 2) << "the key after the release stays queued";
    // The b key was left queued on purpose and must not reach the next window.
    th::flush_events();
    bgi_clear_quit_request();

    unreleased
        .burst([&](th::Events &b) {
          w.out(b);
          b.key_down(SDLK_a).press(20, 20);
        })
        .advance(BGI_RELEASE_WAIT_MS);
    run(unreleased);
    // Here nothing may stay behind: neither the a key nor the unreleased mouse press.
    EXPECT_EQ(th::queued(SDL_KEYDOWN, SDL_KEYDOWN) + th::queued(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN), 0);
    bgi_clear_quit_request();
  }
}

TEST_F(MainWindow, AQuitWhileThePointerRestsOnAnEmptyPanelEndsTheWindow) {
  calendar_fixed_time = noon(1999, 6, 10);
  th::Events s;
  s.move(700, 230 + 100)   // the feasts panel, empty before 2000: its pane waits
      .quit();
  run(s);
  EXPECT_EQ(main_window_now, nullptr);
}

TEST_F(MainWindow, AQuitTakenInsideAModalWindowQuitsAtTheLoopTop) {
  th::Events s;
  // The quit event is taken off the queue here, so the main loop never sees it as an event. Only
  // the request flag that remains can end the window.
  s.check([] {
     th::push_quit();
     SDL_Event e;
     bgi_pollevent(&e);
   })   // taken elsewhere, as a modal loop would
      .window(SDL_WINDOWEVENT_EXPOSED);
  run(s);
  EXPECT_TRUE(bgi_quit_requested());
}

TEST_F(MainWindow, AClickQueuedBehindABurstOfMotionsIsHandled) {
  const main_layout l = compute_layout(info, true);
  const spot menu = {l.menu_icon.x + 30, l.menu_icon.y + 9}, exit = exit_entry(l);
  th::Events s;
  // All of it is queued before the window takes the first motion. Skipping ahead to the newest
  // motion is fine, but the skipping must stop at the click, and the position used must be the
  // menu icon's.
  s.burst([&](th::Events &b) { b.move(100, 100).move(200, 300).move(menu.x, menu.y).click(menu.x, menu.y); })
      .check([&] {
        // The menu is open (the icon stays hovered under it): the click was
        // not swallowed by the motions, and the newest motion counted.
        EXPECT_EQ(now().hover_flags[hover_menu], 1);
      })
      .move(exit.x, exit.y)
      .click(exit.x, exit.y);
  // That the run ends at all is part of the test: the exit entry can be clicked only if the menu
  // was opened.
  run(s);
}

TEST_F(MainWindow, TheShutdownDrainTakesTheReleaseOfAQuittingPressWithinATimeLimit) {
  // A fresh state that never ran a window; the shutdown is called on it directly, twice, to test
  // the drain alone.
  auto w = std::make_unique<main_window_state>();
  // The release queued with a key behind it: the release is taken, the key stays.
  sdlev = th::key_event(SDLK_q, true);
  th::Events s;
  s.burst([](th::Events &b) { b.key_up(SDLK_q).key(SDLK_a); });
  th::run_modal(s, [&] { main_window_shutdown(*w); });
  // sdlev holds the last event taken, so it shows that the drain ended on the release and not on
  // the key behind it.
  EXPECT_EQ(sdlev.type, SDL_KEYUP);
  EXPECT_EQ(th::queued(SDL_KEYDOWN, SDL_KEYUP), 2) << "the key behind the release stays queued";
  th::flush_events();

  // A release that never comes: the shutdown goes on once the time is up.
  sdlev = th::button_event(10, 10, true);
  th::Events late;
  late.advance(BGI_RELEASE_WAIT_MS);
  th::run_modal(late, [&] { main_window_shutdown(*w); });
  // Nothing was taken in the meantime, so sdlev still holds the press it started with.
  EXPECT_EQ(sdlev.type, SDL_MOUSEBUTTONDOWN);
}

/*=== window events ===*/

SDL_Event window_event_of(uint32_t window, Uint8 event) {
  // Builds the event as usual, then aims it at the given window, so tests can also send events for
  // a second or an unknown one.
  SDL_Event e = th::window_event(event);
  e.window.windowID = window;
  return e;
}

TEST_F(MainWindow, WindowEventsOfTheMainWindowAlone) {
  th::Events s;
  // Each check runs after the event before it has been handled, so the flags are read one change
  // at a time.
  s.window(SDL_WINDOWEVENT_MINIMIZED)
      .check([] { EXPECT_EQ(win1m, 1); })
      .window(SDL_WINDOWEVENT_RESTORED)
      .check([] { EXPECT_EQ(win1m, 0); })
      .window(SDL_WINDOWEVENT_HIDDEN)
      .check([] { EXPECT_EQ(win1h, 1); })
      .window(SDL_WINDOWEVENT_SHOWN)
      .check([] {
        EXPECT_EQ(win1h, 0);
        // Pushed from inside the run because sdlwin1 is read there. The id differs from the main
        // window's, so the close must be ignored, which the next check confirms.
        th::push(window_event_of(sdlwin1 + 100, SDL_WINDOWEVENT_CLOSE));   // another window's close
      })
      .check([] { EXPECT_FALSE(now().quit); })
      .window(SDL_WINDOWEVENT_CLOSE);
  run(s);
}

TEST_F(MainWindow, WindowEventsWithTheYearTableOpen) {
  // A second window stands for the year table.
  const int main_id = getcurrentwindow();
  const viewporttype main_area = info;
  setwinoptions("table", -1, -1, -1);
  win_id_2 = initwindow(400, 300);
  sdlwin2 = SDL_GetWindowID(bgi_window());
  getviewsettings(&info_2);
  // Opening the second window made it the current one; the main window must be current, with its
  // own view in info, before the run starts.
  setcurrentwindow(main_id);
  info = main_area;
  info_3 = main_area;
  // Drops the events that opening the second window queued, which would upset the step by step
  // checks.
  th::flush_events();

  // Each check below tests the effect of the event sent by the one before it and then sends the
  // next, so the order of the steps matters.
  auto send = [](uint32_t window, Uint8 event) { th::push(window_event_of(window, event)); };
  th::Events s;
  s.check([&] {
     // Marks the table as open by hand, since the second window was made here and not by the
     // program.
     now().table.open = true;
     send(sdlwin1, SDL_WINDOWEVENT_ENTER);   // already active: nothing
   })
      .check([&] {
        EXPECT_EQ(pran, sdlwin1);
        send(sdlwin2, SDL_WINDOWEVENT_ENTER);
      })
      .check([&] {
        EXPECT_EQ(pran, sdlwin2);
        EXPECT_EQ(getcurrentwindow(), win_id_2);
        // The drawing area must follow the active window along with pran and the current window.
        EXPECT_EQ(info.right, info_2.right);
        send(sdlwin2, SDL_WINDOWEVENT_HIDDEN);
      })
      .check([&] {
        EXPECT_EQ(win2h, 1);
        // Hiding the active window hands activity to the other one; the next step does the same in
        // the opposite direction.
        EXPECT_EQ(pran, sdlwin1);
        send(sdlwin1, SDL_WINDOWEVENT_MINIMIZED);
      })
      .check([&] {
        EXPECT_EQ(win1m, 1);
        EXPECT_EQ(pran, sdlwin2);
        send(sdlwin1, SDL_WINDOWEVENT_RESTORED);
      })
      .check([&] {
        EXPECT_EQ(win1m, 0);
        EXPECT_EQ(pran, sdlwin1);
        send(sdlwin2, SDL_WINDOWEVENT_MOVED);
      })
      .check([&] {
        EXPECT_EQ(pran_1, sdlwin2);
        EXPECT_EQ(pran, sdlwin2);
        // Set to a day so that the check after the close can tell that the hover was cleared.
        now().table.hover_day = 12;
        send(sdlwin2, SDL_WINDOWEVENT_CLOSE);
      })
      .check([&] {
        EXPECT_FALSE(now().table.open);
        EXPECT_EQ(now().table.hover_day, 0);
        EXPECT_EQ(pran, sdlwin1);
        EXPECT_EQ(getcurrentwindow(), main_id);
        EXPECT_EQ(info.right, main_area.right);
        EXPECT_EQ(info.bottom, main_area.bottom);
        EXPECT_EQ(now().cal.sel.sel_day, 15) << "the selection stays";
      })
      .window(SDL_WINDOWEVENT_CLOSE);
  run(s);
  EXPECT_EQ(getcurrentwindow(), main_id);
  closewindow(win_id_2);   // the close only hid it
}

/*=== set-up failures ===*/

TEST_F(MainWindow, NoMemoryForABufferEndsTheWindowAfterAMessage) {
  block_alloc_fail_at = 1;   // the first buffer
  th::Events s;
  // The state already exists when the message box shows; it is gone only after the box is answered
  // and the run ends.
  s.check([] { EXPECT_NE(main_window_now, nullptr); }).key(SDLK_RETURN);   // the message box
  run(s);
  EXPECT_EQ(main_window_now, nullptr);
  EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
}

TEST_F(MainWindow, AMissingMoonPictureEndsTheWindowAfterTwoMessages) {
  // A program folder whose ICD/ lacks moon5.ico.
  char folder[] = "/tmp/kalv_icons_XXXXXX";
  // mkdtemp writes the chosen name over the X's, so folder has to be a writable array.
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string root = folder, build = th::build_path("");
  ASSERT_EQ(
      system(("mkdir " + root + "/ICD && cp " + build + "ICD/*.ico " + root + "/ICD/ && rm " + root + "/ICD/moon5.ico")
                 .c_str()),
      0);
  // The trailing slash is kept because file names such as ICD/moon5.ico are joined straight onto
  // this path.
  snprintf(path_name, sizeof path_name, "%s/", folder);
  std::vector<std::string> boxes;
  th::Events s;
  // One Return for each message box; with fewer, the second box would be left waiting.
  s.check([] {}).key(SDLK_RETURN).key(SDLK_RETURN);   // "cannot read" from the loader, then "cannot go on"
  run(s);
  // Put back before the checks, so later tests find the full set of icons again.
  snprintf(path_name, sizeof path_name, "%s", build.c_str());
  EXPECT_EQ(main_window_now, nullptr);
  EXPECT_EQ(system(("rm -rf " + root).c_str()), 0);
}

}   // namespace

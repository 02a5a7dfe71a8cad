// The reminder list driven as a user would: its rows sorted by date or text
// with the number column, the selection and the ways it is accepted or
// cleared, Delete shifting pers and pers1 and saving them, the last delete,
// Modify and New through the editor, the feast-name and OK tooltips, the
// buttons' looks, a quit, and a missing exit icon.
#include "reminders/reminder_fixture.h"

#include <functional>

namespace {

using namespace remfix;

// Drives the list window butpers_show through scripts queued before open() runs them. The window's
// geometry exists only while it is open, so the helpers below take functions that return a point,
// and these are called when the script reaches them. Checks in a script read the live window
// through list_window_now, while those after open() look at its result, at pers, pers1 and ar_per,
// and at the saved file. A chosen reminder comes back as its index in pers, not as its row on the
// screen.
const uint32_t SELECTED = rgb(10, 40, 100), HOVERED = rgb(20, 140, 80), ROW_BACK = rgb(159, 155, 116);

// Follows list_window_now, so it may be called just from code that runs while the list is open.
list_window &live() { return *list_window_now; }
const list_geometry &geo() { return live().geometry(); }
pt row_point(int r) { return {geo().lx1 + 200, geo().ly1 + r * geo().rowh + geo().rowh / 2}; }
pt new_button() { return {geo().x1 + 290, geo().lyb + 17}; }
pt modify_button() { return {geo().x1 + 290, geo().lyb + 43}; }
pt exit_icon() { return {geo().x2 - 170, geo().y2 - 22}; }
pt ok_icon() { return {geo().okx + 17, geo().y2 - 27}; }
pt delete_icon() { return {geo().x1 + 28, geo().y2 - 27}; }
pt sort_icon() { return {geo().sortx + 17, geo().y2 - 30}; }
pt direction_icon() { return {geo().arrx + 17, geo().y2 - 27}; }

// The pointer onto a place of the open window, then a click there; the
// place is read when the script gets there (the window is open by then).
th::Events &tap_at(th::Events &s, std::function<pt()> where, int clicks = 1) {
  return s.check([where, clicks] {
    const pt p = where();
    // The pointer has to get there first, as a press away from the pointer is ignored.
    th::push_motion(p.x, p.y);
    th::push_click(p.x, p.y, SDL_BUTTON_LEFT, clicks);
  });
}
th::Events &hover_at(th::Events &s, std::function<pt()> where) {
  return s.check([where] {
    const pt p = where();
    th::push_motion(p.x, p.y);
  });
}
th::Events &tap_row(th::Events &s, int r, int clicks = 1) {
  return tap_at(
      s, [r] { return row_point(r); }, clicks);
}
// The yes of the yes/no box (Return), with its half-second flash.
th::Events &answer_yes(th::Events &s) { return s.key(SDLK_RETURN).advance(500); }

// The number, text and date cells of visible row r, as the window draws them.
std::string cell(int r, int c) {
  list_window &w = live();
  // The position counts in ascending order whichever way the rows run. With three rows shown
  // backward the first position is 2, so row 0 is position 2 and row 2 is position 0.
  const int p = w.backward() ? w.first_position() - r : w.first_position() + r;
  return utf8(w.desc.text(w.data_at_row(r), p, c));
}
std::vector<std::string> column(int c) {
  std::vector<std::string> out;
  for (int r = 0; r < live().rows_shown(); r++) out.push_back(cell(r, c));
  return out;
}

class ReminderList : public ReminderTest {
 protected:
  // The list gets the address of sort and writes a toggled order back into it, so a test can read
  // it during and after the run.
  int open(th::Events &s) {
    return th::run_modal(s, [&] { return butpers_show(&sort, 15, 6, 2025); });
  }

  // Reminders dated 5 May 2024, 1 January 2025 and 3 March 2024, the second
  // on a movable feast.
  void three() {
    compute_k1see(2025);
    ar_per = 3;
    pers[0] = record(0, 0, 5, 5, 2024, 0, "Γενέθλια Μαρίας");
    pers[1] = record(1, 40, 1, 1, 2025, 2, "Αγρυπνία", keort[40]);
    pers[2] = record(0, 0, 3, 3, 2024, 1, "Επέτειος γάμου");
    // Keeps pers1 in step with the records, as the program does.
    for (int i = 0; i < 3; i++) pers1[i] = pers[i].date;
  }
  // n fixed-date reminders "R0", "R1" ... in date order from 1 January 2030,
  // pers1 apart from the dates.
  void numbered(int n) {
    ar_per = static_cast<int16_t>(n);
    for (int i = 0; i < n; i++) {
      // Days stop at 28 so that the date exists in any month. Number 30 is 3 February 2030, and
      // after 12 * 28 = 336 records the year goes up, so 336 is 1 January 2031.
      pers[i] = record(0, 0, i % 28 + 1, i / 28 % 12 + 1, 2030 + i / 336, 0, ("R" + std::to_string(i)).c_str());
      // The values are marks, not the records' dates: 0x0903 can have come from entry 3 alone,
      // which lets the delete test follow the shift of pers1 by itself.
      pers1[i] = static_cast<day_month>(0x0900 + i);
    }
  }

  // 0 sorts by date and 1 by text.
  int16_t sort = 0;
};

/*=== rows ===*/

TEST_F(ReminderList, RowsByDateOrByTextWithTheirPlaceInTheOrder) {
  three();
  th::Events s;
  s.check([] {
    EXPECT_EQ(column(1), (std::vector<std::string>{"Επέτειος γάμου", "Γενέθλια Μαρίας", "Αγρυπνία"}));
    EXPECT_EQ(column(0), (std::vector<std::string>{"001", "002", "003"}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"03 Μαρ. 2024", "05 Μάι. 2024", "01 Ιαν. 2025"}));
  });
  tap_at(s, direction_icon);
  s.check([] {
    EXPECT_EQ(column(1), (std::vector<std::string>{"Αγρυπνία", "Γενέθλια Μαρίας", "Επέτειος γάμου"}));
    // The numbers turn round with the rows: the latest date keeps its 003 though it now stands on
    // top.
    EXPECT_EQ(column(0), (std::vector<std::string>{"003", "002", "001"})) << "the place in the ascending order";
  });
  // Back to ascending before the sort changes, so that one thing is tested at a time.
  tap_at(s, direction_icon);
  tap_at(s, sort_icon);
  s.check([this] {
    EXPECT_EQ(sort, 1) << "written back at the toggle";
    EXPECT_EQ(column(1), (std::vector<std::string>{"Αγρυπνία", "Γενέθλια Μαρίας", "Επέτειος γάμου"}));
    // With these reminders the text order is the date order reversed, so the texts alone could not
    // tell the two views apart. Numbers that run up from 001 show that this is the other sort.
    EXPECT_EQ(column(0), (std::vector<std::string>{"001", "002", "003"}));
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(open(s), list_escaped);
  EXPECT_EQ(sort, 1);
  EXPECT_EQ(personal_font, 16);
  expect_put_back();
}

/*=== the selection ===*/

TEST_F(ReminderList, ASelectionIsAcceptedOrCleared) {
  using script = std::function<void(th::Events &)>;
  struct Case {
    const char *what;
    script steps;
    // An index in pers or a closing code. By date the rows stand in the order 2, 0, 1, so row 1
    // gives 0, row 2 gives 1 and row 0 gives 2.
    int result;
  } cases[] = {
      {"a click, then OK",
       [](th::Events &s) {
         tap_row(s, 1);
         tap_at(s, ok_icon);
       },
       0},
      {"OK with nothing selected", [](th::Events &s) { tap_at(s, ok_icon); }, list_closed},
      {"Return with nothing selected", [](th::Events &s) { s.key(SDLK_RETURN); }, list_closed},
      {"a click, then Return",
       [](th::Events &s) {
         tap_row(s, 2);
         s.key(SDLK_RETURN);
       },
       1},
      {"a double click", [](th::Events &s) { tap_row(s, 0, 2); }, 2},
      {"a double click on the selected row",
       [](th::Events &s) {
         tap_row(s, 0);
         // A double click on a selected row accepts it; it does not count as the click that
         // deselects.
         tap_row(s, 0, 2);
       },
       2},
      {"Down clears it",
       [](th::Events &s) {
         tap_row(s, 1);
         // Return closes with list_closed and not with index 0, which shows that Down dropped the
         // selection before it.
         s.key(SDLK_DOWN).key(SDLK_RETURN);
       },
       list_closed},
      {"another key clears it",
       [](th::Events &s) {
         tap_row(s, 1);
         s.key(SDLK_a).key(SDLK_RETURN);
       },
       list_closed},
      {"the wheel clears it",
       [](th::Events &s) {
         tap_row(s, 1);
         s.wheel(-1).key(SDLK_RETURN);
       },
       list_closed},
      {"a second click deselects",
       [](th::Events &s) {
         tap_row(s, 1);
         tap_row(s, 1);
         tap_at(s, ok_icon);
       },
       list_closed},
      {"a click on another row changes nothing",
       [](th::Events &s) {
         tap_row(s, 1);
         // The selection stays on row 1, so OK still returns index 0 and not the 1 of row 2.
         tap_row(s, 2);
         tap_at(s, ok_icon);
       },
       0},
      {"the sort toggle clears it",
       [](th::Events &s) {
         tap_row(s, 1);
         // Sorting puts other reminders on the rows, and the selection does not follow its
         // reminder to the new place.
         tap_at(s, sort_icon);
         s.key(SDLK_RETURN);
       },
       list_closed},
      {"the exit icon",
       [](th::Events &s) {
         tap_row(s, 1);
         tap_at(s, exit_icon);
       },
       list_escaped},
      {"Escape",
       [](th::Events &s) {
         tap_row(s, 1);
         s.key(SDLK_ESCAPE);
       },
       list_escaped},
      {"a quit",
       [](th::Events &s) {
         tap_row(s, 1);
         s.quit();
       },
       list_closed},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    three();
    // The sort-toggle case leaves 1 here, and the cases after it rely on the date order.
    sort = 0;
    th::Events s;
    c.steps(s);
    EXPECT_EQ(open(s), c.result);
    EXPECT_EQ(ar_per, 3);
    expect_put_back();
    // Undoes the request of the quit case, which would otherwise stay set.
    bgi_clear_quit_request();
  }
}

TEST_F(ReminderList, SelectedAndHoveredLooksWithTheirTooltips) {
  three();
  th::Events s;
  hover_at(s, [] { return row_point(2); });
  s.check([] {
    // A point 3 pixels from the list's right edge, used throughout to read the ground colour of a
    // row.
    EXPECT_EQ(at(geo().lx2 - 3, row_point(2).y), HOVERED);
    EXPECT_NE(mem_small, nullptr) << "the movable feast's name below the list";
  });
  hover_at(s, [] { return row_point(0); });
  s.check([] {
    // The check looks at the row just left, to see its highlight taken away.
    EXPECT_EQ(at(geo().lx2 - 3, row_point(2).y), ROW_BACK);
    EXPECT_EQ(mem_small, nullptr) << "a fixed date has no feast name";
  });
  tap_row(s, 0);
  s.check([] { EXPECT_EQ(at(geo().lx2 - 3, row_point(0).y), SELECTED); });
  hover_at(s, [] { return row_point(1); });
  s.check([] {
    // While row 0 is selected, other rows neither light up nor show the hand; pointing at row 0
    // itself still gives the hand.
    EXPECT_EQ(at(geo().lx2 - 3, row_point(1).y), ROW_BACK) << "no highlight while a row is selected";
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
  });
  hover_at(s, [] { return row_point(0); });
  s.check([] { EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND); });
  hover_at(s, ok_icon);
  s.check([] { EXPECT_NE(mem_small, nullptr) << "OK goes to the selected reminder"; });
  hover_at(s, new_button);
  s.check([] {
    EXPECT_EQ(mem_small, nullptr);
    EXPECT_EQ(at(new_button().x - 45, new_button().y), rgb(196, 46, 0));
    EXPECT_EQ(at(modify_button().x - 45, modify_button().y), ROW_BACK);
    EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND);
  });
  // A point in the window's upper edge, clear of the rows and buttons.
  hover_at(s, [] { return pt{geo().x1 + 200, geo().y1 + 8}; });
  s.check([] {
    EXPECT_EQ(at(new_button().x - 45, new_button().y), ROW_BACK);
    EXPECT_EQ(at(geo().lx2 - 3, row_point(0).y), SELECTED) << "kept while the pointer is elsewhere";
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(open(s), list_escaped);
  expect_put_back();
}

/*=== the icon strip ===*/

// The sort, direction and sign icons close to the search icon, the sort
// icon's hover area 43 pixels wide, and its tooltip with the blanks at
// either end in both languages.
TEST_F(ReminderList, TheIconStripAndTheSortTooltip) {
  three();
  struct language {
    int keyb_gr;
    const char *tip;
  } languages[] = {{1, " Εναλλαγή Ταξινόμησης "}, {0, " ReSorting "}};
  for (const language &l : languages) {
    SCOPED_TRACE(l.tip);
    // Set before the list opens, so that the tooltip is built in the language of this round.
    keyb_gr = l.keyb_gr;
    th::Events s;
    s.check([] {
      const list_geometry &g = geo();
      EXPECT_TRUE(th::icon_shown("Search_30.ico", g.x1 + 51, g.y2 - 38));
      EXPECT_TRUE(th::icon_shown("dates_sort.ico", g.x1 + 86, g.y2 - 52));
      EXPECT_TRUE(th::icon_shown("sort_arrows.ico", g.x1 + 142, g.y2 - 46));
      EXPECT_TRUE(th::icon_shown("Sort_versa.ico", g.x1 + 180, g.y2 - 38));
    });
    // Both ends of the hover area, inside its exclusive bounds x1+86 .. x1+129.
    for (int dx : {87, 128}) {
      hover_at(s, [dx] { return pt{geo().x1 + dx, geo().y2 - 30}; });
      // l is captured by reference, which holds because open() plays the script within the same
      // round of the loop.
      s.check([dx, &l] {
        ASSERT_NE(mem_small, nullptr) << dx;
        EXPECT_EQ(hdhlpxt, geo().x1 + 86);
        EXPECT_EQ(hdhlpyt, geo().y2);
        // The tooltip as drawn is the one of this text, pixel for pixel.
        mytext glyphs[64];
        normtext_tomy(l.tip, glyphs);
        // The tooltip's width is the sum of its glyph widths and 4 more, so the blanks at both
        // ends count. A text without them would give a narrower box.
        int w = 4;
        for (int i = 0; glyphs[i] != MY_END; i++) w += sarial[glyphs[i]].width;
        // Copied because hide_help and show_help are handed hdhlpxt and hdhlpyt and may change
        // them, while box() has to read the same area both times.
        const int x = hdhlpxt, y = hdhlpyt;
        auto box = [&] {
          std::vector<uint32_t> px;
          for (int yy = y; yy <= y + 16; yy++)
            for (int xx = x; xx <= x + w; xx++) px.push_back(at(xx, yy));
          return px;
        };
        const std::vector<uint32_t> drawn = box();
        hide_help(hdhlpxt, hdhlpyt);
        // Draws the expected text at the same place, so the two pictures match only if the window
        // used this very text.
        show_help(l.tip, static_cast<uint16_t>(x), static_cast<uint16_t>(y), &hdhlpxt, &hdhlpyt);
        EXPECT_EQ(drawn, box());
        // Takes away the tooltip the test drew, before the pointer moves on and the next one is
        // shown.
        hide_help(hdhlpxt, hdhlpyt);
      });
      // Leaves the icon, so that the second end of its area is entered afresh.
      hover_at(s, [] { return pt{geo().x1 + 200, geo().y1 + 8}; });
    }
    hover_at(s, [] { return pt{geo().x1 + 129, geo().y2 - 30}; });
    s.check([] { EXPECT_EQ(mem_small, nullptr) << "x1+129 is past the sort icon"; });
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(open(s), list_escaped);
    expect_put_back();
  }
  // Puts the language back to Greek, which the texts expected in the other tests rely on.
  keyb_gr = 1;
}

/*=== delete ===*/

TEST_F(ReminderList, DeleteShiftsTheLaterRecordsAndSavesThem) {
  numbered(5);
  // Copies taken before the delete, to compare with the shifted records and with the file.
  std::vector<std::vector<unsigned char>> was;
  for (int i = 0; i < 5; i++) was.push_back(bytes_of(pers[i]));
  th::Events s;
  // Delete without a selection gives a message and no question, so the Escape further down belongs
  // to the second press.
  tap_at(s, delete_icon);
  s.check([] {
    ASSERT_EQ(messages.size(), 1u) << "nothing selected";
    EXPECT_EQ(messages[0].number, in_user_language(msg::nothing_selected));
  });
  tap_row(s, 2);
  tap_at(s, delete_icon);
  s.key(SDLK_ESCAPE);   // the yes/no box: no
  s.check([] {
    EXPECT_EQ(ar_per, 5);
    // Still the one message from before: answering no adds none.
    EXPECT_EQ(messages.size(), 1u);
  });
  tap_at(s, delete_icon);   // the row is still selected
  answer_yes(s);
  s.check([] {
    EXPECT_EQ(ar_per, 4);
    EXPECT_EQ(live().count(), 4);
    EXPECT_EQ(column(1), (std::vector<std::string>{"R0", "R1", "R3", "R4"}));
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(open(s), list_escaped) << "the deletion stays";
  ASSERT_EQ(ar_per, 4);
  EXPECT_EQ(bytes_of(pers[2]), was[3]);
  EXPECT_EQ(bytes_of(pers[3]), was[4]);
  // Entry 3 has moved to place 2 in pers1 as well. Had just pers been shifted, 0x0902 would still
  // stand here.
  EXPECT_EQ(pers1[2], 0x0903);
  EXPECT_EQ(pers1[3], 0x0904);
  // The file begins with the count in two bytes, low byte first, so 4 is {4, 0}. The records
  // follow without a gap where R2 was.
  std::vector<unsigned char> file = {4, 0};
  for (int i : {0, 1, 3, 4})
    file.insert(file.end(), was[static_cast<size_t>(i)].begin(), was[static_cast<size_t>(i)].end());
  EXPECT_EQ(file_bytes(todo()), file);
  expect_put_back();
}

TEST_F(ReminderList, TheLastDeleteClosesTheList) {
  numbered(1);
  th::Events s;
  tap_row(s, 0);
  tap_at(s, delete_icon);
  // The script ends here without a closing key, because the list has to close by itself once its
  // last reminder is gone.
  answer_yes(s);
  EXPECT_EQ(open(s), list_closed);
  EXPECT_EQ(ar_per, 0);
  // An empty table is saved too, as a bare count of 0; otherwise the deleted reminder would be
  // back at the next start.
  EXPECT_EQ(file_bytes(todo()), (std::vector<unsigned char>{0, 0}));
  expect_put_back();
}

/*=== modify and new ===*/

// The editor is open with this title (drawn again over its place, right of
// the move icon, it changes no pixel).
void editor_titled(const char *title) {
  // Kept before the test draws, as the picture to compare with.
  const std::vector<uint32_t> shown = th::snapshot();
  const rgb_triple ink = {0, 0, 200}, fill = {159, 155, 116};
  constexpr int left = EX + 30, right = EX + 969, top = EY + 7, bottom = EY + 33;
  // Wipes the title first, so that a wrong one cannot show through under the expected one.
  _bareacls(left, top, right, bottom, &fill);
  mytext glyphs[128];
  normtext_tomy(title, glyphs);
  _outmystr_center_col(43, glyphs, EX + 8, EY + 7, EX + 991, EY + 34, &ink, &fill);
  int differ = 0;
  for (int y = top; y <= bottom; y++)
    for (int x = left; x <= right; x++) differ += (shown[y * SCREEN_W + x] & th::RGB_MASK) != at(x, y);
  EXPECT_EQ(differ, 0) << title;
}

TEST_F(ReminderList, ModifyHandsTheSelectedReminderToTheEditor) {
  three();
  const editor_places E;
  th::Events s;
  // Nothing is selected yet, so the press ends in a message and the editor stays closed.
  tap_at(s, modify_button);
  s.check([] {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, 0);
    EXPECT_EQ(messages[0].text1, "Δεν έχετε επιλέξει κάποια επέτειο !");
  });
  tap_row(s, 1);
  tap_at(s, modify_button);
  // The number is the place in the list and not the index: this reminder is pers[0], second by
  // date.
  s.check([] { editor_titled("Επεξεργασία Υπόμνησης (No 002)"); });
  tap(s, E.text());
  s.key(SDLK_HOME).keys("a").key(SDLK_RETURN);
  // Moves the reminder from 2024 to 2020, which makes it the earliest and so changes its row.
  retype(s, E.year_box(), 4, "2020");
  tap(s, E.ok());
  s.check([this] {
    EXPECT_EQ(utf8(pers[0].text), "aΓενέθλια Μαρίας");
    EXPECT_EQ(column(1), (std::vector<std::string>{"aΓενέθλια Μαρίας", "Επέτειος γάμου", "Αγρυπνία"}))
        << "sorted again by date";
    // Read while the list is still open: the save belongs to the editor's OK, not to the closing
    // of the list.
    EXPECT_EQ(file_bytes(todo()), table_bytes());
  });
  tap_row(s, 0);
  tap_at(s, modify_button);
  s.key(SDLK_ESCAPE);   // the editor cancelled
  // The selection is dropped when the editor returns, also when it was cancelled.
  s.check([] { EXPECT_EQ(at(geo().lx2 - 3, row_point(0).y), ROW_BACK) << "the selection went"; });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(open(s), list_escaped);
  EXPECT_EQ(date_of(pers[0]), "5/5/2020");
  expect_put_back();
}

TEST_F(ReminderList, NewAddsAReminderThroughTheEditor) {
  three();
  // The file expected later is built from these bytes, which shows that adding a record leaves the
  // three before it as they were.
  const auto kept = table_bytes();
  const editor_places E;
  th::Events s;
  tap_at(s, new_button);
  s.check([] { editor_titled("Προσθήκη Νέας Ετήσιας Υπόμνησης (No 004)"); });
  s.key(SDLK_ESCAPE);
  s.check([&] {
    EXPECT_EQ(ar_per, 3) << "cancelled";
    // Nothing had been saved before, so a file here could come only from the cancelled editor.
    EXPECT_FALSE(fs::exists(todo()));
  });
  tap_at(s, new_button);
  type_text(s, E, "new one");
  tap(s, E.fixed_row());
  tap(s, E.ok());
  s.check([] {
    EXPECT_EQ(ar_per, 4);
    EXPECT_EQ(live().count(), 4);
    // order maps a position to an index in pers: the new record, index 3, is last by date as well.
    EXPECT_EQ(live().order[3], 3) << "15 June 2025, the latest date";
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(open(s), list_escaped);
  ASSERT_EQ(ar_per, 4);
  EXPECT_EQ(date_of(pers[3]), "15/6/2025");
  std::vector<unsigned char> file = kept;
  // Sets the low byte of the count; the high byte is 0 already.
  file[0] = 4;
  const auto added = bytes_of(pers[3]);
  file.insert(file.end(), added.begin(), added.end());
  EXPECT_EQ(file_bytes(todo()), file);
  expect_put_back();
}

TEST_F(ReminderList, ANewReminderWhoseSaveFailsIsStillListed) {
  three();
  const editor_places E;
  // Takes away the folder, so the save fails although the editor itself succeeds.
  fs::remove_all(home / ".KALV_SETTINGS");   // nowhere to write UserToDo.dat
  th::Events s;
  tap_at(s, new_button);
  type_text(s, E, "kept in memory");
  tap(s, E.fixed_row());
  tap(s, E.ok());
  s.check([] {
    EXPECT_EQ(ar_per, 4);
    ASSERT_EQ(live().count(), 4) << "the list shows what the session holds";
    EXPECT_EQ(live().order[3], 3);
    // The arguments are the record's index, its position and the column, where 2 is the date.
    EXPECT_EQ(utf8(live().desc.text(3, 3, 2)), "15 Ιούν. 2025") << "its date cell";
    ASSERT_EQ(messages.size(), 1u) << "the failed save is reported";
    EXPECT_NE(messages[0].text1.find("UserToDo.dat"), std::string::npos);
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(open(s), list_escaped);
  EXPECT_EQ(utf8(pers[3].text), "kept in memory");
  expect_put_back();
}

TEST_F(ReminderList, NewWithAFullTableDoesNothing) {
  // Fills the table to its limit, so there is no free slot that New could hand to the editor.
  numbered(max_reminders);
  th::Events s;
  tap_at(s, new_button);
  s.check([] { EXPECT_EQ(list_window_now, &live()) << "no editor"; });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(open(s), list_escaped);
  // The count must not pass the limit, since it would then cover a record outside the table.
  EXPECT_EQ(ar_per, max_reminders);
}

/*=== failures ===*/

TEST_F(ReminderList, AMissingExitIconClosesWithoutAChoice) {
  three();
  const fs::path folder = home / "program";
  fs::create_directories(folder / "ICD");
  // Links to the real icons but one, so the missing exit icon is what closes the list.
  for (const auto &f : fs::directory_iterator(th::build_path("ICD")))
    if (f.path().filename() != "go_5421.ico") fs::create_symlink(f.path(), folder / "ICD" / f.path().filename());
  snprintf(path_name, sizeof path_name, "%s/", folder.c_str());
  // The script is empty, so the list has to return without any input.
  th::Events none;
  // list_closed and not list_escaped: the caller is told that nothing was chosen, not that the
  // user left.
  EXPECT_EQ(open(none), list_closed);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].number, in_user_language(msg::file_failed));
  EXPECT_EQ(messages[1].number, in_user_language(msg::no_memory));
  EXPECT_EQ(messages[1].text1, (folder / "ICD/go_5421.ico").string());
  expect_put_back();
}

}   // namespace

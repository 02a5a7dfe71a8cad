// The six list windows over the real tables of the build folder: what each
// takes from its own font holder, its width factor, search subject and
// title; the feast calendar's 731 rows with the shown year's dates; the name
// and feast search results built from vrika; the name catalogue's entries,
// copy and delete icon; the world days with the year's movable dates; the
// movable-feast list in the reminder editor's year, and its scroll bar after
// a short drag of the thumb.
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "dialogs/dialogs.h"
#include "engine/engine.h"
#include "lists/list_engine.h"
#include "model/model.h"
#include "support/harness.h"
#include "support/list_rows.h"
#include "support/modal.h"
#include "support/mytext.h"
#include "support/pixels.h"
#include "support/program_data.h"
#include "support/screen_test.h"
#include "toolkit/toolkit.h"

namespace {

using th::click_list_row;
using th::messages;
using th::my;
using th::utf8;

// Looks a row up by its title, so the tests need not carry table positions. The first match wins.
// A miss is recorded as a failure but still returns 0, a valid row, and the test goes on.
int fixed_row_titled(const char *title) {
  for (int r = 0; r < fixed_feast_rows; r++)
    if (utf8(seort[r]) == title) return r;
  ADD_FAILURE() << "no fixed feast " << title;
  return 0;
}
// The same search over names stored in rows of name_row_bytes; it serves the fixed and the movable
// table, each passed with its own row count.
int name_row(const mytext (*names)[name_row_bytes], int rows, const char *name) {
  for (int r = 0; r < rows; r++)
    if (utf8(names[r]) == name) return r;
  ADD_FAILURE() << "no name " << name;
  return 0;
}

constexpr int easter_row = 23;   // keort: Easter Sunday
constexpr uint32_t THUMB_RGB = 0xFFA500;

// Usable only while a window is open, hence only inside a check: run() expects the pointer to be
// null again after closing.
list_window &now() { return *list_window_now; }
// d is a data index, not a display row, so the text does not change with the sort order.
std::string cell(int d, int c) { return utf8(now().desc.text(d, d, c)); }

// Buttons and tables load once for the suite. Places, fonts, sort mode and shown year are reset
// before each test, because the windows write to their holders and the tests change the year.
class ListWindows : public th::ModalTest {
 protected:
  static void SetUpTestSuite() {
    ModalTest::SetUpTestSuite();
    dbbut_init();
    // A failed earlier step keeps ready_ false and skips the loading after it.
    ready_ = ready_ && th::load_tables() && load_name_lists();
  }
  static void TearDownTestSuite() {
    // Released in the reverse order of the set-up, before the base class ends its own.
    dbbut_free();
    ModalTest::TearDownTestSuite();
  }

  void SetUp() override {
    ModalTest::SetUp();
    for (list_place *p : {&eortes_show_place, &name_show_place, &pieseortes_show_place, &sbutton_show_place,
                          &pagkosm_show_place, &mobeortes_show_place})
      *p = {};
    eortologio_font = ponom_font = 16;
    pagkosm_font = 43;
    mobeort_font = 34;
    sort = 0;
    // Movable dates depend on this year, so a test that shows another one must not affect the
    // next.
    apply_shown_year(movable_year(2024));
  }

  // Opens a window through the given call and plays s against it. Each run also proves that the
  // window no longer counts as the open one and that it left the screen as it was.
  template <typename Open>
  int run(th::Events &s, Open open) {
    const int r = th::run_modal(s, open);
    EXPECT_EQ(list_window_now, nullptr);
    EXPECT_EQ(th::snapshot(), before) << "the screen is put back";
    reset_events();
    return r;
  }

  // Plays the caller's sort holder: the windows get its address, and those that sort write a newly
  // chosen mode back to it.
  int16_t sort = 0;
};

/*=== what each window takes from its holders ===*/

TEST_F(ListWindows, EachWindowReadsItsFontAndStoresAChoiceOnlyWhereItKeepsIt) {
  // Two hits, so both result windows have 2 rows. The first number picks the fixed table (0) or
  // the movable one (1), the second is the row in it.
  vrika[0] = {0, 0};
  vrika[1] = {1, 0};
  const named_button &catalogue = dbbut[0];
  const std::vector<mytext> title = my("Τίτλος");
  // The calendar and the two result windows read the same holder, eortologio_font, but only the
  // calendar stores into it: after slot 1 is chosen it reads 1 for the calendar and still 20 for
  // the results.
  struct window_case {
    const char *what;
    std::function<int()> open;
    int32_t *font;
    bool stores;
    int rows;
    int width_factor;
    int16_t subject;
    const char *title;
  } cases[] = {
      {"feast calendar", [&] { return eortes_show(title.data(), &sort, 0); }, &eortologio_font, true, 731, 77, -3,
       "Τίτλος"},
      {"name results", [&] { return name_show(2, title.data(), &sort, 0); }, &eortologio_font, false, 2, 96, -2,
       "Τίτλος"},
      {"feast results", [&] { return pieseortes_show(2, title.data(), &sort, 0); }, &eortologio_font, false, 2, 77, -3,
       "Τίτλος"},
      {"name catalogue",
       [&] {
         // Would receive a chosen entry; here the window is left with Escape, so nothing is copied
         // into it.
         mytext out[128];
         return sbutton_show(catalogue.list, out, catalogue.list_bytes, catalogue.max_glyphs, catalogue.title, &sort,
                             0);
       },
       &ponom_font, true, static_cast<int>(std::count(catalogue.list, catalogue.list + catalogue.list_bytes, MY_END)),
       catalogue.max_glyphs, -2, "ΚΑΤΑΛΟΓΟΣ ΟΝΟΜΑΤΩΝ (Α-Μ)"},
      {"world days", [&] { return pagkosm_show(title.data(), &sort, 0); }, &pagkosm_font, true, 475, 110, -4, "Τίτλος"},
      {"movable feasts", [&] { return mobeortes_show(&sort, 0); }, &mobeort_font, true, 44, 77, -3, "ΚΙΝΗΤΕΣ ΕΟΡΤΕΣ"},
  };
  // The font chooser centred in the window, its rows in slot order.
  const int W = fonts_show_width(dbfnt.max_glyphs);
  // The chooser is 481 pixels high, so centred its top is at (759 - 481) / 2 = 139, and the middle
  // of row 1 is at 139 + 28 + 40 + 20 = 227.
  const int cx = (1279 - W) / 2 + 9 + 60, cy = (759 - 481) / 2 + 28 + 40 * 1 + 20;   // row 1: slot 1
  for (const window_case &c : cases) {
    SCOPED_TRACE(c.what);
    *c.font = 20;
    // A remembered place would move the chooser away from the centre, which cx and cy assume.
    fonts_show_place = {0, 0};
    th::Events s;
    s.check([&] {
      list_window &w = now();
      EXPECT_EQ(w.font, 20) << "read from its holder";
      EXPECT_EQ(w.count(), c.rows);
      EXPECT_EQ(w.desc.width_factor, c.width_factor);
      EXPECT_EQ(w.geometry().x2 - w.geometry().x1 + 1, list_width(w.desc, myfont_wid[20]));
      EXPECT_EQ(w.desc.search_subject, c.subject);
      EXPECT_EQ(utf8(w.desc.title), c.title);
      const list_geometry &g = w.geometry();
      // The icon's position depends on this window's geometry, known only now that it is open, so
      // these events are pushed from inside the check and not scripted beforehand.
      th::push_motion(g.x2 - 9, g.y1 + 10);   // the font icon
      th::push_click(g.x2 - 9, g.y1 + 10);
    });
    s.move(cx, cy).click(cx, cy).key(SDLK_RETURN);
    s.check([] { EXPECT_EQ(now().font, 1) << "the chosen font in use"; });
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(run(s, c.open), list_escaped);
    EXPECT_EQ(*c.font, c.stores ? 1 : 20) << "kept only by the windows that store it";
  }
}

/*=== the feast calendar ===*/

TEST_F(ListWindows, FeastCalendarListsEveryFeastWithTheShownYearsDate) {
  const int dormition = fixed_row_titled("Κοίμηση της Θεοτόκου");
  struct year_case {
    uint16_t year;
    const char *easter;
  } years[] = {{2024, "05 Μάι."}, {2025, "20 Απρ."}};
  // Two years show that Easter follows the shown year while the Dormition stays on 15 August.
  for (const year_case &y : years) {
    SCOPED_TRACE(y.year);
    apply_shown_year(movable_year(y.year));
    const std::vector<mytext> title = my("Ε Ο Ρ Τ Ο Λ Ο Γ Ι Ο  2024");
    th::Events s;
    s.check([&] {
      EXPECT_EQ(now().count(), feast_calendar_rows);
      EXPECT_EQ(cell(dormition, 0), "Κοίμηση της Θεοτόκου");
      EXPECT_EQ(cell(dormition, 1), "15 Αύγ.");
      // The calendar lists the fixed feasts first and the movable table after them, so movable row
      // r is found at fixed_feast_rows + r.
      EXPECT_EQ(cell(fixed_feast_rows + easter_row, 0), "Άγιο Πάσχα - Η Ανάσταση του Κυρίου");
      EXPECT_EQ(cell(fixed_feast_rows + easter_row, 1), y.easter);
      EXPECT_EQ(cell(fixed_feast_rows + 42, 1), "28 Οκτ.") << "the movable table's fixed row";
      EXPECT_EQ(now().sort_mode(), 0);
      EXPECT_EQ(now().data_at_row(0), fixed_row_titled("Αγίων Εμμέλειας και Τηλεμάχου")) << "1 January first";
    });
    // The row is named by its data index, and the same index has to come back wherever the date
    // order has put it.
    click_list_row(s, fixed_feast_rows + easter_row);
    EXPECT_EQ(run(s, [&] { return eortes_show(title.data(), &sort, 0); }), fixed_feast_rows + easter_row);
  }
}

/*=== the search results ===*/

TEST_F(ListWindows, NameResultsShowNameFeastAndDateOfEachHit) {
  // Καλλιόπη (8 June), a movable name (Λάζαρος, the Saturday of Lazarus:
  // 27 April 2024) and Καλλιόπιος (7 April), in the order a search lists them.
  const int kalliopi = name_row(sonoma, fixed_name_rows, "Καλλιόπη");
  const int kalliopios = name_row(sonoma, fixed_name_rows, "Καλλιόπιος");
  const int lazaros = name_row(konoma, movable_name_rows, "Λάζαρος");
  // The position in vrika becomes the data index. The first number chooses the table, 0 for sonoma
  // and 1 for konoma, and the second is the row in it.
  vrika[0] = {0, static_cast<int16_t>(kalliopi)};
  vrika[1] = {0, static_cast<int16_t>(kalliopios)};
  vrika[2] = {1, static_cast<int16_t>(lazaros)};
  const std::vector<mytext> title = my("Αποτελέσματα-Πίνακας Επιλογών");
  th::Events s;
  s.check([&] {
    EXPECT_EQ(now().count(), 3);
    EXPECT_EQ(now().geometry().lines, 3) << "no more rows than hits";
    EXPECT_EQ(now().cols.cells.size(), 3u);
    EXPECT_EQ(cell(0, 0), "Καλλιόπη");
    // santist leads from a name's row to the row of its feast in seort.
    EXPECT_EQ(cell(0, 1), utf8(seort[santist[kalliopi]]));
    EXPECT_EQ(cell(0, 2), "08 Ιούν.");
    EXPECT_EQ(cell(2, 0), "Λάζαρος");
    EXPECT_EQ(cell(2, 1), "Σάββατο του Λαζάρου");
    EXPECT_EQ(cell(2, 2), "27 Απρ.");
    // By date: 7 April, 27 April, 8 June.
    EXPECT_EQ(now().data_at_row(0), 1);
    EXPECT_EQ(now().data_at_row(1), 2);
    EXPECT_EQ(now().data_at_row(2), 0);
  });
  // The sort by name sorts the names, not their feasts.
  s.check([] {
    // Events pushed in a check are handled before the next check runs, which then sees the window
    // in name order.
    const list_geometry &g = now().geometry();
    th::push_motion(g.sortx + 17, g.y2 - 30);
    th::push_click(g.sortx + 17, g.y2 - 30);
  });
  s.check([&] {
    EXPECT_EQ(sort, 1) << "written to the caller's holder";
    // Καλλιόπη sorts before Καλλιόπιος because η precedes ι, and Λάζαρος follows with its Λ, so
    // the display order now equals the order in vrika.
    EXPECT_EQ(now().data_at_row(0), 0);
    EXPECT_EQ(now().data_at_row(1), 1);
    EXPECT_EQ(now().data_at_row(2), 2);
  });
  click_list_row(s, 2);
  EXPECT_EQ(run(s, [&] { return name_show(3, title.data(), &sort, 0); }), 2) << "the hit's index in vrika";
}

TEST_F(ListWindows, FeastResultsShowEachHitsFeastAndDate) {
  const int dormition = fixed_row_titled("Κοίμηση της Θεοτόκου");
  vrika[0] = {0, static_cast<int16_t>(dormition)};
  vrika[1] = {1, easter_row};
  const std::vector<mytext> title = my("Αποτελέσματα-Επιλέξατε..");
  sort = 1;
  th::Events s;
  s.check([&] {
    EXPECT_EQ(now().count(), 2);
    EXPECT_EQ(now().cols.cells.size(), 2u);
    EXPECT_EQ(cell(0, 0), "Κοίμηση της Θεοτόκου");
    EXPECT_EQ(cell(0, 1), "15 Αύγ.");
    EXPECT_EQ(cell(1, 0), "Άγιο Πάσχα - Η Ανάσταση του Κυρίου");
    EXPECT_EQ(cell(1, 1), "05 Μάι.");
    EXPECT_EQ(now().sort_mode(), 1) << "opened in the holder's order: by name";
    // Άγιο Πάσχα begins with Α and Κοίμηση with Κ, so the second hit stands on top.
    EXPECT_EQ(now().data_at_row(0), 1);
  });
  // Data index 0 is on the second row here, so a result of 0 is the hit's index and not its
  // display row.
  click_list_row(s, 0);
  EXPECT_EQ(run(s, [&] { return pieseortes_show(2, title.data(), &sort, 0); }), 0);
}

/*=== the name catalogue ===*/

TEST_F(ListWindows, CatalogueEntriesInTheirOrderCopiedOutWhicheverWayWalked) {
  // Three entries; the bytes after the last end mark are no entry.
  std::vector<mytext> list;
  for (const char *name : {"Άλκηστις", "Βασίλειος", "Γαλάτεια"}) {
    const std::vector<mytext> n = my(name);
    // The + 1 takes the end mark along, since end marks are what separates the entries.
    list.insert(list.end(), n.begin(), n.begin() + mylen(n.data()) + 1);
  }
  const std::vector<mytext> tail = my("Δέλτα");
  // Three glyphs without an end mark: they are part of the list's length but must not count as a
  // fourth entry.
  list.insert(list.end(), tail.begin(), tail.begin() + 3);
  const std::vector<mytext> title = my("ΚΑΤΑΛΟΓΟΣ");
  // The 0xEE filling shows which bytes were never written, so the checks can tell where the copy
  // stopped.
  std::vector<mytext> out(128, 0xEE);
  // Emptied so that text from before cannot pass for the copied entry.
  SDL_SetClipboardText("");
  // Neither of the modes 0 and 1, so a write to the holder would show.
  sort = 5;
  th::Events s;
  s.check([] {
    EXPECT_EQ(now().count(), 3);
    EXPECT_EQ(cell(2, 0), "Γαλάτεια");
    const list_geometry &g = now().geometry();
    EXPECT_EQ(g.sortx, g.sx + 35) << "the near layout";
    th::push_motion(g.arrx + 17, g.y2 - 27);   // the direction icon
    th::push_click(g.arrx + 17, g.y2 - 27);
  });
  s.check([] {
    EXPECT_TRUE(now().backward());
    EXPECT_EQ(now().data_at_row(0), 2) << "the last entry on top";
    const list_geometry &g = now().geometry();
    // The middle of the top row. Backwards it holds entry 2, so the result must be 2 and not the
    // row number 0.
    th::push_motion(g.lx1 + 30, g.ly1 + g.rowh / 2);
    th::push_click(g.lx1 + 30, g.ly1 + g.rowh / 2);
  });
  EXPECT_EQ(run(s,
                [&] {
                  // 9 is the glyph count of the longest entry, Βασίλειος.
                  return sbutton_show(list.data(), out.data(), static_cast<uint16_t>(list.size()), 9, title.data(),
                                      &sort, 0);
                }),
            2);
  EXPECT_EQ(utf8(out.data()), "Γαλάτεια");
  EXPECT_EQ(out[mylen(out.data()) + 1], 0xEE) << "nothing past the entry's end mark";
  char *clip = SDL_GetClipboardText();
  EXPECT_STREQ(clip, "Γαλάτεια");
  // SDL hands out a copy that the caller has to free.
  SDL_free(clip);
  EXPECT_EQ(sort, 5) << "the catalogue has no sort: its holder is never touched";

  // Return and Escape write nothing.
  for (SDL_Keycode key : {SDLK_RETURN, SDLK_ESCAPE}) {
    std::fill(out.begin(), out.end(), 0xEE);
    th::Events k;
    k.key(key);
    // Both ways out return a negative result, which cannot be mistaken for an entry's index.
    EXPECT_LT(run(k,
                  [&] {
                    return sbutton_show(list.data(), out.data(), static_cast<uint16_t>(list.size()), 9, title.data(),
                                        &sort, 0);
                  }),
              0);
    EXPECT_EQ(out[0], 0xEE);
  }
}

TEST_F(ListWindows, CatalogueDeleteIconOnlySaysThatNothingIsChosen) {
  const named_button &b = dbbut[1];
  std::vector<mytext> out(128, 0xEE);
  th::Events s;
  s.check([] {
    const list_geometry &g = now().geometry();
    th::push_motion(g.x1 + 28, g.y2 - 27);
    th::push_click(g.x1 + 28, g.y2 - 27);
  });
  // The icon only raises a notice and the window stays open, which is why Escape is still needed
  // to end the run.
  s.check([] {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, in_user_language(msg::nothing_selected));
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, [&] { return sbutton_show(b.list, out.data(), b.list_bytes, b.max_glyphs, b.title, &sort, 1); }),
            list_escaped);
  EXPECT_EQ(out[0], 0xEE);
}

/*=== world days ===*/

TEST_F(ListWindows, WorldDaysWithTheDatesOfTheYearShownWhenOpened) {
  const std::vector<mytext> title = my("Παγκόσμιες-Διεθνείς (και άλλες) Ημέρες");
  // March 2024 began on a Friday, so its Thursdays start with the 7th and the 14th; March 2025
  // began on a Saturday, which gives the 6th and the 13th.
  struct year_case {
    uint16_t year;
    const char *kidney_day;   // the second Thursday of March
  } years[] = {{2024, "14 Μαρ."}, {2025, "13 Μαρ."}};
  for (const year_case &y : years) {
    SCOPED_TRACE(y.year);
    apply_shown_year(movable_year(y.year));
    th::Events s;
    s.check([&] {
      EXPECT_EQ(now().count(), 475);
      EXPECT_EQ(cell(nefro, 0), "Παγκόσμια Ημέρα Νεφρού");
      EXPECT_EQ(cell(nefro, 1), y.kidney_day);
    });
    click_list_row(s, nefro);
    EXPECT_EQ(run(s, [&] { return pagkosm_show(title.data(), &sort, 0); }), nefro);
  }
}

/*=== the movable feasts ===*/

TEST_F(ListWindows, MovableFeastsInTheEditorsYearWithMothersAndFathersDay) {
  compute_k1see(2025);   // the editor's year; the main window shows 2024
  sort = 1;
  th::Events s;
  s.check([] {
    EXPECT_EQ(now().count(), movable_choice_rows);
    EXPECT_EQ(utf8(now().desc.title), "ΚΙΝΗΤΕΣ ΕΟΡΤΕΣ");
    // Easter of 2025; the 2024 of the main window would give 05 Μάι.
    EXPECT_EQ(cell(easter_row, 1), "20 Απρ.");
    // Row 42 is Mother's Day, the second Sunday of May, and row 43 is Father's Day, the third
    // Sunday of June. In the feast calendar the movable table's row 42 is a different entry, dated
    // 28 October.
    EXPECT_EQ(cell(42, 0), "Ημέρα της Μητέρας");
    EXPECT_EQ(cell(42, 1), "11 Μάι.");
    EXPECT_EQ(cell(43, 0), "Ημέρα του Πατέρα");
    EXPECT_EQ(cell(43, 1), "15 Ιούν.");
    EXPECT_EQ(now().sort_mode(), 1);
  });
  click_list_row(s, 43);
  EXPECT_EQ(run(s, [&] { return mobeortes_show(&sort, 0); }), 43);
}

// A thumb dragged 5 pixels stays on the first page: once released, the bar
// is drawn for that page again, pixel for pixel as before the drag, and
// none of the thumb's colour stays above it.
TEST_F(ListWindows, AShortThumbDragOnTheMovableFeastsEndsWithTheBarAsItWas) {
  compute_k1see(2025);
  mobeortes_show_place = {100, 10, 0};   // a window placed once opens there again with as many rows
  std::vector<uint32_t> bar_before;
  list_geometry g{};
  int grip = 0;   // the thumb's middle, which the pointer drags
  // Reads g when called, so it works only after the first opening has filled g in. It collects the
  // ten columns from x2 + 1 to x2 + 10, from ly1 down to lyb inclusive.
  auto bar = [&g] {
    std::vector<uint32_t> px;
    for (int y = g.ly1; y <= g.lyb; y++)
      for (int x = g.x2 + 1; x <= g.x2 + 10; x++) px.push_back(th::at(x, y));
    return px;
  };
  th::Events first;
  // The first opening records the bar at rest and finds the thumb; the second opens at the same
  // place and does the drag.
  first.check([&] {
    g = now().geometry();
    // A failed ASSERT here leaves only the lambda. bar_before then stays empty, and the check
    // after the run ends the test.
    ASSERT_TRUE(now().pager.bar_shown);
    ASSERT_EQ(now().pager.thumb_t, g.ly1) << "the first page's thumb covers the frame's top row";
    bar_before = bar();
    grip = g.ly1 + (now().pager.thumb_e - g.ly1 + 1) / 2;
  });
  first.key(SDLK_ESCAPE);
  EXPECT_EQ(run(first, [&] { return mobeortes_show(&sort, 0); }), list_escaped);
  ASSERT_FALSE(bar_before.empty());

  const int x = g.x2 + 5, y = grip;
  th::Events s;
  // The button mask makes the second motion a drag with the left button held.
  s.move(x, y).press(x, y).move(x, y + 5, SDL_BUTTON_LMASK);
  s.check([&] {
    ASSERT_EQ(now().geometry().lyb, g.lyb) << "the window opened as before";
    // With the thumb 5 pixels lower, the rows from ly1 to ly1 + 4 are uncovered: the first shows
    // the frame again, the last the track, and the thumb begins at ly1 + 5.
    EXPECT_EQ(th::at(x, g.ly1), 0x00FF00u) << "the frame's top row above the dragged thumb";
    EXPECT_EQ(th::at(x, g.ly1 + 4), 0x000000u) << "the track above it";
    EXPECT_EQ(th::at(x, g.ly1 + 5), THUMB_RGB) << "the thumb 5 pixels lower";
  });
  s.release(x, y + 5);
  s.check([&] {
    // Five pixels are too few to reach another position, so the release has to bring the thumb
    // back to the top.
    EXPECT_EQ(now().first_position(), 0);
    EXPECT_EQ(bar(), bar_before);
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(run(s, [&] { return mobeortes_show(&sort, 0); }), list_escaped);
}

}   // namespace

// The main menu driven through the main window with pushed events: its year
// captions and enable flags, the year messages of entries chosen while
// disabled, the name and feast searches through the search dialog to their
// results and the chosen day, the feast calendar and the world days, the
// name catalogues with the clipboard, the jumps to the year's feasts, the
// day copied to the clipboard, the reminder entries, the notes area on and
// off with NotesBox.dat, and a quit while a list window is open; with the
// year table open: the main window's close inside a modal window, the
// notes area switched, the table's window events while a list window is
// open, and the report and the year table opened from the menu.
#include "calendar/window_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include "calendar/table_places.h"
#include "lists/lists.h"
#include "reminders/reminder_fixture.h"
#include "reminders/reminders.h"
#include "support/list_rows.h"

namespace {

using namespace winfix;
namespace fs = std::filesystem;

constexpr day_month dm(int d, int m) { return make_day_month(d, m); }

using th::messages;
using th::shown_message;

constexpr const char *from_2000 = "Καθορίστε έτος από το 2000 και μετά !";
constexpr const char *from_2017 = "Καθορίστε έτος από το 2017 και μετά !";

// The menu's entries: it opens 383 pixels above the menu icon, moved up into
// the window when it would pass the bottom; 20 pixels an entry.
spot entry_point(const main_layout &l, int k) {
  int top = l.menu_icon.y - 383;
  while (top + 17 * 20 + 38 > l.B - 1 && top > l.T) top--;
  return {l.menu_icon.x + 20, top + 29 + k * 20 + 10};
}

// The pointer onto the menu icon, a click, then onto entry k and a click.
th::Events &choose(th::Events &s, int k, bool notes_area = true) {
  const main_layout l = compute_layout(info, notes_area);
  const spot icon = {l.menu_icon.x + 30, l.menu_icon.y + 9}, e = entry_point(l, k);
  return s.move(icon.x, icon.y).click(icon.x, icon.y).move(e.x, e.y).click(e.x, e.y);
}

// The search dialog (centred in the window) with the sample typed on the
// Greek layout and accepted; its accept flashes for half a second.
th::Events &search_for(th::Events &s, const char *keys) {
  constexpr int X = (1279 - 499) / 2, Y = (759 - 299) / 2;
  return s.keys(keys).key(SDLK_RETURN).move(X + 30, Y + 120).key(SDLK_RETURN).advance(500);
}

list_window &list() { return *list_window_now; }

// In the open list window: a click on its sort icon.
th::Events &toggle_sort(th::Events &s) {
  return s.check([] {
    ASSERT_NE(list_window_now, nullptr);
    const list_geometry &g = list().geometry();
    th::push_motion(g.sortx + 17, g.y2 - 30);
    th::push_click(g.sortx + 17, g.y2 - 30);
  });
}

th::Events &expect_date(th::Events &s, int year, int month, int day) {
  return s.check([=] {
    const selected_date &sel = now().cal.sel;
    EXPECT_EQ(sel.sel_year, year);
    EXPECT_EQ(sel.sel_month, month);
    EXPECT_EQ(sel.sel_day, day);
  });
}

std::string clipboard() {
  char *c = SDL_GetClipboardText();
  std::string text = c ? c : "";
  SDL_free(c);
  return text;
}

int index_in_list(const named_button &b, const char *name) {
  int k = 0;
  for (int i = 0, start = 0; i < b.list_bytes; i++)
    if (b.list[i] == MY_END) {
      if (utf8(b.list + start) == name) return k;
      k++;
      start = i + 1;
    }
  ADD_FAILURE() << name << " is not in the catalogue";
  return 0;
}

reminder_record &add_reminder(day_month date, int first_year, int notice, const char *text) {
  reminder_record &r = pers[ar_per++];
  memset(&r, 0, sizeof r);
  r.date = date;
  r.first_year = static_cast<uint16_t>(first_year);
  r.notice_days = static_cast<int16_t>(notice);
  set_text(r.text, text);
  r.feast_name[0] = MY_END;
  return r;
}

class MainMenu : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    WindowTest::SetUpTestSuite();
    dbbut_init();
    ready_ = ready_ && load_name_lists();
    proinput();
  }
  static void TearDownTestSuite() {
    dbbut_free();
    WindowTest::TearDownTestSuite();
  }

  void SetUp() override {
    WindowTest::SetUp();
    messages.clear();
    message_box_hook = th::record_message;
    langex = 0;   // the Greek layout, as keyb_gr
    eortologio_font = ponom_font = 16;
    pagkosm_font = 43;
    for (list_place *p :
         {&eortes_show_place, &name_show_place, &pieseortes_show_place, &sbutton_show_place, &pagkosm_show_place})
      *p = {};
    reminder_list = butpers_show;
    reminder_editor = pers_inp;
  }
  void TearDown() override {
    message_box_hook = print_message;
    reminder_list = butpers_show;
    reminder_editor = pers_inp;
    WindowTest::TearDown();
  }

  th::home_folder home_folder{"kalv_menu_test"};   // user_path while the test runs
  const fs::path &home = home_folder.root;
};

/*=== captions and flags ===*/

TEST_F(MainMenu, CaptionsCarryTheYearOrAsterisksAndFlagsFollowIt) {
  struct year_case {
    int year;
    const char *feast_calendar, *report, *table;
    std::vector<int> disabled;
  } cases[] = {
      {2024, "Eορτολόγιο 2024", "Μηνιαία Αναφορά Αύγ.2024", "Πίνακας Έτους 2024", {11}},
      {2016, "Eορτολόγιο 2016", "Μηνιαία Αναφορά Αύγ.2016", "Πίνακας Έτους 2016", {10, 11}},
      {1999,
       "Eορτολόγιο ****",
       "Μηνιαία Αναφορά Αύγ.****",
       "Πίνακας Έτους 1999",
       {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14}},
      {1923,
       "Eορτολόγιο ****",
       "Μηνιαία Αναφορά Αύγ.****",
       "Πίνακας Έτους ****",
       {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}},
  };
  for (const year_case &c : cases) {
    SCOPED_TRACE(c.year);
    calendar_fixed_time = noon(c.year, 8, 15);
    const main_layout l = compute_layout(info, true);
    th::Events s;
    s.move(l.menu_icon.x + 30, l.menu_icon.y + 9).click(l.menu_icon.x + 30, l.menu_icon.y + 9);
    s.check([&] {
      EXPECT_STREQ(submenu[4], c.feast_calendar);
      const std::string year = c.year >= 2000 ? std::to_string(c.year) : "****";
      EXPECT_EQ(std::string(submenu[6]), "Χριστούγεννα " + year);
      EXPECT_EQ(std::string(submenu[7]), "Πάσχα " + year);
      EXPECT_EQ(std::string(submenu[8]), "Γιορτή Μητέρας " + year);
      EXPECT_EQ(std::string(submenu[9]), "Γιορτή Πατέρα " + year);
      EXPECT_STREQ(submenu[14], c.report);
      EXPECT_STREQ(submenu[15], c.table);
      for (int k = 0; k < menu_entries; k++) {
        const bool disabled = std::find(c.disabled.begin(), c.disabled.end(), k) != c.disabled.end();
        EXPECT_EQ(now().menu_flags[k], disabled ? 0 : 1) << "entry " << k;
      }
    });
    s.key(SDLK_ESCAPE).quit();
    run(s);
    bgi_clear_quit_request();
  }
}

TEST_F(MainMenu, EntriesChosenWhileDisabledGiveTheYearMessageAndOpenNothing) {
  add_reminder(dm(1, 9), 2000, 0, "Υπενθύμιση");   // entry 11 tests the year before the count
  struct year_case {
    int year;
    std::vector<int> entries;
    const char *text;
  } cases[] = {
      {1999, {1, 4, 5, 6, 7, 8, 9, 11, 12}, from_2000},
      {2016, {10}, from_2017},
  };
  for (const year_case &c : cases) {
    SCOPED_TRACE(c.year);
    calendar_fixed_time = noon(c.year, 8, 15);
    messages.clear();
    reminder_list = [](int16_t *, int16_t, int16_t, int16_t) {
      ADD_FAILURE() << "the reminder list opened";
      return -1;
    };
    th::Events s;
    for (int k : c.entries) {
      choose(s, k);
      s.check([k] {
        EXPECT_EQ(list_window_now, nullptr) << "entry " << k;
        ASSERT_FALSE(messages.empty()) << "entry " << k;
      });
    }
    expect_date(s, c.year, 8, 15).quit();
    run(s);
    bgi_clear_quit_request();
    ASSERT_EQ(messages.size(), c.entries.size());
    for (const shown_message &m : messages) EXPECT_EQ(m.text1, c.text);
  }
}

/*=== searches ===*/

TEST_F(MainMenu, NameSearchOfAFixedFeastNameChoosesFromItsResults) {
  th::Events s;
  choose(s, 1);
  search_for(s, "kalliop");   // ΚΑΛΛΙΟΠ: Καλλιόπη and Καλλιοπία (8 June), Καλλιόπιος (7 April)
  s.check([] {
    ASSERT_NE(list_window_now, nullptr);
    EXPECT_EQ(utf8(list().desc.title), "Αποτελέσματα-Πίνακας Επιλογών");
    EXPECT_EQ(list().count(), 3);
    EXPECT_EQ(Header, nullptr) << "the results window's font chooser keeps its own title";
    EXPECT_EQ(utf8(list().desc.text(list().data_at_row(0), 0, 0)), "Καλλιόπιος") << "by date";
  });
  th::click_list_row(s, 2);   // Καλλιόπιος, the third hit in table order
  expect_date(s, 2024, 4, 7);
  s.check([] {
    EXPECT_EQ(utf8(now().name_sample), "ΚΑΛΛΙΟΠ") << "kept folded for the next search";
    const main_layout &l = now().lay;
    const rect april = l.month_button(4), august = l.month_button(8);
    EXPECT_EQ(at(april.x1 + 2, april.y1 + 2), rgb(colour::light_green)) << "April's button lit";
    EXPECT_EQ(at(august.x1 + 2, august.y1 + 2), rgb(colour::brown));
  });
  s.quit();
  run(s);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainMenu, NameSearchWithOneHitJumpsAtOnceAndShortSamplesDoNothing) {
  th::Events s;
  choose(s, 1);
  search_for(s, "lazar");   // only Λάζαρος: the Saturday of Lazarus, 27 April 2024
  s.check([] { EXPECT_EQ(list_window_now, nullptr); });
  expect_date(s, 2024, 4, 27);

  // One glyph: emptied, nothing else, no message. Nothing found: a message.
  choose(s, 1);
  s.key(SDLK_END);
  for (int i = 0; i < 5; i++) s.key(SDLK_BACKSPACE);
  search_for(s, "a");
  s.check([] { EXPECT_EQ(now().name_sample[0], MY_END); });
  choose(s, 1);
  search_for(s, "jjj");
  expect_date(s, 2024, 4, 27).quit();
  run(s);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text1, "Δεν βρέθηκε τίποτε!");
}

TEST_F(MainMenu, ANameSearchThatMatchesMoreThanTheListHoldsSaysSoAndListsTheFirst) {
  // 1000 names that hold "ΖΖ", more than vrika's 996.
  std::vector<mytext> kept(&sonoma_a[0][0], &sonoma_a[0][0] + sizeof sonoma_a);
  for (int r = 0; r < 1000; r++) set_text(sonoma_a[r], "ΖΖ");
  th::Events s;
  choose(s, 1);
  search_for(s, "zz");
  s.check([] {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text1, search_cut_text);
    ASSERT_NE(list_window_now, nullptr);
    EXPECT_EQ(list().count(), vrika_size);
  });
  s.key(SDLK_ESCAPE);
  expect_date(s, 2024, 8, 15).quit();
  run(s);
  std::copy(kept.begin(), kept.end(), &sonoma_a[0][0]);
}

TEST_F(MainMenu, FeastCalendarRowOfAMovableFeastGoesToItsDateInTheShownYear) {
  th::Events s;
  choose(s, 4);
  s.check([] {
    ASSERT_NE(list_window_now, nullptr);
    EXPECT_EQ(utf8(list().desc.title), "Ε Ο Ρ Τ Ο Λ Ο Γ Ι Ο  2024");
    EXPECT_STREQ(Header, "Γραμματοσειρά Εορτολογίου");
  });
  th::click_list_row(s, fixed_feast_rows + 27);   // Thomas Sunday: 12 May 2024
  expect_date(s, 2024, 5, 12);
  s.check([] { EXPECT_EQ(Header, nullptr); });
  // Escape leaves the date alone.
  choose(s, 4).key(SDLK_ESCAPE);
  expect_date(s, 2024, 5, 12).quit();
  run(s);
}

TEST_F(MainMenu, FeastSearchResultsShareTheFeastCalendarsOrder) {
  th::Events s;
  // The feast calendar switched to name order and closed.
  choose(s, 4);
  toggle_sort(s).key(SDLK_ESCAPE);
  s.check([] { EXPECT_EQ(now().feasts_sort, 1); });
  choose(s, 5);
  search_for(s, "lazar");   // three fixed feasts and the Saturday of Lazarus
  s.check([] {
    ASSERT_NE(list_window_now, nullptr);
    EXPECT_EQ(utf8(list().desc.title), "Αποτελέσματα-Επιλέξατε..");
    EXPECT_EQ(list().count(), 4);
    EXPECT_EQ(list().sort_mode(), 1) << "by name, as the feast calendar was left";
  });
  th::click_list_row(s, 3);   // the movable one, last in table order
  expect_date(s, 2024, 4, 27);
  // One hit: straight to its day.
  choose(s, 5);
  s.key(SDLK_END);
  for (int i = 0; i < 5; i++) s.key(SDLK_BACKSPACE);
  search_for(s, "pasx");
  expect_date(s, 2024, 5, 5).quit();
  run(s);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainMenu, WorldDaysGoToTheDayOfTheShownYear) {
  th::Events s;
  choose(s, 10);
  s.check([] {
    ASSERT_NE(list_window_now, nullptr);
    EXPECT_EQ(utf8(list().desc.title), "Παγκόσμιες-Διεθνείς (και άλλες) Ημέρες");
    EXPECT_STREQ(Header, "Γραμματοσειρά Παγκόσμιων/Διεθνών Ημερών");
  });
  th::click_list_row(s, nefro);   // the second Thursday of March: 14 March 2024
  expect_date(s, 2024, 3, 14).quit();
  run(s);
}

/*=== name catalogues ===*/

TEST_F(MainMenu, CatalogueEntryGoesToTheClipboardAndItsNamesDay) {
  SDL_SetClipboardText("");
  th::Events s;
  // Καλλιόπη alone holds its whole name: straight to 8 June.
  choose(s, 2);
  s.check([] {
    ASSERT_NE(list_window_now, nullptr);
    EXPECT_STREQ(Header, "Γραμματοσειρά Καταλόγου Ονομάτων");
  });
  th::click_list_row(s, index_in_list(dbbut[0], "Καλλιόπη"));
  s.check([] {
    EXPECT_EQ(clipboard(), "Καλλιόπη");
    EXPECT_EQ(utf8(dbbut[0].chosen), "Καλλιόπη");
    EXPECT_EQ(dbbut[0].last_result, index_in_list(dbbut[0], "Καλλιόπη"));
  });
  expect_date(s, 2024, 6, 8);
  // Σπυρίδων is found in Σπυρίδωνας too: the second catalogue's results.
  choose(s, 3);
  th::click_list_row(s, index_in_list(dbbut[1], "Σπυρίδων"));
  s.check([] {
    EXPECT_EQ(clipboard(), "Σπυρίδων");
    ASSERT_NE(list_window_now, nullptr);
    EXPECT_EQ(utf8(list().desc.title), "Αποτελέσματα-Επιλέξατε..");
    EXPECT_EQ(list().count(), 2);
  });
  th::click_list_row(s, 0);
  expect_date(s, 2024, 12, 12).quit();
  run(s);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainMenu, CatalogueBefore2000CopiesTheNameAndExplainsTheYear) {
  calendar_fixed_time = noon(1999, 8, 15);
  th::Events s;
  choose(s, 2);
  th::click_list_row(s, index_in_list(dbbut[0], "Καλλιόπη"));
  expect_date(s, 1999, 8, 15).quit();
  run(s);
  EXPECT_EQ(clipboard(), "Καλλιόπη");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text1, "Για να υπολογιστεί η ημερομηνία..");
  EXPECT_EQ(messages[0].text2, "..καθορίστε έτος από το 2000 και μετά !");
}

/*=== jumps ===*/

TEST_F(MainMenu, JumpsToTheYearsFeasts) {
  struct jump {
    int entry, month, day;
  } jumps[] = {{6, 12, 25}, {7, 5, 5}, {8, 5, 12}, {9, 6, 16}};   // in 2024
  th::Events s;
  for (const jump &j : jumps) {
    choose(s, j.entry);
    expect_date(s, 2024, j.month, j.day);
  }
  s.check([] { EXPECT_FALSE(now().today_lit); });
  s.quit();
  run(s);
}

/*=== the day to the clipboard ===*/

TEST_F(MainMenu, CopyOfARichDayAndOfADayBefore2000) {
  // 12 May 2024: two fixed feasts, Thomas Sunday, world days, Mother's Day,
  // a reminder, a warning of one two days later, and names.
  add_reminder(dm(12, 5), 2020, 0, "Γενέθλια Ελένης");
  add_reminder(dm(14, 5), 2020, 3, "Επέτειος");
  calendar_fixed_time = noon(2024, 5, 12);
  SDL_SetClipboardText("");
  th::Events s;
  choose(s, 0).quit();
  run(s);
  bgi_clear_quit_request();
  EXPECT_EQ(clipboard(),
            "Κυριακή , 12-05-2024\n"
            "Ανατ. Ηλίου : 06.17 , Δύση Ηλίου : 20.26\n"
            "Σελήνη 4 ημ. , Δύση Σελήν. 00:29 , Ανατ. Σελήν. 09:35\n"
            "Εορτές και άλλες επέτειοι :\n"
            "- Αγίων Επιφανίου Επισκόπου Κύπρου και Γερμανού Πατριάρχου\n"
            "- Οσίου Θεοδώρου του εν Κυθήροις\n"
            "~ Κυριακή του Θωμά\n"
            "* Διεθνής Ημέρα Αδελφών Νοσοκόμων\n"
            "* Ευρωπαϊκή Ημέρα Περιοδοντολογίας\n"
            "Ημέρα της Μητέρας\n"
            "\n"
            "- ΠΡΟΣΩΠΙΚΕΣ ΕΤΗΣΙΕΣ/ΠΑΓΙΕΣ ΥΠΟΜΝΗΣΕΙΣ\n"
            ">> Γενέθλια Ελένης\n"
            "\n"
            "- Προειδοποιήσεις\n"
            "Μεθεπόμενη ημέρα :  Επέτειος\n"
            "Σχετικά Ονόματα :\n"
            "Επιφάνειος, Επιφάνιος, Επιφανία, Γερμανός\n"
            "Θεοδώρα, Δώρα, Ντόρα, Θόδωρος, Θοδώρα, Θοδωρής, Θοδωράκης, Θώδης, Θώδος, Δώρης\n"
            "Θωμάς, Θωμαή, Τόμας");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text1, "Επιτυχής αντιγραφή !");

  ar_per = 0;
  messages.clear();
  calendar_fixed_time = noon(1999, 6, 10);
  th::Events old;
  choose(old, 0).quit();
  run(old);
  EXPECT_EQ(clipboard(), "Πέμπτη , 10-06-1999");
}

/*=== reminders ===*/

// The reminder windows as a test plays them: the editor writes a reminder on
// 15 August into the record it is given when told to; the list adds one on
// 15 August, as a user who added it there, and returns list_result.
struct fake_reminders {
  static inline int editor_result = 0, list_result = -1, editor_calls = 0, list_calls = 0;
  static inline int16_t last_new = -1, last_shown = -1, last_year = 0;
  static inline std::string header_in_list;
  static int editor(int16_t new_index, int16_t edit_index, int16_t shown, int16_t, int16_t, int16_t year) {
    editor_calls++;
    last_new = new_index, last_shown = shown, last_year = year;
    EXPECT_EQ(edit_index, -1);
    if (editor_result == 1) {
      add_reminder(dm(15, 8), 2021, 0, "Από τον επεξεργαστή");
      ar_per--;   // the caller counts it
    }
    return editor_result;
  }
  static int list(int16_t *sort, int16_t, int16_t, int16_t) {
    list_calls++;
    header_in_list = Header ? Header : "";
    *sort = 1;
    add_reminder(dm(15, 8), 2021, 0, "Από τη λίστα");
    return list_result;
  }
};

TEST_F(MainMenu, ReminderEntries) {
  reminder_editor = fake_reminders::editor;
  reminder_list = fake_reminders::list;
  struct reminder_case {
    const char *what;
    int entry, count_before, editor_result, list_result;
    int editor_calls, list_calls, count_after;
    int year, month, day;   // the date afterwards
    const char *panel_line;   // in the feasts panel afterwards: the panels were rebuilt
  } cases[] = {
      {"list with none: the editor first, cancelled", 11, 0, 0, -1, 1, 0, 0, 2024, 8, 15, nullptr},
      {"list with none: the editor first, then the list", 11, 0, 1, -1, 1, 1, 2, 2024, 8, 15, ">> Από τη λίστα"},
      {"list: a reminder chosen goes to its first year's date", 11, 1, 0, 0, 0, 1, 2, 2021, 11, 3, ">> Παλιά"},
      {"add", 12, 1, 1, -1, 1, 0, 2, 2024, 8, 15, ">> Από τον επεξεργαστή"},
      {"add cancelled", 12, 1, 0, -1, 1, 0, 1, 2024, 8, 15, nullptr},
      {"add with the list full", 12, max_reminders, 1, -1, 0, 0, max_reminders, 2024, 8, 15, nullptr},
  };
  for (const reminder_case &c : cases) {
    SCOPED_TRACE(c.what);
    ar_per = 0;
    for (int i = 0; i < c.count_before; i++) add_reminder(dm(3, 11), 2021, 0, "Παλιά");
    fake_reminders::editor_result = c.editor_result;
    fake_reminders::list_result = c.list_result;
    fake_reminders::editor_calls = fake_reminders::list_calls = 0;
    th::Events s;
    choose(s, c.entry);
    s.check([&] {
      EXPECT_EQ(fake_reminders::editor_calls, c.editor_calls);
      EXPECT_EQ(fake_reminders::list_calls, c.list_calls);
      EXPECT_EQ(ar_per, c.count_after);
      if (c.editor_calls) {
        EXPECT_EQ(fake_reminders::last_new, c.count_before);
        EXPECT_EQ(fake_reminders::last_shown, c.count_before + 1);
        EXPECT_EQ(fake_reminders::last_year, 2024);
      }
      if (c.list_calls) {
        EXPECT_EQ(fake_reminders::header_in_list, "Γραμματοσειρά Προσωπικών Επετείων");
        EXPECT_EQ(now().reminders_sort, 1) << "the list's order kept for its next opening";
      }
      if (c.panel_line) {
        EXPECT_NE(utf8(now().cal.egiortes).find(c.panel_line), std::string::npos) << "the panels rebuilt";
      }
      EXPECT_EQ(Header, nullptr);
    });
    expect_date(s, c.year, c.month, c.day).quit();
    run(s);
    bgi_clear_quit_request();
  }
  ar_per = 0;
}

TEST_F(MainMenu, RemindersChangedInTheirWindowsShowAtOnce) {
  // 15 August 2024: a reminder on the 17th with two days' notice warns today.
  namespace rf = remfix;
  langex = 1;   // the US layout: the reminder's text types as Latin
  const rf::editor_places E;
  const std::string warning = "Μεθεπόμενη ημέρα :  cake";
  th::Events s;
  choose(s, 12);
  rf::type_text(s, E, "cake");
  rf::tap(s, E.fixed_row());   // the panel date, 15 August
  rf::retype(s, E.day_box(), 2, "17");
  rf::tap(s, E.notice());
  s.key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_RETURN);   // 48 hours
  rf::tap(s, E.ok());
  s.check([&] {
    ASSERT_EQ(ar_per, 1);
    EXPECT_EQ(now().cal.only[8][17], 1) << "the marker";
    EXPECT_NE(utf8(now().cal.egiortes).find(warning), std::string::npos) << "the warning";
    EXPECT_EQ(rf::file_bytes(home / ".KALV_SETTINGS/UserToDo.dat"), rf::table_bytes());
  });
  // Deleted in the list: the last one, so the list closes by itself.
  choose(s, 11);
  s.check([] {
    ASSERT_NE(list_window_now, nullptr);
    const list_geometry &g = list().geometry();
    const int y = g.ly1 + g.rowh / 2;
    th::push_motion(g.lx1 + 200, y);
    th::push_click(g.lx1 + 200, y);
    th::push_motion(g.x1 + 28, g.y2 - 27);
    th::push_click(g.x1 + 28, g.y2 - 27);
  });
  s.key(SDLK_RETURN).advance(500);   // yes
  s.check([&] {
    EXPECT_EQ(ar_per, 0);
    EXPECT_EQ(now().cal.only[8][17], 0);
    EXPECT_EQ(utf8(now().cal.egiortes).find("cake"), std::string::npos);
    const main_layout &l = now().lay;
    // The 17th of August 2024 (a Saturday) in the grid: its marker cleared.
    const int cell = 17, r = (cell - 1) / 7, c = (cell - 1) % 7;
    EXPECT_EQ(at(l.grid.x + 60 * c + 53, l.grid.y + 25 * (r + 1) + 18), rgb(colour::beige));
    EXPECT_EQ(rf::file_bytes(home / ".KALV_SETTINGS/UserToDo.dat"), (std::vector<unsigned char>{0, 0}));
  });
  s.quit();
  run(s);
  EXPECT_TRUE(messages.empty());
}

/*=== the notes area ===*/

std::vector<char> file_bytes(const fs::path &p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

TEST_F(MainMenu, NotesAreaOffAndOnAgainRestoresThePictureAndRewritesNotesBox) {
  const fs::path box = home / ".KALV_SETTINGS" / "NotesBox.dat";
  std::vector<uint32_t> first;
  th::Events s;
  s.check([&] { first = th::snapshot(); });
  choose(s, 13);
  s.check([&] {
    int w = 0, h = 0;
    bgi_pixels(&w, &h);
    EXPECT_EQ(h, 537);
    EXPECT_EQ(info.bottom, 536);
    EXPECT_EQ(now().lay.Y0, 7);
    EXPECT_EQ(inpbox, 0);
    EXPECT_EQ(file_bytes(box), std::vector<char>({0, 0, 0, 0}));
    EXPECT_EQ(pran, sdlwin1);
    EXPECT_EQ(sdlwin1, SDL_GetWindowID(bgi_window()));
    // The calendar's picture carried over: the lit cell of the 15th.
    EXPECT_EQ(at(9 + 60 * 0 + 2, 7 + 132 + 25 * 3 + 2), rgb(colour::light_green));
  });
  choose(s, 13, false);
  s.check([&] {
    EXPECT_EQ(inpbox, 1);
    EXPECT_EQ(file_bytes(box), std::vector<char>({1, 0, 0, 0}));
    EXPECT_EQ(th::snapshot(), first) << "the same picture";
  });
  // The window works as before: a jump draws into the new window.
  choose(s, 6);
  expect_date(s, 2024, 12, 25).quit();
  run(s);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainMenu, NotesAreaSwitchedWhateverFlagTheFileHeldAndAFailedWriteIsReported) {
  // A flag of 5 from the file counts as shown; the switch turns it off.
  inpbox = 5;
  const fs::path box = home / ".KALV_SETTINGS" / "NotesBox.dat";
  fs::create_directory(box);   // cannot be written over
  th::Events s;
  choose(s, 13);
  s.check([&] {
    EXPECT_EQ(inpbox, 0);
    int w = 0, h = 0;
    bgi_pixels(&w, &h);
    EXPECT_EQ(h, 537) << "the window changes all the same";
  });
  s.quit();
  run(s);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].number, in_user_language(msg::file_failed));
  EXPECT_EQ(messages[0].text1, box.string());
  EXPECT_TRUE(fs::is_directory(box));
}

TEST_F(MainMenu, NotesAreaWithoutMemoryChangesNothing) {
  th::Events s;
  s.check([] { block_alloc_fail_at = 2; });   // the first is the menu's own screen save
  choose(s, 13);
  s.check([] {
    block_alloc_fail_at = 0;
    EXPECT_EQ(inpbox, 1);
    EXPECT_EQ(now().lay.Y0, 230);
  });
  s.quit();
  run(s);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].number, in_user_language(msg::no_memory));
}

/*=== quitting ===*/

TEST_F(MainMenu, AQuitWhileAListWindowIsOpenClosesItAndThenTheProgram) {
  for (int entry : {4, 10, 2}) {
    SCOPED_TRACE(entry);
    th::Events s;
    choose(s, entry);
    s.check([] { EXPECT_NE(list_window_now, nullptr); });
    s.quit();
    run(s);
    EXPECT_EQ(list_window_now, nullptr);
    EXPECT_EQ(main_window_now, nullptr) << "the main window has ended";
    EXPECT_TRUE(bgi_quit_requested());
    bgi_clear_quit_request();
    EXPECT_EQ(Header, nullptr);
  }
}

/*=== with the year table open ===*/

namespace tp = table_places;

enum class to { main, table };
SDL_Event window_event_of(to window, Uint8 event) {
  SDL_Event e = th::window_event(event);
  e.window.windowID = window == to::main ? sdlwin1 : sdlwin2;
  return e;
}
// A window event of either window, sent when the script comes to it (the
// main window's id changes when the notes area is switched).
th::Events &send(th::Events &s, to window, Uint8 event) {
  return s.check([=] { th::push(window_event_of(window, event)); });
}

// A message box of that body colour stands in the middle of the current window.
bool box_shown(const rgb_triple &body) {
  const int X = (info.right - info.left - 399) / 2, Y = (info.bottom - info.top - 299) / 2;
  return count(X + 20, Y + 60, X + 380, Y + 210, rgb(body)) > 360 * 150 / 3;
}
constexpr rgb_triple information_body = {21, 30, 41}, alert_body = {159, 155, 116};

// The boxes of the report and the year table recorded, then shown as the
// program shows them; the report editor only recorded.
std::vector<shown_message> boxes;
void record_information(int k, const char *t1, const char *t2) {
  boxes.push_back({k, t1 ? t1 : "", t2 ? t2 : ""});
  information(k, t1, t2);
}
int record_alert(int k, const char *t1, const char *t2) {
  boxes.push_back({k, t1 ? t1 : "", t2 ? t2 : ""});
  return alert(k, t1, t2);
}
std::vector<std::string> editor_calls;
int record_editor(const char *path) {
  editor_calls.push_back(path);
  return 1;
}

class MenuWithYearTable : public MainMenu {
 protected:
  void SetUp() override {
    MainMenu::SetUp();
    win_id_2 = -1;
    DM.w = 1920;
    DM.h = 1080;
    fsel_code = 0;
    picts_str[0] = 0;
    boxes.clear();
    editor_calls.clear();
    calendar_boxes = {record_information, record_alert, record_editor};
  }
  void TearDown() override {
    close_table();
    calendar_boxes = {information, alert, Open_Report_Link};
    eggr_str[0] = 0;
    ORL = 0;
    MainMenu::TearDown();
  }
  // The table's window, which a quit leaves open, closed; the main window current.
  static void close_table() {
    if (win_id_2 >= 0 && win_id_2 != win_id) closewindow(win_id_2);
    win_id_2 = -1;
    setcurrentwindow(win_id);
    getviewsettings(&info);
  }
  // The table opened from the menu, then the pointer back in the main window.
  static th::Events &open_table(th::Events &s) {
    choose(s, 15);
    s.check([] {
      ASSERT_TRUE(now().table.open);
      EXPECT_EQ(pran, sdlwin2);
    });
    return send(s, to::main, SDL_WINDOWEVENT_ENTER);
  }
  static year_table_state &table() { return now().table; }
};

TEST_F(MenuWithYearTable, TheMainWindowsCloseInsideAModalWindowClosesItAndQuits) {
  const main_layout l = compute_layout(info, true);
  const spot icon = {l.menu_icon.x + 30, l.menu_icon.y + 9};
  const spot save = tp::centre(tp::save_button);
  struct modal_case {
    const char *what;
    std::function<void(th::Events &)> open;
  } cases[] = {
      {"the feast calendar",
       [](th::Events &s) {
         open_table(s);
         choose(s, 4).check([] { ASSERT_NE(list_window_now, nullptr); });
       }},
      {"the reminder editor",
       [](th::Events &s) {
         static std::vector<uint32_t> before;
         open_table(s).check([] { before = th::snapshot(); });
         choose(s, 12).check([] {
           const std::vector<uint32_t> shown = th::snapshot();
           int changed = 0;
           for (size_t i = 0; i < shown.size(); i++) changed += shown[i] != before[i];
           EXPECT_GT(changed, 100 * 100) << "the editor drawn over the window";
         });
       }},
      {"the menu",
       [&](th::Events &s) {
         open_table(s);
         s.move(icon.x, icon.y).click(icon.x, icon.y).check([] { EXPECT_EQ(now().hover_flags[hover_menu], 1); });
       }},
      {"a message box",
       [](th::Events &s) {
         open_table(s);
         s.check([] { message_box_hook = information; });
         choose(s, 0).check([] { EXPECT_TRUE(box_shown(information_body)); });
       }},
      {"a message box over the year table, the active window",
       [&](th::Events &s) {
         choose(s, 15).move(save.x, save.y).click(save.x, save.y).check([] {
           EXPECT_EQ(pran, sdlwin2);
           EXPECT_EQ(getcurrentwindow(), win_id_2);
           EXPECT_TRUE(box_shown(information_body)) << "the picture's confirmation";
         });
       }},
  };
  for (const modal_case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    c.open(s);
    send(s, to::main, SDL_WINDOWEVENT_CLOSE);
    run(s);
    EXPECT_EQ(list_window_now, nullptr);
    EXPECT_EQ(main_window_now, nullptr) << "the main window has ended";
    EXPECT_TRUE(bgi_quit_requested()) << "start-up saves and exits on it";
    EXPECT_EQ(Header, nullptr);
    bgi_clear_quit_request();
    message_box_hook = th::record_message;
    close_table();
  }
}

TEST_F(MenuWithYearTable, NotesAreaSwitchedWhileTheTableIsOpen) {
  const fs::path box = home / ".KALV_SETTINGS" / "NotesBox.dat";
  auto main_window_is = [](int height) {
    EXPECT_EQ(getcurrentwindow(), win_id);
    EXPECT_EQ(pran, sdlwin1);
    EXPECT_EQ(sdlwin1, SDL_GetWindowID(bgi_window()));
    EXPECT_EQ(info.bottom, height - 1);
    EXPECT_EQ(info_3.bottom, height - 1) << "kept for the table's way back";
    int w = 0, h = 0;
    bgi_pixels(&w, &h);
    EXPECT_EQ(h, height);
  };
  auto table_routed = [](th::Events &s, int day) {
    send(s, to::table, SDL_WINDOWEVENT_ENTER);
    s.check([] {
      EXPECT_EQ(pran, sdlwin2);
      EXPECT_EQ(getcurrentwindow(), win_id_2);
      EXPECT_EQ(info.right, tp::TW - 1);
    });
    const spot d = tp::in_cell(9, day);
    s.move(d.x, d.y).check([=] {
      EXPECT_EQ(table().hover_month, 9);
      EXPECT_EQ(table().hover_day, day);
      EXPECT_NE(at(tp::cell(9, day).x + 5, tp::cell(9, day).y + 2), rgb(colour::beige)) << "tinted";
    });
    s.move(700, 40);   // off the days again
    send(s, to::main, SDL_WINDOWEVENT_ENTER);
  };
  th::Events s;
  open_table(s);
  choose(s, 13);
  s.check([&] {
    main_window_is(537);
    EXPECT_EQ(inpbox, 0);
    EXPECT_EQ(file_bytes(box), std::vector<char>({0, 0, 0, 0}));
    EXPECT_TRUE(table().open);
    setcurrentwindow(win_id_2);
    EXPECT_FALSE(SDL_GetWindowFlags(bgi_window()) & SDL_WINDOW_HIDDEN) << "the table stays";
    setcurrentwindow(win_id);
  });
  table_routed(s, 3);
  s.check([&] { main_window_is(537); });
  choose(s, 13, false);
  s.check([&] {
    main_window_is(760);
    EXPECT_EQ(inpbox, 1);
    EXPECT_EQ(file_bytes(box), std::vector<char>({1, 0, 0, 0}));
  });
  table_routed(s, 10);
  // The table's go-to lands in the main window made last.
  const spot day = tp::in_cell(9, 10), go_to = tp::centre(tp::go_to_button);
  send(s, to::table, SDL_WINDOWEVENT_ENTER);
  s.move(day.x, day.y).click(day.x, day.y).move(go_to.x, go_to.y).click(go_to.x, go_to.y);
  expect_date(s, 2024, 9, 10).check([&] { main_window_is(760); });
  // The close of the main window made last quits, also inside the menu.
  const main_layout l = compute_layout(info, true);
  s.move(l.menu_icon.x + 30, l.menu_icon.y + 9).click(l.menu_icon.x + 30, l.menu_icon.y + 9);
  send(s, to::main, SDL_WINDOWEVENT_CLOSE);
  run(s);
  EXPECT_EQ(main_window_now, nullptr);
  EXPECT_TRUE(bgi_quit_requested());
  EXPECT_TRUE(messages.empty());
}

// While a list window is open the table's window events wait: the list
// goes on drawing into the main window, and once it is closed the loop
// routes them in their order.
TEST_F(MenuWithYearTable, TheTablesWindowEventsWhileAListWindowIsOpenAreRoutedAfterIt) {
  auto list_undisturbed = [] {
    ASSERT_NE(list_window_now, nullptr);
    EXPECT_EQ(pran, sdlwin1);
    EXPECT_EQ(getcurrentwindow(), win_id);
    EXPECT_EQ(info.right, 1279);
  };
  th::Events s;
  open_table(s);
  choose(s, 4);
  send(s, to::table, SDL_WINDOWEVENT_ENTER);
  send(s, to::table, SDL_WINDOWEVENT_CLOSE);
  s.check(list_undisturbed).check([] { EXPECT_TRUE(table().open); });
  s.key(SDLK_ESCAPE).check([] {
    EXPECT_EQ(list_window_now, nullptr);
    EXPECT_FALSE(table().open) << "closed after the list";
    EXPECT_EQ(pran, sdlwin1);
    EXPECT_EQ(getcurrentwindow(), win_id);
    setcurrentwindow(win_id_2);
    EXPECT_TRUE(SDL_GetWindowFlags(bgi_window()) & SDL_WINDOW_HIDDEN);
    setcurrentwindow(win_id);
  });
  // The pointer went over to the table while the world days were open.
  open_table(s);
  choose(s, 10);
  send(s, to::table, SDL_WINDOWEVENT_ENTER);
  s.check(list_undisturbed);
  s.key(SDLK_ESCAPE).check([] {
    EXPECT_EQ(pran, sdlwin2);
    EXPECT_EQ(getcurrentwindow(), win_id_2);
    EXPECT_EQ(info.right, tp::TW - 1);
  });
  s.quit();
  run(s);
}

// A list window reads the pointer of its own window: a click in the year
// table's window, at the place of a row in the main window, chooses nothing.
TEST_F(MenuWithYearTable, ThePointerInTheTablesWindowDoesNotReachAListWindow) {
  th::Events s;
  open_table(s);
  choose(s, 4);
  s.check([] {
    ASSERT_NE(list_window_now, nullptr);
    const list_geometry &g = list().geometry();
    const int x = g.lx1 + 30, y = g.ly1 + 3 * g.rowh + g.rowh / 2;
    for (SDL_Event e : {th::motion_event(x, y), th::button_event(x, y, true), th::button_event(x, y, false)}) {
      if (e.type == SDL_MOUSEMOTION) e.motion.windowID = sdlwin2;
      else e.button.windowID = sdlwin2;
      th::push(e);
    }
  });
  s.check([] { EXPECT_NE(list_window_now, nullptr) << "still open"; });
  s.key(SDLK_ESCAPE);
  expect_date(s, 2024, 8, 15).quit();
  run(s);
}

TEST_F(MenuWithYearTable, TheMonthlyReportFromTheMenu) {
  snprintf(eggr_str, sizeof eggr_str, "Έγγραφα/");
  fs::create_directory(home / "Έγγραφα");
  const std::string report = (home / "Έγγραφα" / "Αύγ.2024.txt").string();
  auto head_line = [&] {
    std::ifstream f(report);
    std::string line;
    std::getline(f, line);
    return line;
  };
  const std::string head = ">> Kalvento v.2.2 - Μ Η Ν Ι Α Ι Α    Α Ν Α Φ Ο Ρ Α   Αύγ. / 2024";
  struct report_case {
    int orl;
    rgb_triple body;
    std::vector<shown_message> boxes;
    std::vector<std::string> editor;
  } cases[] = {
      {1,
       alert_body,
       {{0, "Η μηνιαία αναφορά σώθηκε στο αρχείο :\n" + report, "Θέλετε να δείτε τώρα την αναφορά ;"}},
       {report}},
      {0, information_body, {{0, "Αναφορά Έτοιμη! Βλ. αρχείο :", report}}, {}},
  };
  for (const report_case &c : cases) {
    SCOPED_TRACE(c.orl);
    ORL = static_cast<int16_t>(c.orl);
    boxes.clear();
    editor_calls.clear();
    fs::remove(report);
    th::Events s;
    choose(s, 14).check([&] {
      EXPECT_EQ(head_line(), head) << "written before the box asks";
      EXPECT_TRUE(box_shown(c.body));
    });
    s.key(SDLK_RETURN);
    if (c.orl) s.advance(500);   // the yes flashes
    expect_date(s, 2024, 8, 15).quit();
    run(s);
    bgi_clear_quit_request();
    ASSERT_EQ(boxes.size(), c.boxes.size());
    for (size_t i = 0; i < boxes.size(); i++) {
      EXPECT_EQ(boxes[i].number, c.boxes[i].number);
      EXPECT_EQ(boxes[i].text1, c.boxes[i].text1);
      EXPECT_EQ(boxes[i].text2, c.boxes[i].text2);
    }
    EXPECT_EQ(editor_calls, c.editor);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(MenuWithYearTable, TheYearTableFromTheMenuAndItsGoTo) {
  // 26 October 2024, Saint Demetrius: the table's day taken to the main window.
  const spot day = tp::in_cell(10, 26), go_to = tp::centre(tp::go_to_button);
  th::Events s;
  choose(s, 15).check([] {
    EXPECT_TRUE(table().open);
    EXPECT_EQ(table().year, 2024);
    EXPECT_EQ(pran, sdlwin2);
    EXPECT_EQ(getcurrentwindow(), win_id_2);
    int w = 0, h = 0;
    bgi_pixels(&w, &h);
    EXPECT_EQ(w, tp::TW);
    EXPECT_EQ(h, tp::TH);
  });
  s.move(day.x, day.y).click(day.x, day.y).check([] { EXPECT_TRUE(table().selected); });
  s.move(go_to.x, go_to.y).click(go_to.x, go_to.y);
  expect_date(s, 2024, 10, 26).check([] {
    EXPECT_EQ(pran, sdlwin1);
    EXPECT_EQ(getcurrentwindow(), win_id);
    EXPECT_EQ(info.right, 1279);
    EXPECT_EQ(now().cal.gmonth, 10) << "the panels rebuilt at the loop top";
    EXPECT_EQ(now().cal.gday, 26);
    EXPECT_NE(utf8(now().cal.egiortes).find("Δημητρίου"), std::string::npos);
    const main_layout &l = now().lay;
    const rect october = l.month_button(10);
    EXPECT_EQ(at(october.x1 + 2, october.y1 + 2), rgb(colour::light_green));
  });
  s.quit();
  run(s);
  EXPECT_TRUE(messages.empty());
}

}   // namespace

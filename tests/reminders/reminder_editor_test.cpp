// The reminder editor driven as a user would: a new fixed-date reminder with
// its notice, the ways out that change nothing, a record edited and saved,
// the clamps of the day, month and year boxes, the Tab chain, a movable
// feast that follows the year, the family days, the date picker's date, the
// tick-less press, presses far from the pointer, moving the window, the text
// box inside the window, and its failures.
#include "reminders/reminder_fixture.h"

#include <sys/stat.h>

namespace {

using namespace remfix;

// Runs the modal editor pers_inp against scripted input and then looks at what it left behind. A
// test first queues its moves, clicks, keys and checks in a th::Events, and add() or edit() then
// plays them while the editor is open, so the whole script must be ready before that call. Checks
// inside the script see the open window; those after the call see the result, the shared tables
// pers and pers1, UserToDo.dat and the messages. The script's callbacks run during the call, so
// locals they capture by reference must live until it returns.
class ReminderEditor : public ReminderTest {
 protected:
  // Runs the editor of a new record at `slot` over the panel date.
  int add(th::Events &s, int slot = 0, int day = 15, int month = 6, int year = 2025) {
    // The first two arguments are the slot for a new record and the index of one to edit; -1 marks
    // the one not in use. The third is the number counted from 1, so slot 2 is passed with 3.
    return th::run_modal(s, [&] {
      return pers_inp(static_cast<int16_t>(slot), -1, static_cast<int16_t>(slot + 1), static_cast<int16_t>(day),
                      static_cast<int16_t>(month), static_cast<int16_t>(year));
    });
  }
  int edit(th::Events &s, int index) {
    return th::run_modal(
        s, [&] { return pers_inp(-1, static_cast<int16_t>(index), static_cast<int16_t>(index + 1), 15, 6, 2025); });
  }
};

// Can be built before the fonts are loaded: the constructor stores just the corner, and T() reads
// the font height when a place is asked for. In the 1280 x 760 window the corner is (1279 - 999) /
// 2 = 140 and (759 - 419) / 2 = 170.
const editor_places E;

// Pixels of the boxes' value ink around a point inside a box.
int value_ink(pt p) {
  int n = 0;
  // A square of 33 x 33 pixels around the point. Just pure blue is counted, so an empty box gives
  // 0 and a box with digits gives more.
  for (int y = p.y - 16; y <= p.y + 16; y++)
    for (int x = p.x - 16; x <= p.x + 16; x++) n += at(x, y) == rgb(0, 0, 255);
  return n;
}

/*=== a new reminder ===*/

TEST_F(ReminderEditor, ANewFixedDateReminderWithItsNotice) {
  // Two records are in use, so the new one belongs in slot 2, and their bytes are kept to show
  // that the editor leaves its neighbours alone.
  ar_per = 2;
  pers[0] = record(0, 0, 1, 1, 2020, 0, "old one");
  pers[1] = record(0, 0, 2, 2, 2020, 0, "old two");
  const auto first = bytes_of(pers[0]), second = bytes_of(pers[1]);
  th::Events s;
  // Runs before the first input and so sees the window as it opens: the year is filled in, day and
  // month wait for a tick.
  s.check([] {
    EXPECT_EQ(rgb(chxr), rgb(255, 255, 255));
    EXPECT_EQ(rgb(bkxr), rgb(68, 70, 71));
    EXPECT_EQ(rgb(slxr), rgb(20, 140, 80));
    EXPECT_EQ(at(E.X + 300, E.Y + 200), rgb(159, 155, 116)) << "the window's fill";
    EXPECT_GT(value_ink(E.year_box()), 0) << "the year box holds the panel year";
    EXPECT_EQ(value_ink(E.day_box()), 0) << "no day yet";
    EXPECT_EQ(value_ink(E.month_box()), 0);
  });
  type_text(s, E, "name day");
  tap(s, E.fixed_row());
  // (160, 160, 0) is the ground of the unmarked box, so a different colour at this point means
  // that the tick is drawn.
  s.check([] { EXPECT_NE(at(E.X + 659, E.T() + 40), rgb(160, 160, 0)) << "the tick mark"; });
  tap(s, E.notice());
  // The first Down lands on the row for 0 days, so four of them reach 3.
  s.key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_DOWN).key(SDLK_RETURN);
  tap(s, E.ok());
  EXPECT_EQ(add(s, 2, 15, 6, 2025), 1);
  const reminder_record &r = pers[2];
  EXPECT_EQ(r.reminder_kind, 0);
  EXPECT_EQ(r.movable_row, 0);
  // No digits were typed: ticking the fixed row took the day and month from the panel date passed
  // to add().
  EXPECT_EQ(date_of(r), "15/6/2025");
  EXPECT_EQ(r.notice_days, 3);
  EXPECT_EQ(utf8(r.text), "name day");
  EXPECT_EQ(r.feast_name[0], MY_END);
  // pers1 holds a second copy of the date, which has to follow the record.
  EXPECT_EQ(pers1[2], r.date);
  EXPECT_EQ(ar_per, 2) << "the caller counts a new record";
  EXPECT_EQ(bytes_of(pers[0]), first);
  EXPECT_EQ(bytes_of(pers[1]), second);
  EXPECT_FALSE(fs::exists(todo())) << "saved by the caller once counted";
  EXPECT_TRUE(messages.empty());
  expect_put_back();
}

TEST_F(ReminderEditor, WaysOutThatChangeNothing) {
  struct Case {
    const char *what;
    // Queues the input of one case, ending with the act that should close the window.
    std::function<void(th::Events &)> script;
    bool quit;
  } cases[] = {
      {"OK with a text only",
       [](th::Events &s) {
         type_text(s, E, "just a text");
         tap(s, E.ok());
       },
       false},
      {"Return with a date but no text",
       [](th::Events &s) {
         tap(s, E.fixed_row());
         s.key(SDLK_RETURN);
       },
       false},
      {"the fixed tick taken back",
       [](th::Events &s) {
         type_text(s, E, "text");
         tap(s, E.fixed_row());
         // A second tap takes the tick away, so OK finds a text without a date, as in the first
         // case.
         tap(s, E.fixed_row());
         tap(s, E.ok());
       },
       false},
      {"the exit icon",
       [](th::Events &s) {
         type_text(s, E, "text");
         tap(s, E.fixed_row());
         tap(s, E.exit());
       },
       false},
      {"Escape",
       [](th::Events &s) {
         type_text(s, E, "text");
         tap(s, E.fixed_row());
         s.key(SDLK_ESCAPE);
       },
       false},
      {"a quit request",
       [](th::Events &s) {
         type_text(s, E, "text");
         tap(s, E.fixed_row());
         s.quit();
       },
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The slot is filled with a pattern because SetUp leaves it zeroed: a stray write of zeros
    // could not be seen against an empty record.
    memset(pers, 0x5A, sizeof pers[0]);
    const auto was = bytes_of(pers[0]);
    th::Events s;
    c.script(s);
    EXPECT_EQ(add(s), 0);
    EXPECT_EQ(bytes_of(pers[0]), was);
    EXPECT_EQ(pers1[0], 0);
    EXPECT_EQ(bgi_quit_requested(), c.quit) << "a quit stays requested";
    expect_put_back();
    // The request outlasts the editor, so without this it would carry over from the quit case into
    // what follows.
    bgi_clear_quit_request();
  }
  EXPECT_TRUE(messages.empty()) << "an incomplete reminder closes without a message";
  // A quit requested before the call closes it at once.
  th::push_quit();
  SDL_Event e;
  // Takes the quit event off the queue so that the request is already standing when the editor is
  // called. The script is empty, so nothing in it could close the window.
  bgi_waitevent(&e);
  th::Events none;
  EXPECT_EQ(add(none), 0);
}

/*=== editing ===*/

TEST_F(ReminderEditor, AnEditedRecordIsWrittenBackAndSavedAtOnce) {
  // The feast dates are worked out for 2030 first, because the movable record below takes its day
  // and month from them. A record with another date could change on an untouched OK.
  compute_k1see(2030);
  ar_per = 2;
  pers[0] = record(0, 0, 3, 3, 2020, 2, "first");
  pers[1] = record(1, 41, dm_day(k1see[41]), dm_month(k1see[41]), 2030, 5, "feast reminder", keort[41]);
  const auto unchanged = bytes_of(pers[1]);
  {
    SCOPED_TRACE("OK unchanged");
    th::Events s;
    s.check([] { EXPECT_NE(at(E.X + 659, E.T() + 90), rgb(160, 160, 0)) << "the movable tick"; });
    tap(s, E.ok());
    EXPECT_EQ(edit(s, 1), 1);
    // OK writes the record even when nothing was changed, so the bytes must come out the same, and
    // the file is saved as well.
    EXPECT_EQ(bytes_of(pers[1]), unchanged) << "its date and first year included";
    EXPECT_EQ(file_bytes(todo()), table_bytes());
  }
  {
    SCOPED_TRACE("a new text and notice");
    th::Events s;
    tap(s, E.text());
    // The first Return ends the text field; the window stays open.
    s.key(SDLK_END).keys(" x").key(SDLK_RETURN);
    tap(s, E.notice());
    // The record held 5 days' notice, yet one Down and Return give 0: the list starts above its
    // first row, not at the held value.
    s.key(SDLK_DOWN).key(SDLK_RETURN);
    // With no field or list open, Return acts as OK.
    s.key(SDLK_RETURN);
    EXPECT_EQ(edit(s, 1), 1);
    EXPECT_EQ(utf8(pers[1].text), "feast reminder x");
    EXPECT_EQ(pers[1].notice_days, 0);
    EXPECT_EQ(pers[1].reminder_kind, 1);
    EXPECT_EQ(file_bytes(todo()), table_bytes()) << "on disk before the editor has returned to its caller";
  }
  {
    SCOPED_TRACE("cancelled: neither the record nor the file change");
    // The file was written by the two blocks before this one, so there is real content that a
    // cancelled edit could spoil.
    const auto held = file_bytes(todo());
    const auto was = bytes_of(pers[0]);
    th::Events s;
    type_text(s, E, "zzz");
    s.key(SDLK_ESCAPE);
    EXPECT_EQ(edit(s, 0), 0);
    EXPECT_EQ(bytes_of(pers[0]), was);
    EXPECT_EQ(file_bytes(todo()), held);
  }
  expect_put_back();
}

TEST_F(ReminderEditor, OnlyASlotInTheTableIsEverOpened) {
  ar_per = 1;
  pers[0] = record(0, 0, 3, 3, 2020, 2, "sound");
  // A sound record, so the count in ar_per is the one thing that rules it out.
  pers[1] = record(0, 0, 3, 3, 2020, 2, "not counted");
  // Its kind, 9, is out of range. It is refused for that reason in the last block, once the count
  // covers it.
  pers[2] = record(9, 0, 3, 3, 2020, 2, "unsound");
  struct Case {
    const char *what;
    // In the row with both indices each would do by itself: 0 is in use and 1 is the next free
    // slot. It is the pair that is refused.
    int new_index, edit_index;
  } cases[] = {
      {"a record not in use", -1, 1},
      {"an edit past the table", -1, 730},
      {"a new record past the table", 730, -1},
      {"both indices", 1, 0},
      {"neither", -1, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events none;
    EXPECT_EQ(th::run_modal(none,
                            [&] {
                              return pers_inp(static_cast<int16_t>(c.new_index), static_cast<int16_t>(c.edit_index), 1,
                                              15, 6, 2025);
                            }),
              0);
  }
  {
    SCOPED_TRACE("a record out of range");
    // Brings the record at index 2 into the count, so that the refusal now comes from its content
    // and not from its place.
    ar_per = 3;
    th::Events none;
    EXPECT_EQ(th::run_modal(none, [] { return pers_inp(-1, 2, 3, 15, 6, 2025); }), 0);
  }
  // One comparison covers the refused calls above, since any window that left a trace would show
  // here.
  EXPECT_EQ(th::snapshot(), before) << "nothing was drawn";
}

/*=== the boxes ===*/

TEST_F(ReminderEditor, TheDayMonthAndYearBoxesKeepToTheCalendar) {
  struct Case {
    const char *what;
    int panel_year;
    std::function<void(th::Events &)> script;
    const char *date;   // committed day/month/year
  } cases[] = {
      {"day 45 with no month is 31", 2025,
       [](th::Events &s) {
         // Month 0 empties the month box, so the day is limited to 31 with no month to narrow it.
         // The box then holds no digits, which is why the next retype of it deletes none.
         retype(s, E.month_box(), 2, "0");
         retype(s, E.day_box(), 2, "45");
         retype(s, E.month_box(), 0, "12");
       },
       "31/12/2025"},
      {"day 45 then April is 30", 2025,
       [](th::Events &s) {
         retype(s, E.month_box(), 2, "0");
         retype(s, E.day_box(), 2, "45");
         // The day was already cut from 45 to 31 with no month set; April then has to cut it
         // again, to 30.
         retype(s, E.month_box(), 0, "4");
       },
       "30/4/2025"},
      {"February turns 31 into 28", 2025,
       [](th::Events &s) {
         retype(s, E.day_box(), 2, "31");
         // The day was entered first, so it is the new month that must bring it down to fit
         // February.
         retype(s, E.month_box(), 2, "2");
       },
       "28/2/2025"},
      {"and into 29 in a leap year", 2024,
       [](th::Events &s) {
         retype(s, E.day_box(), 2, "31");
         retype(s, E.month_box(), 2, "2");
       },
       "29/2/2024"},
      {"day 29 in February of a common year is 28", 2025,
       [](th::Events &s) {
         // The other order: the month stands already, and the day has to be limited as it is
         // entered.
         retype(s, E.month_box(), 2, "2");
         retype(s, E.day_box(), 2, "29");
       },
       "28/2/2025"},
      {"month 13 is 12", 2025, [](th::Events &s) { retype(s, E.month_box(), 2, "13"); }, "15/12/2025"},
      {"year 1999 is 2000", 2025, [](th::Events &s) { retype(s, E.year_box(), 4, "1999"); }, "15/6/2000"},
      {"year 3000 is 2500", 2025, [](th::Events &s) { retype(s, E.year_box(), 4, "3000"); }, "15/6/2500"},
      {"year 0 is the panel's", 2025, [](th::Events &s) { retype(s, E.year_box(), 4, "0"); }, "15/6/2025"},
      {"an emptied year is the panel's", 2025, [](th::Events &s) { retype(s, E.year_box(), 4, ""); }, "15/6/2025"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    th::Events s;
    type_text(s, E, "t");
    tap(s, E.fixed_row());
    // The tick has filled the boxes from the panel date by now, so a case starts from 15 June of
    // its panel year, and boxes it leaves alone keep those values.
    c.script(s);
    tap(s, E.ok());
    // ASSERT, since after a failed run the slot would still hold the record of the case before.
    ASSERT_EQ(add(s, 0, 15, 6, c.panel_year), 1);
    EXPECT_EQ(date_of(pers[0]), c.date);
    EXPECT_EQ(pers1[0], pers[0].date);
  }
  EXPECT_TRUE(messages.empty());
  expect_put_back();
}

TEST_F(ReminderEditor, TabGoesFromDayToMonthToYearAndRound) {
  th::Events s;
  type_text(s, E, "t");
  tap(s, E.fixed_row());
  // Tab in place of Return ends the field and opens the next one, so the fields after it are typed
  // into without a press.
  retype(s, E.day_box(), 2, "3", SDLK_TAB);
  chained(s, 2, "4", SDLK_TAB);
  chained(s, 4, "2030", SDLK_TAB);
  s.check([] { EXPECT_NE(at(E.day_box().x + 15, E.day_box().y), rgb(160, 160, 0)) << "the day field is open"; });
  // The fourth field is the day again: its 9 replaces the 3 typed first, and the date becomes
  // 9/4/2030. Had Tab stopped at the year, the day would have stayed 3.
  chained(s, 2, "9", SDLK_RETURN);
  tap(s, E.ok());
  ASSERT_EQ(add(s), 1);
  EXPECT_EQ(date_of(pers[0]), "9/4/2030");
}

// A press outside an open field ends it and then acts on what it was made on.
TEST_F(ReminderEditor, APressThatEndsAFieldActsWhereItWasMade) {
  th::Events s;
  tap(s, E.text());
  // No Return follows, so the text field is still open when the next tap comes.
  s.keys("gift");
  tap(s, E.fixed_row());   // ends the text and ticks the fixed date
  tap(s, E.day_box());
  // The day box holds the two digits of 15, taken away before the 3 is typed.
  s.key(SDLK_DELETE).key(SDLK_DELETE).keys("3");
  tap(s, E.ok());   // ends the day and writes the reminder
  ASSERT_EQ(add(s), 1);
  EXPECT_EQ(utf8(pers[0].text), "gift");
  EXPECT_EQ(date_of(pers[0]), "3/6/2025");
  expect_put_back();
}

TEST_F(ReminderEditor, WithoutATickTheDayAndMonthBoxesAskForOne) {
  th::Events s;
  for (pt box : {E.day_box(), E.month_box()}) {
    tap(s, box);
    s.check([] {
      EXPECT_NE(mem_small, nullptr) << "the tooltip";
      // A press here must not open the feast list either, because the movable row is not ticked.
      EXPECT_EQ(list_window_now, nullptr);
    });
    // A blank part of the window: leaving the box has to take the tooltip away, also before the
    // next box is tried.
    s.move(E.X + 300, E.Y + 400);
    s.check([] { EXPECT_EQ(mem_small, nullptr); });
  }
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(add(s), 0);
  expect_put_back();
}

/*=== movable feasts ===*/

TEST_F(ReminderEditor, AMovableFeastIsChosenForTheYearAndFollowsIt) {
  // The feast list puts its own title in Header while it is open, so a value set beforehand shows
  // whether it is given back.
  Header = "the caller's";
  th::Events s;
  type_text(s, E, "feast");
  tap(s, E.movable_row());
  // With the movable row ticked, a press on the day box opens the feast list in place of a number
  // field.
  tap(s, E.day_box());
  s.check([] {
    ASSERT_NE(list_window_now, nullptr) << "the movable-feast list";
    EXPECT_STREQ(Header, "Γραμματοσειρά Κινητών Εορτών");
    EXPECT_EQ(list_window_now->count(), 44);
  });
  click_list_row(s, 41);
  s.check([] {
    EXPECT_EQ(list_window_now, nullptr);
    EXPECT_STREQ(Header, "the caller's");
  });
  tap(s, E.ok());
  ASSERT_EQ(add(s, 0, 15, 6, 2000), 1);
  EXPECT_EQ(pers[0].reminder_kind, 1);
  EXPECT_EQ(pers[0].movable_row, 41);
  EXPECT_EQ(date_of(pers[0]), "2/5/2000") << "Easter 30 April: two days after";
  EXPECT_EQ(mystrcmp(pers[0].feast_name, keort[41]), 0);

  // The caller counts a new record, and here the test is the caller; without this the edit below
  // would be refused as not in use.
  ar_per = 1;
  th::Events year;
  retype(year, E.year_box(), 4, "2025");
  tap(year, E.ok());
  ASSERT_EQ(edit(year, 0), 1);
  // The same feast is two days after Easter in 2000 and five days after it in 2025, so its date
  // has to be worked out again for the new year and cannot be moved along with Easter.
  EXPECT_EQ(date_of(pers[0]), "25/4/2025") << "Easter 20 April: 25 April";
  EXPECT_EQ(pers[0].movable_row, 41);
  // The std::string makes this a comparison of the characters; two char pointers would be compared
  // by address.
  EXPECT_EQ(Header, std::string("the caller's"));
  expect_put_back();
}

TEST_F(ReminderEditor, TheFamilyDaysFromTheMonthBox) {
  struct Case {
    int choice, kind;
    const mytext *name;
    // In 2025 Father's Day, the third Sunday of June, falls on the 15th, which is also the panel
    // date. For that row the date alone proves little, and the kind and the name show that the
    // choice was taken.
    const char *date;
  } cases[] = {{mothers_day_choice, 2, mother, "11/5/2025"}, {fathers_day_choice, 3, father, "15/6/2025"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    // A null Header must come back as null, the counterpart of the caller's text in the test
    // before.
    Header = nullptr;
    th::Events s;
    type_text(s, E, "family");
    tap(s, E.movable_row());
    tap(s, E.month_box());
    s.check([] { EXPECT_STREQ(Header, "Γραμματοσειρά Κινητών Εορτών"); });
    click_list_row(s, c.choice);
    s.move(E.movable_row().x, E.movable_row().y);
    s.check([] { EXPECT_NE(mem_small, nullptr) << "the feast's name over the movable row"; });
    tap(s, E.ok());
    ASSERT_EQ(add(s), 1);
    EXPECT_EQ(pers[0].reminder_kind, c.kind);
    EXPECT_EQ(pers[0].movable_row, 0);
    EXPECT_EQ(date_of(pers[0]), c.date);
    EXPECT_EQ(mystrcmp(pers[0].feast_name, c.name), 0);
    EXPECT_EQ(Header, nullptr);
  }
  expect_put_back();
}

TEST_F(ReminderEditor, ThePickersDateMakesAFixedReminder) {
  picker_now = 0;
  struct tm t {};
  t.tm_year = 2031 - 1900, t.tm_mon = 8, t.tm_mday = 9, t.tm_hour = 12, t.tm_isdst = -1;
  // 9 September 2031 is far from the panel's 15 June 2025, so it can reach the record through the
  // picker alone.
  picker_now = mktime(&t);
  // Centred like the editor: (1279 - 307) / 2 = 486 and (759 - 365) / 2 = 197.
  const int PX = (SCREEN_W - 1 - 307) / 2, PY = (SCREEN_H - 1 - 365) / 2;   // the picker's first place
  th::Events s;
  type_text(s, E, "picked");
  tap(s, E.movable_row());
  tap(s, E.day_box());
  // A feast is chosen first so that the picker has something to replace: afterwards the kind, the
  // row and the feast name must all be cleared.
  click_list_row(s, 10);
  tap(s, E.picker());
  s.move(PX + 273, PY + 340).click(PX + 273, PY + 340);   // the picker's OK on its today
  tap(s, E.ok());
  ASSERT_EQ(add(s), 1);
  EXPECT_EQ(pers[0].reminder_kind, 0);
  EXPECT_EQ(pers[0].movable_row, 0);
  EXPECT_EQ(pers[0].feast_name[0], MY_END);
  EXPECT_EQ(date_of(pers[0]), "9/9/2031");
  expect_put_back();
}

/*=== the pointer ===*/

TEST_F(ReminderEditor, APressFarFromThePointerActsOnNothingAndKeysStillWork) {
  th::Events s;
  type_text(s, E, "text");
  tap(s, E.fixed_row());
  // The click carries its own place, 100 pixels left of the pointer. Neither the hovered OK nor
  // the spot pressed may act.
  s.move(E.ok().x, E.ok().y).click(E.ok().x - 100, E.ok().y);   // OK hovered, the press far away
  s.move(E.exit().x, E.exit().y).click(E.exit().x, E.exit().y - 60);
  // SetUp zeroed the record, so a first year of 0 means that nothing was written.
  s.check([] { EXPECT_EQ(pers[0].first_year, 0) << "nothing committed"; });
  s.key(SDLK_RETURN);
  ASSERT_EQ(add(s), 1) << "Return after the ignored presses";
  EXPECT_EQ(date_of(pers[0]), "15/6/2025");
}

TEST_F(ReminderEditor, HoverLooksAndTooltips) {
  // The mask leaves the colour bits alone, the form in which at() gives a pixel.
  const uint32_t blue = bgi_argb(BLUE) & th::RGB_MASK, green = bgi_argb(GREEN) & th::RGB_MASK;
  th::Events s;
  s.move(E.fixed_row().x, E.fixed_row().y);
  s.check([&] {
    EXPECT_EQ(at(E.X + 14, E.T() + 40), blue) << "the row's frame";
    EXPECT_EQ(bgi_current_cursor(), CURSOR_HAND);
  });
  // From here on a move checks two things: the control now under the pointer lights up, and the
  // one just left goes back to its look at rest.
  s.move(E.notice().x, E.notice().y);
  s.check([&] {
    EXPECT_EQ(at(E.X + 14, E.T() + 40), rgb(159, 155, 116)) << "the row at rest";
    EXPECT_EQ(at(E.X + 725, E.T() + 245), rgb(168, 224, 0));
  });
  s.move(E.text().x, E.text().y);
  s.check([&] {
    EXPECT_EQ(at(E.X + 725, E.T() + 245), rgb(160, 160, 0));
    EXPECT_EQ(at(E.text().x, E.Y + 45), blue);
  });
  s.move(E.move().x, E.move().y);
  s.check([&] {
    EXPECT_EQ(at(E.text().x, E.Y + 45), green);
    EXPECT_NE(mem_small, nullptr);
  });
  s.move(E.picker().x, E.picker().y);
  s.check([&] { EXPECT_NE(mem_small, nullptr); });
  s.move(E.X + 300, E.Y + 400);
  s.check([&] {
    EXPECT_EQ(mem_small, nullptr);
    EXPECT_EQ(bgi_current_cursor(), CURSOR_ARROW);
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(add(s), 0);
  expect_put_back();
}

TEST_F(ReminderEditor, TheWindowMovesAndOpensWhereItWasLeft) {
  th::Events s;
  const pt m = E.move();
  // A press and release on the move icon picks the window up, it follows the pointer, and the
  // second click puts it down.
  s.move(m.x, m.y).press(m.x, m.y).release(m.x, m.y).move(m.x + 60, m.y + 40).click(m.x + 60, m.y + 40);
  // The corner lands on the pointer and not 60 and 40 from its old place: the icon point is (158,
  // 187), so the corner goes from (140, 170) to (218, 227).
  const editor_places moved(m.x + 60, m.y + 40);   // the corner follows the pointer
  s.check([&] { EXPECT_EQ(at(moved.X, moved.Y + 100), rgb(255, 0, 0)) << "the red border at the new place"; });
  type_text(s, moved, "moved");
  tap(s, moved.fixed_row());
  tap(s, moved.ok());
  ASSERT_EQ(add(s), 1);
  EXPECT_EQ(utf8(pers[0].text), "moved");
  // The place is kept in statics between calls, which is what the second opening below relies on.
  // The fixture clears them before the next test.
  EXPECT_EQ(pers_inp_statics.xt, moved.X);
  EXPECT_EQ(pers_inp_statics.yt, moved.Y);
  expect_put_back();
  th::Events again;
  again.check([&] { EXPECT_EQ(at(moved.X, moved.Y + 100), rgb(255, 0, 0)); });
  again.key(SDLK_ESCAPE);
  EXPECT_EQ(add(again), 0);
}

TEST_F(ReminderEditor, TheTextBoxNeverPassesTheWindowsEdge) {
  const int16_t kept = myfont_wid[4];
  // The window is 1,000 pixels wide, so a box sized from this letter alone would run far past it.
  myfont_wid[4] = 40;   // 52.5 of these would be 2,100 pixels
  th::Events s;
  s.check([] {
    const uint32_t green = bgi_argb(GREEN) & th::RGB_MASK;
    // Points 8 pixels inside either edge: the box's frame must stand there on both sides, next to
    // an unbroken border.
    EXPECT_EQ(at(E.X + 8, E.Y + 60), green) << "the frame inside the border";
    EXPECT_EQ(at(E.X2 - 8, E.Y + 60), green);
    EXPECT_EQ(at(E.X + 6, E.Y + 60), rgb(255, 255, 0)) << "the border's inner line";
  });
  s.key(SDLK_ESCAPE);
  EXPECT_EQ(add(s), 0);
  // The width table is shared with the tests that follow. The checks above are EXPECTs, so a
  // failed one still gets here.
  myfont_wid[4] = kept;
  expect_put_back();
}

/*=== failures ===*/

TEST_F(ReminderEditor, NoMemoryForTheScreenSave) {
  // Makes the first block allocation fail, the one for saving the screen under the window.
  block_alloc_fail_at = 1;
  th::Events none;
  EXPECT_EQ(add(none), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].number, in_user_language(msg::no_memory));
  // The failure comes before any drawing, so there is nothing to put back.
  EXPECT_EQ(th::snapshot(), before);
}

TEST_F(ReminderEditor, AMissingIconClosesTheWindow) {
  // A program folder whose ICD/ lacks the exit icon.
  const fs::path folder = home / "program";
  fs::create_directories(folder / "ICD");
  // Links to the real icons, so that the missing one is the only difference from a complete
  // folder.
  for (const auto &f : fs::directory_iterator(th::build_path("ICD")))
    if (f.path().filename() != "go_40.ico") fs::create_symlink(f.path(), folder / "ICD" / f.path().filename());
  // The path ends in a slash, as the expected message text shows: the icon's name is added
  // straight after it.
  snprintf(path_name, sizeof path_name, "%s/", folder.c_str());
  th::Events none;
  EXPECT_EQ(add(none), 0);
  // The loader reports first and the editor after it, so the order of the two is part of the
  // check.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].number, in_user_language(msg::file_failed)) << "the loader's message with the path";
  EXPECT_EQ(messages[1].number, in_user_language(msg::no_memory));
  EXPECT_EQ(messages[1].text1, (folder / "ICD/go_40.ico").string());
  expect_put_back();
}

}   // namespace

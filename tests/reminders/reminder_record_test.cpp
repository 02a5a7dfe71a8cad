// The reminder editor's movable dates against the main window's for the
// same year and against the rules stated once more with the standard
// library's calendar, the family days at the ends of their ranges, and what
// a choice of the movable-feast list or a fixed date makes of a reminder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include "engine/engine.h"
#include "engine/tables_fixture.h"
#include "model/model.h"
#include "reminders/reminders.h"
#include "support/harness.h"
#include "support/program_data.h"

namespace {

namespace ch = std::chrono;

// Gives "day/month" without leading zeros, so 1 May reads "1/5" and a failed comparison prints a
// readable date instead of a packed number.
std::string text(day_month d) { return std::to_string(dm_day(d)) + "/" + std::to_string(dm_month(d)); }
// Drops the year, since day_month has no place for one; both sides of a comparison must therefore
// already be of the same year.
day_month dm_of(ch::year_month_day d) {
  return make_day_month(static_cast<unsigned>(d.day()), static_cast<unsigned>(d.month()));
}

class ReminderYear : public fx::RealTablesTest {};

/*=== the editor's year ===*/

TEST_F(ReminderYear, TheEditorsDatesAreTheMainWindowsForTheSameYear) {
  // Four of these years have row 38 one day after Easter and row 41 two days after. In 2025, with
  // Easter on 20 April, they are 23 and 25 April instead, three and five days after it, so both
  // outcomes of the rule are covered.
  struct {
    int year;
    const char *row38, *row41;
  } cases[] = {
      {2000, "1/5", "2/5"},   // Easter 30 April
      {2024, "6/5", "7/5"},   // Easter 5 May, a leap year
      {2025, "23/4", "25/4"},   // Easter 20 April
      {2035, "30/4", "1/5"},   // Easter 29 April
      {2500, "26/4", "27/4"},   // Easter 25 April
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.year);
    const uint16_t y = static_cast<uint16_t>(c.year);
    // An impossible result for this row, put in before both calculations and again for each year,
    // so that a write to row 42 by either of them shows up below.
    k1see[42] = make_day_month(9, 9);
    compute_k1see(y);
    // compute_k1see leaves its results in the globals k1see, mo1_dm and fa1_dm, while movable_year
    // returns its own set, so the two can be compared side by side.
    const movable_dates shown = movable_year(y);
    for (int row = 0; row < computed_feasts; row++) EXPECT_EQ(text(k1see[row]), text(shown.feast[row])) << row;
    EXPECT_EQ(text(mo1_dm), text(shown.mother));
    EXPECT_EQ(text(fa1_dm), text(shown.father));
    EXPECT_EQ(text(k1see[42]), "9/9") << "row 42 is not the editor's";
    EXPECT_EQ(text(k1see[38]), c.row38);
    EXPECT_EQ(text(k1see[41]), c.row41);

    // Rows 0..37 are Easter moved by their loaded distance, 29 February
    // counted in a leap year.
    const day_month e = orthodox_easter(y);
    // Counting in sys_days lets the distances below cross month ends: 30 April plus 1 gives 1 May.
    const ch::sys_days easter{ch::year{c.year} / static_cast<int>(dm_month(e)) / static_cast<int>(dm_day(e))};
    for (int row = 0; row < easter_feasts; row++)
      EXPECT_EQ(text(k1see[row]), text(dm_of(ch::year_month_day{easter + ch::days{an_pasx[row]}}))) << row;
  }
}

TEST_F(ReminderYear, MothersAndFathersDayOverTheWholeRangeAndAtItsEnds) {
  bool mother_8 = false, mother_14 = false, father_15 = false, father_21 = false;
  for (int y = 2000; y <= 2500; y++) {
    compute_k1see(static_cast<uint16_t>(y));
    // The second Sunday of May can fall on the 8th to the 14th, the third of June on the 15th to
    // the 21st.
    const day_month mother = dm_of(ch::year_month_day{ch::sys_days{ch::year{y} / ch::May / ch::Sunday[2]}});
    const day_month father = dm_of(ch::year_month_day{ch::sys_days{ch::year{y} / ch::June / ch::Sunday[3]}});
    // ASSERT stops at the first wrong year, where EXPECT could report hundreds.
    ASSERT_EQ(text(mo1_dm), text(mother)) << y;
    ASSERT_EQ(text(fa1_dm), text(father)) << y;
    mother_8 |= dm_day(mo1_dm) == 8, mother_14 |= dm_day(mo1_dm) == 14;
    father_15 |= dm_day(fa1_dm) == 15, father_21 |= dm_day(fa1_dm) == 21;
  }
  EXPECT_TRUE(mother_8 && mother_14 && father_15 && father_21) << "both ends of both ranges occur";
  // The first Sunday is the 1st, so the second is 1 + 7 = 8.
  compute_k1see(2005);   // 1 May a Sunday
  EXPECT_EQ(text(mo1_dm), "8/5");
  // The first Sunday is the 7th, so the second is 7 + 7 = 14.
  compute_k1see(2000);   // 1 May a Monday
  EXPECT_EQ(text(mo1_dm), "14/5");
  // The third Sunday is 1 + 14 = 15 here, and 7 + 14 = 21 in 2009.
  compute_k1see(2003);   // 1 June a Sunday
  EXPECT_EQ(text(fa1_dm), "15/6");
  compute_k1see(2009);   // 1 June a Monday
  EXPECT_EQ(text(fa1_dm), "21/6");
}

/*=== what a choice makes of a reminder ===*/

reminder_record filled_record() {
  reminder_record r;
  // The fill must come before the fields are set, or it would wipe them. It gives every other byte
  // a known value, so a stray write can be seen.
  memset(&r, 0x5A, sizeof r);
  normtext_tomy("Να πάρω τηλέφωνο", r.text);
  r.first_year = 2030;
  r.notice_days = 3;
  return r;
}

TEST_F(ReminderYear, AFeastChoiceBecomesAMovableReminder) {
  // Has to run before the table below, which copies the dates out of the globals when it is built.
  compute_k1see(2024);
  struct {
    int choice;
    int16_t kind, row;
    const mytext *name;
    day_month date;
  } cases[] = {
      {0, movable_feast_reminder, 0, keort[0], k1see[0]},
      {17, movable_feast_reminder, 17, keort[17], k1see[17]},
      {41, movable_feast_reminder, 41, keort[41], k1see[41]},
      {mothers_day_choice, mothers_day_reminder, 0, mother, mo1_dm},
      {fathers_day_choice, fathers_day_reminder, 0, father, fa1_dm},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.choice);
    reminder_record r = filled_record();
    const reminder_record before = r;
    ASSERT_TRUE(reminder_take_feast_choice(r, c.choice));
    EXPECT_EQ(r.reminder_kind, c.kind);
    EXPECT_EQ(r.movable_row, c.row);
    EXPECT_EQ(mystrcmp(r.feast_name, c.name), 0);
    EXPECT_EQ(text(r.date), text(c.date));
    EXPECT_EQ(memcmp(r.text, before.text, sizeof r.text), 0) << "the text stays";
    EXPECT_EQ(r.first_year, 2030);
    EXPECT_EQ(r.notice_days, 3);
  }
  // The loop compares with the same globals the choice reads, so these two fixed dates tie them to
  // the calendar: Easter 5 May plus 2, and the second Sunday after a 1 May that is a Wednesday.
  EXPECT_EQ(text(k1see[41]), "7/5");
  EXPECT_EQ(text(mo1_dm), "12/5");

  for (int choice : {-2, -1, 44}) {
    reminder_record r = filled_record();
    const reminder_record before = r;
    EXPECT_FALSE(reminder_take_feast_choice(r, choice)) << choice;
    EXPECT_EQ(memcmp(&r, &before, sizeof r), 0) << "a list closed without a choice changes nothing";
  }
}

TEST_F(ReminderYear, AFeastNameOf69GlyphsFillsItsFieldAndAFixedDateClearsIt) {
  mytext saved[feast_row_bytes];
  // The row belongs to the table the other tests read too, so it is kept here and put back after
  // the choice.
  memcpy(saved, keort[5], sizeof saved);
  memset(keort[5], MY_DIGIT0 + 7, 69);
  keort[5][69] = MY_END;
  reminder_record r = filled_record();
  ASSERT_TRUE(reminder_take_feast_choice(r, 5));
  EXPECT_EQ(mylen(r.feast_name), 69);
  EXPECT_EQ(r.feast_name[69], MY_END);
  memcpy(keort[5], saved, sizeof saved);

  // Works on the record that has just become a feast reminder, so there is a row and a full name
  // to clear. 29 February is stored as given although first_year, 2030, is no leap year.
  reminder_take_fixed_date(r, make_day_month(29, 2));
  EXPECT_EQ(r.reminder_kind, fixed_date_reminder);
  EXPECT_EQ(r.movable_row, 0);
  EXPECT_EQ(r.feast_name[0], MY_END);
  EXPECT_EQ(text(r.date), "29/2");
  EXPECT_EQ(r.first_year, 2030);
}

}   // namespace

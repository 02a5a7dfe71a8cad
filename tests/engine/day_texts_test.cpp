// The day panel's texts on a small calendar: what a day gathers and in what
// order, the names of its feasts, the reminders with their warnings and
// markers, records from a damaged file, and texts too long for their buffer;
// and on the real tables, Bright Tuesday, Mid-Pentecost and the feasts of
// 29 February.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include "engine/engine.h"
#include "engine/tables_fixture.h"
#include "model/colours.h"
#include "model/program.h"

namespace {

using fx::TablesTest;

constexpr day_month dm(int d, int m) { return make_day_month(d, m); }

std::unique_ptr<calendar_state> state_for(int y, int m, int d) {
  auto st = std::make_unique<calendar_state>();
  st->sel = select_date(y, m, d);
  return st;
}

// The year work for the state's date, as the main window's first loop pass runs it.
void year_work(calendar_state &st) { ASSERT_EQ(calendar_refresh(st, false), loop_work::year_work); }

void select(calendar_state &st, int d) { st.sel = select_date(st.sel.sel_year, st.sel.sel_month, d); }

/*=== what a day gathers ===*/
class DayTextsTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    fx::fixed_feast(10, dm(15, 8), "Κοίμηση της Θεοτόκου");
    fx::fixed_feast(11, dm(15, 8), "Αγίου Ταρσίου");
    fx::fixed_feast(12, dm(16, 8), "Αγίου Διομήδους");
    fx::fixed_feast(20, dm(15, 8), "Misplaced row");   // after the run: never reached
    fx::fixed_feast(650, dm(15, 8), "Extra row");
    fx::fixed_name(0, 10, "Μαρία");
    fx::fixed_name(1, 10, "Παναγιώτης");
    fx::fixed_name(2, 650, "Ταρσώ");
    fx::fixed_name(3, 10, "Δέσποινα");   // not next to its feast's run
    fx::movable_name(0, 5, "Σωτήρης");
    fx::world_day(3, dm(15, 8), "Παγκόσμια Ημέρα Δοκιμής");
    an_pasx[5] = 0;
  }
  // The movable rows as the year work leaves them, then row 5 and row 42 moved onto 15 August.
  void movable_rows_on_the_day() {
    fx::movable_feast(5, dm(15, 8), "Κινητή εορτή");
    fx::movable_feast(42, dm(15, 8), "Σταθερή κινητή");
  }
};

TEST_F(DayTextsTest, AFullDayInPanelOrder) {
  auto st = state_for(2024, 8, 15);
  fx::reminder(0, 0, dm(15, 8), 2020, 0, "Γενέθλια Νίκου");
  fx::reminder(0, 0, dm(17, 8), 2020, 3, "Επέτειος γάμου");
  fx::reminder(0, 0, dm(15, 8), 2020, 0, "Ονομαστική γιορτή");
  fx::reminder(1, 5, 0x0101, 2025, 0, "Από του χρόνου");
  year_work(*st);
  movable_rows_on_the_day();
  build_day_texts(*st);

  EXPECT_EQ(fx::utf8(st->egiortes),
            "- Κοίμηση της Θεοτόκου\n"
            "- Αγίου Ταρσίου\n"
            "- Extra row\n"
            "~ Κινητή εορτή\n"
            "- Σταθερή κινητή\n"
            "* Παγκόσμια Ημέρα Δοκιμής\n"
            "\n- ΠΡΟΣΩΠΙΚΕΣ ΕΤΗΣΙΕΣ/ΠΑΓΙΕΣ ΥΠΟΜΝΗΣΕΙΣ\n"
            ">> Γενέθλια Νίκου\n"
            ">> Ονομαστική γιορτή\n"
            "\n- Προειδοποιήσεις\n"
            "Μεθεπόμενη ημέρα :  Επέτειος γάμου");
  EXPECT_EQ(fx::utf8(st->enames), "Μαρία, Παναγιώτης\nΤαρσώ\nΣωτήρης");
  ASSERT_EQ(st->hits, 5);
  const search_hit expected[] = {{0, 10}, {0, 11}, {0, 650}, {1, 5}, {1, 42}};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(vrika[i].side, expected[i].side) << i;
    EXPECT_EQ(vrika[i].row, expected[i].row) << i;
  }
  EXPECT_TRUE(st->reminder_lines);
  EXPECT_TRUE(st->warning_lines);
  EXPECT_TRUE(st->panels_hold_text);
}

TEST_F(DayTextsTest, EmptyDaysAndWorldDaysBefore2017) {
  auto st = state_for(2024, 8, 14);
  year_work(*st);
  EXPECT_EQ(st->egiortes[0], MY_END);
  EXPECT_EQ(st->enames[0], MY_END);
  EXPECT_FALSE(st->panels_hold_text || st->reminder_lines || st->warning_lines);
  EXPECT_EQ(st->hits, 0);

  // A feast without names leaves the names panel empty.
  select(*st, 16);
  EXPECT_EQ(calendar_refresh(*st, false), loop_work::day_work);
  EXPECT_EQ(fx::utf8(st->egiortes), "- Αγίου Διομήδους");
  EXPECT_EQ(st->enames[0], MY_END);

  // World days stay hidden from 2000 to 2016, by a change of year or of day.
  for (int y : {2016, 2000}) {
    auto early = state_for(y, 8, 14);
    year_work(*early);
    select(*early, 15);
    calendar_refresh(*early, false);
    EXPECT_EQ(fx::utf8(early->egiortes).find("Δοκιμής"), std::string::npos) << y;
  }
}

TEST_F(DayTextsTest, FamilyDaysCarryTheirCaptions) {
  auto st = state_for(2024, 5, 12);   // Mother's Day 2024
  year_work(*st);
  EXPECT_EQ(fx::utf8(st->egiortes), "Ημέρα της Μητέρας");
  st->sel = select_date(2024, 6, 16);   // Father's Day 2024
  calendar_refresh(*st, false);
  EXPECT_EQ(fx::utf8(st->egiortes), "Ημέρα του Πατέρα");
}

/*=== the loop top ===*/
TEST_F(DayTextsTest, YearWorkDayWorkAndTheYearsBefore2000) {
  auto st = state_for(2024, 8, 15);
  EXPECT_EQ(calendar_refresh(*st, false), loop_work::year_work);
  EXPECT_EQ(calendar_refresh(*st, false), loop_work::none);
  EXPECT_EQ(calendar_refresh(*st, true), loop_work::year_work) << "a refresh asks for the year work";
  select(*st, 16);
  EXPECT_EQ(calendar_refresh(*st, false), loop_work::day_work);
  EXPECT_EQ(st->gday, 16);
  EXPECT_NE(st->sky.moonNum, -1);

  fx::reminder(0, 0, dm(18, 8), 2020, 2, "Προειδοποίηση");
  calendar_refresh(*st, true);
  EXPECT_TRUE(st->warning_lines);
  st->sel = select_date(1999, 8, 16);
  EXPECT_EQ(calendar_refresh(*st, false), loop_work::cleared);
  EXPECT_EQ(st->egiortes[0], MY_END);
  EXPECT_EQ(st->enames[0], MY_END);
  EXPECT_FALSE(st->warning_lines || st->reminder_lines || st->panels_hold_text);
  st->sel = select_date(1999, 9, 2);
  EXPECT_EQ(calendar_refresh(*st, false), loop_work::none) << "no day work before 2000";
  EXPECT_EQ(st->gmonth, 8);
  EXPECT_EQ(st->gday, 16);
}

/*=== reminders: dates, warnings, markers ===*/
TEST_F(DayTextsTest, WarningsCrossIntoTheYearBeforeAndKeepTheirRules) {
  auto st = state_for(2024, 1, 10);
  fx::reminder(0, 0, dm(3, 1), 2020, 3, "Τρίτη Ιανουαρίου");   // 0
  fx::reminder(0, 0, dm(29, 2), 2020, 3, "Δίσεκτη");   // 1
  fx::reminder(0, 0, dm(2, 1), 2025, 5, "Του χρόνου");   // 2: first year next year
  fx::reminder(0, 0, dm(2, 3), 2025, 5, "Μάρτιος του χρόνου");   // 3
  fx::reminder(2, 0, 0x0101, 2020, 1, "Μητέρα");   // 4: Mother's Day, 12 May 2024
  st->sel = select_date(2023, 1, 10);
  year_work(*st);
  // A common year keeps 29 February on the 28th: the reminder, its
  // warnings and its marker with it.
  EXPECT_EQ(pers1[1], dm(28, 2));
  const day_month common[7] = {dm(27, 2), dm(26, 2), dm(25, 2), 0, 0, 0, 0};
  for (int k = 0; k < 7; k++) EXPECT_EQ(st->pers_aldate[1][k], common[k]) << k;
  EXPECT_EQ(st->only[2][28], 1);
  EXPECT_EQ(st->only[2][29], 0);

  st->sel = select_date(2024, 1, 10);
  year_work(*st);
  const day_month jan3[7] = {dm(2, 1), dm(1, 1), dm(31, 12), 0, 0, 0, 0};
  const day_month next_year[7] = {0, dm(31, 12), dm(30, 12), dm(29, 12), dm(28, 12), 0, 0};
  const day_month leap[7] = {dm(28, 2), dm(27, 2), dm(26, 2), 0, 0, 0, 0};
  for (int k = 0; k < 7; k++) {
    EXPECT_EQ(st->pers_aldate[0][k], jan3[k]) << k;
    EXPECT_EQ(st->pers_aldate[1][k], leap[k]) << k;
    EXPECT_EQ(st->pers_aldate[2][k], next_year[k]) << k;
    EXPECT_EQ(st->pers_aldate[3][k], 0) << k;
  }
  EXPECT_EQ(pers1[1], dm(29, 2));
  EXPECT_EQ(st->only[2][29], 1);
  EXPECT_EQ(st->only[2][28], 0);
  EXPECT_EQ(pers1[4], dm(12, 5));
  EXPECT_EQ(st->pers_aldate[4][0], dm(11, 5));
  EXPECT_EQ(st->only[1][3], 1);
  EXPECT_EQ(st->only[1][2], 0) << "no marker for a reminder that starts next year";
  EXPECT_EQ(st->only[5][12], 1);

  st->sel = select_date(2024, 12, 31);
  calendar_refresh(*st, false);
  EXPECT_EQ(fx::utf8(st->egiortes),
            "\n- Προειδοποιήσεις\n"
            "Σε 3 ημέρες :  Τρίτη Ιανουαρίου\n"
            "Μεθεπόμενη ημέρα :  Του χρόνου");
}

// The Church keeps the feasts of 29 February on the 28th in a common year:
// the 28th shows them after its own, with their names and a reminder of the
// 29th; a leap year shows each day's own.
TEST_F(DayTextsTest, TheFeastsOf29FebruaryAreKeptOnThe28thInACommonYear) {
  fx::fixed_feast(40, dm(28, 2), "Οσίου Βασιλείου");
  fx::fixed_feast(41, dm(29, 2), "Οσίου Κασσιανού");
  fx::fixed_feast(42, dm(1, 3), "Αγίας Ευδοκίας");
  fx::fixed_feast(660, dm(29, 2), "Extra row of the 29th");
  fx::fixed_name(10, 40, "Βασίλειος");
  fx::fixed_name(11, 41, "Κασσιανός");
  fx::fixed_name(12, 41, "Κασσία");
  fx::reminder(0, 0, dm(29, 2), 2020, 0, "Δίσεκτη");
  fx::text(pagk[spanies], world_day_bytes, "Ημέρα Σπάνιων Παθήσεων");   // the last day of February
  const char *last_day = "* Ημέρα Σπάνιων Παθήσεων\n";
  const char *reminder_lines = "\n- ΠΡΟΣΩΠΙΚΕΣ ΕΤΗΣΙΕΣ/ΠΑΓΙΕΣ ΥΠΟΜΝΗΣΕΙΣ\n>> Δίσεκτη";
  struct day_case {
    int year, day, month;
    std::string feasts, names;
  } cases[] = {
      {2025, 28, 2,
       std::string("- Οσίου Βασιλείου\n- Οσίου Κασσιανού\n- Extra row of the 29th\n") + last_day + reminder_lines,
       "Βασίλειος\nΚασσιανός, Κασσία"},
      {2025, 1, 3, "- Αγίας Ευδοκίας", ""},
      {2024, 28, 2, "- Οσίου Βασιλείου", "Βασίλειος"},
      {2024, 29, 2, std::string("- Οσίου Κασσιανού\n- Extra row of the 29th\n") + last_day + reminder_lines,
       "Κασσιανός, Κασσία"},
  };
  for (const day_case &c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.month) + "/" + std::to_string(c.year));
    auto st = state_for(c.year, c.month, c.day);
    year_work(*st);
    EXPECT_EQ(fx::utf8(st->egiortes), c.feasts);
    EXPECT_EQ(fx::utf8(st->enames), c.names);
  }
}

// Records come from the user's file: one out of range in any field is
// skipped everywhere and never indexes a table.
TEST_F(DayTextsTest, RecordsOutOfRangeAreSkipped) {
  auto st = state_for(2024, 8, 15);
  const reminder_record good = fx::reminder(0, 0, dm(15, 8), 2020, 1, "Σωστή");
  struct {
    const char *what;
    void (*spoil)(reminder_record &);
  } faults[] = {
      {"kind", [](reminder_record &r) { r.reminder_kind = 9; }},
      {"negative kind", [](reminder_record &r) { r.reminder_kind = -1; }},
      {"feast row",
       [](reminder_record &r) {
         r.reminder_kind = 1;
         r.movable_row = 30000;
       }},
      {"negative feast row",
       [](reminder_record &r) {
         r.reminder_kind = 1;
         r.movable_row = -4;
       }},
      {"notice", [](reminder_record &r) { r.notice_days = 200; }},
      {"negative notice", [](reminder_record &r) { r.notice_days = -3; }},
      {"month", [](reminder_record &r) { r.date = make_day_month(15, 40); }},
      {"day", [](reminder_record &r) { r.date = make_day_month(200, 8); }},
      {"day of the month", [](reminder_record &r) { r.date = make_day_month(31, 9); }},
      {"first year", [](reminder_record &r) { r.first_year = 60000; }},
      {"text without end", [](reminder_record &r) { memset(r.text, 'x' - 'a' + 69, sizeof r.text); }},
  };
  for (auto f : faults) {
    reminder_record bad = good;
    f.spoil(bad);
    EXPECT_FALSE(reminder_usable(bad)) << f.what;
    pers[ar_per++] = bad;
  }
  year_work(*st);
  EXPECT_EQ(fx::utf8(st->egiortes),
            "- Κοίμηση της Θεοτόκου\n- Αγίου Ταρσίου\n- Extra row\n* Παγκόσμια Ημέρα Δοκιμής\n"
            "\n- ΠΡΟΣΩΠΙΚΕΣ ΕΤΗΣΙΕΣ/ΠΑΓΙΕΣ ΥΠΟΜΝΗΣΕΙΣ\n>> Σωστή");
  for (int i = 1; i < ar_per; i++) EXPECT_EQ(pers1[i], 0) << i;
}

/*=== bounded texts ===*/
TEST_F(DayTextsTest, SevenHundredThirtyRemindersEndWithALastLine) {
  auto st = state_for(2024, 3, 10);
  std::string longest(69, 'A');
  // Each record falls on the 12th and warns two days ahead: 730 warning
  // lines of 90 glyphs, more than the feasts panel holds.
  for (int i = 0; i < max_reminders; i++) fx::reminder(0, 0, dm(12, 3), 2020, 2, longest.c_str());
  year_work(*st);
  int len = 0;
  while (st->egiortes[len] != MY_END) ASSERT_LT(++len, egiortes_bytes);
  const std::string text = fx::utf8(st->egiortes);
  const std::string line = "Μεθεπόμενη ημέρα :  " + longest + "\n";
  EXPECT_EQ(text.rfind("\n...") + 4, text.size()) << "the text ends with a last \"...\" line";
  const std::string body = text.substr(0, text.size() - 3);
  const std::string head = "\n- Προειδοποιήσεις\n";
  ASSERT_EQ(body.compare(0, head.size(), head), 0);
  const size_t whole_lines = (body.size() - head.size()) / line.size();
  EXPECT_EQ((body.size() - head.size()) % line.size(), 0u) << "only whole lines before it";
  EXPECT_GT(whole_lines, 600u);
  EXPECT_LT(whole_lines, 730u);
  EXPECT_TRUE(st->warning_lines);
}

TEST_F(DayTextsTest, TheNamesPanelEndsTheSameWay) {
  auto st = state_for(2024, 8, 16);
  for (int r = 0; r < fixed_name_rows; r++) fx::fixed_name(r, 12, "Διομήδης Διομήδης12");
  year_work(*st);
  int len = 0;
  while (st->enames[len] != MY_END) ASSERT_LT(++len, enames_bytes);
  EXPECT_GT(len, enames_bytes - 30);
  const std::string text = fx::utf8(st->enames);
  const std::string name = "Διομήδης Διομήδης12";
  ASSERT_EQ(text.rfind("\n...") + 4, text.size()) << "the text ends with a last \"...\" line";
  // Whole names up to the cut, no separator left hanging.
  const std::string names = text.substr(0, text.size() - 4);
  EXPECT_EQ((names.size() + 2) % (name.size() + 2), 0u);
  EXPECT_EQ(names.compare(names.size() - name.size(), name.size(), name), 0);
}

/*=== the real tables ===*/
class RealDayTextsTest : public fx::RealTablesTest {
 protected:
  static void SetUpTestSuite() {
    RealTablesTest::SetUpTestSuite();
    ar_per = 0;
  }
  void TearDown() override { ar_per = 0; }
  // The names of the panel, one a line or after ", ".
  static std::vector<std::string> names_of(const calendar_state &st) {
    std::vector<std::string> out;
    std::string text = fx::utf8(st.enames) + "\n";
    for (size_t at = 0, end; (end = text.find_first_of(",\n", at)) != std::string::npos; at = end + 1) {
      while (at < end && text[at] == ' ') at++;
      out.push_back(text.substr(at, end - at));
    }
    return out;
  }
};

// Bright Tuesday has its feast and names (with St Mark moved to it when
// Easter is late, as in 2024), and 29 February is kept on the 28th in a
// common year only.
TEST_F(RealDayTextsTest, BrightTuesdayAndTheFeastsOf29February) {
  struct day_case {
    int year, month, day;
    std::vector<std::string> titles, names;   // words of the feasts panel, names of the names panel
    std::string absent;   // a name the day must not list
  } cases[] = {
      {2024, 5, 7, {"Λαμπροτρίτη", "Αγίου Μάρκου"}, {"Ραφαήλ", "Ειρήνη", "Μάρκος"}, ""},
      {2025, 4, 22, {"Λαμπροτρίτη"}, {"Ραφαήλ", "Νικόλαος"}, "Μάρκος"},
      {2025, 2, 28, {"Οσίου Κασσιανού"}, {"Κασσιανός", "Κύρα"}, ""},
      {2024, 2, 29, {"Οσίου Κασσιανού"}, {"Κασσιανός"}, "Κύρα"},
      {2024, 2, 28, {"Οσίων Μαρίνας και Κύρας"}, {"Κύρα"}, "Κασσιανός"},
  };
  for (const day_case &c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.month) + "/" + std::to_string(c.year));
    auto st = state_for(c.year, c.month, c.day);
    year_work(*st);
    const std::string feasts = fx::utf8(st->egiortes);
    for (const std::string &t : c.titles) EXPECT_NE(feasts.find(t), std::string::npos) << t << " in\n" << feasts;
    const std::vector<std::string> names = names_of(*st);
    for (const std::string &n : c.names) EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    if (!c.absent.empty()) {
      EXPECT_EQ(std::find(names.begin(), names.end(), c.absent), names.end()) << c.absent;
    }
  }
}

// Mid-Pentecost is back on Easter + 24, a Wednesday, in every year the
// panels show, and a reminder set on it shows there; the day before shows
// neither.
TEST_F(RealDayTextsTest, MidPentecostIsOnEasterPlus24InEveryYear) {
  namespace ch = std::chrono;
  ar_per = 1;
  pers[0] = {};
  pers[0].reminder_kind = movable_feast_reminder;
  pers[0].movable_row = 5;
  pers[0].date = make_day_month(1, 6);
  pers[0].first_year = 2000;
  normtext_tomy("Πανηγύρι", pers[0].text);
  normtext_tomy("Μεσοπεντηκοστή", pers[0].feast_name);
  for (int y = 2000; y <= 2500; y++) {
    const day_month easter = orthodox_easter(static_cast<uint16_t>(y));
    const ch::sys_days day =
        ch::sys_days{ch::year{y} / static_cast<int>(dm_month(easter)) / dm_day(easter)} + ch::days{24};
    const ch::year_month_day d{day};
    ASSERT_EQ(ch::weekday{day}, ch::Wednesday) << y;
    auto st = state_for(y, static_cast<int>(static_cast<unsigned>(d.month())),
                        static_cast<int>(static_cast<unsigned>(d.day())));
    year_work(*st);
    const std::string feasts = fx::utf8(st->egiortes);
    ASSERT_NE(feasts.find("~ Μεσοπεντηκοστή\n"), std::string::npos) << y << ":\n" << feasts;
    ASSERT_NE(feasts.find("Πανηγύρι"), std::string::npos) << y << ":\n" << feasts;
    if (d.day() == ch::day{1}) continue;
    select(*st, static_cast<int>(static_cast<unsigned>(d.day())) - 1);
    ASSERT_EQ(calendar_refresh(*st, false), loop_work::day_work);
    const std::string before = fx::utf8(st->egiortes);
    ASSERT_EQ(before.find("Μεσοπεντηκοστή"), std::string::npos) << y << ":\n" << before;
    ASSERT_EQ(before.find("Πανηγύρι"), std::string::npos) << y << ":\n" << before;
  }
}

}   // namespace

// The monthly report's text: a fixture month byte for byte against a
// reviewed copy, and the real tables' report of a month read back line by
// line for its structure and counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "engine/engine.h"
#include "engine/tables_fixture.h"
#include "model/colours.h"
#include "model/program.h"
#include "support/folders.h"
#include "support/harness.h"
#include "support/mytext.h"

namespace {

using fx::TablesTest;

constexpr day_month dm(int d, int m) { return make_day_month(d, m); }

using th::file_text;

// Text after the last newline is dropped, so "a\nb" yields only "a". Empty lines are kept as empty
// strings, which the line counts below rely on.
std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

/*=== a fixture month ===*/
class ReportTest : public TablesTest {
 protected:
  std::unique_ptr<calendar_state> st = std::make_unique<calendar_state>();
  void fixture_month() { fx::report_month_fixture(*st); }
};

TEST_F(ReportTest, AFixtureMonthByteForByte) {
  fixture_month();
  const std::string text = monthly_report_text(2023, 2, st->sel.month_days);
  const std::string expected = file_text(th::source_path(fx::report_month_expected));
  if (text != expected) {
    // The actual text is saved before the assertions, since a failed ASSERT leaves the test.
    // Binary mode keeps the newlines unchanged for a byte comparison, and if the file can't be
    // opened the test still reports the difference.
    FILE *f = fopen("report_february_2023.actual.txt", "wb");
    if (f) {
      fwrite(text.data(), 1, text.size(), f);
      fclose(f);
    }
  }
  // Without this, an empty reference and an empty report would count as equal.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(text, expected) << "the text as built is in report_february_2023.actual.txt";
}

TEST_F(ReportTest, FamilyDaysBefore2017UseTheWorldDayHeading) {
  // The row's text contains 2017 on purpose: the search for "2017" further down then proves that
  // the row stayed out of the 2010 report.
  fx::world_day(7, dm(9, 5), "Δεν εμφανίζεται πριν το 2017");
  st->sel = select_date(2010, 5, 1);
  // The refresh comes before the report so that the tables hold the dates of 2010, among them
  // Mother's Day on 9 May.
  calendar_refresh(*st, false);
  const std::string text = monthly_report_text(2010, 5, st->sel.month_days);
  EXPECT_NE(text.find("- Ημέρα Κυριακή , 9-Μάι.2010\n"), std::string::npos);
  EXPECT_NE(text.find("Δεν είναι καταχωρημένη καμμία εορτή!\n\n->  Παγκόσμιες-Διεθνείς και άλλες ημέρες :\n"
                      "Ημέρα της Μητέρας\n"),
            std::string::npos);
  EXPECT_EQ(text.find("2017"), std::string::npos);
  // Three heading lines, 31 days of six lines (day, stars, sun, moon, the no-feast line, a blank),
  // three more for 9 May (blank, heading, text) and the closing line make 193.
  EXPECT_EQ(lines_of(text).size(), 3u + 31 * 6 + 3 + 1)
      << "six lines a day without feasts or names, three for the family day";
}

/*=== the real tables ===*/
class RealReportTest : public fx::RealTablesTest {
 protected:
  static void SetUpTestSuite() {
    // This function hides the base one of the same name, so the base must be called by hand or the
    // real tables would not be set up.
    RealTablesTest::SetUpTestSuite();
    ar_per = 0;
  }
};

TEST_F(RealReportTest, AugustOfTheRealTablesLineByLine) {
  auto st = std::make_unique<calendar_state>();
  st->sel = select_date(2024, 8, 1);
  calendar_refresh(*st, false);
  const std::string text = monthly_report_text(2024, 8, st->sel.month_days);
  const std::vector<std::string> lines = lines_of(text);
  ASSERT_GT(lines.size(), 31u * 6);
  EXPECT_EQ(lines[0], ">> Kalvento v.2.2 - Μ Η Ν Ι Α Ι Α    Α Ν Α Φ Ο Ρ Α   Αύγ. / 2024");
  EXPECT_EQ(lines[1], std::string(64, '-'));
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines.back(), "- Τέλος Αναφοράς για το Mήνα Αύγ. του έτους 2024 -");
  EXPECT_EQ(text.back(), '\n');

  // Per day: the day line and its stars, the sun, the moon, then the feasts
  // of that date in the tables, one line each, whole.
  size_t i = 3;
  // Only the first weekday is looked up; the rest follow by next_weekday, which also checks that
  // the report's days run on without a break.
  int weekday = find_dayname(2024, 8, 1);
  for (int d = 1; d <= 31; d++, weekday = next_weekday(weekday)) {
    const std::string day_line =
        "- Ημέρα " + std::string(weekday_name(weekday, 1)) + " , " + std::to_string(d) + "-Αύγ.2024";
    // i must stand on a day line at each turn. ASSERT stops at the first slip, as all later lines
    // would be compared out of step, and at() throws instead of reading past the end.
    ASSERT_EQ(lines.at(i), day_line);
    // The stars follow real_strlen and not size(), which would count two bytes for each Greek
    // letter in UTF-8.
    EXPECT_EQ(lines.at(i + 1), std::string(static_cast<size_t>(real_strlen(day_line.c_str())), '*'));
    EXPECT_EQ(lines.at(i + 2).rfind("Ανατ. Ηλίου : ", 0), 0u);
    EXPECT_EQ(lines.at(i + 3).rfind("Σελήνη", 0) == 0 || lines.at(i + 3).rfind("Νέα", 0) == 0 ||
                  lines.at(i + 3).rfind("Πανσέληνος", 0) == 0,
              true)
        << lines.at(i + 3);
    std::vector<std::string> feasts;
    // Fixed feasts come before movable ones, each in row order; the report must list them in this
    // same sequence.
    for (int r = 0; r < fixed_feast_rows; r++)
      if (ssee[r] == make_day_month(d, 8)) feasts.push_back(th::utf8(seort[r]));
    for (int r = 0; r < movable_feast_rows; r++)
      if (static_cast<day_month>(ksee[r]) == make_day_month(d, 8)) feasts.push_back(th::utf8(keort[r]));
    i += 4;
    if (feasts.empty()) {
      EXPECT_EQ(lines.at(i++), "Δεν είναι καταχωρημένη καμμία εορτή!");
    } else {
      EXPECT_EQ(lines.at(i++), "->  Εορτές :");
      for (const std::string &f : feasts) EXPECT_EQ(lines.at(i++), f) << d;
    }
    std::vector<std::string> world;
    for (int r = 0; r < ar_pagk_1; r++)
      if (pagk_dm[r] == make_day_month(d, 8)) world.push_back(th::utf8(pagk[r]));
    // A day without world days has no such block at all, unlike the feasts, which leave a line
    // saying there are none.
    if (!world.empty()) {
      EXPECT_EQ(lines.at(i++), "");
      EXPECT_EQ(lines.at(i++), "->  Παγκόσμιες-Διεθνείς και άλλες ημέρες :");
      for (const std::string &w : world) EXPECT_EQ(lines.at(i++), w) << d;
    }
    EXPECT_EQ(lines.at(i++), "") << d;
    // The names block is optional and takes four lines: heading, 26 dashes, the names ending in
    // two spaces, and a blank. Reading line i is possible even after day 31, because the closing
    // line follows.
    if (lines.at(i) == "-> Ονόματα που εορτάζουν :") {
      EXPECT_EQ(lines.at(i + 1), std::string(26, '-'));
      EXPECT_EQ(lines.at(i + 2).substr(lines.at(i + 2).size() - 2), "  ");
      EXPECT_EQ(lines.at(i + 3), "");
      i += 4;
    }
  }
  EXPECT_EQ(i, lines.size() - 1) << "only the tail follows the last day";
}

}   // namespace

// The world-day table built at start-up: rows, dates, the movable-row
// globals, the texts as the calendar shows them, Mother's and Father's Day.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "model/model.h"
#include "support/harness.h"
#include "support/mytext.h"
#include "support/program_data.h"

namespace {

day_month dm(int day, int month) { return static_cast<day_month>(day | (month << 8)); }

int glyph_count(const mytext *s, int room) {
  for (int i = 0; i < room; i++)
    if (s[i] == 255) return i;
  return -1;   // no end inside the slot
}

std::vector<int> rows_on(day_month d) {
  std::vector<int> rows;
  for (int i = 0; i < ar_pagk_1; i++)
    if (pagk_dm[i] == d) rows.push_back(i);
  return rows;
}

class WorldDaysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(th::load_letters()) << "GrUni.txt of the build folder";
    memset(pagk, 0x77, sizeof pagk);   // whatever was there: the build must not depend on zeros
    build_world_day_table();
  }
};

TEST_F(WorldDaysTest, RowsDatesAndSpareSlots) {
  EXPECT_EQ(ar_pagk_1, 475);
  EXPECT_EQ(pagk_dm[0], dm(1, 1));
  EXPECT_EQ(pagk_dm[427], dm(27, 12));
  for (int i = 428; i < world_day_slots; i++) EXPECT_EQ(pagk_dm[i], 0) << "entry " << i;

  // 227 distinct valid dates, none on 29 February.
  const int month_days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::set<day_month> dates;
  for (int i = 0; i < 428; i++) {
    int d = pagk_dm[i] & 255, m = pagk_dm[i] >> 8;
    ASSERT_TRUE(m >= 1 && m <= 12 && d >= 1 && d <= month_days[m]) << "row " << i;
    dates.insert(pagk_dm[i]);
  }
  EXPECT_EQ(dates.size(), 227u);

  // A scan by date lists the rows of that day in row order; the two rows
  // out of calendar order keep their own dates.
  EXPECT_EQ(rows_on(dm(20, 3)), std::vector<int>({51, 52, 53, 54, 55, 56, 57, 58, 59}));
  EXPECT_EQ(rows_on(dm(21, 6)), std::vector<int>({211, 212, 213, 214, 215, 216, 217}));
  EXPECT_EQ(rows_on(dm(15, 9)), std::vector<int>({276, 278, 279}));
  EXPECT_EQ(rows_on(dm(16, 9)), std::vector<int>({277, 280}));
  EXPECT_EQ(rows_on(dm(25, 10)), std::vector<int>({346, 347, 349}));
  EXPECT_TRUE(rows_on(dm(29, 2)).empty());
}

TEST_F(WorldDaysTest, EveryMovableRowIsKnownByItsGlobal) {
  const uint16_t *globals[] = {&nefro,      &gamos,         &aytism,    &lepra,     &epilhc,
                               &spaui,      &spanies,       &ebook,     &pesontes,  &sleep_1,
                               &diskop,     &noise,         &kanavi,    &gelio,     &asma,
                               &piano,      &apodhm_1,      &apodhm_2,  &cooperat,  &faros,
                               &noe17,      &paralia,       &katoikia,  &arxitekt,  &birds,
                               &egg,        &orasi,         &streetart, &xap,       &sofia,
                               &troxaio,    &antiagora,     &tuba,      &emporio,   &sklhr_plak,
                               &apostr_ast, &surfing,       &admin,     &beer,      &geniada,
                               &ahelp,      &free_software, &parhgoria, &euronight, &makedonikos_agonas,
                               &wine_tour,  &kyst_inosi};
  ASSERT_EQ(sizeof globals / sizeof globals[0], 47u);
  for (int i = 0; i < 47; i++) EXPECT_EQ(*globals[i], 428 + i) << "global " << i;

  // Each global reaches its own text.
  struct named_row {
    const uint16_t *global;
    const char *text;
  };
  const named_row named[] = {
      {&nefro, "Παγκόσμια Ημέρα Νεφρού"},
      {&pesontes, "Ημέρα Μνήμης Πεσόντων Αστυνομικών(Ελλάδα)"},
      {&apostr_ast, "Ημέρα Τιμής των Αποστράτων της Ελληνικής Αστυνομίας"},
      {&makedonikos_agonas, "Ημέρα του Μακεδονικού Αγώνα"},
      {&kyst_inosi, "Ευρωπαϊκή Εβδομάδα Ευαισθητοποίησης για την Κυστική Ίνωση"},
  };
  for (const named_row &r : named) EXPECT_EQ(th::utf8(pagk[*r.global]), r.text);
}

TEST_F(WorldDaysTest, TextsComeBackAsWritten) {
  // Trailing blanks and asterisks, whole Latin words and the mended texts
  // stay exactly as they are.
  struct text_case {
    int row;
    const char *text;
  };
  const text_case cases[] = {
      {0, "Παγκόσμια Ημέρα Ειρήνης"},
      {4, "Διεθνής Ημέρα για την Εκπαίδευση "},
      {11, "Παγκόσμια Ημέρα Ασφαλούς Πλοήγησης στο Διαδίκτυο*"},
      {42, "Ημέρα Μνήμης για τα θύματα της τρομοκρατίας στην Ευρώπη "},
      {45, "Παγκόσμια Ημέρα της Σταθεράς π (3,14)"},
      {89, "Διεθνής Ημέρα Συνείδησης *"},
      {145,
       "Ώρα Μνήμης και Συμφιλίωσης για όσους έχασαν τη ζωή τους κατά τη διάρκεια του Δευτέρου "
       "Παγκοσμίου Πολέμου"},
      {25, "Ευρωπαϊκή Ημέρα Σεξουαλικής Υγείας"},
      {118, "Διεθνής Ημέρα για τα Κορίτσια στις Τεχνολογίες Πληροφοριών και Επικοινωνιών"},
      {165, "Ημέρα μνήμης για την γενοκτονία στην Καμπότζη"},
      {207, "Διεθνής Ημέρα για την Εξάλειψη της Σεξουαλικής Βίας σε Ένοπλες Συγκρούσεις"},
      {352, "ΕΘΝΙΚΗ ΕΠΕΤΕΙΟΣ ΤΟΥ ΌΧΙ (Β'ΠΠ)"},
      {415, "Διεθνής Ημέρα μνήμης των θυμάτων Γενοκτονιών και Πρόληψης του Εγκλήματος αυτού"},
      {427, "Διεθνής Ημέρα Επιδημιολογικής Ετοιμότητας(2020)"},
      {445, "Παγκόσμια Ημέρα Αποδημητικών Πτηνών"},
  };
  for (const text_case &c : cases) EXPECT_EQ(th::utf8(pagk[c.row]), c.text) << "row " << c.row;

  // A character outside the glyph set becomes one blank per UTF-8 byte.
  EXPECT_EQ(th::utf8(pagk[368]), "Παγκόσμια Ημέρα Πολεοδομίας     Χωροταξίας");
}

// A day lists each of its texts once: the rows that once repeated a text on
// their day (209, 217, 297) hold world days of their own.
TEST_F(WorldDaysTest, NoDayListsATextTwice) {
  std::set<std::pair<day_month, std::string>> seen;
  for (int i = 0; i < 428; i++)
    EXPECT_TRUE(seen.insert({pagk_dm[i], th::utf8(pagk[i])}).second) << "row " << i << ": " << th::utf8(pagk[i]);
  EXPECT_EQ(pagk_dm[209], dm(19, 6));
  EXPECT_EQ(pagk_dm[217], dm(21, 6));
  EXPECT_EQ(pagk_dm[297], dm(26, 9));
}

TEST_F(WorldDaysTest, EveryRowEndsInsideItsSlot) {
  int longest = 0;
  for (int i = 0; i < 475; i++) {
    int n = glyph_count(pagk[i], world_day_bytes);
    ASSERT_GT(n, 0) << "row " << i;
    for (int k = 0; k < n; k++) ASSERT_LE(pagk[i][k], 163) << "row " << i << " glyph " << k;
    if (n > longest) longest = n;
  }
  EXPECT_EQ(glyph_count(pagk[367], world_day_bytes), 111);
  EXPECT_EQ(longest, 111);
  for (int i = 475; i < world_day_slots; i++)
    for (int k = 0; k < world_day_bytes; k++) ASSERT_EQ(pagk[i][k], 0x77) << "spare slot " << i;

  EXPECT_EQ(glyph_count(mother, sizeof mother), 17);
  EXPECT_EQ(glyph_count(father, sizeof father), 16);
  EXPECT_EQ(th::utf8(mother), "Ημέρα της Μητέρας");
  EXPECT_EQ(th::utf8(father), "Ημέρα του Πατέρα");
}

TEST_F(WorldDaysTest, LatinLettersStandOnlyInTheRowsThatHaveThem) {
  // Whole Latin words (a name, an abbreviation); every other row, the ones
  // worded here included, is written in Greek letters only.
  const std::set<int> latin_rows = {22, 80, 94, 119, 123, 133, 147, 161, 200, 213, 266, 364, 406, 460};
  std::set<int> found;
  for (int i = 0; i < ar_pagk_1; i++)
    for (const mytext *g = pagk[i]; *g != 255; g++)
      if (*g >= 43 && *g <= 94) found.insert(i);
  EXPECT_EQ(found, latin_rows);
}

TEST_F(WorldDaysTest, TheRowsWordedHereNameTheirSubject) {
  struct subject_case {
    int row;
    day_month date;
    const char *word;   // the name the row must carry
  };
  const subject_case cases[] = {
      {2, dm(4, 1), "Μπράιγ"},         {14, dm(9, 2), "Σολωμού"},      {23, dm(14, 2), "Βαλεντίνου"},
      {50, dm(18, 3), "Αλτσχάιμερ"},   {65, dm(21, 3), "Ντάουν"},      {75, dm(25, 3), "Τόλκιν"},
      {95, dm(11, 4), "Πάρκινσον"},    {155, dm(16, 5), "Βούδα"},      {239, dm(18, 7), "Μαντέλα"},
      {260, dm(23, 8), "Σταλινισμού"}, {287, dm(21, 9), "Αλτσχάιμερ"},
  };
  for (const subject_case &c : cases) {
    EXPECT_EQ(pagk_dm[c.row], c.date) << "row " << c.row;
    EXPECT_NE(th::utf8(pagk[c.row]).find(c.word), std::string::npos) << "row " << c.row;
  }
}

}   // namespace

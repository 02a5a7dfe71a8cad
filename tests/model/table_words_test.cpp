// Every word the calendar shows from its tables (feast titles, names, the
// name catalogues, the world days and the family-day captions) as start-up
// loads them: a Greek word in Greek letters only, with one accent at most
// (two before an enclitic).
// A Latin letter that looks Greek ("o", "H", "K") is invisible on the screen
// and breaks every search for the word.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#include "model/model.h"
#include "support/harness.h"
#include "support/modal.h"
#include "support/mytext.h"
#include "support/program_data.h"

namespace {

constexpr mytext first_latin = 43, last_latin = 94, first_greek = 95, last_greek = 163;

bool is_latin(mytext g) { return g >= first_latin && g <= last_latin; }
bool is_greek(mytext g) { return g >= first_greek && g <= last_greek; }

std::set<mytext> accented_letters() {
  mytext glyphs[64];
  const int n = normtext_tomy("ΆΈΉΊΌΎΏάέήίόύώΐΰ", glyphs);
  return std::set<mytext>(glyphs, glyphs + n);
}

// The words of a text, as runs of letters.
std::vector<std::vector<mytext>> words_of(const mytext *text, int room) {
  std::vector<std::vector<mytext>> words(1);
  for (int i = 0; i < room && text[i] != MY_END; i++) {
    if (is_latin(text[i]) || is_greek(text[i])) words.back().push_back(text[i]);
    else if (!words.back().empty()) words.emplace_back();
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

std::string utf8_of(std::vector<mytext> word) {
  word.push_back(MY_END);
  return th::utf8(word.data());
}

// The words of one text that break the rule, each with what is wrong. A
// word takes a second accent only before an enclitic ("Κατάργησής του").
std::vector<std::string> bad_words(const mytext *text, int room) {
  static const std::set<mytext> accented = accented_letters();
  static const std::set<std::string> enclitics = {"μου", "σου", "του", "της", "μας", "σας", "τους", "των"};
  std::vector<std::string> out;
  const std::vector<std::vector<mytext>> words = words_of(text, room);
  for (size_t w = 0; w < words.size(); w++) {
    bool greek = false, latin = false;
    int accents = 0;
    for (mytext g : words[w]) {
      greek = greek || is_greek(g);
      latin = latin || is_latin(g);
      accents += accented.count(g) ? 1 : 0;
    }
    const bool enclitic_next = w + 1 < words.size() && enclitics.count(utf8_of(words[w + 1]));
    if (greek && latin) out.push_back(utf8_of(words[w]) + " (Greek and Latin letters)");
    if (accents > 2 || (accents == 2 && !enclitic_next)) out.push_back(utf8_of(words[w]) + " (two accents)");
  }
  return out;
}

class TableWordsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    keyb_gr = 1;
    ASSERT_TRUE(th::load_first_font_and_letters()) << "font slot 0 and GrUni.txt of the build folder";
    th::open_window();   // a refused table would wait in its message box
    th::Events no_box;
    ASSERT_TRUE(th::run_modal(no_box, [] { return th::load_tables(); })) << "PINS/ of the build folder";
    dbbut_init();
    ASSERT_TRUE(load_name_lists());
  }
  static void TearDownTestSuite() {
    dbbut_free();
    th::close_window();
  }

  std::vector<std::string> found;
  void check(const char *table, int row, const mytext *text, int room) {
    for (const std::string &w : bad_words(text, room))
      found.push_back(std::string(table) + " " + std::to_string(row) + ": " + w);
  }
};

TEST_F(TableWordsTest, EveryGreekWordIsWrittenInGreekLettersOnly) {
  // The rule itself, on a text that breaks it twice and one that keeps it.
  mytext sample[128];
  normtext_tomy("Διεθνής Hμέρα Πληροφορίών, Heavy Metal, Β'ΠΠ (3,14) Κατάργησής του", sample);
  EXPECT_EQ(bad_words(sample, 128),
            std::vector<std::string>({"Hμέρα (Greek and Latin letters)", "Πληροφορίών (two accents)"}));

  for (int r = 0; r < fixed_feast_rows; r++) check("fixed feast", r, seort[r], feast_row_bytes);
  for (int r = 0; r < movable_feast_rows; r++) check("movable feast", r, keort[r], feast_row_bytes);
  for (int r = 0; r < fixed_name_rows; r++) {
    check("fixed-feast name", r, sonoma[r], name_row_bytes);
    check("fixed-feast name by feast", r, ase_sonoma[r], name_row_bytes);
  }
  for (int r = 0; r < movable_name_rows; r++) {
    check("movable-feast name", r, konoma[r], name_row_bytes);
    check("movable-feast name by feast", r, ake_konoma[r], name_row_bytes);
  }
  ASSERT_EQ(ar_pagk_1, 475);
  for (int r = 0; r < ar_pagk_1; r++) check("world day", r, pagk[r], world_day_bytes);
  check("Mother's Day", 0, mother, sizeof mother);
  check("Father's Day", 0, father, sizeof father);
  for (int slot = 0; slot < 2; slot++) {
    ASSERT_NE(dbbut[slot].list, nullptr);
    int item = 0;
    for (int at = 0; at < dbbut[slot].list_bytes; item++) {
      const mytext *text = dbbut[slot].list + at;
      check(slot == 0 ? "catalogue A-M" : "catalogue N-V", item, text, dbbut[slot].list_bytes - at);
      while (at < dbbut[slot].list_bytes && dbbut[slot].list[at] != MY_END) at++;
      at++;
    }
    EXPECT_GT(item, 1000);
  }
  EXPECT_EQ(found, std::vector<std::string>());
}

}   // namespace

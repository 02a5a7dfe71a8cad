// The name and feast searches over the real tables of the build folder:
// the fold of the sample, the order and the dates of the hits, and a sample
// that matches every name, more than vrika holds.
#include <gtest/gtest.h>

#include <utility>

#include "engine/engine.h"
#include "engine/tables_fixture.h"
#include "model/colours.h"
#include "model/program.h"
#include "support/harness.h"

namespace {

class SearchesTest : public fx::RealTablesTest {
 protected:
  static void SetUpTestSuite() {
    RealTablesTest::SetUpTestSuite();
    apply_shown_year(movable_year(2024));
  }

  static std::vector<mytext> sample(const char *utf8) {
    std::vector<mytext> s(64);
    normtext_tomy(utf8, s.data());
    return s;
  }
};

TEST_F(SearchesTest, ANameSampleFoldsAndFindsFixedNamesFirst) {
  auto s = sample("γεώργ");
  const search_outcome out = name_search(s.data());
  EXPECT_EQ(s, sample("ΓΕΩΡΓ")) << "the sample is kept folded";
  int expected = 0;
  for (int i = 0; i < fixed_name_rows; i++) expected += mystrstr(sonoma_a[i], s.data());
  for (int i = 0; i < movable_name_rows; i++) expected += mystrstr(konoma_a[i], s.data());
  ASSERT_GT(expected, 1);
  ASSERT_EQ(out.count, expected);
  EXPECT_FALSE(out.cut);
  bool movable_seen = false, moved_with_easter = false;
  for (int k = 0; k < out.count; k++) {
    const search_hit h = vrika[k];
    EXPECT_EQ(mystrstr(h.side == 0 ? sonoma_a[h.row] : konoma_a[h.row], s.data()), 1);
    if (k > 0 && vrika[k - 1].side == h.side) {
      EXPECT_LT(vrika[k - 1].row, h.row) << "table order";
    }
    EXPECT_FALSE(movable_seen && h.side == 0) << "fixed-feast names come first";
    movable_seen = movable_seen || h.side == 1;
    if (h.side == 0) {
      EXPECT_EQ(name_hit_date(h), ssee[santist[h.row]]);
    }
    if (h.side == 1) {
      EXPECT_EQ(name_hit_date(h), static_cast<day_month>(ksee[kantist[h.row]]));
      // St George follows Easter (5 May 2024) to 6 May.
      moved_with_easter = moved_with_easter || name_hit_date(h) == make_day_month(6, 5);
    }
  }
  EXPECT_TRUE(moved_with_easter);
}

// Names that no longer name of the tables holds: the search finds them by
// their own rows alone, on their day.
TEST_F(SearchesTest, ANameInWideUseFindsItsDay) {
  struct name_case {
    const char *name;
    int day, month;
  };
  const name_case cases[] = {
      {"Χρυσοβαλάντου", 28, 7}, {"Βαλάντω", 28, 7}, {"Ελπίς", 17, 9},
      {"Σάντρα", 21, 4},        {"Πένυ", 1, 9},     {"Ανδριάνα", 26, 8},
  };
  for (const name_case &c : cases) {
    SCOPED_TRACE(c.name);
    auto s = sample(c.name);
    const search_outcome out = name_search(s.data());
    bool on_its_day = false;
    for (int k = 0; k < out.count; k++)
      on_its_day = on_its_day || name_hit_date(vrika[k]) == make_day_month(c.day, c.month);
    EXPECT_TRUE(on_its_day) << out.count << " hits";
  }
  // The movable ones: All Saints' Sunday of 2024 is 30 June, the Sunday of
  // the Forefathers 15 December.
  for (const auto &[name, date] :
       {std::pair{"Δανάη", make_day_month(30, 6)}, std::pair{"Ααρών", make_day_month(15, 12)}}) {
    SCOPED_TRACE(name);
    auto s = sample(name);
    const search_outcome out = name_search(s.data());
    ASSERT_EQ(out.count, 1);
    EXPECT_EQ(vrika[0].side, 1);
    EXPECT_EQ(name_hit_date(vrika[0]), date);
  }
}

TEST_F(SearchesTest, ASampleThatMatchesEveryNameKeepsTheFirstAndSaysSo) {
  mytext every[1] = {MY_END};
  vrika[vrika_size - 1] = {7, 7};
  const search_outcome out = name_search(every);
  EXPECT_EQ(out.count, vrika_size);
  EXPECT_TRUE(out.cut);
  EXPECT_EQ(vrika[0].side, 0);
  EXPECT_EQ(vrika[0].row, 0);
  EXPECT_EQ(vrika[vrika_size - 1].side, 0);
  EXPECT_EQ(vrika[vrika_size - 1].row, vrika_size - 1);
  EXPECT_NE(std::string(search_cut_text).find("996"), std::string::npos);

  auto s = sample("γε");
  const search_outcome some = name_search(s.data());
  EXPECT_FALSE(some.cut);
  EXPECT_LT(some.count, vrika_size);
}

TEST_F(SearchesTest, AFeastSampleFindsFixedAndMovableTitles) {
  auto s = sample("πασχα");
  const search_outcome out = feast_search(s.data());
  ASSERT_GE(out.count, 1);
  bool easter = false;
  for (int k = 0; k < out.count; k++)
    if (vrika[k].side == 1 && vrika[k].row == 23) {
      easter = true;
      EXPECT_EQ(feast_hit_date(vrika[k]), make_day_month(5, 5));
    }
  EXPECT_TRUE(easter) << "Άγιο Πάσχα, movable row 23";
  const search_hit christmas{0, 0};
  EXPECT_EQ(feast_hit_date(christmas), ssee[0]);
}

// The Sunday of the Cross is found by its Greek words; its title ends with
// what start-up appends.
TEST_F(SearchesTest, TheSundayOfTheCrossIsFoundByItsGreekWords) {
  for (const char *word : {"Κυρ. Σταυρ", "σταυροπροσκυν", "ΣΤΑΥΡΟΠΡΟΣΚΥΝΗΣΕΩΣ"}) {
    SCOPED_TRACE(word);
    auto s = sample(word);
    const search_outcome out = feast_search(s.data());
    bool cross = false;
    for (int k = 0; k < out.count; k++) cross = cross || (vrika[k].side == 1 && vrika[k].row == 12);
    EXPECT_TRUE(cross);
  }
}

// In a common year the searches give the feast of 29 February and its names
// the 28th, the day the calendar shows them; in a leap year the 29th.
TEST_F(SearchesTest, TheFeastsOf29FebruaryHaveTheDayTheyAreKept) {
  for (int year : {2025, 2024}) {
    SCOPED_TRACE(year);
    apply_shown_year(movable_year(static_cast<uint16_t>(year)));
    const day_month kept = make_day_month(year == 2024 ? 29 : 28, 2);
    auto names = sample("Κασσιανός");
    const search_outcome by_name = name_search(names.data());
    int on_leap_day = 0;
    for (int k = 0; k < by_name.count; k++) {
      if (vrika[k].side != 0 || ssee[santist[vrika[k].row]] != make_day_month(29, 2)) continue;
      on_leap_day++;
      EXPECT_EQ(name_hit_date(vrika[k]), kept);
    }
    EXPECT_EQ(on_leap_day, 1);
    auto title = sample("Κασσιανού του Ρωμαίου");
    const search_outcome by_title = feast_search(title.data());
    ASSERT_EQ(by_title.count, 1);
    EXPECT_EQ(feast_hit_date(vrika[0]), kept);
  }
}

}   // namespace

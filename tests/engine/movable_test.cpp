// Orthodox Easter against python's dateutil, the movable feasts and family
// days, and the movable world days against a second statement of their
// rules written with the standard library's calendar.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include "engine/engine.h"
#include "model/colours.h"
#include "model/program.h"
#include "support/harness.h"
#include "support/program_data.h"

namespace {

namespace ch = std::chrono;

day_month dm_of(ch::year_month_day d) {
  return make_day_month(static_cast<unsigned>(d.day()), static_cast<unsigned>(d.month()));
}
// A day_month carries no year, so the caller supplies it. The result is not checked for validity:
// 29/2 in a common year would give a date that is not ok().
ch::year_month_day ymd(int y, day_month d) {
  return ch::year{y} / ch::month{static_cast<unsigned>(dm_month(d))} / ch::day{static_cast<unsigned>(dm_day(d))};
}
// Dates are compared as text so that a failure prints 27/3 rather than a packed number.
std::string text(day_month d) { return std::to_string(dm_day(d)) + "/" + std::to_string(dm_month(d)); }

/*=== Easter ===*/
// Up to 1582 the Julian date (in March in many early years), from 1583 the
// Gregorian one; the three dates pin the reference's calendars.
TEST(Easter, AgreesWithDateutilInEveryYear) {
  const std::string path = th::build_path("references/easter_orthodox.txt");
  FILE *f = fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr) << path;
  int y, m, d, years = 0;
  // Reading ends at the end of the file or at the first line that is not three numbers, so a cut
  // or damaged reference shows up in the count of years below.
  while (fscanf(f, "%d %d %d", &y, &m, &d) == 3) {
    EXPECT_EQ(text(orthodox_easter(static_cast<uint16_t>(y))), text(make_day_month(d, m))) << y;
    years++;
  }
  fclose(f);
  EXPECT_EQ(years, 2500);
  EXPECT_EQ(text(orthodox_easter(1)), "27/3");
  EXPECT_EQ(text(orthodox_easter(1582)), "15/4");
  EXPECT_EQ(text(orthodox_easter(1583)), "10/4");
}

/*=== movable feasts and family days ===*/
// Distances from -70 to +63 days on the 38 Easter rows, so that the early
// rows cross into February (and its 29th in leap years).
void spread_distances(int16_t *dist) {
  // Row 0 gets -70, row 1 gets -70 + 133 / 37 = -67 and row 37 gets +63. The product is taken
  // before the integer division, which keeps the last row exactly on 63.
  for (int i = 0; i < easter_feasts; i++) dist[i] = static_cast<int16_t>(-70 + i * 133 / (easter_feasts - 1));
}

TEST(MovableYear, EasterRowsKeepTheirDistanceInEveryYear) {
  // Rows from easter_feasts on stay at distance 0; the test does not look at them, because they
  // are not placed by a distance from Easter.
  int16_t dist[movable_feast_rows] = {};
  spread_distances(dist);
  for (int y = 2000; y <= 2500; y++) {
    movable_dates m = movable_year(static_cast<uint16_t>(y), dist);
    ASSERT_EQ(m.easter, orthodox_easter(static_cast<uint16_t>(y)));
    // Day arithmetic on sys_days carries over month ends and leap days by itself. In 2000 Easter
    // is 30 April, so a distance of -70 must land on 20 February and +63 on 2 July.
    const ch::sys_days easter{ymd(y, m.easter)};
    for (int i = 0; i < easter_feasts; i++)
      ASSERT_EQ(text(m.feast[i]), text(dm_of(ch::year_month_day{easter + ch::days{dist[i]}}))) << y << " row " << i;
  }
}

// Row 38 is 23 April, or the day after Easter when Easter falls on the 23rd or later; row 41 is 25
// April or two days after Easter, whichever is later. With Easter on 16 April 2017 they stay at
// 23/4 and 25/4; with 5 May 2024 they move to 6/5 and 7/5. The mother column holds the second
// Sunday of May, the father column the third Sunday of June.
TEST(MovableYear, RowsOfTheirOwnRulesAndTheFamilyDays) {
  struct {
    int year;
    day_month easter, row38, row41, mother, father;
  } cases[] = {
      {2000, make_day_month(30, 4), make_day_month(1, 5), make_day_month(2, 5), make_day_month(14, 5),
       make_day_month(18, 6)},
      {2017, make_day_month(16, 4), make_day_month(23, 4), make_day_month(25, 4), make_day_month(14, 5),
       make_day_month(18, 6)},
      {2018, make_day_month(8, 4), make_day_month(23, 4), make_day_month(25, 4), make_day_month(13, 5),
       make_day_month(17, 6)},
      {2024, make_day_month(5, 5), make_day_month(6, 5), make_day_month(7, 5), make_day_month(12, 5),
       make_day_month(16, 6)},
      {2025, make_day_month(20, 4), make_day_month(23, 4), make_day_month(25, 4), make_day_month(11, 5),
       make_day_month(15, 6)},
      {2035, make_day_month(29, 4), make_day_month(30, 4), make_day_month(1, 5), make_day_month(13, 5),
       make_day_month(17, 6)},
      {2500, make_day_month(25, 4), make_day_month(26, 4), make_day_month(27, 4), make_day_month(9, 5),
       make_day_month(20, 6)},
  };
  for (auto c : cases) {
    movable_dates m = movable_year(static_cast<uint16_t>(c.year));
    EXPECT_EQ(text(m.easter), text(c.easter)) << c.year;
    EXPECT_EQ(text(m.feast[38]), text(c.row38)) << c.year;
    EXPECT_EQ(text(m.feast[41]), text(c.row41)) << c.year;
    EXPECT_EQ(text(m.mother), text(c.mother)) << c.year;
    EXPECT_EQ(text(m.father), text(c.father)) << c.year;
    // The reminder editor's year comes from the same computation.
    compute_k1see(static_cast<uint16_t>(c.year));
    // compute_k1see leaves its result in globals, so they are compared right after the call,
    // before the next year overwrites them. The memcmp spans the whole feast array, not just the
    // two rows checked above.
    EXPECT_EQ(0, memcmp(k1see, m.feast, sizeof m.feast));
    EXPECT_EQ(mo1_dm, m.mother);
    EXPECT_EQ(fa1_dm, m.father);
  }
  // Easter on 22 and 23 April (2001 is 15 April; 2063 22 April; 2006 23 April).
  EXPECT_EQ(text(orthodox_easter(2063)), "22/4");
  // These years sit on the edge of the rule. Easter on the 22nd makes the next day 23/4 by either
  // branch; Easter on the 23rd pushes row 38 to 24/4, while two days later is still 25/4 for row
  // 41.
  EXPECT_EQ(text(movable_year(2063).feast[38]), "23/4");
  EXPECT_EQ(text(movable_year(2063).feast[41]), "25/4");
  EXPECT_EQ(text(orthodox_easter(2006)), "23/4");
  EXPECT_EQ(text(movable_year(2006).feast[38]), "24/4");
  EXPECT_EQ(text(movable_year(2006).feast[41]), "25/4");
}

TEST(MovableYear, TheTwoSundaysOfDecemberAndFebruaryInEveryYear) {
  for (int y = 2000; y <= 2500; y++) {
    movable_dates m = movable_year(static_cast<uint16_t>(y));
    // Seven consecutive days hold exactly one Sunday, so the weekday, the month and the window
    // together fix one date: 11 to 17 December for row 39, 13 to 19 February for row 40.
    for (auto [row, month, from] : {std::tuple{39, 12u, 11u}, std::tuple{40, 2u, 13u}}) {
      const ch::year_month_day d = ymd(y, m.feast[row]);
      ASSERT_EQ(ch::weekday{ch::sys_days{d}}, ch::Sunday) << y;
      ASSERT_EQ(static_cast<unsigned>(d.month()), month);
      ASSERT_GE(static_cast<unsigned>(d.day()), from);
      ASSERT_LE(static_cast<unsigned>(d.day()), from + 6);
    }
  }
}

/*=== movable world days ===*/
// The rules once more, in the standard library's terms, in row order.
day_month independent_world_day(int row, int y) {
  using namespace std::chrono;
  const year Y{y};
  // w[n] is only a rule such as the second Thursday; the conversion to sys_days turns it into a
  // real day of that year.
  auto nth = [&](month m, weekday w, unsigned n) { return dm_of(year_month_day{sys_days{Y / m / w[n]}}); };
  // std::chrono::last is written in full because the lambda's own name hides it, here and in the
  // February row below.
  auto last = [&](month m, weekday w) { return dm_of(year_month_day{sys_days{Y / m / w[std::chrono::last]}}); };
  // Gives the first Sunday on or after day d, with d itself counted. 14 October 2017 is a
  // Saturday, so the result is 15/10.
  auto sunday_from = [&](month m, unsigned d) {
    sys_days s{Y / m / day{d}};
    while (weekday{s} != Sunday) s += days{1};
    return dm_of(year_month_day{s});
  };
  // Rows 436 and 463 hang on Easter and take their dates from movable_year, so for these two the
  // check covers the copying into the table and not the date itself.
  const movable_dates m = movable_year(static_cast<uint16_t>(y));
  switch (row) {
    case 428: return nth(March, Thursday, 2);
    case 429:
    case 430: return nth(February, Sunday, 2);
    case 431: return last(January, Sunday);
    case 432: return nth(February, Monday, 2);
    case 433: return last(February, Saturday);
    case 434: return dm_of(year_month_day{sys_days{Y / February / std::chrono::last}});
    case 435: return nth(March, Sunday, 1);
    case 436: return m.feast[3];
    case 437: return nth(March, Friday, 3);
    case 438: return nth(April, Saturday, 3);
    case 439: return last(April, Wednesday);
    case 440: return nth(May, Saturday, 1);
    case 441: return nth(May, Sunday, 1);
    case 442: return nth(May, Tuesday, 1);
    // 87 days after 1 January is the 88th day of the year: 29 March in a common year, 28 March in
    // a leap year.
    case 443: return dm_of(year_month_day{sys_days{Y / January / 1} + days{87}});
    case 444: return nth(May, Saturday, 2);
    case 445: return nth(October, Saturday, 2);
    case 446: return nth(July, Saturday, 1);
    case 447: return nth(August, Sunday, 3);
    case 448: return nth(January, Sunday, 3);
    case 449: return nth(September, Saturday, 3);
    case 450:
    case 451: return nth(October, Monday, 1);
    case 452: return nth(October, Saturday, 1);
    case 453: return nth(October, Friday, 2);
    case 454: return nth(October, Thursday, 2);
    case 455: return last(October, Saturday);
    case 456: return nth(November, Wednesday, 3);
    case 457: return nth(November, Thursday, 3);
    case 458: return nth(November, Sunday, 3);
    case 459: return last(November, Saturday);
    case 460: return nth(May, Friday, 1);
    case 461: return nth(May, Saturday, 2);
    case 462: return last(May, Wednesday);
    case 463: return m.feast[37];
    case 464: return make_day_month(Y.is_leap() ? 20 : 21, 6);
    case 465: return last(July, Friday);
    case 466: return nth(August, Friday, 1);
    case 467: return nth(September, Saturday, 1);
    case 468: return nth(September, Saturday, 2);
    case 469: return nth(September, Saturday, 3);
    case 470: return nth(October, Saturday, 2);
    case 471: return nth(October, Saturday, 3);
    case 472: return sunday_from(October, 14);
    case 473: return nth(November, Sunday, 2);
    case 474: return nth(November, Monday, 3);
  }
  // Not reached for rows 428 to 474, as each has its case; a new row in the loop below needs one
  // too.
  return 0;
}

class ShownYearTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A failed ASSERT returns from this function, so the table is built only once the font and
    // letters are loaded. Both tests then share that one table.
    ASSERT_TRUE(th::load_first_font_and_letters()) << "font slot 0 and GrUni.txt of the build folder";
    build_world_day_table();
  }
};

TEST_F(ShownYearTest, WorldDaysOfThreeYearsFollowTheirRules) {
  // Two common years with a leap year between them, so that rules counting days or using the leap
  // year show both results.
  for (int y : {2017, 2024, 2499}) {
    apply_shown_year(movable_year(static_cast<uint16_t>(y)));
    for (int row = 428; row <= 474; row++)
      EXPECT_EQ(text(pagk_dm[row]), text(independent_world_day(row, y))) << y << " row " << row;
  }
  // The loop left the table at 2499, so 2017 is applied again before its literal dates are
  // checked. These do not pass through independent_world_day and would expose a mistake common to
  // both statements of a rule.
  apply_shown_year(movable_year(2017));
  EXPECT_EQ(text(pagk_dm[spaui]), "25/2");
  EXPECT_EQ(text(pagk_dm[piano]), "29/3");
  EXPECT_EQ(text(pagk_dm[surfing]), "21/6");
  apply_shown_year(movable_year(2024));
  EXPECT_EQ(text(pagk_dm[piano]), "28/3");
  EXPECT_EQ(text(pagk_dm[surfing]), "20/6");
}

TEST_F(ShownYearTest, TheShownYearWritesItsTablesAndLeavesTheRest) {
  // Puts the world days in a known state first, as the table is global and keeps what the previous
  // test applied.
  apply_shown_year(movable_year(2017));
  day_month world_before[world_day_slots];
  memcpy(world_before, pagk_dm, sizeof pagk_dm);
  // Marks a row that apply_shown_year must not touch; the date only has to be recognisable
  // afterwards.
  ksee[42] = static_cast<int16_t>(make_day_month(29, 8));

  const movable_dates y = movable_year(2016);
  apply_shown_year(y);
  EXPECT_EQ(0, memcmp(world_before, pagk_dm, sizeof pagk_dm)) << "no world day moves before 2017";
  for (int i = 0; i < computed_feasts; i++) EXPECT_EQ(static_cast<day_month>(ksee[i]), y.feast[i]) << i;
  EXPECT_EQ(ksee[42], make_day_month(29, 8)) << "row 42 keeps its loaded date";
  EXPECT_EQ(mo_dm, y.mother);
  EXPECT_EQ(fa_dm, y.father);
  for (int row = 0; row < 428; row++) ASSERT_EQ(pagk_dm[row], world_before[row]);
}

}   // namespace
